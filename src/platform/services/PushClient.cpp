/*
 * Keeps the state of a push client in memory and hands messages to the app through handlers,
 * callbacks and posted notifications. Setting up and receiving a device token may come in either
 * order: both end in registerWithService(), which logs in once the two are there. Incoming
 * payloads, from the service link or from a direct deliver() call, become a PushNotification and
 * take the path of their delivery kind. Answers to the app are queued with zero timers bound to
 * this object, so they run after the causing call has returned and are dropped if the client is
 * destroyed first.
 */
#include "PushClient.h"

#include "PushServiceLink.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"

#include <QPointer>
#include <QTimer>

PushClient* PushClient::shared() {
    return Singleton<PushClient>::instance();
}

PushClient::PushClient() = default;

bool PushClient::setup(const QVariantMap& launchOptions, const QString& appKey, const QString& channel,
                       bool apsForProduction, const QString& advertisingIdentifier) {
    if (appKey.isEmpty()) {
        Log::write(Log::push(), QStringLiteral("push client: set-up refused without an app key"));
        return false;
    }
    // Appended before registerWithService(), which needs isSetUp() to be true and takes the app
    // key from the last entry. The set-up notification is queued first, so it precedes the
    // registration ones.
    m_setups.append({launchOptions, appKey, channel, apsForProduction, advertisingIdentifier});
    post(NetworkDidSetupNotification);
    registerWithService();
    listenToService();
    return true;
}

void PushClient::listenToService() {
    // The link is made and opened once; a further setup() leaves it as it is. The signal is
    // connected before open(), so no payload can come in unheard.
    if (m_serviceLink) return;
    m_serviceLink = new PushServiceLink(this);
    connect(m_serviceLink, &PushServiceLink::payloadReceived, this, [this](const QVariantMap& payload) {
        // As on the phone: in front the app is handed the message; in the background the OS shows
        // it, and the app hears of it when it is tapped, which is taken to happen at once.
        const bool inFront = UIApplication::shared()->applicationState() == UIApplication::State::Active;
        deliver(payload, inFront ? Delivery::Foreground : Delivery::Background);
    });
    m_serviceLink->open();
}

void PushClient::registerForRemoteNotificationTypes(UIApplication::NotificationTypes types) {
    m_requestedTypes = types;
    UIApplication::shared()->registerForRemoteNotifications(types);
}

void PushClient::registerDeviceToken(const QByteArray& deviceToken) {
    m_deviceToken = deviceToken;
    registerWithService();
}

// Called from both setup() and registerDeviceToken(); whichever comes second passes this check.
// m_loggedIn is not set back anywhere, so the two notifications below are posted once per client.
void PushClient::registerWithService() {
    // The service knows the phone once it has both the app key and the device token.
    if (!isSetUp() || m_deviceToken.isEmpty() || m_loggedIn) return;
    // An ID given through setRegistrationID() is kept. Otherwise it is the first 19 of the 32 hex
    // digits of an MD5 over the token followed by the app key, so the same pair gives the same ID
    // again.
    if (m_registrationID.isEmpty())
        m_registrationID = Foundation::md5Hex(m_deviceToken + m_setups.last().appKey.toUtf8()).left(19);
    m_loggedIn = true;
    post(NetworkDidRegisterNotification);
    post(NetworkDidLoginNotification);
}

void PushClient::registrationID(RegistrationIDCallback callback) {
    if (!callback) return;
    // The state is read when the timer fires, not when the ID is asked for, so a set-up and token
    // that arrive right after this call still count. An ID set by hand without a login answers
    // ResultNotSetUp.
    QTimer::singleShot(0, this, [this, callback = std::move(callback)] {
        if (m_loggedIn && !m_registrationID.isEmpty())
            callback(ResultSuccess, m_registrationID);
        else
            callback(ResultNotSetUp, QString());
    });
}

void PushClient::setTags(const QSet<QString>& tags, const QString& alias, TagsAliasCallback callback) {
    m_tagsAliasRequests.append({tags, alias});
    // A chosen result serves one request and then falls back to success: after
    // setNextTagsAliasResult(7) the first setTags() answers 7 and leaves tags and alias alone, the
    // second answers 0 and changes them. Without a set-up the chosen result is not used up.
    const int resCode = isSetUp() ? std::exchange(m_nextTagsAliasResult, ResultSuccess) : ResultNotSetUp;
    if (resCode == ResultSuccess) {
        m_tags = tags;
        m_alias = alias;
    }
    if (!callback) return;
    QTimer::singleShot(
        0, this, [resCode, tags, alias, callback = std::move(callback)] { callback(resCode, tags, alias); });
}

bool PushClient::setBadge(int badge) {
    if (badge < 0) return false;
    m_badge = badge;
    return true;
}

void PushClient::handleRemoteNotification(const QVariantMap& payload) {
    m_handled.append(payload);
}

void PushClient::showLocalNotificationAtFront(const LocalNotification& notification,
                                              const QString& identifierKey) {
    Log::write(Log::push(), QStringLiteral("push client: in front: %1").arg(notification.alertBody));
    m_shownAtFront.append({notification, identifierKey});
}

void PushClient::setPresentationHandler(QObject* context, PresentationHandler handler) {
    m_presentation = {context, std::move(handler)};
}

void PushClient::setResponseHandler(QObject* context, ResponseHandler handler) {
    m_response = {context, std::move(handler)};
}

// Both conditions concern remote messages delivered in front or in the background; deliver() does
// not ask for them at launch or for local notifications.
bool PushClient::canReceive() const {
    return isSetUp() && UIApplication::shared()->isRegisteredForRemoteNotifications();
}

bool PushClient::deliver(const QVariantMap& payload, Delivery delivery) {
    return deliver(PushNotification::fromPayload(payload), delivery);
}

// True means that the message was accepted, not that a handler took it: the handler is looked up
// when the timer fires, so one set after this call still gets the message, and with none the
// message goes unanswered.
bool PushClient::deliver(const PushNotification& notification, Delivery delivery) {
    UIApplication* application = UIApplication::shared();
    if (delivery == Delivery::Launch) {
        // The options are read, extended and written back, so other launch options survive. A
        // remote notification already stored there is replaced.
        QVariantMap options = application->launchOptions();
        options.insert(QString::fromLatin1(UIApplication::LaunchOptionsRemoteNotificationKey),
                       notification.userInfo);
        application->setLaunchOptions(options);
        if (notification.badge.isValid())
            application->setApplicationIconBadgeNumber(notification.badge.toInt());
        return true;
    }
    if (notification.remote && !canReceive()) {
        Log::write(Log::push(),
                   QStringLiteral("push client: message dropped, the app is not registered for it"));
        return false;
    }
    // The app may keep a completion and call it long after the timer has fired, even once the
    // client is gone, so completions go through this weak pointer. The timer lambdas may use this
    // directly, since the client is their context.
    QPointer<PushClient> self(this);
    if (delivery == Delivery::Foreground) {
        QTimer::singleShot(0, this, [this, self, notification] {
            if (auto handler = m_presentation.function()) {
                handler(notification, [self](UIApplication::NotificationTypes options) {
                    if (self) self->m_presentationAnswers.append(options);
                });
            }
        });
    } else {
        // In the background the OS shows the message (and its badge on the icon) until it is
        // tapped; the tap is what reaches the app.
        if (notification.remote && notification.badge.isValid())
            application->setApplicationIconBadgeNumber(notification.badge.toInt());
        QTimer::singleShot(0, this, [this, self, notification] {
            if (auto handler = m_response.function()) {
                handler(notification, [self] {
                    if (self) ++self->m_responseCompletions;
                });
            }
        });
    }
    return true;
}

bool PushClient::deliverCustomMessage(const QString& content, const QVariantMap& extras) {
    // Custom messages depend on the login alone, not on the app being registered for remote
    // notifications.
    if (!m_loggedIn) return false;
    post(NetworkDidReceiveMessageNotification,
         {{QStringLiteral("content"), content}, {QStringLiteral("extras"), extras}});
    return true;
}

void PushClient::post(const char* name, const QVariantMap& userInfo) {
    const QString notificationName = QString::fromLatin1(name);
    QTimer::singleShot(0, this, [notificationName, userInfo] {
        NotificationCenter::defaultCenter()->post(notificationName, {}, userInfo);
    });
}
