#include "SmsCountdown.h"

#include "AccountSupport.h"
#include "ButtonStateTitles.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Font.h"

#include <QPushButton>
#include <QTimer>

QString SmsCountdown::waitingTitle(int seconds) {
    return QStringLiteral("%1秒后可重发").arg(seconds);
}

SmsCountdown::SmsCountdown(QPushButton* sendButton, QObject* parent)
    : QObject(parent)
    , m_button(sendButton) {}

SmsCountdown::~SmsCountdown() {
    stop();
}

void SmsCountdown::start() {
    m_countdown = kSeconds;
    if (m_button) {
        m_button->setEnabled(false);
        ButtonStateTitles::of(m_button)->setTitle(waitingTitle(m_countdown),
                                                  ButtonStateTitles::State::Disabled);
        m_button->setFont(Font::systemFontOfSize(kWaitingFontSize));
    }
    stop();
    m_timer = Timer::scheduledTimer(kTickSeconds, true, this, [this] { timerUpdate(); });
}

QString SmsCountdown::codeSent(const QVariantMap& envelope) {
    ProgressHUD::showSuccess(AccountSupport::kCodeSentText, 1.0);
    start();
    return AccountSupport::sessionIdOf(envelope).toString();
}

void SmsCountdown::timerUpdate() {
    --m_countdown;
    if (m_button)
        ButtonStateTitles::of(m_button)->setTitle(waitingTitle(m_countdown),
                                                  ButtonStateTitles::State::Disabled);
    if (m_countdown > 0) return;
    finish();
}

void SmsCountdown::finish() {
    stop();
    if (m_button) {
        m_button->setEnabled(true);
        ButtonStateTitles::of(m_button)->setTitle(kGetCodeTitle, ButtonStateTitles::State::Normal);
    }
    Q_EMIT finished();
}

void SmsCountdown::stop() {
    if (!m_timer) return;
    m_timer->stop();
    m_timer->deleteLater();
    m_timer = nullptr;
}

bool SmsCountdown::isRunning() const {
    return m_timer && m_timer->isActive();
}
