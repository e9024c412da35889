#include "UnansweredSave.h"

#include "gateway/PVNewAPSetHomePageVC.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "ui/StatusMessage.h"

#include <optional>
#include <utility>

// The gateway's state as far as the save goes: one record, holding it as sent or not.
QVariantList UnansweredSave::state() const {
    return {QVariantMap{{QStringLiteral("held"), m_held && m_held()}}};
}

void UnansweredSave::sent(Held held) {
    m_held = std::move(held);
    m_how = How::No;
    m_doubt.noteBefore(state());
    m_doubt.sent([](const QVariantMap& record) { return record.value(QStringLiteral("held")).toBool(); });
}

void UnansweredSave::ended(GatewayAct::Outcome outcome) {
    switch (outcome) {
    case GatewayAct::Outcome::Cancelled:
        m_how = How::Cancelled;
        m_doubt.unknown();
        break;
    case GatewayAct::Outcome::TimedOut:
        m_how = How::TimedOut;
        m_doubt.unknown();
        break;
    case GatewayAct::Outcome::Accepted:
    case GatewayAct::Outcome::Refused:
        m_how = How::No;
        m_doubt.answered();
        break;
    }
}

bool UnansweredSave::settle(QObject* page, bool read, const std::function<void()>& wentThrough,
                            const std::function<void()>& timedOut) {
    if (!m_doubt.inDoubt()) return false;
    const ActDoubt::Settled settled = m_doubt.settle(read ? std::optional(state()) : std::nullopt);
    const How how = m_how;
    if (!m_doubt.inDoubt()) m_how = How::No;
    if (settled.verdict == ActDoubt::Verdict::WentThrough) {
        // The unanswered save went through.
        ProgressHUD::dismiss(page);
        wentThrough();
        return true;
    }
    // Not saved, or not known (still in doubt): a save that timed out says so; a cancelled one
    // says nothing.
    if (how == How::TimedOut) {
        if (timedOut)
            timedOut();
        else
            StatusMessage::show(PVNewAPSetHomePageVC::kCheckNetwork);
    }
    return false;
}
