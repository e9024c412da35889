/*
 * Drives the picker on a navigation stack against a simulated base server, then checks the rows it
 * shows, the requests the server recorded and the page that ends up on top. The server object is
 * made anew before a test row and dropped after it, so request counts start from nothing and can
 * be compared exactly. A test first sets the server's answers, then opens the picker, since the
 * picker may ask as soon as it is pushed. The mode string chosen at opening decides which list is
 * asked for, which labels a row has and what a tap leads to.
 */
#include "AccountFixture.h"
#include "HudRecorder.h"
#include "account/AccountSupport.h"
#include "account/PVChooseVillageViewController.h"
#include "account/PVInviteVC.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

#include <memory>

using namespace AccountTest;
using VillagePicker = PVChooseVillageViewController;

namespace {
// Builds a house record as the server sends it. "vid" is a QVariant so that a test can mix number
// and text. "hid" is just the length of "det", so it is not unique: "1栋101" and "2栋202" both get
// 5. Tell such houses apart by "det".
QVariantMap villageHouse(const QVariant& vid, const QString& des, const QString& det) {
    return {{"hid", det.size()},
            {"vid", vid},
            {"des", des},
            {"det", det},
            {"pos", QString(des + QStringLiteral("路1号"))}};
}

// What the rows show: "des|det|pos" per row (a missing label shows as "-").
QStringList rows(VillagePicker* picker) {
    QStringList shown;
    TableView* table = picker->tableView();
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
        // The row is scrolled into view before its cell is asked for, so a list longer than the
        // screen can be read too. A row that still has no cell comes out as "-|-|-".
        table->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::None, false);
        TableViewCell* cell = table->cellForRowAtIndexPath({0, row});
        QStringList texts;
        for (int tag : {VillagePicker::kDesTag, VillagePicker::kDetTag, VillagePicker::kPosTag}) {
            // A label that exists but is blank gives an empty text, not "-". The tests rely on
            // this to tell a mode without the label from a record without the value.
            auto* label = cell ? qobject_cast<QLabel*>(Tag::find(cell->contentView(), tag)) : nullptr;
            texts.append(label ? label->text() : QStringLiteral("-"));
        }
        shown.append(texts.join(u'|'));
    }
    return shown;
}

// Empty when there is no failure view and when it is hidden, so an empty answer serves as "no
// failure on show".
QString failTips(VillagePicker* picker) {
    LoadFailView* view = picker->loadFaildView();
    return view && view->isVisible() ? view->loadFailTipLabel()->text() : QString();
}
} // namespace

// The village and room picker: its modes, the lists it shows and what a row hands on.
class ChooseVillageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Valid only between init() and cleanup(), which make and destroy the server behind it.
    BaseServerSim& base() { return m_base->server(); }

    // Mode, list and block are set before the push, because the page reads them once it loads. On
    // return the busy indicator is gone, but a caller that expects a request or new rows still
    // waits for them itself.
    VillagePicker* openPicker(Stack& stack, const QString& mode, const QVariantList& villages = {},
                              VillagePicker::Block block = {}) {
        auto* picker = new VillagePicker;
        picker->setToVcName(mode);
        picker->setVillages(villages);
        picker->setBlock(std::move(block));
        stack.push(picker);
        // QTRY_VERIFY returns without a value when it fails, which a function answering a pointer
        // can't do, hence the void lambda. A time-out is recorded as a failure, yet the picker is
        // still returned and the caller runs on.
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return picker;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5); // replies well within the base server's time-out (3 s)
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        // The same id is expected as "uid" in the requests, and as "rid" in the member records
        // that count as the user's own.
        logInAs(QStringLiteral("10001"));
    }
    void cleanup() { m_base.reset(); }

    // Last house per village: a house goes when a later one has the same "vid" as text.
    void lastHousePerVillage_data() {
        QTest::addColumn<QVariantList>("houses");
        QTest::addColumn<QStringList>("kept"); // by "det"
        const QVariantMap a1 = villageHouse(1, "A", "a1"), b = villageHouse(2, "B", "b"),
                          a2 = villageHouse("1", "A", "a2");
        QTest::newRow("empty") << QVariantList() << QStringList();
        QTest::newRow("one village") << QVariantList{a1} << QStringList{"a1"};
        // "a1" has the number 1 and "a2" the text "1", which count as the same village. The
        // earlier one is dropped and the later one stays at its own place, so the result is b, a2
        // and not a2, b.
        QTest::newRow("the later of two, number and text alike")
            << QVariantList{a1, b, a2} << QStringList{"b", "a2"};
        // A missing "vid" and a null one fall into the same group, so "x1" gives way to "x2"
        // although neither names a village.
        QTest::newRow("no vid: one village of its own")
            << QVariantList{QVariantMap{{"det", "x1"}}, b,
                            QVariantMap{{"det", "x2"}, {"vid", Foundation::null()}}}
            << QStringList{"b", "x2"};
    }
    void lastHousePerVillage() {
        QFETCH(QVariantList, houses);
        QFETCH(QStringList, kept);
        QStringList dets;
        for (const QVariant& h : AccountSupport::lastHousePerVillage(houses))
            dets.append(h.toMap().value("det").toString());
        QCOMPARE(dets, kept);
    }

    void modes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QVariantList>("supplied");
        QTest::addColumn<QVariantList>("bindList"); // the server's
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("bindStored");
        // Two houses in village 101 with one of village 102 between them, so that both the
        // reduction to one row and the resulting order can be seen.
        const QVariantMap a1 = villageHouse(101, "栖木花园", "1栋101"),
                          a2 = villageHouse(101, "栖木花园", "2栋202"),
                          b = villageHouse(102, "竹溪苑", "1幢201");
        // Both houses of village 101 stay: a supplied list is not reduced. The "-" stands for the
        // "det" label, which rows in this mode don't have.
        QTest::newRow("complaint, supplied list shown as it is")
            << VillagePicker::kAddComVC << QVariantList{a1, a2} << QVariantList() << "选择小区"
            << QStringList{"栖木花园|-|栖木花园路1号", "栖木花园|-|栖木花园路1号"} << false;
        // As "det" isn't shown here, the order tells which house was kept: with a1 kept, 栖木花园
        // would come first. What gets stored is the full bind list of three, not the two rows
        // shown.
        QTest::newRow("complaint, bind list: one row per village, the later house")
            << VillagePicker::kAddComVC << QVariantList() << QVariantList{a1, b, a2} << "选择小区"
            << QStringList{"竹溪苑|-|竹溪苑路1号", "栖木花园|-|栖木花园路1号"} << true;
        // Here the houses matter and not the villages, so both of village 101 appear, in the
        // server's order, and the bind info in UserInfoHelper stays empty.
        QTest::newRow("repair, every bound house")
            << VillagePicker::kRepairVC << QVariantList() << QVariantList{a1, b, a2} << "选择房间"
            << QStringList{"栖木花园|1栋101|栖木花园路1号", "竹溪苑|1幢201|竹溪苑路1号",
                           "栖木花园|2栋202|栖木花园路1号"}
            << false;
        QTest::newRow("repair, supplied list")
            << VillagePicker::kRepairVC << QVariantList{b} << QVariantList() << "选择房间"
            << QStringList{"竹溪苑|1幢201|竹溪苑路1号"} << false;
    }
    // Each mode's title and rows; a supplied list is shown without a request, an empty one makes
    // the picker fetch the bind list ("user/req/binds" with "uid").
    void modes() {
        QFETCH(QString, mode);
        QFETCH(QVariantList, supplied);
        QFETCH(QVariantList, bindList);
        QFETCH(QString, title);
        QFETCH(QStringList, shown);
        QFETCH(bool, bindStored);
        base().setPayload("user/req/binds", bindList);
        Stack stack;
        VillagePicker* picker = openPicker(stack, mode, supplied);
        if (supplied.isEmpty()) QTRY_COMPARE(base().requestsTo("user/req/binds").size(), 1);
        QTRY_COMPARE(rows(picker), shown);
        QCOMPARE(picker->title(), title);
        // Heights for a screen 375 points wide; a wider one scales them.
        const qreal height = mode == VillagePicker::kAddComVC ? 62 : 78;
        QCOMPARE(picker->tableView()->rectForRowAtIndexPath({0, 0}).height(), height);
        if (!supplied.isEmpty()) {
            // A request still on its way would not be counted yet, so another exchange with the
            // server is completed before the count of zero is trusted.
            QVERIFY(baseMarkerAnswered());
            QCOMPARE(base().requestsTo("user/req/binds").size(), 0);
        } else {
            QCOMPARE(base().requestsTo("user/req/binds").first().queryItems.value("uid").toString(), "10001");
        }
        // Compared with the list as the server sent it, which shows that the reduction to one
        // house per village doesn't reach the stored copy.
        QCOMPARE(UserInfoHelper::share()->getBindInfo(), bindStored ? bindList : QVariantList());
        QVERIFY(failTips(picker).isEmpty());
    }

    // Rows are higher on screens wider than 375 points.
    void rowHeightOnAWideScreen() {
        // Set before the picker exists, so that its rows are measured for the wide screen from the
        // start.
        Screen::setProfile(Screen::kProfile414x736);
        Stack stack;
        VillagePicker* picker = openPicker(stack, VillagePicker::kRepairVC, {villageHouse(1, "A", "a")});
        // 414 * 78 / 375 is 86.112; the 414.0 keeps the division from being cut to 86.
        QCOMPARE(picker->tableView()->rectForRowAtIndexPath({0, 0}).height(), 414.0 * 78 / 375);
    }

    void pickingHandsTheRecordOver_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("complaint") << VillagePicker::kAddComVC;
        QTest::newRow("repair") << VillagePicker::kRepairVC;
    }
    void pickingHandsTheRecordOver() {
        QFETCH(QString, mode);
        const QVariantList list{villageHouse(101, "栖木花园", "1栋101"),
                                villageHouse(102, "竹溪苑", "1幢201")};
        // Declared before the stack and so destroyed after it: the block holds a reference to this
        // list and must not outlive it.
        QVariantList picked;
        Stack stack;
        VillagePicker* picker =
            openPicker(stack, mode, list, [&picked](const QVariantMap& record) { picked.append(record); });
        tapRow(picker->tableView(), 1);
        // Comparing the whole list checks that the block ran exactly once and got the second
        // record unchanged, including "hid", which no row shows.
        QCOMPARE(picked, QVariantList{list.at(1)});
        // Only the pointer is compared; the picker is not to be used once it may have left the
        // stack.
        QTRY_VERIFY(stack.top() != picker);
    }

    // A room of the user's own houses ("owner/bind/info", village "-1"): the user's member record
    // with the house's texts; a row opens the invite page for it, the picker stays below.
    void inviteMode() {
        // "rid" is a number here while the login id is text, so the two have to match across
        // types.
        const QVariantMap own{{"rid", 10001}, {"alias", "演示住户"}, {"bid", 7}};
        // Three cases: in 6001 the user comes second among the members, 6002 has only somebody
        // else and must drop out, and 6003 is the user's but has a null "det" and no "pos".
        base().setPayload(
            "owner/bind/info",
            QVariantList{QVariantMap{{"hid", 6001},
                                     {"des", "栖木花园"},
                                     {"det", "一期1栋1单元101室"},
                                     {"pos", "文三路88号"},
                                     {"users", QVariantList{QVariantMap{{"rid", "10003"}}, own}}},
                         QVariantMap{{"hid", 6002},
                                     {"des", "竹溪苑"},
                                     {"users", QVariantList{QVariantMap{{"rid", 10003}}}}},
                         QVariantMap{{"hid", 6003},
                                     {"des", "云栖里"},
                                     {"det", Foundation::null()},
                                     {"users", QVariantList{own}}}});
        base().setPayload("invite/code", QVariantMap{{"code", "AB3D"}, {"sec", 300}});
        Stack stack;
        VillagePicker* picker = openPicker(stack, VillagePicker::kInviteVC);
        QCOMPARE(picker->title(), QStringLiteral("选择房间"));
        const SimRequest asked = base().requestsTo("owner/bind/info").first();
        QCOMPARE(asked.queryItems.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(asked.queryItems.value("vid").toString(), QStringLiteral("-1"));
        // "云栖里||" means that all three labels are there and two are blank, unlike the "-" of a
        // missing label.
        QCOMPARE(rows(picker), (QStringList{"栖木花园|一期1栋1单元101室|文三路88号", "云栖里||"}));
        // The expected record is the member entry plus the four house fields; the "users" list is
        // not carried over.
        QVariantMap first = own;
        first.insert(
            {{"hid", 6001}, {"des", "栖木花园"}, {"det", "一期1栋1单元101室"}, {"pos", "文三路88号"}});
        QCOMPARE(picker->mData().first().toMap(), first);
        QVERIFY(!picker->mData().at(1).toMap().contains("det")); // null: not written in

        tapRow(picker->tableView(), 0);
        QTRY_VERIFY(qobject_cast<PVInviteVC*>(stack.top()));
        QCOMPARE(qobject_cast<PVInviteVC*>(stack.top())->dic(), first);
        // The stack's first page, the picker and the invite page: in this mode a tap pushes on
        // top, where the other modes leave the picker.
        QCOMPARE(stack.nav->viewControllers().size(), 3);
        QCOMPARE(stack.nav->viewControllers().at(1), picker);
        QTRY_COMPARE(base().requestsTo("invite/code").size(), 1);
        QCOMPARE(base().requestsTo("invite/code").first().queryItems.value("hid").toString(),
                 QStringLiteral("6001"));
    }

    // Back from the invite page the rooms are read again: a room the user left meanwhile is gone.
    void readsOnEachAppearance() {
        const QVariantMap own{{"rid", 10001}, {"alias", "演示住户"}, {"bid", 7}};
        const QVariantMap first{
            {"hid", 6001}, {"des", "栖木花园"}, {"det", "101室"}, {"users", QVariantList{own}}};
        const QVariantMap second{
            {"hid", 6003}, {"des", "云栖里"}, {"det", "202室"}, {"users", QVariantList{own}}};
        base().setPayload("owner/bind/info", QVariantList{first, second});
        base().setPayload("invite/code", QVariantMap{{"code", "AB3D"}, {"sec", 300}});
        Stack stack;
        VillagePicker* picker = openPicker(stack, VillagePicker::kInviteVC);
        QCOMPARE(rows(picker), (QStringList{"栖木花园|101室|", "云栖里|202室|"}));
        tapRow(picker->tableView(), 1);
        QTRY_VERIFY(qobject_cast<PVInviteVC*>(stack.top()));
        // Lets the invite page's own loading end before the server's answer is changed and the
        // page popped.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Changed while the picker is covered, so the shorter list can only come from a second
        // request, not from rows kept since the first.
        base().setPayload("owner/bind/info", QVariantList{first});
        stack.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(rows(picker), QStringList{"栖木花园|101室|"});
        // One request for each of the two appearances, and no more.
        QCOMPARE(base().requestsTo("owner/bind/info").size(), 2);
    }

    void loadFailures_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("tips");
        QTest::addColumn<QString>("picture");
        const QString binds = QStringLiteral("user/req/binds"), rooms = QStringLiteral("owner/bind/info");
        QTest::newRow("bind list, dropped") << VillagePicker::kRepairVC << binds << "drop"
                                            << "网络异常，请稍后再试"
                                            << "LoadFail_noConnect";
        QTest::newRow("bind list, empty") << VillagePicker::kAddComVC << binds << "empty"
                                          << "亲，还没有你要的数据哦"
                                          << "LoadFail_noData";
        // The server's own text for this reply is "服务繁忙", but the page is expected to show its
        // fixed "数据异常". The picture is the one for no data; only a dropped connection has a
        // different one.
        QTest::newRow("bind list, refused") << VillagePicker::kRepairVC << binds << "300"
                                            << "数据异常"
                                            << "LoadFail_noData";
        QTest::newRow("own rooms, dropped") << VillagePicker::kInviteVC << rooms << "drop"
                                            << "网络异常，请稍后再试"
                                            << "LoadFail_noConnect";
        QTest::newRow("own rooms, member of none") << VillagePicker::kInviteVC << rooms << "empty"
                                                   << "亲，还没有你要的数据哦"
                                                   << "LoadFail_noData";
        QTest::newRow("own rooms, refused") << VillagePicker::kInviteVC << rooms << "300"
                                            << "数据异常"
                                            << "LoadFail_noData";
    }
    // The load-failure view over the page (0, 0, screen width, screen height - 64), the busy
    // indicator gone; its button loads again.
    void loadFailures() {
        QFETCH(QString, mode);
        QFETCH(QString, path);
        QFETCH(QString, reply);
        QFETCH(QString, tips);
        QFETCH(QString, picture);
        // "drop" and "empty" select special replies; otherwise the server refuses with code 300.
        // This has to be in place before the picker opens and asks.
        if (reply == QLatin1String("drop"))
            base().setReply(path, SimResponse::drop());
        else if (reply == QLatin1String("empty"))
            base().setPayload(path, QVariantList());
        else
            base().setMessage(path, 300, QStringLiteral("服务繁忙"));
        Stack stack;
        VillagePicker* picker = openPicker(stack, mode);
        QTRY_COMPARE(failTips(picker), tips);
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(picker->loadFaildView()->geometry(), QRect(0, 0, 375, 667 - 64));
        // Copies of a pixmap share a cache key, so this checks for the very same image and needs
        // Image::named to answer the same pixmap for a name each time.
        QCOMPARE(picker->loadFaildView()->loadFailImageView()->pixmap().cacheKey(),
                 Image::named(picture).cacheKey());

        // One record that suits both paths: "vid" and "des" for the bind list, and a member with
        // the user's "rid" so that the own-rooms mode doesn't filter it out.
        base().setPayload(
            path, QVariantList{QVariantMap{
                      {"vid", 1}, {"des", "A"}, {"users", QVariantList{QVariantMap{{"rid", 10001}}}}}});
        // Counted just before the tap, so that only a request made by the button can raise the
        // number.
        const int before = int(base().requestsTo(path).size());
        tap(picker->loadFaildView()->reloadBtn());
        QTRY_VERIFY(base().requestsTo(path).size() > before);
        QTRY_COMPARE(picker->tableView()->numberOfRowsInSection(0), 1);
        QVERIFY(failTips(picker).isEmpty());
    }

    void loginTakenOver_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("path");
        QTest::newRow("bind list") << VillagePicker::kRepairVC << "user/req/binds";
        QTest::newRow("own rooms") << VillagePicker::kInviteVC << "owner/bind/info";
    }
    // The re-login alert, the busy indicator gone; "取消" leaves the page.
    void loginTakenOver() {
        QFETCH(QString, mode);
        QFETCH(QString, path);
        // Code 400 leads to an alert with the server's text, whereas the 300 of loadFailures()
        // ends in the failure view with a fixed one.
        base().setMessage(path, 400, QStringLiteral("您的账号已在其他地方登录"));
        Stack stack;
        VillagePicker* picker = openPicker(stack, mode);
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        QVERIFY(!ProgressHUD::isVisible());
        alert()->pressButton(QStringLiteral("取消"));
        QTRY_VERIFY(stack.top() != picker);
    }
};

// Has to follow the class, as does the moc include: the class is declared in a .cpp with Q_OBJECT,
// so its generated code must be compiled here, where the full definition is known.
NW_TEST(ChooseVillageTest)
#include "ChooseVillageTest.moc"
