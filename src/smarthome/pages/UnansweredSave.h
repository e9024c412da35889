#pragma once

#include "GatewayAct.h"

#include <functional>

class QObject;

// How an editor's last save ended when its answer did not reach the page (its wait cancelled, or no
// answer in time), kept for the gate's re-read of what the gateway holds (ActGate). Once that re-read
// has ended, settle() tells what became of the save: the gateway holds it as sent, and the page goes
// on as after a success; or not, or not known, and a save that timed out says so ("请检查网络连接"
// unless the page tells it its own way), a cancelled one says nothing.
class UnansweredSave final {
public:
    // A save goes out: nothing is in doubt.
    void sent() { m_how = How::No; }
    // How the running save ended: cancelled or timed out leaves it in doubt; accepted or refused not.
    void ended(GatewayAct::Outcome outcome);
    bool inDoubt() const { return m_how != How::No; }

    // The re-read ended (`read`: it got the gateway's state). For a save in doubt, once: read and
    // `held` (the gateway holds the save as sent), the busy indicator closes, `wentThrough` runs and
    // true is answered; otherwise a save that timed out runs `timedOut` (by default the status
    // message "请检查网络连接"). False otherwise.
    bool settle(QObject* page, bool read, const std::function<bool()>& held,
                const std::function<void()>& wentThrough, const std::function<void()>& timedOut = {});

private:
    enum class How { No, Cancelled, TimedOut };
    How m_how = How::No;
};
