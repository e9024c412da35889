/*
 * Plays residents who bind houses, share them by invite code and give them up again, and checks
 * each step in the reply as well as in the lists fetched afterwards. The usual path is a login, a
 * code request that returns a session id, the binding or unbinding with both, and then the bind
 * and door lists. Requests act for the user who logged in last, since userId() is read anew for
 * each, so a second login in a test switches residents and the order of logins matters. The invite
 * code tests also set the server's clock to move time without waiting.
 */
#include "DemoEstateClient.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QTest>
#include <optional>

using namespace DemoEstateClient;
using Level = DemoEstate::Level;

namespace {
// The same code the server's log line names, so the tests need not read it from the log.
const QString kCode = QStringLiteral("123456");

// Lets QCOMPARE judge values by content: maps that hold the same number as a qint64 and as a
// double become equal once both are JSON.
QJsonValue jsonValue(const QVariant& value) {
    return QJsonValue::fromVariant(value);
}
} // namespace

// Binding houses, waiting houses, family members, invite codes and door units of the demo estate,
// over loopback through the app's UserAPI.
class DemoEstateBindingTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test and data row gets its own server, so a binding ended in one test is there again
    // for the next.
    void init() {
        TestSupport::freshState();
        m_fixture = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        m_server = &m_fixture->server();
    }
    void cleanup() { m_fixture.reset(); }

    // The road of a new resident: a house of a village without phases, an SMS code, the binding,
    // then the house in the bind list and the village's doors open to them.
    void bindAHouseAndSeeItBound() {
        // The starting point for the checks below: the guest has no house, so whatever shows up
        // later comes from this binding.
        QCOMPARE(logIn(kGuestPhone, kDemoPassword).code(), 200);
        QCOMPARE(boundHouseIds(), QStringList());
        const QString vid = QStringLiteral("102");
        // Not a resident yet, so the list is empty. The same call after the binding must give the
        // village's doors.
        QCOMPARE(doors(vid).resultList(), QVariantList());
        // The house must have no owner phone on record: where the office has one, another number
        // is refused, as the row for house 6006 shows.
        const QString hid = firstFreeHouse(vid.toLongLong());

        const auto bind = [&](const QString& code, const QVariant& session) {
            return ask(
                [&](UserAPI::Block b) { UserAPI::subAccountBindingWithId(userId(), hid, code, session, b); });
        };
        // Even the right code fails while none has been requested, because the server compares it
        // with a code it has sent.
        QCOMPARE(bind(kCode, QVariant()).msg(), QStringLiteral("请先获取验证码"));
        // Binding codes are logged under user/bind/verify, not under the user/verify of
        // registration. The message must be announced before the request that causes it.
        QTest::ignoreMessage(QtInfoMsg,
                             "demo estate: SMS code 123456 sent to 13800000002 (user/bind/verify)");
        const Reply sent = ask([&](UserAPI::Block b) {
            UserAPI::getVerifyCodeWithUserId(userId(), hid, kGuestPhone, QStringLiteral("0"), b);
        });
        QCOMPARE(sent.code(), 200);
        const QString session = sent.resultMap().value("session_id").toString();
        // The wrong code must neither bind the house nor use up the session, which serves for the
        // successful attempt below.
        QCOMPARE(bind(QStringLiteral("654321"), session).msg(), QStringLiteral("验证码错误"));
        QCOMPARE(boundHouseIds(), QStringList());

        const Reply bound = bind(kCode, session);
        QCOMPARE(bound.code(), 200);
        QCOMPARE(bound.resultMap().value("hid").toString(), hid);
        QCOMPARE(boundHouseIds(), QStringList{hid});
        // With "1" the reply is a map with the lists "bind" and "unbind". Without it, as in
        // boundRecords(), the reply is the plain list of bound houses.
        const Reply both =
            ask([](UserAPI::Block b) { UserAPI::getUserBindingMessageWithUserId({}, "1", b); });
        QCOMPARE(houseIds(both.resultMap().value("bind").toList()), QStringList{hid});
        // The house was never waiting for the guest, so the second list is there but empty.
        QCOMPARE(both.resultMap().value("unbind").toList(), QVariantList());
        // The village is a temporary here, which is fine because its size is read before the
        // statement ends.
        QCOMPARE(doors(vid).resultList().size(), m_server->estate().village(vid.toLongLong())->doors.size());

        // Bound once: no second code for it, and the next login brings it along.
        const Reply again = ask([&](UserAPI::Block b) {
            UserAPI::getVerifyCodeWithUserId(userId(), hid, kGuestPhone, QStringLiteral("0"), b);
        });
        QCOMPARE(again.msg(), QStringLiteral("您已绑定该房间"));
        QCOMPARE(houseIds(logIn(QStringLiteral("guest"), kDemoPassword).resultMap().value("bind").toList()),
                 QStringList{hid});
    }

    // Each row has exactly one thing wrong, and the message must name it. Type "0" asks for a code
    // to bind a house and "1" for a code to end a binding.
    void codeRequestRefusals_data() {
        QTest::addColumn<QString>("uid"); // "self": the logged-in guest
        QTest::addColumn<QString>("hid");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("msg");
        // The phone is the guest's own and valid, but the office has a different owner number for
        // this house.
        QTest::newRow("office has another owner phone") << "self"
                                                        << "6006" << kGuestPhone << "0"
                                                        << "该手机号码与物业登记的业主手机号码不一致";
        QTest::newRow("short phone") << "self"
                                     << "6002"
                                     << "1380000"
                                     << "0"
                                     << "请输入正确的手机号码";
        QTest::newRow("unknown house") << "self"
                                       << "99999" << kGuestPhone << "0"
                                       << "房间不存在";
        QTest::newRow("unknown type") << "self"
                                      << "6002" << kGuestPhone << "7"
                                      << "验证类型有误";
        // House 6002 could be bound by the guest, but the guest has not bound it, so there is
        // nothing to end.
        QTest::newRow("unbinding a house not bound") << "self"
                                                     << "6002" << kGuestPhone << "1"
                                                     << "您未绑定该房间";
        // The guest is logged in for this row as well. What is missing is the user id in the
        // request, and the server goes by that.
        QTest::newRow("not logged in") << ""
                                       << "6002" << kGuestPhone << "0"
                                       << "请先登录";
        QTest::newRow("unknown user") << "424242"
                                      << "6002" << kGuestPhone << "0"
                                      << "用户不存在";
    }
    void codeRequestRefusals() {
        QFETCH(QString, uid);
        QFETCH(QString, hid);
        QFETCH(QString, phone);
        QFETCH(QString, type);
        QFETCH(QString, msg);
        QCOMPARE(logIn(kGuestPhone, kDemoPassword).code(), 200);
        // The guest's id is only known once the login has succeeded, so the data table uses a
        // placeholder for it.
        const QString user = uid == QLatin1String("self") ? userId() : uid;
        const Reply reply =
            ask([&](UserAPI::Block b) { UserAPI::getVerifyCodeWithUserId(user, hid, phone, type, b); });
        QCOMPARE(reply.code(), 300);
        QCOMPARE(reply.msg(), msg);
    }

    // The demo account's waiting house is bound with the phone the office has for it, and moves
    // from "unbind" to "bind".
    void waitingHouseGetsBound() {
        QCOMPARE(logIn(kDemoPhone, kDemoPassword).code(), 200);
        // This is a copy, so demo.waiting still names the house after the binding has taken it off
        // the estate's list.
        const DemoEstate::Account demo = *m_server->estate().accountWithPhone(kDemoPhone);
        const QString own = QString::number(m_server->estate().bindingsOf(demo.id).first().hid);
        const QString waiting = QString::number(demo.waiting.first());
        // Asks the server anew on each call and returns the bound houses first, the waiting ones
        // second, so the same lambda serves before and after the binding.
        const auto lists = [] {
            const QVariantMap result = ask([](UserAPI::Block b) {
                                           UserAPI::getUserBindingMessageWithUserId({}, "1", b);
                                       }).resultMap();
            return std::make_pair(houseIds(result.value("bind").toList()),
                                  houseIds(result.value("unbind").toList()));
        };
        QCOMPARE(lists(), std::make_pair(QStringList{own}, QStringList{waiting}));
        const QVariantMap record =
            ask([](UserAPI::Block b) { UserAPI::getUserBindingMessageWithUserId({}, "1", b); })
                .resultMap()
                .value("unbind")
                .toList()
                .first()
                .toMap();
        // A waiting house is described by its plain record. It has no "bid", as no binding exists
        // yet, unlike the houses in a login's "bind" list.
        QCOMPARE(jsonValue(record), jsonValue(m_server->estate().houseRecord(waiting.toLongLong())));

        QCOMPARE(bindWithCode(waiting, kDemoPhone, kCode).code(), 200);
        // The house must be moved and not copied: it joins the bound list after the existing one
        // and leaves the waiting list empty.
        QCOMPARE(lists(), std::make_pair(QStringList{own, waiting}, QStringList()));
    }

    void doorUnits_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("vid");
        QTest::addColumn<bool>("resident");
        QTest::newRow("village of a bound house") << kDemoPhone << "101" << true;
        // A waiting house does not make its account a resident; the doors open only after it has
        // been bound.
        QTest::newRow("village of a waiting house only") << kDemoPhone << "102" << false;
        QTest::newRow("account without house") << kGuestPhone << "101" << false;
    }
    void doorUnits() {
        QFETCH(QString, account);
        QFETCH(QString, vid);
        QFETCH(bool, resident);
        QCOMPARE(logIn(account, kDemoPassword).code(), 200);
        const Reply reply = doors(vid);
        // Someone who does not live there gets code 200 and an empty list, not a refusal.
        QCOMPARE(reply.code(), 200);
        // Stays empty for non-residents, so one comparison below covers both cases.
        QVariantList expected;
        if (resident) {
            // A local: the village is a value, and the loop must not run over a destroyed one.
            const std::optional<DemoEstate::Village> village = m_server->estate().village(vid.toLongLong());
            QVERIFY(village);
            for (const DemoEstate::Door& door : village->doors)
                expected.append(QVariantMap{{"did", door.did},
                                            {"des", door.des},
                                            {"type", door.type},
                                            {"species", door.species},
                                            {"phone", door.phone}});
            // Without this a village that had no doors would let the row pass by comparing two
            // empty lists.
            QVERIFY(!expected.isEmpty());
        }
        QCOMPARE(jsonValue(reply.resultList()), jsonValue(expected));
        // The request went out as the app sends it: quiet, with the device id and "special" "1".
        const SimRequest request = m_server->lastRequest();
        QCOMPARE(request.queryItems.value("special").toString(), QStringLiteral("1"));
        // dev-1 is the device id logIn() uses when the test names none.
        QCOMPARE(request.queryItems.value("imei").toString(), QStringLiteral("dev-1"));
    }

    void doorsOfAnUnknownVillage() {
        QCOMPARE(logIn(kDemoPhone, kDemoPassword).code(), 200);
        // A village that does not exist is refused with a message, whereas one the user has no
        // house in only gives an empty list.
        QCOMPARE(doors(QStringLiteral("999")).msg(), QStringLiteral("小区不存在"));
    }

    // "owner/bind/info": the user's houses with every account bound to each.
    void houseMembers_data() {
        QTest::addColumn<QString>("vid");
        QTest::addColumn<int>("houses");
        // "-1" stands for all villages at once.
        QTest::newRow("every village") << "-1" << 1;
        QTest::newRow("the house's village") << "101" << 1;
        // The demo account's waiting house is in village 102. It does not count here, since only
        // bound houses are listed.
        QTest::newRow("another village") << "102" << 0;
    }
    void houseMembers() {
        QFETCH(QString, vid);
        QFETCH(int, houses);
        QCOMPARE(logIn(kDemoPhone, kDemoPassword).code(), 200);
        const QVariantList list = members(vid);
        QCOMPARE(list.size(), houses);
        // There is no first() to look into for the village without a bound house.
        if (!houses) return;
        const QVariantMap house = list.first().toMap();
        const DemoEstate& estate = m_server->estate();
        const qint64 hid = house.value("hid").toLongLong();
        const QVariantMap record = estate.houseRecord(hid);
        for (const char* key : {"des", "det", "pos"})
            QCOMPARE(house.value(key), record.value(key));
        QStringList names;
        for (const QVariant& user : house.value("users").toList()) {
            const QVariantMap member = user.toMap();
            // "rid" is the id of the member's account. It leads to the account, "bid" leads to the
            // binding, and the binding must in turn name this same account and this house.
            const DemoEstate::Account account = *estate.account(member.value("rid").toLongLong());
            QCOMPARE(member.value("alias").toString(), account.alias);
            QCOMPARE(member.value("head").toString(), account.head);
            const std::optional<DemoEstate::Binding> binding =
                estate.binding(member.value("bid").toLongLong());
            // Has to hold before the -> below; a "bid" the estate does not know fails here.
            QVERIFY(binding);
            QCOMPARE(binding->uid, account.id);
            QCOMPARE(binding->hid, hid);
            names.append(member.value("username").toString());
        }
        // Order counts as well: the demo account comes before the family member.
        QCOMPARE(names, (QStringList{"demo", "family"}));
    }

    // The demo account ends the family member's binding with a code sent to its own phone.
    void unbindAFamilyMember() {
        QCOMPARE(logIn(kDemoPhone, kDemoPassword).code(), 200);
        const QVariantMap house = members(QStringLiteral("-1")).first().toMap();
        const QString hid = house.value("hid").toString();
        // The member's binding id is not fixed in the test, so it is looked up by user name among
        // the users of the house.
        QString familyBid;
        for (const QVariant& user : house.value("users").toList())
            if (user.toMap().value("username") == QLatin1String("family"))
                familyBid = user.toMap().value("bid").toString();
        // If the family member were not listed, the id would stay empty and the refusals below
        // would be about something else.
        QVERIFY(!familyBid.isEmpty());

        // A code for ending a binding goes only to the phone of the account that asks, even though
        // the guest's number is valid.
        const Reply wrongPhone = ask([&](UserAPI::Block b) {
            UserAPI::getVerifyCodeWithUserId(userId(), hid, kGuestPhone, QStringLiteral("1"), b);
        });
        QCOMPARE(wrongPhone.msg(), QStringLiteral("该手机号码不是当前账号绑定的手机号码"));
        const QString session = unbindCode(hid);
        // A wrong code and an unknown binding must both leave the code usable, since the same code
        // and session end the binding right after.
        QCOMPARE(unbind(familyBid, QStringLiteral("000000"), session).msg(), QStringLiteral("验证码错误"));
        QCOMPARE(unbind(QStringLiteral("999"), kCode, session).msg(), QStringLiteral("该绑定关系不存在"));
        QCOMPARE(unbind(familyBid, kCode, session).code(), 200);

        // Of the two members only the demo account is left.
        QCOMPARE(members(QStringLiteral("-1")).first().toMap().value("users").toList().size(), 1);
        QCOMPARE(boundHouseIds(), QStringList{hid}); // the demo account keeps its house
        // Comes last because this login makes the family member the current user, after which the
        // helpers would no longer ask for the demo account.
        QCOMPARE(logIn(QStringLiteral("family"), kDemoPassword).resultMap().value("bind").toList(),
                 QVariantList());
    }

    void unbindOwnHouse() {
        const Reply login = logIn(kDemoPhone, kDemoPassword);
        QCOMPARE(login.code(), 200);
        const QVariantMap own = login.resultMap().value("bind").toList().first().toMap();
        const QString hid = own.value("hid").toString();
        const QString bid = own.value("bid").toString();
        // The doors are open beforehand, so the empty list at the end shows the effect of the
        // unbinding.
        QVERIFY(!doors(own.value("vid").toString()).resultList().isEmpty());
        // The inner call runs first: it requests the code, and its session id is then passed on
        // with the unbinding.
        QCOMPARE(unbind(bid, kCode, unbindCode(hid)).code(), 200);
        QCOMPARE(boundHouseIds(), QStringList());
        QCOMPARE(doors(own.value("vid").toString()).resultList(), QVariantList());
    }

    // Only a member of the house may end a binding on it.
    void strangerCannotUnbind() {
        QCOMPARE(logIn(kDemoPhone, kDemoPassword).code(), 200);
        // Read while the demo account is logged in, because the guest's own list would not contain
        // this binding.
        const QString demoBid = boundRecords().first().toMap().value("bid").toString();
        QCOMPARE(logIn(kGuestPhone, kDemoPassword).code(), 200);
        // No code has been requested and the session id is made up, yet the refusal is about the
        // missing right. Membership must therefore be checked before the code.
        QCOMPARE(unbind(demoBid, kCode, QStringLiteral("sms-1")).msg(), QStringLiteral("无权解除该绑定"));
        // The refusal has to leave the binding in place, not merely report an error.
        QCOMPARE(m_server->estate().binding(demoBid.toLongLong()).has_value(), true);
    }

    void inviteCode() {
        // A fixed start makes the remaining seconds exact, however long the test itself takes.
        QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
        // The lambda reads the variable by reference, so assigning to now moves the server's time.
        m_server->setClock([&now] { return now; });
        const int validity = m_server->estate().inviteCodeSeconds();
        QCOMPARE(logIn(kDemoPhone, kDemoPassword).code(), 200);
        const QString hid = boundHouseIds().first();
        const auto create = [&](const QString& house) {
            return ask([&](UserAPI::Block b) { UserAPI::createInviteCodeWithHouserId(house, userId(), b); });
        };
        // House 6002 is not the demo account's, and only a house of one's own can be shared.
        QCOMPARE(create(QStringLiteral("6002")).msg(), QStringLiteral("您未绑定该房间"));
        Reply reply = create(hid);
        QCOMPARE(reply.code(), 200);
        const QString code = reply.resultMap().value("code").toString();
        QCOMPARE(code.size(), 4);
        QCOMPARE(reply.resultMap().value("sec").toInt(), validity);
        // Asked again while it runs: the same code, with the time left.
        now = now.addSecs(100);
        // The second call must not start the time afresh: 100 seconds after the first, validity -
        // 100 are left.
        reply = create(hid);
        QCOMPARE(reply.resultMap().value("code").toString(), code);
        QCOMPARE(reply.resultMap().value("sec").toInt(), validity - 100);

        // From here on userId() is the guest's, so the code made by the demo account is used by
        // someone else.
        QCOMPARE(logIn(kGuestPhone, kDemoPassword).code(), 200);
        const auto bindWith = [](const QString& typed, const QString& password) {
            return ask([&](UserAPI::Block b) {
                UserAPI::bindVillageWithInviteCode(typed, userId(), md5(password), b);
            });
        };
        // Neither a wrong password nor a wrong code may use up the invite code, which still has to
        // work below.
        QCOMPARE(bindWith(code, QStringLiteral("wrong1")).msg(), QStringLiteral("密码错误"));
        QCOMPARE(bindWith(QStringLiteral("0000"), kDemoPassword).msg(), QStringLiteral("邀请码无效或已过期"));
        // Typed in lower case the code is still accepted, so letter case does not count.
        reply = bindWith(code.toLower(), kDemoPassword);
        QCOMPARE(reply.code(), 200);
        QCOMPARE(reply.resultMap().value("hid").toString(), hid);
        // The guest gets the house straight from the invite code, with no SMS code involved.
        QCOMPARE(boundHouseIds(), QStringList{hid});
        // Used up.
        QCOMPARE(bindWith(code, kDemoPassword).msg(), QStringLiteral("邀请码无效或已过期"));
    }

    void inviteCodeRunsOut() {
        QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
        m_server->setClock([&now] { return now; });
        const int validity = m_server->estate().inviteCodeSeconds();
        QCOMPARE(logIn(kDemoPhone, kDemoPassword).code(), 200);
        const QString hid = boundHouseIds().first();
        const auto create = [&] {
            return ask([&](UserAPI::Block b) { UserAPI::createInviteCodeWithHouserId(hid, userId(), b); });
        };
        const QString code = create().resultMap().value("code").toString();
        // Moves the clock by exactly the validity, so 0 seconds are left. The code must already
        // count as expired at this point, not one second later.
        now = now.addSecs(validity);

        QCOMPARE(logIn(kGuestPhone, kDemoPassword).code(), 200);
        const Reply late = ask([&](UserAPI::Block b) {
            UserAPI::bindVillageWithInviteCode(code, userId(), md5(kDemoPassword), b);
        });
        // An expired code gets the same message as one that never existed.
        QCOMPARE(late.msg(), QStringLiteral("邀请码无效或已过期"));
        QCOMPARE(boundHouseIds(), QStringList());

        // The house's member gets a new code with the full time.
        QCOMPARE(logIn(kDemoPhone, kDemoPassword).code(), 200);
        // The full time shows that a new code was made: the old one, if it were still handed out,
        // would have 0 seconds left.
        QCOMPARE(create().resultMap().value("sec").toInt(), validity);
    }

private:
    // Like the helpers below it reads userId() when called, so after another login the same call
    // asks for the new user.
    Reply doors(const QString& vid) {
        return ask([&](UserAPI::Block b) { UserAPI::getVillageDeviceWithUserId(userId(), vid, b); });
    }

    QVariantList members(const QString& vid) {
        return ask([&](UserAPI::Block b) { UserAPI::getAccountBindInfomationWithUserId(userId(), vid, b); })
            .resultList();
    }

    // Leaves out the "1", so the reply is the plain list of bound houses with their "bid", which
    // resultList() can read directly.
    QVariantList boundRecords() {
        return ask([](UserAPI::Block b) { UserAPI::getUserBindingMessageWithUserId({}, {}, b); })
            .resultList();
    }

    // The session id of an unbinding code for the house, sent to the user's own phone.
    QString unbindCode(const QString& hid) {
        // The current user must have bound the house, or the server refuses the request. Nothing
        // is checked here: a reply without "session_id" gives an empty string, and the failure
        // shows in the caller's next check.
        const Reply reply = ask([&](UserAPI::Block b) {
            UserAPI::getVerifyCodeWithUserId(userId(), hid, UserInfoHelper::share()->getPhoneNum(),
                                             QStringLiteral("1"), b);
        });
        return reply.resultMap().value("session_id").toString();
    }

    Reply unbind(const QString& bid, const QString& code, const QString& session) {
        return ask([&](UserAPI::Block b) {
            // The user id goes out beside the binding id because the two may belong to different
            // people: a member of the house may end another member's binding, a stranger may not.
            UserAPI::subAccountUnBindingWintUnid(bid, userId(), code, QStringLiteral("2"), session, b);
        });
    }

    // A house of the village for which the estate office has no owner phone on record.
    QString firstFreeHouse(qint64 vid) const {
        const DemoEstate& estate = m_server->estate();
        QList<DemoEstate::Node> level{*estate.node(Level::Village, vid)};
        // Looking at the first node is enough as long as all nodes of a round are at the same
        // level. A round without children leaves the list empty and ends the loop too.
        while (!level.isEmpty() && level.first().level != Level::House) {
            QList<DemoEstate::Node> next;
            for (const DemoEstate::Node& node : level)
                next += estate.children(node);
            // Only the newest level is kept, so that at the end the list holds houses and nothing
            // above them.
            level = next;
        }
        for (const DemoEstate::Node& house : level)
            if (house.ownerPhone.isEmpty()) return QString::number(house.id);
        // A village without such a house gives a null string, which the caller would then send on
        // as the house id.
        return {};
    }

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_fixture;
    // Borrowed from m_fixture: init() sets it anew each time, and it must not be used once
    // cleanup() has run.
    DemoEstateServer* m_server = nullptr;
};

NW_TEST(DemoEstateBindingTest)
#include "DemoEstateBindingTest.moc"
