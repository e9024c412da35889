#pragma once

#include "store/EntityDescription.h"

#include <QList>
#include <QString>

// The app's model of the object store: the seven entities and their attributes, by the names the
// door, smart-home, alarm and property-office code reads and writes.
class StoreModel final {
public:
    static inline const QString NewDoorData = QStringLiteral("NewDoorData");         // doors of a village
    static inline const QString NewManageCenter = QStringLiteral("NewManageCenter"); // property-office phones
    static inline const QString AlarmMsg = QStringLiteral("AlarmMsg");               // gateway alarms
    static inline const QString ClassTable = QStringLiteral("ClassTable");           // rooms of a house
    static inline const QString DeviceTable = QStringLiteral("DeviceTable");         // devices of a room
    static inline const QString SceneTable = QStringLiteral("SceneTable");           // scenes of a house
    static inline const QString SmartHomeShortCut = QStringLiteral("SmartHomeShortCut"); // home shortcuts

    static const QList<EntityDescription>& entities();
    // The entity of that name, or nullptr.
    static const EntityDescription* entity(const QString& name);
};
