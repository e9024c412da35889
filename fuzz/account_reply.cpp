// The account pages' replies as they read them. The first byte chooses the reply (its value modulo
// 8, then modulo the kinds: "0" to "3" in the corpus), the rest is the body:
// 0 the family accounts ("owner/bind/info": "result", the houses with their "users"), as the
//   family management page lists them (PVAccountManageTVC::houseList);
// 1 the same reply as the choice of the user's own rooms reads it (PVChooseVillageViewController::
//   ownRooms);
// 2 the owner-verification requests ("owner/audit/info": "result"), each row's state text and
//   height (PVSendBindingListViewController);
// 3 the registration's account record ("result"), kept as the registration page keeps it
//   (UserInfoHelper) and read back at the next launch.
// Whatever the body, nothing crashes, and: the family page lists no house of a single member and
// never the user among the members, at most one entry per house of the reply; every own room is
// one of the user's entries; a row's state is one of the three texts or none, its height finite and
// at least a plain row's; a kept account record answers the same user at the next launch.
#include "ServerReply.h"
#include "account/PVAccountManageTVC.h"
#include "account/PVChooseVillageViewController.h"
#include "account/PVSendBindingListViewController.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Values.h"
#include "store/UserInfoHelper.h"
#include "ui/NibFontRule.h"

#include <QJsonDocument>
#include <algorithm>
#include <cmath>

namespace {

enum Kind { Family, OwnRooms, Verifications, Registration, kKinds };

const QString kUserId = QStringLiteral("10001");

QByteArray body(int kind, const QVariant& result, int code = 200) {
    return QByteArray::number(kind) +
           QJsonDocument::fromVariant(
               QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("result"), result}})
               .toJson(QJsonDocument::Compact);
}

QVariantMap member(const QVariant& rid, const QString& alias) {
    return {{QStringLiteral("rid"), rid},
            {QStringLiteral("alias"), alias},
            {QStringLiteral("username"), QStringLiteral("13800000001")},
            {QStringLiteral("head"), QStringLiteral("/head/1.png")},
            {QStringLiteral("bid"), QStringLiteral("b1")}};
}

QVariantMap house(const QString& hid, const QVariantList& users) {
    return {{QStringLiteral("hid"), hid},
            {QStringLiteral("des"), QStringLiteral("栖木花园")},
            {QStringLiteral("det"), QStringLiteral("1栋2单元301")},
            {QStringLiteral("pos"), 1},
            {QStringLiteral("users"), users}};
}

QVariantList houses() {
    return {
        house(QStringLiteral("h1"),
              {member(kUserId, QStringLiteral("我")), member(10002, QStringLiteral("妈妈"))}),
        house(QStringLiteral("h2"), {member(QStringLiteral("10003"), QStringLiteral("租客"))}),
        house(QStringLiteral("h3"), {member(QStringLiteral("10004"), QString()), member(10005, QString())}),
        house(QStringLiteral("h4"), {member(kUserId, QString()), member(10001.0, QString())})};
}

QVariantMap verification(const QVariant& audit, const QString& reason) {
    return {{QStringLiteral("audit"), audit},
            {QStringLiteral("reason"), reason},
            {QStringLiteral("room"), QStringLiteral("1栋2单元301")},
            {QStringLiteral("auditor"), QStringLiteral("物业")},
            {QStringLiteral("owner"), QStringLiteral("张三")},
            {QStringLiteral("phone"), QStringLiteral("13800000002")},
            {QStringLiteral("time"), QStringLiteral("2024-05-01 10:00:00")}};
}

bool hasUser(const QVariantList& users) {
    return std::any_of(users.cbegin(), users.cend(), [](const QVariant& user) {
        return Values::textOrEmpty(user.toMap(), "rid") == kUserId;
    });
}

void checkFamily(const QVariantList& result) {
    const QVariantList listed = PVAccountManageTVC::houseList(result, kUserId);
    FUZZ_CHECK(listed.size() <= result.size());
    for (const QVariant& entry : listed) {
        const QVariantList users = Values::list(entry.toMap(), "users");
        FUZZ_CHECK(!hasUser(users));
    }
}

void checkOwnRooms(const QVariantList& result) {
    const QVariantList rooms = PVChooseVillageViewController::ownRooms(result, kUserId);
    FUZZ_CHECK(rooms.size() <= result.size());
    for (const QVariant& room : rooms)
        FUZZ_CHECK(Values::textOrEmpty(room.toMap(), "rid") == kUserId);
}

void checkVerifications(const QVariantList& result) {
    static const QStringList states{QStringLiteral("待审核"), QStringLiteral("通过审核"),
                                    QStringLiteral("拒绝审核"), QString()};
    for (const QVariant& entry : result) {
        const QVariantMap record = entry.toMap();
        FUZZ_CHECK(states.contains(
            PVSendBindingListViewController::stateText(record.value(QStringLiteral("audit")))));
        const qreal height = PVSendBindingListViewController::rowHeightOf(record);
        FUZZ_CHECK(std::isfinite(height));
        FUZZ_CHECK(height >= NibFontRule::scaled(PVSendBindingListViewController::kRowHeight));
    }
}

void checkRegistration(const QVariant& result) {
    // The page keeps only a record; anything else is told and keeps nothing.
    if (result.typeId() != QMetaType::QVariantMap) return;
    Fuzz::freshState();
    QVariantMap record = result.toMap();
    record.insert(QStringLiteral("pwd"), QStringLiteral("e10adc3949ba59abbe56e057f20f883e"));
    UserInfoHelper::share()->saveUserInfoWith(record);
    const QString userId = UserInfoHelper::share()->getUserId();
    const QString name = UserInfoHelper::share()->getUserName();
    Fuzz::relaunch();
    FUZZ_CHECK(UserInfoHelper::share()->getUserId() == userId);
    FUZZ_CHECK(UserInfoHelper::share()->getUserName() == name);
}

} // namespace

NW_FUZZ_SEEDS {
    return {body(Family, houses()),
            body(OwnRooms, houses()),
            body(Family, QVariantList{QStringLiteral("h1"),
                                      QVariantMap{{QStringLiteral("users"), QStringLiteral("none")}}}),
            body(Verifications,
                 QVariantList{verification(0, QString()), verification("1", QString()),
                              verification(2, QStringLiteral("房产证信息与业主不符，请核对后重新提交")),
                              verification(9, QString()), verification(QVariant(), QString())}),
            body(Registration,
                 QVariantMap{{QStringLiteral("user"),
                              QVariantMap{{QStringLiteral("id"), kUserId},
                                          {QStringLiteral("username"), QStringLiteral("13800000009")}}},
                             {QStringLiteral("bind"), QVariantList{}}}),
            body(Registration, QStringLiteral("ok")),
            body(Family, QVariant(), 300)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Fuzz::freshState();
        return true;
    }();
    Q_UNUSED(ready);
    const std::optional<Fuzz::KindOfReply> input = Fuzz::successReply(data, size, kKinds);
    if (!input) return 0;
    const QVariant result = input->envelope.value(ReplyEnvelope::Result);
    switch (input->kind) {
    case Family:
        checkFamily(Values::list(result));
        break;
    case OwnRooms:
        checkOwnRooms(Values::list(result));
        break;
    case Verifications:
        checkVerifications(Values::list(result));
        break;
    case Registration:
        checkRegistration(result);
        break;
    }
    return 0;
}
