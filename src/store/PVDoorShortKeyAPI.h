#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class ObjectStore;

// The one access class of the object store (StoreModel): property-office phones, gateway
// alarms and the alarm duplicate check, door rows, the truncation at logout, and the smart-home
// deletions that the truncation and the unbinding use. Rows are dictionaries keyed by attribute
// name (see ObjectStore); an attribute without a value is absent.
//
// Village ids and alarm times may be texts or numbers and are compared as their "%@" text; a
// missing or null id matches no row. Every operation is one write: on the file when it returns,
// or not at all. Failures are logged, not reported.
class PVDoorShortKeyAPI final {
public:
    static PVDoorShortKeyAPI* share();

    // Property-office phones (NewManageCenter: "vid", "phone").
    // One row per element, in order: "phone" the element as text, "vid" the selected village id.
    // Rows already stored stay; missing or null elements are skipped.
    void saveManageCenterData(const QVariantList& phones);
    QList<QVariantMap> getManageCenterData(const QVariant& villageId); // sorted by "phone"
    void deleteManageCenterData(const QVariant& villageId);
    void deleteAllManageCenterData();

    // Gateway alarms (AlarmMsg), as dictionaries with the seven keys of alarmKeys().
    static const QStringList& alarmKeys();
    void saveOneAlarmMsg(const QVariantMap& alarm); // a missing or null key stores no value
    void
    saveAllAlarmData(const QVariantList& alarms); // in order; elements that are no dictionary are skipped
    void deleteAllAlarmData();
    // The alarms of page `page` (from 1) of `pageCountNum` rows, in the order they were saved.
    // Both are read as integers (texts or numbers); a page or size below 1 gives no rows.
    QList<QVariantMap> getAllAlarmData(const QVariant& page, const QVariant& pageCountNum);
    // True when an alarm with exactly this "alarmTime" is stored.
    bool checkAleam(const QVariant& alarmTime);

    // Door rows (NewDoorData).
    // Replaces the village's rows with the door list items ({"did", "des", "type", "species",
    // "phone"}, numbers or texts) in one write: rows of doors not in the list go; a door already
    // stored gets the item's name, number, type and kind (its "openTime" stays); other items
    // become new rows. Items that are no dictionary or have no "did" are skipped; nothing is
    // written for a missing or empty village id.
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

    // Smart-home rows: every row of every house.
    void deleteSmartHomeRoomData(); // ClassTable
    void deleteSceneTable();        // SceneTable
    void deleteSmartHomeShortCut(); // SmartHomeShortCut
    void deleteRoomDeviceTable();   // DeviceTable

    // Logout: empties the seven entities, each in a write of its own, in this order: rooms, scenes,
    // shortcuts, devices, alarms, property-office phones, doors.
    void deleteAllTableData();

private:
    static ObjectStore* store();
};
