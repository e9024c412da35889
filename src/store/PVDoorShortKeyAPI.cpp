#include "PVDoorShortKeyAPI.h"

#include "ObjectStore.h"
#include "StoreModel.h"
#include "UserInfoHelper.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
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
const QString kAlarmTime = QStringLiteral("alarmTime");

// A page number or size as an integer: a number without its fraction, or the leading integer of a
// text ("12", " 12", "12 rows" -> 12; "", "abc" -> 0), clamped to 64 bits.
qint64 integerValue(const QVariant& value) {
    if (Foundation::isNil(value)) return 0;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    if (value.typeId() != QMetaType::QString) return Numbers::saturatedInteger(value);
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
