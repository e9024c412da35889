/*
 * Ties a SecondsCountdown to the get-code button: start() disables the button, each ticked()
 * rewrites its disabled title, and ended() leads to finish(), which enables it and tells
 * finished(). The count is kept in the SecondsCountdown alone, so pausing and resuming are passed
 * straight on. The button is held weakly, and the count goes on if it is destroyed.
 */
#include "SmsCountdown.h"

#include "AccountSupport.h"
#include "ButtonStateTitles.h"
#include "SecondsCountdown.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Font.h"

#include <QPushButton>

QString SmsCountdown::waitingTitle(int seconds) {
    return QStringLiteral("%1秒后可重发").arg(seconds);
}

SmsCountdown::SmsCountdown(QPushButton* sendButton, QObject* parent)
    : QObject(parent)
    , m_button(sendButton)
    , m_seconds(new SecondsCountdown(this)) {
    connect(m_seconds, &SecondsCountdown::ticked, this, &SmsCountdown::showWaiting);
    connect(m_seconds, &SecondsCountdown::ended, this, &SmsCountdown::finish);
}

SmsCountdown::~SmsCountdown() {
    stop();
}

void SmsCountdown::start() {
    if (m_button) {
        m_button->setEnabled(false);
        m_button->setFont(Font::systemFontOfSize(kWaitingFontSize));
    }
    // Set here because SecondsCountdown::start() tells nothing: the first ticked() comes a second
    // later, with 89.
    showWaiting(kSeconds);
    m_seconds->start(kSeconds);
}

QString SmsCountdown::codeSent(const QVariantMap& envelope) {
    ProgressHUD::showSuccess(AccountSupport::kCodeSentText, 1.0);
    start();
    return AccountSupport::sessionIdOf(envelope).toString();
}

void SmsCountdown::timerUpdate() {
    m_seconds->tick();
}

void SmsCountdown::showWaiting(qint64 seconds) {
    if (m_button)
        ButtonStateTitles::of(m_button)->setTitle(waitingTitle(int(seconds)),
                                                  ButtonStateTitles::State::Disabled);
}

void SmsCountdown::finish() {
    // Matters when the end is asked for early: it also drops a pause, so a later resume() cannot
    // set the count going again.
    stop();
    if (m_button) {
        m_button->setEnabled(true);
        ButtonStateTitles::of(m_button)->setTitle(kGetCodeTitle, ButtonStateTitles::State::Normal);
    }
    Q_EMIT finished();
}

void SmsCountdown::stop() {
    m_seconds->stop();
}

void SmsCountdown::pause() {
    m_seconds->pause();
}

void SmsCountdown::resume() {
    m_seconds->resume();
}

bool SmsCountdown::isRunning() const {
    return m_seconds->isRunning();
}

bool SmsCountdown::isPaused() const {
    return m_seconds->isPaused();
}

int SmsCountdown::countdown() const {
    return int(m_seconds->secondsLeft());
}
