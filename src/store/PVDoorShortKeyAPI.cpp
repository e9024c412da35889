/*
 * Turns the lists of dictionaries that a server or gateway sends into rows of the object store,
 * and reads them back for phones, alarms, doors and smart-home objects. Phone and door rows are
 * found by ids, mostly given by the caller, while smart-home rows carry the house key that
 * CurrentHouse gives at the moment of the call. Door and room lists are merged into the stored
 * rows, because those hold values the lists don't bring (opening time, room flag). Devices, scenes
 * and shortcuts are instead deleted and inserted again inside one perform(). The writing methods
 * return nothing, so a caller learns of a failure only by reading again.
 */
#include "PVDoorShortKeyAPI.h"

#include "CurrentHouse.h"
#include "ObjectStore.h"
#include "StoreModel.h"
#include "UserInfoHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Singleton.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <vector>

namespace {
// Attribute names of the phone and door rows. The village is "vid" in a phone row but "commId" in
// a door row, so the two matches are not interchangeable.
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
    if (value.typeId() != QMetaType::QString) return Numbers::saturatedInteger(value);
    const QString text = value.toString().trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 result = 0;
    // isDigit() also accepts the digits of other scripts, whose code minus '0' is not their value;
    // the bound of 128 lets only 0 to 9 through. A sign with no digit after it leaves the result
    // at 0.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Tested before multiplying, since a signed overflow is undefined. With 922337203685477580
        // so far, a 7 still fits and gives exactly the maximum, while for an 8 the bound drops to
        // 922337203685477579 and the result is clamped.
        if (result > (max - digit) / 10) {
            result = max;
            break;
        }
        result = result * 10 + digit;
    }
    // The clamp stops at the maximum, whose negative still fits in 64 bits, so the negation can't
    // overflow; a text far below the range gives the minimum plus one.
    return negative ? -result : result;
}

// Copies only the keys of alarmKeys() and the house, so other members of the alarm never reach the
// store. The house is not part of alarmKeys(), hence it is appended here, to a copy of that shared
// list.
QVariantMap alarmRow(const QVariantMap& alarm) {
    QVariantMap row;
    QStringList keys = PVDoorShortKeyAPI::alarmKeys();
    keys << PVDoorShortKeyAPI::kAlarmHouse;
    for (const QString& key : std::as_const(keys)) {
        const QVariant value = alarm.value(key);
        if (!Foundation::isNil(value)) row.insert(key, value);
    }
    return row;
}
} // namespace

PVDoorShortKeyAPI* PVDoorShortKeyAPI::share() {
    return Singleton<PVDoorShortKeyAPI>::instance();
}

// Asked for on every use and not kept in a member: the default store is a singleton that tests
// reset, and a kept pointer would go on naming the old one.
ObjectStore* PVDoorShortKeyAPI::store() {
    return ObjectStore::defaultStore();
}

// --- property-office phones -----------------------------------------------------------------------

void PVDoorShortKeyAPI::saveManageCenterData(const QVariantList& phones) {
    saveManageCenterData(phones, UserInfoHelper::share()->getSelectVillageId());
}

// Adds to the village's phones without removing any, so replacing a list takes
// deleteManageCenterData() first. All rows go in with one insert: either the whole list is stored
// or nothing of it.
void PVDoorShortKeyAPI::saveManageCenterData(const QVariantList& phones, const QVariant& villageId) {
    ObjectStore::Rows rows;
    for (const QVariant& phone : phones) {
        if (Foundation::isNil(phone)) continue;
        rows.append({{kVid, villageId}, {kPhone, Foundation::describe(phone)}});
    }
    store()->insert(StoreModel::NewManageCenter, rows);
}

// The order is that of text, not of numbers: "110" comes before "20". A null village matches no
// row and gives an empty list.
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

// A bad element is skipped and the others are still saved, in list order, which is the order
// getAllAlarmData() pages through. Neither this nor saveOneAlarmMsg() looks for an alarm stored
// earlier; checkAleam() and hasAlarm() answer that question.
void PVDoorShortKeyAPI::saveAllAlarmData(const QVariantList& alarms) {
    ObjectStore::Rows rows;
    for (const QVariant& alarm : alarms) {
        if (alarm.typeId() != QMetaType::QVariantMap) {
            Log::write(QStringLiteral("alarm store: skipped an alarm that is no dictionary: %1")
                           .arg(Log::describe(alarm)));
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
    // Page 3 with 20 rows a page skips 20 × 2 = 40 rows and reads the next 20. The division in the
    // check above ensures that this product fits in 64 bits.
    return store()->fetch(StoreModel::AlarmMsg, {}, {}, n, n * (p - 1));
}

// Compares the time alone, across all devices and houses; hasAlarm() is the narrower test.
bool PVDoorShortKeyAPI::checkAleam(const QVariant& alarmTime) {
    return store()->count(StoreModel::AlarmMsg, {{kAlarmTime, alarmTime}}) > 0;
}

bool PVDoorShortKeyAPI::hasAlarm(const QVariantMap& alarm) {
    const QString device = Foundation::describe(alarm.value(QStringLiteral("alarmDevId")));
    const QString house = Foundation::describe(alarm.value(kAlarmHouse));
    const QList<QVariantMap> sameTime =
        store()->fetch(StoreModel::AlarmMsg, {{kAlarmTime, alarm.value(kAlarmTime)}});
    // The store narrows by time, and the rest is compared here because a row without a house has
    // to count as a match for any house, which an equality match can't express. Both sides are
    // turned into text, since the store returns text whatever type the alarm came with. An alarm
    // without a time matches no row, so the answer is false.
    return std::any_of(sameTime.cbegin(), sameTime.cend(), [&](const QVariantMap& row) {
        const QVariant rowHouse = row.value(kAlarmHouse);
        return Foundation::describe(row.value(QStringLiteral("alarmDevId"))) == device &&
               (Foundation::isNil(rowHouse) || Foundation::describe(rowHouse) == house);
    });
}

// --- doors ----------------------------------------------------------------------------------------

void PVDoorShortKeyAPI::saveFirstPageClockMsg(const QVariantList& doors, const QVariant& villageId) {
    if (Foundation::isNil(villageId) || Foundation::describe(villageId).isEmpty()) {
        Log::write(QStringLiteral("door rows: no village to save the door list for"));
        return;
    }
    const QString village = Foundation::describe(villageId);
    // The list by door id; an item without one could name no door. A door the list names again
    // is the same door: one row, as its first item gives it.
    QList<QVariantMap> items;
    QSet<QString> listed;
    for (const QVariant& door : doors) {
        const QVariantMap item = door.toMap();
        if (door.typeId() != QMetaType::QVariantMap || Foundation::isNil(item.value(kDid))) {
            Log::write(QStringLiteral("door rows: skipped a list item that names no door"));
            continue;
        }
        const QString doorId = Foundation::describe(item.value(kDid));
        if (listed.contains(doorId)) {
            Log::write(
                QStringLiteral("door rows: door %1 is listed again; its first item is kept").arg(doorId));
            continue;
        }
        items.append(item);
        listed.insert(doorId);
    }
    // Reading the old rows and all the changes form one write. When a step returns false
    // everything is rolled back, so the village keeps its former doors and their opening times
    // instead of half of each list.
    const bool saved = store()->perform([&] {
        // The first stored row of each door, and the doors stored more than once (as lists that
        // named a door twice were stored before).
        QHash<QString, QVariantMap> stored;
        QSet<QString> storedAgain;
        // Rows come in insertion order, so the one kept in `stored` is the oldest row of its door,
        // and later ones only mark the door as repeated.
        for (const QVariantMap& row : store()->fetch(StoreModel::NewDoorData, {{kCommId, village}})) {
            const QString doorId = row.value(kDevId).toString();
            if (stored.contains(doorId))
                storedAgain.insert(doorId);
            else
                stored.insert(doorId, row);
        }
        // Doors the list no longer names are removed. A list with no usable item thus clears the
        // village, whereas a missing village returned before anything was touched.
        for (auto row = stored.cbegin(); row != stored.cend(); ++row) {
            if (!listed.contains(row.key()) &&
                !store()->remove(StoreModel::NewDoorData, {{kCommId, village}, {kDevId, row.key()}}))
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
            const QVariantMap match{{kCommId, village}, {kDevId, doorId}};
            // A door stored once is updated in place. The opening time is not among `values`, so
            // it survives, and the match on village and door leaves a row of the same door id in
            // another village alone.
            if (stored.contains(doorId) && !storedAgain.contains(doorId)) {
                if (!store()->update(StoreModel::NewDoorData, match, values)) return false;
                continue;
            }
            QVariantMap row = values;
            row.insert(kCommId, village);
            row.insert(kDevId, doorId);
            if (storedAgain.contains(doorId)) {
                // Its rows become one, with the time of its last opening.
                if (!store()->remove(StoreModel::NewDoorData, match)) return false;
                // The oldest row is the right source: modifyOpenTime() writes to every row of a
                // door, so this row received each opening that any later duplicate did.
                const QVariant openTime = stored.value(doorId).value(kOpenTime);
                if (!Foundation::isNil(openTime)) row.insert(kOpenTime, openTime);
            }
            // Collected for one insert after the loop. The removal of repeated rows has to come
            // before that insert, because its match on village and door would take the new row as
            // well.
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
    // Sorted by door id, with rows of equal id in insertion order, so the check below keeps the
    // oldest row of a door that is stored twice.
    for (const QVariantMap& row : store()->fetch(StoreModel::NewDoorData, {{kCommId, villageId}}, kDevId)) {
        const QString doorId = row.value(kDevId).toString();
        if (doorIds.contains(doorId)) continue;
        doorIds.insert(doorId);
        kept.append(row);
    }
    // Doors are grouped by kind as a number, so kind 2 precedes kind 10, which text order would
    // reverse; a door without a kind counts as 0 and comes first. The sort has to be stable to
    // keep the door id order of the fetch within each kind.
    std::stable_sort(kept.begin(), kept.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return integerValue(a.value(kSpecies)) < integerValue(b.value(kSpecies));
    });
    return kept;
}

// The match names no village, so the result can hold rows of the same door id from several
// villages.
QList<QVariantMap> PVDoorShortKeyAPI::chickDoorMsg(const QVariant& doorId) {
    return store()->fetch(StoreModel::NewDoorData, {{kDevId, doorId}});
}

// Writes to every row with this door id, in whatever village and duplicates included. For an
// unknown door no row matches, and none is created.
void PVDoorShortKeyAPI::modifyOpenTime(const QVariant& doorId) {
    store()->update(StoreModel::NewDoorData, {{kDevId, doorId}}, {{kOpenTime, getCurrentTime()}});
}

// Both parts come from one reading of the clock, so a call at midnight can't pair the old time
// with the new date. The text has no year, as in "23:59:59 - 12/31", and doesn't sort by date.
QString PVDoorShortKeyAPI::getCurrentTime() {
    const QDateTime now = Clock::now();
    return QStringLiteral("%1 - %2").arg(DateFormatter::format(now, QStringLiteral("HH:mm:ss")),
                                         DateFormatter::format(now, QStringLiteral("MM/dd")));
}

// The opening times go with the rows, so this is no preparation for saving a new list;
// saveFirstPageClockMsg() replaces the doors itself and keeps those times.
void PVDoorShortKeyAPI::deleteOneVidDoorMsg(const QVariant& villageId) {
    store()->remove(StoreModel::NewDoorData, {{kCommId, villageId}});
}

void PVDoorShortKeyAPI::deleteFirstPageClockMsg() {
    store()->truncate(StoreModel::NewDoorData);
}

// --- smart-home rows ------------------------------------------------------------------------------

namespace {
const QString kVidHid = QStringLiteral("vidHid");
const QString kRi = QStringLiteral("ri");
const QString kDi = QStringLiteral("di");
const QString kRoomFlag = QStringLiteral("roomRpdateFlag");
const QString kFirstPageFlag = QStringLiteral("firstPageUpdateFlag");
const QString kSceneId = QStringLiteral("sceneId");
const QString kSceneFlag = QStringLiteral("updateFlag");
const QString kHT = QStringLiteral("HT");
const QString kTimeText = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A flag as the readers answer it: "" for no value.
QString flagText(const QVariant& value) {
    return Foundation::isNil(value) ? QStringLiteral("") : Foundation::describe(value);
}

// "HT", whole seconds since 1970 as decimal text, as the local time text. A device or scene the
// gateway never ran comes without it (or with 0): it has no time, "" (not 1970-01-01); so has a
// text that is no number, and a moment no date can hold.
QString timeText(const QVariant& seconds) {
    // "0" and "abc" both become 0 here and give no time, while "86400" gives 1970-01-02 00:00:00
    // where local time is UTC. The text is made when the row is saved, so a later change of time
    // zone doesn't alter stored rows.
    const qint64 since1970 = integerValue(seconds);
    if (since1970 <= 0) return QStringLiteral("");
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(since1970);
    return moment.isValid() ? DateFormatter::format(moment, kTimeText) : QStringLiteral("");
}

// Row attributes from the object's members: {attribute, gateway key}.
using Mapping = std::vector<std::pair<const char*, const char*>>;

// A key the object lacks still gets an entry, with a null value, which the store keeps as no
// value. The house key is read here and not passed in, so a save has to run while the house its
// objects belong to is the current one.
QVariantMap rowFrom(const QVariantMap& object, const Mapping& mapping) {
    QVariantMap row;
    for (const auto& [attribute, key] : mapping)
        row.insert(QLatin1String(attribute), object.value(QLatin1String(key)));
    row.insert(kVidHid, CurrentHouse::storeKey());
    return row;
}

const Mapping kRoomMapping = {{"ri", "RI"}, {"ii", "II"}, {"rt", "RT"}, {"rn", "RN"}};
// The gateway's "HT" is left out because it needs converting; saveRoomEquipmentData() adds it as
// "ht".
const Mapping kDeviceMapping = {{"ct", "CT"},      {"di", "DI"},      {"dn", "DN"}, {"ds", "DS"},
                                {"dt", "DT"},      {"ii", "II"},      {"mc", "MC"}, {"other01", "O1"},
                                {"other02", "O2"}, {"other03", "O3"}, {"ri", "RI"}};
const Mapping kShortcutMapping = {{"ct", "CT"}, {"di", "DI"}, {"dn", "DN"},
                                  {"ds", "DS"}, {"dt", "DT"}, {"ii", "II"}};

// A kind of scene: its type, the attributes it fills from the object (the other attributes of
// the kind-specific ones are ""), and whether it carries the "MAC" of a scene key.
struct SceneKind {
    const char* type;
    Mapping mapping;
    bool hasMac = false;
};
const SceneKind kCommonScene = {
    "1", {{"sceneId", "SI"}, {"sceneName", "SN"}, {"sceneIcon", "II"}, {"sceneTimeDelay", "SD"}}, true};
// Each kind names its id by another gateway key (SI, AI or TI), yet all of them land in "sceneId".
// One table can therefore be sorted across the kinds, and "sceneType" tells them apart.
const SceneKind kLinkageScene = {"33",
                                 {{"sceneId", "AI"},
                                  {"sceneName", "AN"},
                                  {"sceneIcon", "II"},
                                  {"sceneState", "ST"},
                                  {"alarmDeviceId", "DI"},
                                  {"alarmDeviceName", "DN"}}};
const SceneKind kTimedScene = {"17",
                               {{"sceneId", "TI"},
                                {"sceneName", "TN"},
                                {"sceneIcon", "II"},
                                {"sceneState", "ST"},
                                {"timerTime", "TM"},
                                {"timerPriod", "PD"}}};

QVariantMap sceneRow(const QVariantMap& object, const SceneKind& kind, const QVariant& flag) {
    QVariantMap row;
    // The blanks go in first and the mapped attributes are laid over them, so the order matters:
    // reversed, the blanks would wipe out the object's values. A mapped attribute that the object
    // lacks ends up null, not blank.
    for (const char* attribute : {"alarmDeviceId", "alarmDeviceName", "sceneState", "sceneTimeDelay",
                                  "timerPriod", "timerTime", "sceneMac"})
        row.insert(QLatin1String(attribute), QStringLiteral(""));
    row.insert(rowFrom(object, kind.mapping));
    // "" for a common scene without one.
    if (kind.hasMac && object.contains(QStringLiteral("MAC")))
        row.insert(QStringLiteral("sceneMac"), flagText(object.value(QStringLiteral("MAC"))));
    row.insert(QStringLiteral("sceneRoomId"), QStringLiteral("1"));
    row.insert(QStringLiteral("sceneType"), QLatin1String(kind.type));
    row.insert(kSceneFlag, flag);
    row.insert(QStringLiteral("handleTime"), timeText(object.value(kHT)));
    return row;
}

// The dictionaries of a list; other elements are skipped with a log line.
QList<QVariantMap> objectsOf(const QVariantList& list, const char* what) {
    QList<QVariantMap> objects;
    for (const QVariant& element : list) {
        // The type is tested before converting, because toMap() on another type gives an empty
        // dictionary, and that would be stored as a row with little more than the house key.
        if (element.typeId() == QMetaType::QVariantMap)
            objects.append(element.toMap());
        else
            Log::write(QStringLiteral("smart-home store: skipped a %1 that is no dictionary: %2")
                           .arg(QLatin1String(what), Foundation::describe(element)));
    }
    return objects;
}

// The match that confines a read or delete to the current house. The methods that truncate don't
// use it and reach the rows of every house.
QVariantMap house() {
    return {{kVidHid, CurrentHouse::storeKey()}};
}

QVariantMap houseRoom(const QString& roomId) {
    return {{kVidHid, CurrentHouse::storeKey()}, {kRi, roomId}};
}
} // namespace

void PVDoorShortKeyAPI::SaveOrUpdateSmartHomeRoomData(const QVariantList& rooms,
                                                      const QVariant& firstPageUpdateFlag) {
    // Held from the read to the last insert, so that two saves running at once can't both find a
    // room missing and both add it. getSmartHomeRoomData() takes no lock of its own, which lets it
    // be called under this one.
    QMutexLocker lock(&m_roomLock);
    QList<QVariantMap> objects;
    for (const QVariantMap& object : objectsOf(rooms, "room")) {
        if (Foundation::isNil(object.value(QStringLiteral("RI")))) {
            Log::write(QStringLiteral("smart-home store: skipped a room without an id: %1")
                           .arg(Foundation::describe(object)));
            continue;
        }
        objects.append(object);
    }
    // Ids are compared as text, as the store returns them: a room sent with the number 3 has to
    // find the row stored as "3".
    auto idOf = [](const QVariantMap& object) {
        return Foundation::describe(object.value(QStringLiteral("RI")));
    };

    const QList<QVariantMap> stored = getSmartHomeRoomData();
    QSet<QString> storedIds;
    for (const QVariantMap& row : stored) {
        const QString id = row.value(kRi).toString();
        storedIds.insert(id);
        const auto found = std::find_if(objects.cbegin(), objects.cend(),
                                        [&](const QVariantMap& object) { return idOf(object) == id; });
        // A stored room that the new list doesn't name is removed, so an empty list removes all
        // rooms of the house.
        if (found == objects.cend()) {
            store()->remove(StoreModel::ClassTable, houseRoom(id));
            continue;
        }
        // The room flag is left out of the values, so a known room keeps the one set through
        // updateRoomDataUpdataFlag(); only a new room, further down, starts at "0".
        QVariantMap values = rowFrom(*found, kRoomMapping);
        values.insert(kFirstPageFlag, firstPageUpdateFlag);
        store()->update(StoreModel::ClassTable, houseRoom(id), values, 1);
    }
    for (const QVariantMap& object : std::as_const(objects)) {
        if (storedIds.contains(idOf(object))) continue;
        QVariantMap row = rowFrom(object, kRoomMapping);
        row.insert(kRoomFlag, QStringLiteral("0"));
        row.insert(kFirstPageFlag, firstPageUpdateFlag);
        store()->insert(StoreModel::ClassTable, {row});
    }
}

// Room ids sort as text, so room "10" comes before room "2".
QList<QVariantMap> PVDoorShortKeyAPI::getSmartHomeRoomData() {
    return store()->fetch(StoreModel::ClassTable, house(), kRi);
}

QString PVDoorShortKeyAPI::findRoomDataUpdateFlag(const QString& roomId) {
    // Two rows are enough to tell a single room from a repeated one. The flag is answered only for
    // exactly one row; no row and several rows both give the empty text.
    const QList<QVariantMap> rows = store()->fetch(StoreModel::ClassTable, houseRoom(roomId), {}, 2);
    return rows.size() == 1 ? flagText(rows.first().value(kRoomFlag)) : QStringLiteral("");
}

void PVDoorShortKeyAPI::updateRoomDataUpdataFlag(const QString& roomId, const QVariant& updateRoomFlag) {
    // Follows the rule of findRoomDataUpdateFlag(): the flag is written only where that method
    // would read it back, and otherwise nothing changes.
    if (store()->count(StoreModel::ClassTable, houseRoom(roomId)) != 1) return;
    store()->update(StoreModel::ClassTable, houseRoom(roomId), {{kRoomFlag, updateRoomFlag}});
}

QString PVDoorShortKeyAPI::findFirstPageUpdateFlagVidHid() {
    // A save gives the same flag to the rooms it writes, so the first row answers for the house.
    // The empty text means either no rooms or no flag.
    const QList<QVariantMap> rows = store()->fetch(StoreModel::ClassTable, house(), {}, 1);
    return rows.isEmpty() ? QStringLiteral("") : flagText(rows.first().value(kFirstPageFlag));
}

void PVDoorShortKeyAPI::saveRoomEquipmentData(const QVariantList& devices, const QString& roomId) {
    ObjectStore::Rows rows;
    for (const QVariantMap& object : objectsOf(devices, "device")) {
        QVariantMap row = rowFrom(object, kDeviceMapping);
        // A device without a room of its own belongs to the room asked for: filed nowhere, it
        // would be read and replaced by no later save.
        if (Foundation::isNil(row.value(kRi))) row.insert(kRi, roomId);
        row.insert(QStringLiteral("ht"), timeText(object.value(kHT)));
        rows.append(row);
    }
    // The old devices go and the new ones come in one write.
    store()->perform([&] {
        // Nested in perform(), the delete joins the outer write. Its result needn't be returned,
        // because a failed step is enough to roll the whole back and leave the old devices in
        // place.
        deleteRoomDeviceTableVidHid(roomId);
        return store()->insert(StoreModel::DeviceTable, rows);
    });
}

void PVDoorShortKeyAPI::deleteRoomDeviceTableVidHid(const QString& roomId) {
    store()->remove(StoreModel::DeviceTable, houseRoom(roomId));
}

QList<QVariantMap> PVDoorShortKeyAPI::getRoomEquipmentData(const QString& roomId) {
    return store()->fetch(StoreModel::DeviceTable, houseRoom(roomId), kDi);
}

// Replaces all three kinds of scene together, so a caller has to pass every list each time: a kind
// given as an empty list loses its stored scenes.
void PVDoorShortKeyAPI::saveSmartHomeAllSceneData(const QVariantList& commonScenes,
                                                  const QVariantList& alarmScenes,
                                                  const QVariantList& timerScenes,
                                                  const QVariant& scenUpdateFlag) {
    ObjectStore::Rows rows;
    // The pairs hold pointers, so neither the lists nor the kinds are copied. Scenes are stored in
    // this order of kinds, which also decides between equal ids when getSceneData() sorts.
    for (const auto& [list, kind] :
         {std::pair{&commonScenes, &kCommonScene}, std::pair{&alarmScenes, &kLinkageScene},
          std::pair{&timerScenes, &kTimedScene}})
        for (const QVariantMap& object : objectsOf(*list, "scene"))
            rows.append(sceneRow(object, *kind, scenUpdateFlag));
    store()->perform([&] {
        deleteSceneTableVidHid();
        return store()->insert(StoreModel::SceneTable, rows);
    });
}

// The argument is not used: scenes of all kinds of the current house are returned, by scene id in
// text order.
QList<QVariantMap> PVDoorShortKeyAPI::getSceneData(const QString&) {
    return store()->fetch(StoreModel::SceneTable, house(), kSceneId);
}

QString PVDoorShortKeyAPI::findSceneUpdateFlagVidHid() {
    // One row is enough, since saveSmartHomeAllSceneData() replaces the scenes of the house and
    // gives them one flag. A house without scenes answers the empty text, even right after a save.
    const QList<QVariantMap> rows = store()->fetch(StoreModel::SceneTable, house(), {}, 1);
    return rows.isEmpty() ? QStringLiteral("") : flagText(rows.first().value(kSceneFlag));
}

void PVDoorShortKeyAPI::deleteSceneTableVidHid() {
    store()->remove(StoreModel::SceneTable, house());
}

// The rows are built before the write begins, and the delete and insert inside it succeed or fail
// together. An empty list leaves the house without shortcuts.
void PVDoorShortKeyAPI::SaveSmartHomeShortCut(const QVariantList& shortcuts) {
    ObjectStore::Rows rows;
    for (const QVariantMap& object : objectsOf(shortcuts, "shortcut"))
        rows.append(rowFrom(object, kShortcutMapping));
    store()->perform([&] {
        deleteSmartHomeShortCutVidHid();
        return store()->insert(StoreModel::SmartHomeShortCut, rows);
    });
}

void PVDoorShortKeyAPI::deleteSmartHomeShortCutVidHid() {
    store()->remove(StoreModel::SmartHomeShortCut, house());
}

QList<QVariantMap> PVDoorShortKeyAPI::getSmartHomeShortCutVidHid() {
    return store()->fetch(StoreModel::SmartHomeShortCut, house(), kDi);
}

// This and the three methods after it empty their tables for every house, unlike the deletes whose
// names end in VidHid, which keep to the current one or to a room of it.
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
    // Every step truncates and none asks for the current house or the selected village, so the
    // result is the same if those have already been cleared.
    deleteSmartHomeRoomData();
    deleteSceneTable();
    deleteSmartHomeShortCut();
    deleteRoomDeviceTable();
    deleteAllAlarmData();
    deleteAllManageCenterData();
    deleteFirstPageClockMsg();
}
