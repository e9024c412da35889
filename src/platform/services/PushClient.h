#pragma once

#include "LocalNotification.h"
#include "PushNotification.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/BoundHandler.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

class PushServiceLink;

// The client of the outside push-notification service. The app starts it with its key and
// channel, asks for alert, badge and sound notifications, hands it the device token and the
// payloads it receives, sets the tags and alias that the service addresses the user by, and keeps
// the service's badge. The service's servers do not exist here: the client records what it was
// asked and answers from a state that tests and the sandbox set.
//
// What the app is handed, always on the main thread and after the call that caused it:
// - A message that arrives while the app is in front goes to the presentation handler, with a
//   completion that takes how to present it (UIApplication::NotificationTypes).
// - A message the user taps while the app is in the background goes to the response handler,
//   with a completion to call when the app is done.
// - A message that launches the app is in UIApplication::launchOptions() under
//   UIApplication::LaunchOptionsRemoteNotificationKey.
// - The answers to setTags() and registrationID() go to their callbacks.
// - The service's connection notifications are posted on the default NotificationCenter (no
//   object): set up after setup(), registered and logged in once it has both a set-up and a
//   device token, a custom message (userInfo {"content", "extras"}) on deliverCustomMessage().
//   The connection never closes here, so NetworkDidCloseNotification is never posted.
//
// The sandbox's side: when the environment names a push service (PushServiceLink), the client
// listens to it from setup() on and delivers each payload it sends, in front while the app is
// active and otherwise as a message tapped in the background.
//
// Test and sandbox side: deliver() a payload in front, in the background or at launch (a message
// reaches the app only once the client is set up and the app is registered for remote
// notifications, as on the phone; launch messages always do); setNextTagsAliasResult() chooses
// the result code of the next setTags(); setRegistrationID(); and the read-outs of what was asked.
class PushClient final : public QObject {
    Q_OBJECT
public:
    enum class Delivery { Foreground, Background, Launch };

    // Result codes of the callbacks: 0 success; anything else a failure.
    static constexpr int ResultSuccess = 0;
    static constexpr int ResultNotSetUp = 1;

    static constexpr const char* NetworkDidSetupNotification = "PushClientNetworkDidSetupNotification";
    static constexpr const char* NetworkDidCloseNotification = "PushClientNetworkDidCloseNotification";
    static constexpr const char* NetworkDidRegisterNotification = "PushClientNetworkDidRegisterNotification";
    static constexpr const char* NetworkDidLoginNotification = "PushClientNetworkDidLoginNotification";
    static constexpr const char* NetworkDidReceiveMessageNotification =
        "PushClientNetworkDidReceiveMessageNotification";

    using TagsAliasCallback =
        std::function<void(int resCode, const QSet<QString>& tags, const QString& alias)>;
    using RegistrationIDCallback = std::function<void(int resCode, const QString& registrationID)>;
    using PresentationCompletion = std::function<void(UIApplication::NotificationTypes options)>;
    using PresentationHandler = std::function<void(const PushNotification&, PresentationCompletion)>;
    using ResponseHandler = std::function<void(const PushNotification&, std::function<void()> completion)>;

    struct Setup {
        QVariantMap launchOptions;
        QString appKey;
        QString channel;
        bool apsForProduction = false;
        QString advertisingIdentifier;
    };
    struct TagsAliasRequest {
        QSet<QString> tags;
        QString alias;
    };
    struct FrontNotification {
        LocalNotification notification;
        QString identifierKey;
    };

    static PushClient* shared();
    PushClient();

    // Starts the client. Refused (false) without an app key.
    bool setup(const QVariantMap& launchOptions, const QString& appKey, const QString& channel,
               bool apsForProduction, const QString& advertisingIdentifier = {});
    bool isSetUp() const { return !m_setups.isEmpty(); }
    // Asks for notifications of these types; the OS answers with the device token
    // (UIApplication::registerForRemoteNotifications).
    void registerForRemoteNotificationTypes(UIApplication::NotificationTypes types);
    void registerDeviceToken(const QByteArray& deviceToken);
    void registrationID(RegistrationIDCallback callback);

    // Replaces the tags and the alias (empty set and text clear them). The callback gets the
    // result code and what was asked; only a success changes tags() and alias().
    void setTags(const QSet<QString>& tags, const QString& alias, TagsAliasCallback callback);

    // The service's badge; refused (false) below 0.
    bool setBadge(int badge);
    void resetBadge() { setBadge(0); }

    // The payload the app received, handed over so the service can count it.
    void handleRemoteNotification(const QVariantMap& payload);
    // Shows a local notification as a banner while the app is in front.
    void showLocalNotificationAtFront(const LocalNotification& notification, const QString& identifierKey);

    void setPresentationHandler(QObject* context, PresentationHandler handler);
    void setResponseHandler(QObject* context, ResponseHandler handler);

    // Test and sandbox side.
    bool deliver(const QVariantMap& payload, Delivery delivery);
    bool deliver(const PushNotification& notification, Delivery delivery);
    bool deliverCustomMessage(const QString& content, const QVariantMap& extras = {});
    bool canReceive() const;
    void setNextTagsAliasResult(int resCode) { m_nextTagsAliasResult = resCode; }
    void setRegistrationID(const QString& registrationID) { m_registrationID = registrationID; }

    QList<Setup> setups() const { return m_setups; }
    UIApplication::NotificationTypes requestedTypes() const { return m_requestedTypes; }
    QByteArray deviceToken() const { return m_deviceToken; }
    QList<TagsAliasRequest> tagsAliasRequests() const { return m_tagsAliasRequests; }
    QSet<QString> tags() const { return m_tags; }
    QString alias() const { return m_alias; }
    int badge() const { return m_badge; }
    QList<QVariantMap> handledRemoteNotifications() const { return m_handled; }
    QList<FrontNotification> shownAtFront() const { return m_shownAtFront; }
    // The options each presentation completion was called with, in order.
    QList<UIApplication::NotificationTypes> presentationAnswers() const { return m_presentationAnswers; }
    int responseCompletions() const { return m_responseCompletions; }

private:
    void registerWithService();
    void listenToService();
    void post(const char* name, const QVariantMap& userInfo = {});

    QList<Setup> m_setups;
    PushServiceLink* m_serviceLink = nullptr;
    UIApplication::NotificationTypes m_requestedTypes;
    QByteArray m_deviceToken;
    QString m_registrationID;
    bool m_loggedIn = false;
    QList<TagsAliasRequest> m_tagsAliasRequests;
    int m_nextTagsAliasResult = ResultSuccess;
    QSet<QString> m_tags;
    QString m_alias;
    int m_badge = 0;
    QList<QVariantMap> m_handled;
    QList<FrontNotification> m_shownAtFront;
    BoundHandler<void(const PushNotification&, PresentationCompletion)> m_presentation;
    BoundHandler<void(const PushNotification&, std::function<void()>)> m_response;
    QList<UIApplication::NotificationTypes> m_presentationAnswers;
    int m_responseCompletions = 0;
};
