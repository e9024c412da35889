/*
 * Keeps the app's state and plays the phone's answers to it. Registration answers and incoming
 * URLs reach their handlers through zero-delay timers, so they need a running event loop, while
 * openURL() and the life-cycle moves act at once. An incoming URL goes from the pending list
 * through the handler into the received list. The delegate is a plain pointer that is not deleted
 * here, so whoever sets it must clear it before it dies.
 */
#include "UIApplication.h"

#include "Dialer.h"
#include "platform/foundation/ActObserver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"

#include <QRandomGenerator>
#include <QTimer>

UIApplication* UIApplication::shared() {
    return Singleton<UIApplication>::instance();
}

UIApplication::UIApplication() {
    // A device token is 32 bytes that the push service knows the phone by.
    m_deviceToken.resize(32);
    // fillRange() counts 32-bit words, not bytes: 8 words of 4 bytes fill the 32 bytes exactly.
    // The two numbers must change together.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(m_deviceToken.data()), 8);
}

void UIApplication::setApplicationIconBadgeNumber(int number) {
    m_badgeNumber = qMax(0, number);
    Q_EMIT badgeNumberSet(m_badgeNumber);
}

void UIApplication::registerForRemoteNotifications(NotificationTypes types) {
    m_remoteTypes = types;
    // Taken out here and not in the timer, so the chosen failure belongs to this call alone: a
    // second registration made before the timer fires succeeds.
    const QString error = std::exchange(m_nextRegistrationError, QString());
    // The OS answers later, never inside the call.
    QTimer::singleShot(0, this, [this, error] {
        if (!error.isEmpty()) {
            m_registeredForRemote = false;
            if (auto didFail = m_didFail.function()) didFail(error);
            return;
        }
        m_registeredForRemote = true;
        if (auto didRegister = m_didRegister.function()) didRegister(m_deviceToken);
    });
}

void UIApplication::unregisterForRemoteNotifications() {
    m_registeredForRemote = false;
    m_remoteTypes = NotificationTypeNone;
}

void UIApplication::setRemoteNotificationHandlers(QObject* context, DeviceTokenHandler didRegister,
                                                  RegistrationFailureHandler didFail) {
    m_didRegister = {context, std::move(didRegister)};
    m_didFail = {context, std::move(didFail)};
}

void UIApplication::setNextRegistrationError(const QString& error) {
    m_nextRegistrationError = error;
}

void UIApplication::setOpenURLHandler(QObject* context, OpenURLHandler handler) {
    m_openURL = {context, std::move(handler)};
    deliverPendingURLs();
}

void UIApplication::receiveURL(const QUrl& url, const QString& sourceApplication) {
    Log::write(
        QStringLiteral("open URL %1 from %2")
            .arg(Log::url(url), sourceApplication.isEmpty() ? QStringLiteral("(none)") : sourceApplication));
    m_pendingURLs.append({url, sourceApplication, false});
    deliverPendingURLs();
}

void UIApplication::deliverPendingURLs() {
    // One timer empties the whole list, so three URLs received in a row queue a single delivery.
    // Without a handler nothing is queued; setOpenURLHandler() calls here again once there is one.
    if (m_deliveryQueued || m_pendingURLs.isEmpty() || !m_openURL.isSet()) return;
    m_deliveryQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the loop, so that URLs left behind by the early return can be scheduled
        // again later.
        m_deliveryQueued = false;
        while (!m_pendingURLs.isEmpty()) {
            // Fetched anew for each URL, since the handler just called may have replaced itself or
            // gone away.
            const auto handler = m_openURL.function();
            if (!handler) return; // the handler went away: the rest waits for the next one
            // Removed before the handler runs: if the handler lets the event loop run, a nested
            // delivery cannot hand out the same URL again.
            ReceivedURL received = m_pendingURLs.takeFirst();
            received.handled = handler(received.url, received.sourceApplication);
            m_receivedURLs.append(received);
            Q_EMIT urlReceived(received.url, received.handled);
        }
    });
}

bool UIApplication::openURL(const QUrl& url) {
    bool opened = false;
    const QString text = url.toString();
    if (text == QLatin1String(OpenSettingsURLString))
        opened = true; // the phone switches to its settings, on this app's page
    else if (url.scheme().compare(QLatin1String("tel"), Qt::CaseInsensitive) == 0 ||
             url.scheme().compare(QLatin1String("telprompt"), Qt::CaseInsensitive) == 0)
        opened = Dialer::shared()->openURL(text);
    Log::write(
        QStringLiteral("openURL(%1) %2")
            .arg(Log::url(url), opened ? QStringLiteral("opened") : QStringLiteral("cannot be opened")));
    ActObserver::acted();
    m_openedURLs.append({url, opened});
    Q_EMIT urlOpened(url, opened);
    return opened;
}

void UIApplication::transitionTo(State state) {
    if (m_terminated || state == m_state) return;
    // Through the states in between, one step at a time, as the phone moves an app.
    while (m_state != state) {
        const State from = m_state;
        if (from == State::Active) {
            // In each branch the new state is set before the delegate is called, so
            // applicationState() read inside a handler already gives the new value.
            m_state = State::Inactive;
            if (m_delegate) m_delegate->applicationWillResignActive();
            postNotification(WillResignActiveNotification);
        } else if (from == State::Inactive) {
            // The loop runs only while the target differs from the current state, so from Inactive
            // a target other than Active can only be Background.
            if (state == State::Active) {
                m_state = State::Active;
                if (m_delegate) m_delegate->applicationDidBecomeActive();
            } else {
                m_state = State::Background;
                if (m_delegate) m_delegate->applicationDidEnterBackground();
            }
        } else { // Background
            m_state = State::Inactive;
            if (m_delegate) m_delegate->applicationWillEnterForeground();
        }
        // Emitted once per step: going from Active to Background gives Inactive first, then
        // Background.
        Q_EMIT applicationStateChanged(m_state);
    }
}

void UIApplication::terminate() {
    if (m_terminated) return;
    // Set before the delegate is told, so a handler that calls terminate() again does nothing.
    // From here on transitionTo() does nothing either.
    m_terminated = true;
    if (m_delegate) m_delegate->applicationWillTerminate();
    postNotification(WillTerminateNotification);
}

void UIApplication::didReceiveMemoryWarning() {
    postNotification(DidReceiveMemoryWarningNotification);
}

void UIApplication::postNotification(const char* name) {
    NotificationCenter::defaultCenter()->post(QString::fromLatin1(name), QVariant::fromValue<QObject*>(this));
}
