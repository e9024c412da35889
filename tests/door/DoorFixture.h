#pragma once

#include "door/DoorListViewController.h"
#include "door/DoorView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/views/Tag.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/Rbtn.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <algorithm>

// What the door tests and the tests of pages that fetch the doors share.
namespace DoorTest {

// The base server's paths of the village's door list and of an opening.
inline const QString kDoorsPath = QStringLiteral("user/village/devs");
inline const QString kOpenPath = QStringLiteral("user/opendoor/sub");

inline UserDefaults* defaults() {
    return UserDefaults::standardUserDefaults();
}

// The time of the door's last opening as stored, or "".
inline QString openTimeOf(const QString& doorId) {
    const QList<QVariantMap> rows = PVDoorShortKeyAPI::share()->chickDoorMsg(doorId);
    return rows.isEmpty() ? QString() : rows.first().value("openTime").toString();
}

// The door pop-up's keys in their order (none before it has its keys).
inline QList<Rbtn*> keysOf(DoorListViewController* popup) {
    QList<Rbtn*> keys =
        popup->templateA() ? popup->templateA()->findChildren<Rbtn*>("doorKey") : QList<Rbtn*>();
    std::sort(keys.begin(), keys.end(), [](Rbtn* a, Rbtn* b) { return Tag::of(a) < Tag::of(b); });
    return keys;
}

} // namespace DoorTest
