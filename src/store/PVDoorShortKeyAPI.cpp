#include "PVDoorShortKeyAPI.h"

#include "ObjectStore.h"
#include "StoreModel.h"
#include "UserInfoHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace {
const QString kVid = QStringLiteral("vid");
const QString kPhone = QStringLiteral("phone");
const QString kCommId = QStringLiteral("commId");
const QString kDevId = QStringLiteral("devId");
const QString kSpecies = QStringLiteral("species");
const QString kDevDes = QStringLiteral("devDes");
const QString kDevType = QStringLiteral("devType");
const QString kPhoneNum = QStringLiteral("phoneNum");
const QString kOpenTime = QStringLiteral("openTime");
// The door list items of "user/village/devs".
const QString kDid = QStringLiteral("did");
const QString kDes = QStringLiteral("des");
const QString kType = QStringLiteral("type");
const QString kAlarmTime = QStringLiteral("alarmTime");

// A page number or size as an integer: a number without its fraction, or the leading integer of a
// text ("12", " 12", "12 rows" -> 12; "", "abc" -> 0), clamped to 64 bits.
qint64 integerValue(const QVariant& value) {
    if (Foundation::isNil(value)) return 0;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    if (value.typeId() != QMetaType::QString) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || number != number) return 0;
        if (number >= double(max)) return max;
        if (number <= -double(max)) return -max;
        return qint64(number);
    }
    const QString text = value.toString().trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 result = 0;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        const int digit = text.at(i).unicode() - '0';
        if (result > (max - digit) / 10) {
            result = max;
            break;
        }
        result = result * 10 + digit;
    }
    return negative ? -result : result;
}

QVariantMap alarmRow(const QVariantMap& alarm) {
    QVariantMap row;
    for (const QString& key : PVDoorShortKeyAPI::alarmKeys()) {
        const QVariant value = alarm.value(key);
        if (!Foundation::isNil(value)) row.insert(key, value);
    }
    return row;
}
} // namespace

PVDoorShortKeyAPI* PVDoorShortKeyAPI::share() {
    return Singleton<PVDoorShortKeyAPI>::instance();
}

ObjectStore* PVDoorShortKeyAPI::store() {
    return ObjectStore::defaultStore();
}

// --- property-office phones -----------------------------------------------------------------------

void PVDoorShortKeyAPI::saveManageCenterData(const QVariantList& phones) {
    const QString villageId = UserInfoHelper::share()->getSelectVillageId();
    ObjectStore::Rows rows;
    for (const QVariant& phone : phones) {
        if (Foundation::isNil(phone)) continue;
        rows.append({{kVid, villageId}, {kPhone, Foundation::describe(phone)}});
    }
    store()->insert(StoreModel::NewManageCenter, rows);
}

QList<QVariantMap> PVDoorShortKeyAPI::getManageCenterData(const QVariant& villageId) {
    return store()->fetch(StoreModel::NewManageCenter, {{kVid, villageId}}, kPhone);
}

void PVDoorShortKeyAPI::deleteManageCenterData(const QVariant& villageId) {
    store()->remove(StoreModel::NewManageCenter, {{kVid, villageId}});
}

void PVDoorShortKeyAPI::deleteAllManageCenterData() {
    store()->truncate(StoreModel::NewManageCenter);
}

// --- alarms -------------------------------------------------------------------------------------

const QStringList& PVDoorShortKeyAPI::alarmKeys() {
    static const QStringList keys = {kAlarmTime,
                                     QStringLiteral("alarmRoomId"),
                                     QStringLiteral("alarmRoom"),
                                     QStringLiteral("alarmDevId"),
                                     QStringLiteral("alarmDevName"),
                                     QStringLiteral("alarmDevType"),
                                     QStringLiteral("alarmLateTime")};
    return keys;
}

void PVDoorShortKeyAPI::saveOneAlarmMsg(const QVariantMap& alarm) {
    store()->insert(StoreModel::AlarmMsg, {alarmRow(alarm)});
}

void PVDoorShortKeyAPI::saveAllAlarmData(const QVariantList& alarms) {
    ObjectStore::Rows rows;
    for (const QVariant& alarm : alarms) {
        if (alarm.typeId() != QMetaType::QVariantMap) {
            Log::write(QStringLiteral("alarm store: skipped an alarm that is no dictionary: %1")
                           .arg(Foundation::describe(alarm)));
            continue;
        }
        rows.append(alarmRow(alarm.toMap()));
    }
    store()->insert(StoreModel::AlarmMsg, rows);
}

void PVDoorShortKeyAPI::deleteAllAlarmData() {
    store()->truncate(StoreModel::AlarmMsg);
}

QList<QVariantMap> PVDoorShortKeyAPI::getAllAlarmData(const QVariant& page, const QVariant& pageCountNum) {
    const qint64 p = integerValue(page);
    const qint64 n = integerValue(pageCountNum);
    // Rows [n × (p − 1), n × p) in saving order. A page before the first would start before the
    // first row; one whose start does not fit in 64 bits lies past any store.
    if (p < 1 || n < 1 || p - 1 > std::numeric_limits<qint64>::max() / n) return {};
    return store()->fetch(StoreModel::AlarmMsg, {}, {}, n, n * (p - 1));
}

bool PVDoorShortKeyAPI::checkAleam(const QVariant& alarmTime) {
    return store()->count(StoreModel::AlarmMsg, {{kAlarmTime, alarmTime}}) > 0;
}

// --- doors ----------------------------------------------------------------------------------------

void PVDoorShortKeyAPI::saveFirstPageClockMsg(const QVariantList& doors, const QVariant& villageId) {
    if (Foundation::isNil(villageId) || Foundation::describe(villageId).isEmpty()) {
        Log::write(QStringLiteral("door rows: no village to save the door list for"));
        return;
    }
    const QString village = Foundation::describe(villageId);
    // The list by door id; an item without one could name no door.
    QList<QVariantMap> items;
    QSet<QString> listed;
    for (const QVariant& door : doors) {
        const QVariantMap item = door.toMap();
        if (door.typeId() != QMetaType::QVariantMap || Foundation::isNil(item.value(kDid))) {
            Log::write(QStringLiteral("door rows: skipped a list item that names no door"));
            continue;
        }
        items.append(item);
        listed.insert(Foundation::describe(item.value(kDid)));
    }
    const bool saved = store()->perform([&] {
        QSet<QString> stored;
        for (const QVariantMap& row : store()->fetch(StoreModel::NewDoorData, {{kCommId, village}}))
            stored.insert(row.value(kDevId).toString());
        for (const QString& doorId : std::as_const(stored)) {
            if (!listed.contains(doorId) &&
                !store()->remove(StoreModel::NewDoorData, {{kCommId, village}, {kDevId, doorId}}))
                return false;
        }
        ObjectStore::Rows added;
        for (const QVariantMap& item : std::as_const(items)) {
            const QString doorId = Foundation::describe(item.value(kDid));
            // A door the server retypes or makes Wi-Fi-only takes its new type and kind too, so
            // that it behaves and sorts as the server now says.
            const QVariantMap values{{kDevDes, item.value(kDes)},
                                     {kPhoneNum, item.value(kPhone)},
                                     {kDevType, item.value(kType)},
                                     {kSpecies, item.value(kSpecies)}};
            if (stored.contains(doorId)) {
                if (!store()->update(StoreModel::NewDoorData, {{kCommId, village}, {kDevId, doorId}}, values))
                    return false;
                continue;
            }
            QVariantMap row = values;
            row.insert(kCommId, village);
            row.insert(kDevId, doorId);
            added.append(row);
        }
        return store()->insert(StoreModel::NewDoorData, added);
    });
    if (saved) Log::write(QStringLiteral("保存首页开门信息数据完成"));
}

QList<QVariantMap> PVDoorShortKeyAPI::getFirstPageClockMsg(const QVariant& villageId) {
    QList<QVariantMap> kept;
    if (Foundation::describe(villageId).isEmpty() || Foundation::isNil(villageId)) return kept;
    QSet<QString> doorIds;
    for (const QVariantMap& row : store()->fetch(StoreModel::NewDoorData, {{kCommId, villageId}}, kDevId)) {
        const QString doorId = row.value(kDevId).toString();
        if (doorIds.contains(doorId)) continue;
        doorIds.insert(doorId);
        kept.append(row);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return integerValue(a.value(kSpecies)) < integerValue(b.value(kSpecies));
    });
    return kept;
}

QList<QVariantMap> PVDoorShortKeyAPI::chickDoorMsg(const QVariant& doorId) {
    return store()->fetch(StoreModel::NewDoorData, {{kDevId, doorId}});
}

void PVDoorShortKeyAPI::modifyOpenTime(const QVariant& doorId) {
    store()->update(StoreModel::NewDoorData, {{kDevId, doorId}}, {{kOpenTime, getCurrentTime()}});
}

QString PVDoorShortKeyAPI::getCurrentTime() {
    const QDateTime now = Clock::now();
    return QStringLiteral("%1 - %2").arg(DateFormatter::format(now, QStringLiteral("HH:mm:ss")),
                                         DateFormatter::format(now, QStringLiteral("MM/dd")));
}

void PVDoorShortKeyAPI::deleteOneVidDoorMsg(const QVariant& villageId) {
    store()->remove(StoreModel::NewDoorData, {{kCommId, villageId}});
}

void PVDoorShortKeyAPI::deleteFirstPageClockMsg() {
    store()->truncate(StoreModel::NewDoorData);
}

// --- smart-home rows ------------------------------------------------------------------------------

void PVDoorShortKeyAPI::deleteSmartHomeRoomData() {
    store()->truncate(StoreModel::ClassTable);
}

void PVDoorShortKeyAPI::deleteSceneTable() {
    store()->truncate(StoreModel::SceneTable);
}

void PVDoorShortKeyAPI::deleteSmartHomeShortCut() {
    store()->truncate(StoreModel::SmartHomeShortCut);
}

void PVDoorShortKeyAPI::deleteRoomDeviceTable() {
    store()->truncate(StoreModel::DeviceTable);
}

// --- logout ---------------------------------------------------------------------------------------

void PVDoorShortKeyAPI::deleteAllTableData() {
    deleteSmartHomeRoomData();
    deleteSceneTable();
    deleteSmartHomeShortCut();
    deleteRoomDeviceTable();
    deleteAllAlarmData();
    deleteAllManageCenterData();
    deleteFirstPageClockMsg();
}
