#include "UnansweredSave.h"

#include "gateway/PVNewAPSetHomePageVC.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "ui/StatusMessage.h"

#include <utility>

void UnansweredSave::ended(GatewayAct::Outcome outcome) {
    switch (outcome) {
    case GatewayAct::Outcome::Cancelled:
        m_how = How::Cancelled;
        break;
    case GatewayAct::Outcome::TimedOut:
        m_how = How::TimedOut;
        break;
    case GatewayAct::Outcome::Accepted:
    case GatewayAct::Outcome::Refused:
        m_how = How::No;
        break;
    }
}

bool UnansweredSave::settle(QObject* page, bool read, const std::function<bool()>& held,
                            const std::function<void()>& wentThrough, const std::function<void()>& timedOut) {
    const How how = std::exchange(m_how, How::No);
    if (how == How::No) return false;
    if (read && held()) {
        // The unanswered save went through.
        ProgressHUD::dismiss(page);
        wentThrough();
        return true;
    }
    // Not saved, or not known: a save that timed out says so; a cancelled one says nothing.
    if (how == How::TimedOut) {
        if (timedOut)
            timedOut();
        else
            StatusMessage::show(PVNewAPSetHomePageVC::kCheckNetwork);
    }
    return false;
}
