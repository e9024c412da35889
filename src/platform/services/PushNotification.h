#pragma once

#include "LocalNotification.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// A notification as the push client hands it to the app's presentation and response handlers:
// a remote one carries the push payload as its userInfo; a local one the userInfo it was
// scheduled with. Title, subtitle, body, badge and sound come from the payload's "aps" (its
// "alert" as a text is the body; as a dictionary it gives "title", "subtitle" and "body").
struct PushNotification {
    bool remote = true;
    QVariantMap userInfo;
    QString title;
    QString subtitle;
    QString body;
    QVariant badge; // a number, or invalid when none was given
    QString sound;

    static PushNotification fromPayload(const QVariantMap& payload);
    static PushNotification fromLocal(const LocalNotification& notification);
};
