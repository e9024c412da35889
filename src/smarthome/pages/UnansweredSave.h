#pragma once

#include "GatewayAct.h"
#include "platform/ui/controls/ActDoubt.h"

#include <functional>

class QObject;

// How an editor's last save ended when its answer did not reach the page (its wait cancelled, or no
// answer in time), kept for the gate's re-read of what the gateway holds (ActGate). The save stays
// in doubt until a re-read got the gateway's state (ActDoubt): a re-read that failed keeps it, and
// the next tap reads again. The save went through only when the gateway holds it as sent and did
// not before it went (the editor's `held` before the save and after the read): then the page goes
// on as after a success. Otherwise a save that timed out says so ("请检查网络连接" unless the page
// tells it its own way), a cancelled one says nothing.
class UnansweredSave final {
public:
    // Whether the gateway holds the save as sent, from what the page last read of it.
    using Held = std::function<bool()>;

    // A save goes out: nothing is in doubt; `held` tells now what the gateway held before it.
    void sent(Held held);
    // How the running save ended: cancelled or timed out leaves it in doubt; accepted or refused not.
    void ended(GatewayAct::Outcome outcome);
    bool inDoubt() const { return m_doubt.inDoubt(); }

    // The re-read ended (`read`: it got the gateway's state). For a save in doubt: read, and held as
    // sent where it was not before, the busy indicator closes, `wentThrough` runs and true is
    // answered (once); otherwise a save that timed out runs `timedOut` (by default the status
    // message "请检查网络连接"), and an unread state keeps the doubt. False otherwise.
    bool settle(QObject* page, bool read, const std::function<void()>& wentThrough,
                const std::function<void()>& timedOut = {});

private:
    QVariantList state() const;

    enum class How { No, Cancelled, TimedOut };
    How m_how = How::No;
    Held m_held;
    ActDoubt m_doubt{ActDoubt::byFields({QStringLiteral("held")})};
};
