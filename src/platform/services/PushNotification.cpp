/*
 * Fills one notification type from either a push payload or a local notification, so that the
 * app's handlers deal with a single shape.
 */
#include "PushNotification.h"

#include "platform/foundation/Numbers.h"

PushNotification PushNotification::fromPayload(const QVariantMap& payload) {
    PushNotification notification;
    notification.remote = true;
    notification.userInfo = payload;
    // Without "aps" this is an empty map and the texts below stay empty; userInfo still carries
    // the whole payload.
    const QVariantMap aps = payload.value(QStringLiteral("aps")).toMap();
    const QVariant alert = aps.value(QStringLiteral("alert"));
    if (alert.typeId() == QMetaType::QVariantMap) {
        const QVariantMap parts = alert.toMap();
        notification.title = parts.value(QStringLiteral("title")).toString();
        notification.subtitle = parts.value(QStringLiteral("subtitle")).toString();
        notification.body = parts.value(QStringLiteral("body")).toString();
    } else {
        notification.body = alert.toString();
    }
    // A badge is a whole number within int's range; anything else sets none.
    if (const std::optional<int> badge = Numbers::exactInt(aps.value(QStringLiteral("badge"))))
        notification.badge = *badge;
    notification.sound = aps.value(QStringLiteral("sound")).toString();
    return notification;
}

PushNotification PushNotification::fromLocal(const LocalNotification& local) {
    PushNotification notification;
    // Being not remote spares it PushClient's registration check and keeps the icon's badge
    // untouched. Title, subtitle and badge stay unset.
    notification.remote = false;
    notification.userInfo = local.userInfo;
    notification.body = local.alertBody;
    notification.sound = local.soundName;
    return notification;
}
