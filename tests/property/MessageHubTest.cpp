/*
 * Checks the message centre's four badges, and the counters kept in user defaults, against the
 * counts that a simulated mall server returns. open() pushes the hub, which asks for the counts as
 * it shows; tests make it ask again by covering it with another page and going back. kBadges and
 * kCounterKeys list the kinds in one order, so badges and stored values can be compared by
 * position. init() logs in and selects a village before a hub opens, because the request carries
 * both. The last test adds a base server, which the notice list above the hub talks to.
 */
#include "RepairFixture.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "property/LSMyMessageViewController.h"
#include "property/PVGongGaoViewController.h"
#include "property/PVMyMessageViewController.h"
#include "sim/estate/BaseServerSim.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace RepairTest;

namespace {
const QString kCounters = QStringLiteral("member/userCenterData");
// The names that label() looks up. The fourth is spelled differently from the others and has to
// stay so for its badge to be found.
const char* const kBadges[] = {"countLabel_1", "countLabel_2", "countLabel_3", "countLable_4"};
// Holds addresses, so building this table during static initialisation does not read the strings.
// They are read only when a test runs, by which time they have been constructed.
const QString* const kCounterKeys[] = {
    &UserDefaultsKeys::UnReadGongGaoMsgNum, &UserDefaultsKeys::UnReadSystemMsgNum,
    &UserDefaultsKeys::UnReadDeviceMsgNum, &UserDefaultsKeys::UnReadMallMsgNum};
} // namespace

// The message centre hub: its badges and counters from the user-centre reply, its buttons.
class MessageHubTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;

    MallApiServerSim& server() { return m_mall->server(); }

    // Gives null when the storyboard yields another class. The push makes the hub appear and so
    // sends its first request; a test has to script the reply before it calls this.
    PVMyMessageViewController* open() {
        auto* hub = qobject_cast<PVMyMessageViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVMyMessageViewController"));
        return hub ? m_stack->push(hub) : nullptr;
    }

    // The badges as shown: their texts, "-" for a hidden one.
    QStringList badges(PVMyMessageViewController* hub) {
        QStringList shown;
        // isVisible() holds only when the parents are visible too, so a hub that is not on screen
        // itself reads as "-" in all four places. A badge that is not found reads as "-" as well.
        for (const char* name : kBadges) {
            QLabel* badge = label(hub->view(), name);
            shown.append(badge && badge->isVisible() ? badge->text() : QStringLiteral("-"));
        }
        return shown;
    }

    // Tells a key without a value ("none") from a stored "0". The "no base" row of counters()
    // depends on that difference.
    QStringList storedCounters() {
        QStringList values;
        for (const QString* key : kCounterKeys) {
            const QVariant value = UserDefaults::standardUserDefaults()->objectForKey(*key);
            values.append(value.isValid() ? value.toString() : QStringLiteral("none"));
        }
        return values;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"), {house()});
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        // A 5 in each counter is a value that no scripted reply contains, so a counter that still
        // reads 5 was left alone.
        for (const QString* key : kCounterKeys)
            defaults->setObject("5", *key);
        // This counter has no badge, but it is part of the total, so each expected total in
        // counters_data() contains this 1.
        defaults->setObject("1", UserDefaultsKeys::UnReadBaoXiuMsgNum);
        UserAPI::setNoSeeNum();
    }
    void cleanup() {
        // The pages go before the server that they send their requests to.
        m_stack.reset();
        m_mall.reset();
    }

    void counters_data() {
        QTest::addColumn<QString>("reply"); // "ok" with base and count, "400", "drop", "nodata"
        QTest::addColumn<QVariant>("base"); // invalid: no "base"
        QTest::addColumn<int>("messageCount");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("total");
        // A count of 0 hides its badge but is still stored as "0". The total is the 1 set in
        // init() alone.
        QTest::newRow("zeros") << "ok" << QVariant("0,0,0") << 0 << QStringList{"-", "-", "-", "-"}
                               << QStringList{"0", "0", "0", "0"} << "1";
        // "base" fills the first three places in order and messageCount the fourth. The total is
        // 12 + 0 + 3 + 2 + 1 = 18.
        QTest::newRow("12 as received") << "ok" << QVariant("12,0,3") << 2 << QStringList{"12", "-", "3", "2"}
                                        << QStringList{"12", "0", "3", "2"} << "18";
        // The third part is absent and counts as 0, hidden on its badge and stored as "0". The
        // total is 4 + 1 + 0 + 0 + 1 = 6.
        QTest::newRow("two parts") << "ok" << QVariant("4,1") << 0 << QStringList{"4", "1", "-", "-"}
                                   << QStringList{"4", "1", "0", "0"} << "6";
        // Without "base" its three counters lose their values: they neither keep the fives nor
        // become "0". The mall's count is still taken, so the total is 1 + 1 = 2.
        QTest::newRow("no base") << "ok" << QVariant() << 1 << QStringList{"-", "-", "-", "1"}
                                 << QStringList{"none", "none", "none", "1"} << "2";
        // In this row and the two after it the badges hide but the stored counters stay as they
        // were, so the total is 4 × 5 + 1 = 21.
        QTest::newRow("400") << "400" << QVariant() << 0 << QStringList{"-", "-", "-", "-"}
                             << QStringList{"5", "5", "5", "5"} << "21";
        QTest::newRow("no data") << "nodata" << QVariant() << 0 << QStringList{"-", "-", "-", "-"}
                                 << QStringList{"5", "5", "5", "5"} << "21";
        QTest::newRow("dropped") << "drop" << QVariant() << 0 << QStringList{"-", "-", "-", "-"}
                                 << QStringList{"5", "5", "5", "5"} << "21";
    }
    void counters() {
        QFETCH(QString, reply);
        QFETCH(QVariant, base);
        QFETCH(int, messageCount);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, stored);
        QFETCH(QString, total);
        // The badges first show counts, so that a failure is seen to hide them.
        server().setPayload(kCounters,
                            QVariantMap{{"base", "1,1,1"}, {"o2o", QVariantMap{{"messageCount", 1}}}});
        PVMyMessageViewController* hub = open();
        QVERIFY(hub);
        QCOMPARE(hub->title(), QStringLiteral("我的消息"));
        QTRY_COMPARE(badges(hub), (QStringList{"1", "1", "1", "1"}));
        const SimRequest request = server().requestsTo(kCounters).first();
        QCOMPARE(request.form.value("userId").toString(), QStringLiteral("10001"));
        QCOMPARE(request.form.value("villageId").toString(), QStringLiteral("101"));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        // Puts the fives back over the ones that the first reply left, so that a store the second
        // reply did not touch can be recognised.
        for (const QString* key : kCounterKeys)
            defaults->setObject("5", *key);
        // Follows the direct writes to the counters, so that the total is worked out from the
        // fives and not from the first reply's counts.
        UserAPI::setNoSeeNum();

        QVariantMap data{{"o2o", QVariantMap{{"messageCount", messageCount}}}};
        if (base.isValid()) data.insert("base", base);
        if (reply == "ok") server().setPayload(kCounters, data);
        if (reply == "400") server().setMessage(kCounters, 400, "taken over");
        // The code says success but there is no data beside it. The hub is expected to treat this
        // like the failures.
        if (reply == "nodata") server().setReply(kCounters, SimResponse::json(QVariantMap{{"code", 200}}));
        if (reply == "drop") server().setReply(kCounters, SimResponse::drop());
        // Covering the hub and uncovering it makes it appear again, which sends the second
        // request, now answered by the reply chosen above.
        m_stack->nav->pushViewController(rootPage("其他"), false);
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(badges(hub), shown);
        QTRY_COMPARE(storedCounters(), stored);
        // Compared without a retry: the total has to be up to date by the time the stored counters
        // match.
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), total);
        // No reply raises an alert here, not even the 400, a code for which the notice list does
        // show one.
        QVERIFY(!alert());
    }

    // The buttons open the three lists and the mall messages; coming back asks for the counts.
    void buttonsOpenTheLists_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typeNum"); // empty: the mall messages
        QTest::addColumn<QString>("title");
        QTest::newRow("notices") << "gongGaoBtn"
                                 << "0"
                                 << "小区公告";
        QTest::newRow("system") << "systemMsgBtn"
                                << "1"
                                << "系统消息";
        QTest::newRow("alarms") << "warnMsgBtn"
                                << "2"
                                << "设备报警";
        QTest::newRow("mall") << "mallMsgBtn"
                              << ""
                              << "商城消息";
    }
    void buttonsOpenTheLists() {
        QFETCH(QString, button);
        QFETCH(QString, typeNum);
        QFETCH(QString, title);
        server().setPayload(kCounters,
                            QVariantMap{{"base", "0,0,0"}, {"o2o", QVariantMap{{"messageCount", 0}}}});
        PVMyMessageViewController* hub = open();
        // The first request is waited for before the tap, so that the second one, at the end, can
        // be put down to the return to the hub.
        QTRY_COMPARE(server().requestsTo(kCounters).size(), 1);
        // Qualified, because the local string button hides the helper function of the same name.
        tap(RepairTest::button(hub->view(), button));
        QTRY_VERIFY(m_stack->top() != hub);
        if (typeNum.isEmpty()) {
            QVERIFY(qobject_cast<LSMyMessageViewController*>(m_stack->top()));
        } else {
            auto* list = qobject_cast<PVGongGaoViewController*>(m_stack->top());
            QVERIFY(list);
            QCOMPARE(list->typeNum(), typeNum);
        }
        QCOMPARE(m_stack->top()->title(), title);
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(server().requestsTo(kCounters).size(), 2);
    }

    // The hub asks for the counts as it shows; before they come the notice list opens over it and
    // marks the notices read. The counts then come, counted before the reading, and change nothing:
    // the notices stay read. Back on the hub, its new request shows what the server counts now.
    void countsAnsweredAfterAListWasRead() {
        RoleSimFixture<BaseServerSim> base(EndpointTable::Server::Base);
        // The list's own unread counts agree with the hub's first reply: three unread notices
        // before the list is read.
        base->setPayload("msg/check/news", QStringLiteral("3,0,0"));
        base->setPayload("user/msg/load",
                         QVariantMap{{"pageNo", 1},
                                     {"totalPage", 1},
                                     {"result", QVariantList{QVariantMap{{"title", "停水通知"}}}}});
        server().setPayload(kCounters,
                            QVariantMap{{"base", "3,0,0"}, {"o2o", QVariantMap{{"messageCount", 0}}}});
        // Holds the hub's first reply only. The request made after going back is answered
        // normally, without another release.
        server().setAfterHandling(server().fullPath(kCounters), SimResponse::Mode::Held, 0, 1);
        PVMyMessageViewController* hub = open();
        QVERIFY(hub);
        // The counts must have been asked for before the list opens; otherwise the held reply
        // would not be older than the reading.
        QVERIFY(server().waitForRequests(1));
        tap(RepairTest::button(hub->view(), "gongGaoBtn"));
        QTRY_VERIFY(qobject_cast<PVGongGaoViewController*>(m_stack->top()));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        // The list's reply has marked the notices read. From here on the counts still held at the
        // mall server are out of date.
        QTRY_COMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadGongGaoMsgNum), QStringLiteral("0"));
        // Taken after the reading, so that the late counts can be shown to leave the total alone
        // as well.
        const QString total = defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum);

        // Meant for the hub's next request. The held reply was counted earlier and still carries
        // "3,0,0", the stale answer that this test is about.
        server().setPayload(kCounters,
                            QVariantMap{{"base", "0,0,0"}, {"o2o", QVariantMap{{"messageCount", 0}}}});
        // A result of 1 confirms that the hub's request was still waiting, so that its answer
        // really comes after the reading.
        QCOMPARE(server().releaseHeld(), 1);
        // The late reply is expected to change nothing, so there is no new value to wait for.
        // Waiting for the client to finish its requests makes sure the reply was handled before
        // the checks.
        QVERIFY(TestSupport::requestsSettled({AppHTTPClient::sharePravo()}));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadGongGaoMsgNum), QStringLiteral("0"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), total);

        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(server().requestsTo(kCounters).size(), 2);
        QVERIFY(TestSupport::requestsSettled({AppHTTPClient::sharePravo()}));
        // Needs no retry, since the requests have settled. Hidden badges here mean that the new
        // counts were shown, not the "3" of the held reply.
        QCOMPARE(badges(hub), (QStringList{"-", "-", "-", "-"}));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadGongGaoMsgNum), QStringLiteral("0"));
    }
};

NW_TEST(MessageHubTest)
#include "MessageHubTest.moc"
