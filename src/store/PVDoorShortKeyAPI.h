#pragma once

#include <QList>
#include <QRecursiveMutex>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class ObjectStore;

// The one access class of the object store (StoreModel): property-office phones, gateway
// alarms and the alarm duplicate check, door rows, the truncation at logout, the door deletions
// that the truncation and the unbinding use, and the smart-home rows of each house. Rows are
// dictionaries keyed by attribute name (see ObjectStore); an attribute without a value is absent.
//
// Village ids and alarm times may be texts or numbers and are compared as their "%@" text; a
// missing or null id matches no row. Every operation is one write: on the file when it returns,
// or not at all. Failures are logged, not reported.
class PVDoorShortKeyAPI final {
public:
    static PVDoorShortKeyAPI* share();

    // Property-office phones (NewManageCenter: "vid", "phone").
    // One row per element, in order: "phone" the element as text, "vid" the given village id (or
    // the selected one). Rows already stored stay; missing or null elements are skipped.
    void saveManageCenterData(const QVariantList& phones);
    void saveManageCenterData(const QVariantList& phones, const QVariant& villageId);
    QList<QVariantMap> getManageCenterData(const QVariant& villageId); // sorted by "phone"
    void deleteManageCenterData(const QVariant& villageId);
    void deleteAllManageCenterData();

    // Gateway alarms (AlarmMsg), as dictionaries with the seven keys of alarmKeys() and, for an
    // alarm a gateway sent, the house key of its house under kAlarmHouse (rows stored before the
    // house was kept have none).
    static const QStringList& alarmKeys();
    static inline const QString kAlarmHouse = QStringLiteral("alarmHouse");
    void saveOneAlarmMsg(const QVariantMap& alarm); // a missing or null key stores no value
    void
    saveAllAlarmData(const QVariantList& alarms); // in order; elements that are no dictionary are skipped
    void deleteAllAlarmData();
    // The alarms of page `page` (from 1) of `pageCountNum` rows, in the order they were saved.
    // Both are read as integers (texts or numbers); a page or size below 1 gives no rows.
    QList<QVariantMap> getAllAlarmData(const QVariant& page, const QVariant& pageCountNum);
    // True when an alarm with exactly this "alarmTime" is stored.
    bool checkAleam(const QVariant& alarmTime);
    // True when this alarm is stored already: a row of the same "alarmTime", "alarmDevId" and
    // house (kAlarmHouse), compared as their "%@" texts; a row kept without a house is taken for
    // any house's. Another device's or another house's alarm of the same second is another alarm.
    bool hasAlarm(const QVariantMap& alarm);

    // Door rows (NewDoorData).
    // Replaces the village's rows with the door list items ({"did", "des", "type", "species",
    // "phone"}, numbers or texts) in one write: rows of doors not in the list go; a door already
    // stored gets the item's name, number, type and kind (its "openTime" stays); other items
    // become new rows. A village keeps one row per door: of items naming the same "did" the first
    // is taken, and a door found stored more than once becomes one row again. Items that are no
    // dictionary or have no "did" are skipped; nothing is written for a missing or empty village
    // id.
    void saveFirstPageClockMsg(const QVariantList& doors, const QVariant& villageId);
    // The rows of one village in display order: by "devId" in text order, one row per door id
    // (the first), then by "species" read as an integer, stably. Empty for an empty village id.
    QList<QVariantMap> getFirstPageClockMsg(const QVariant& villageId);
    // Every row of that door id, of any village.
    QList<QVariantMap> chickDoorMsg(const QVariant& doorId);
    // Stamps "openTime" = getCurrentTime() on every row of that door id, of any village.
    void modifyOpenTime(const QVariant& doorId);
    // Now (Clock) as "HH:mm:ss - MM/dd".
    static QString getCurrentTime();
    void deleteOneVidDoorMsg(const QVariant& villageId); // the rows whose "commId" is the id
    void deleteFirstPageClockMsg();                      // every door row

    // Smart-home rows: the rooms, devices, scenes and shortcuts of the houses, with the update
    // flags that the gateway gives and is given back. Every operation "of the house" works on the
    // rows whose "vidHid" is the current house's store key at the moment of the call
    // (CurrentHouse::storeKey) and touches no other house. Lists are the gateway's objects
    // (dictionaries with its two-letter keys); a member of an object is stored as its "%@" text,
    // a missing or null one as no value. Ids are compared as texts, and reads sort in text order
    // ("10" before "2"). "HT" (seconds since 1970, read as an integer) is stored as a local
    // "yyyy-MM-dd HH:mm:ss"; without it (never run), or with no number or 0, as "". Flags read as "" when there is no value.

    // Rooms (ClassTable). Makes the house's rooms match the list (a "CR" list and its "UF"),
    // under a lock, each change saved on its own: a stored room whose id is in the list takes the
    // first such object's "RI", "II", "RT", "RN" and the flag as its "firstPageUpdateFlag" (its
    // "roomRpdateFlag" stays; with two rows of one id, the first in store order); a stored room
    // whose id is not in the list is removed (its devices stay); every object whose id no stored
    // room had becomes a new row with "roomRpdateFlag" "0". Objects that are no dictionary or
    // have no "RI" are skipped: a room without an id cannot be told apart from the next one.
    void SaveOrUpdateSmartHomeRoomData(const QVariantList& rooms, const QVariant& firstPageUpdateFlag);
    QList<QVariantMap> getSmartHomeRoomData(); // sorted by "ri"
    // "roomRpdateFlag" of the house's room, when exactly one row has that id; otherwise "".
    QString findRoomDataUpdateFlag(const QString& roomId);
    // Sets it, when exactly one row of the house has that id; otherwise does nothing.
    void updateRoomDataUpdataFlag(const QString& roomId, const QVariant& updateRoomFlag);
    // "firstPageUpdateFlag" of the house's first room row in store order, or "".
    QString findFirstPageUpdateFlagVidHid();

    // Devices (DeviceTable). Replaces the devices of the house's room `roomId` with the list (a
    // "DL" list) in one write: each object is filed under its own "RI" (one without it under
    // `roomId`).
    void saveRoomEquipmentData(const QVariantList& devices, const QString& roomId);
    void deleteRoomDeviceTableVidHid(const QString& roomId);
    QList<QVariantMap> getRoomEquipmentData(const QString& roomId); // sorted by "di"

    // Scenes (SceneTable). Replaces the house's scenes with the common ("SL"), linkage ("AL") and
    // timed ("TL") lists, in this order, in one write; every row gets the flag as "updateFlag".
    void saveSmartHomeAllSceneData(const QVariantList& commonScenes, const QVariantList& alarmScenes,
                                   const QVariantList& timerScenes, const QVariant& scenUpdateFlag);
    // The house's scenes sorted by "sceneId"; the argument is not read.
    QList<QVariantMap> getSceneData(const QString& unused = {});
    QString findSceneUpdateFlagVidHid(); // of the first scene row in store order, or ""
    void deleteSceneTableVidHid();

    // Shortcuts (SmartHomeShortCut). Replaces the house's shortcuts with the list (a "CD" list)
    // in one write.
    void SaveSmartHomeShortCut(const QVariantList& shortcuts);
    void deleteSmartHomeShortCutVidHid();
    QList<QVariantMap> getSmartHomeShortCutVidHid(); // sorted by "di"

    // Every row of every house.
    void deleteSmartHomeRoomData(); // ClassTable
    void deleteSceneTable();        // SceneTable
    void deleteSmartHomeShortCut(); // SmartHomeShortCut
    void deleteRoomDeviceTable();   // DeviceTable

    // Logout: empties the seven entities, each in a write of its own, in this order: rooms, scenes,
    // shortcuts, devices, alarms, property-office phones, doors.
    void deleteAllTableData();

private:
    static ObjectStore* store();

    QRecursiveMutex m_roomLock; // two room saves never interleave
};
