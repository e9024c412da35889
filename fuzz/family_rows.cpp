// The family accounts ("owner/bind/info": "result", the houses with their "users") as the family
// management page shows them row by row and hands a row's member to the unbind page
// (PVAccountManageTVC::houseList, rowsOf, houseTitle, unbindInfoOf). The whole input is the body.
// Whatever the body, nothing crashes, and:
// - the list holds what each house of the reply gives on its own, in the reply's order, the
//   houses in which the user was found last;
// - a listed house shows a row for each of its members other than the user, and its own row
//   reads "des det" as sent;
// - the unbind page is given the row's house ("hid", "des", "det") and the row's member ("bid",
//   "alias") as sent, and never a binding of the user's own: each binding id it is given is one
//   of another member of that house.
#include "ServerReply.h"
#include "account/PVAccountManageTVC.h"
#include "platform/foundation/Values.h"

namespace {

const QString kUserId = QStringLiteral("10001");

QVariantMap member(const QVariant& rid, const QVariant& bid, const QString& alias) {
    return {{QStringLiteral("rid"), rid},
            {QStringLiteral("bid"), bid},
            {QStringLiteral("alias"), alias},
            {QStringLiteral("username"), QStringLiteral("13800000002")},
            {QStringLiteral("head"), QStringLiteral("head/2.png")}};
}

QVariantMap house(const QVariant& hid, const QVariant& des, const QVariantList& users) {
    return {{QStringLiteral("hid"), hid},
            {QStringLiteral("des"), des},
            {QStringLiteral("det"), QStringLiteral("1栋2单元301")},
            {QStringLiteral("users"), users}};
}

bool isUser(const QVariant& entry) {
    return Values::textOrEmpty(entry.toMap(), "rid") == kUserId;
}

// One house of the reply (`sent`) as the page lists it (`listed`).
void checkHouse(const QVariantMap& sent, const QVariantMap& listed) {
    FUZZ_CHECK(PVAccountManageTVC::houseTitle(listed) ==
               Values::textOrEmpty(listed, "des") + QLatin1Char(' ') + Values::textOrEmpty(listed, "det"));
    const QVariantList members = Values::list(listed, "users");
    const int rows = PVAccountManageTVC::rowsOf(listed);
    FUZZ_CHECK(rows == (members.isEmpty() ? 0 : members.size() + 1));

    // The binding ids of the house's other members, as the reply sent them.
    QVariantList otherBindings;
    for (const QVariant& entry : Values::list(sent, "users"))
        if (!isUser(entry)) otherBindings.append(entry.toMap().value(QStringLiteral("bid")));
    for (int row = 1; row < rows; ++row) {
        const QVariantMap shown = members.value(row - 1).toMap();
        FUZZ_CHECK(!isUser(shown));
        const QVariantMap info = PVAccountManageTVC::unbindInfoOf(listed, shown);
        for (const char* key : {"hid", "des", "det"})
            FUZZ_CHECK(info.value(QLatin1String(key)) == listed.value(QLatin1String(key)));
        for (const char* key : {"bid", "alias"})
            FUZZ_CHECK(info.value(QLatin1String(key)) == shown.value(QLatin1String(key)));
        if (info.contains(QStringLiteral("bid")))
            FUZZ_CHECK(otherBindings.contains(info.value(QStringLiteral("bid"))));
    }
}

} // namespace

NW_FUZZ_SEEDS {
    return {
        Fuzz::successBody(QVariantList{house(QStringLiteral("h1"), QStringLiteral("栖木花园"),
                                             {member(kUserId, QStringLiteral("b1"), QStringLiteral("我")),
                                              member(10002, QStringLiteral("b2"), QStringLiteral("妈妈"))}),
                                       house(QStringLiteral("h2"), QStringLiteral("竹溪苑"),
                                             {member(QStringLiteral("10003"), 7, QStringLiteral("租客")),
                                              member(QStringLiteral("10004"), 8, QString())}),
                                       house(QStringLiteral("h3"), QStringLiteral("%2%1"),
                                             {member(10001.0, QStringLiteral("b3"), QString())})}),
        Fuzz::successBody(QVariantList{
            house(QVariant::fromValue(nullptr), 12,
                  {member(kUserId, QStringLiteral("b1"), QString()),
                   member(kUserId, QStringLiteral("b9"), QString()), QStringLiteral("not a member")})}),
        Fuzz::successBody(
            QVariantList{house(QStringLiteral("h4"), QStringLiteral("x"), {}), QStringLiteral("h5")}),
        Fuzz::successBody(QStringLiteral("none"))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<QVariantMap> envelope = Fuzz::successReply(Fuzz::bytes(data, size));
    if (!envelope) return 0;
    const QVariantList result = Values::list(*envelope, ReplyEnvelope::Result);
    // Each house is listed on its own terms, in the reply's order, the houses in which the user
    // was found after the others.
    QVariantList others;
    QVariantList withUser;
    for (const QVariant& sent : result) {
        for (const QVariant& alone : PVAccountManageTVC::houseList({sent}, kUserId)) {
            checkHouse(sent.toMap(), alone.toMap());
            (alone == sent ? others : withUser).append(alone);
        }
    }
    FUZZ_CHECK(PVAccountManageTVC::houseList(result, kUserId) == others + withUser);
    return 0;
}
