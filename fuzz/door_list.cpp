// The door list of a village ("user/village/devs": "result", a list of doors) and the property
// office's numbers ("result", a comma-separated text) as the door page and the office contact page
// keep them in the object store (PVDoorShortKeyAPI, LA_ContactTubeViewController::phonesIn). The
// first byte chooses the reply (its value modulo 8, then modulo the kinds: "0" or "1"), the rest is
// the body. Whatever the body, nothing crashes, and:
// - the village's door rows name each door once, no more doors than the list names, and saving
//   the same list again leaves the same doors; an empty list leaves none; the rows of another
//   village stay as they were;
// - the village's office rows are the numbers of the reply, one row each.
// Before each input the two tables are emptied and the other village's door put back: the store
// is all an input fills.
#include "ServerReply.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "property/LA_ContactTubeViewController.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserInfoHelper.h"

#include <QJsonDocument>
#include <QSet>

namespace {
enum Kind { Doors, OfficeNumbers, kKinds };

const QString kVillage = QStringLiteral("12");
const QString kOtherVillage = QStringLiteral("13");

QByteArray reply(int kind, const QVariant& result) {
    return QByteArray::number(kind) +
           QJsonDocument::fromVariant(
               QVariantMap{{ReplyEnvelope::Code, ReplyEnvelope::Success}, {ReplyEnvelope::Result, result}})
               .toJson(QJsonDocument::Compact);
}

QVariantMap door(const QVariant& id, const QString& name, const QVariant& species) {
    return {{QStringLiteral("did"), id},
            {QStringLiteral("des"), name},
            {QStringLiteral("type"), QStringLiteral("1")},
            {QStringLiteral("species"), species},
            {QStringLiteral("phone"), QString(QStringLiteral("0571-8888") + QString::number(name.size()))}};
}

// The door rows of a village without the time each door was last opened.
QList<QVariantMap> doorRows(const QString& village) {
    QList<QVariantMap> rows = PVDoorShortKeyAPI::share()->getFirstPageClockMsg(village);
    for (QVariantMap& row : rows)
        row.remove(QStringLiteral("openTime"));
    return rows;
}

// The door ids of a village's rows, in their order.
QStringList doorIds(const QList<QVariantMap>& rows) {
    QStringList ids;
    for (const QVariantMap& row : rows)
        ids.append(row.value(QStringLiteral("devId")).toString());
    return ids;
}

void keepDoors(const QVariantList& doors) {
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    const QList<QVariantMap> other = doorRows(kOtherVillage);
    store->saveFirstPageClockMsg(doors, kVillage);
    const QStringList ids = doorIds(doorRows(kVillage));
    FUZZ_CHECK(QSet<QString>(ids.cbegin(), ids.cend()).size() == ids.size());
    FUZZ_CHECK(ids.size() <= doors.size());
    store->saveFirstPageClockMsg(doors, kVillage);
    FUZZ_CHECK(doorIds(doorRows(kVillage)) == ids);
    FUZZ_CHECK(doorRows(kOtherVillage) == other);
    store->saveFirstPageClockMsg({}, kVillage);
    FUZZ_CHECK(doorRows(kVillage).isEmpty());
}

void keepOfficeNumbers(const QVariant& result) {
    if (Foundation::isNil(result)) return;
    const QVariantList phones = LA_ContactTubeViewController::phonesIn(Foundation::textOf(result));
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    store->deleteManageCenterData(kVillage);
    store->saveManageCenterData(phones);
    FUZZ_CHECK(store->getManageCenterData(kVillage).size() == phones.size());
}
} // namespace

NW_FUZZ_SEEDS {
    return {reply(Doors, QVariantList{door(QStringLiteral("7"), QStringLiteral("东门"), 2),
                                      door(7, QStringLiteral("东门二"), QStringLiteral("1")),
                                      door(QStringLiteral("10"), QStringLiteral("北门"), QStringLiteral("x")),
                                      QStringLiteral("not a door"),
                                      QVariantMap{{QStringLiteral("des"), QStringLiteral("无编号")}}}),
            reply(Doors, QVariantList{door(QVariant::fromValue(nullptr), QStringLiteral("空"), 0)}),
            reply(Doors, QStringLiteral("none")),
            reply(OfficeNumbers, QStringLiteral("0571-88886666, 0571-88886667,, \n ,95000")),
            reply(OfficeNumbers, 95000),
            reply(OfficeNumbers, QVariantList{QStringLiteral("0571")})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool atHome = [] {
        Fuzz::freshState();
        UserInfoHelper::share()->saveSelectVillageDic(
            {{QStringLiteral("vid"), kVillage}, {QStringLiteral("des"), QStringLiteral("青松小区")}});
        return true;
    }();
    Q_UNUSED(atHome);
    // A reply the pages do not keep (no JSON, a refusal) reaches nothing of the store.
    const std::optional<Fuzz::KindOfReply> input = Fuzz::successReply(data, size, kKinds);
    if (!input) return 0;
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    store->deleteFirstPageClockMsg();
    store->deleteAllManageCenterData();
    store->saveFirstPageClockMsg({door(QStringLiteral("1"), QStringLiteral("南门"), 1)}, kOtherVillage);
    const QVariant result = input->envelope.value(ReplyEnvelope::Result);
    switch (input->kind) {
    case Doors:
        keepDoors(result.toList());
        break;
    case OfficeNumbers:
        keepOfficeNumbers(result);
        break;
    }
    return 0;
}
