/*
 * Opens the page of bound and recent villages against a simulated base server and checks what it
 * shows, stores and posts. A test first sets the reply to "user/req/binds" and, where it needs
 * them, the recent records and the selected village; then openPage() pushes the page and waits for
 * the request and the progress display to finish. After that the test compares the rows read by
 * shownRows(), or taps something and checks the user defaults, the selected village or the
 * navigation stack. The tests share those stores, so init() prepares them anew and logs in before
 * each test function and each data row.
 */
#include "AccountFixture.h"
#include "CoverAndReturn.h"
#include "account/PVMyResidentialViewController.h"
#include "account/PVchangeResidentialViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "sim/estate/BaseServerSim.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

#include <memory>

using namespace AccountTest;
using ResidentialPage = PVMyResidentialViewController;

namespace {
// One bind record of the server: house "hid" in village "vid". The position is the name plus "路",
// so a test can write the expected row from the name alone: "甲" gives "甲|甲路". "vid", "lat" and
// "lng" are numbers here, while chooseBound() expects them as texts in the selected village.
QVariantMap bound(int vid, int hid, const QString& des) {
    return {{"hid", hid},
            {"vid", vid},
            {"des", des},
            {"det", QString::number(hid)},
            {"pos", QString(des + QStringLiteral("路"))},
            {"lat", 30.5},
            {"lng", 120.25}};
}

// A stored recent record. The id is a QVariant so that a test can store a number or a text, and
// there is no "lat" or "lng", which chooseRecent() relies on.
QVariantMap recent(const QVariant& id, const QString& des) {
    return {{"id", id}, {"des", des}, {"pos", QString(des + QStringLiteral("路"))}};
}

// Replaces the whole recent list; call it before the page is opened.
void setRecent(const QVariantList& records) {
    UserDefaults::standardUserDefaults()->setObject(records, UserDefaultsKeys::UserCommonInfo);
}

// Reads the defaults directly, so a check on it covers what was stored and not what the table
// shows.
QVariantList storedRecent() {
    return UserDefaults::standardUserDefaults()->arrayForKey(UserDefaultsKeys::UserCommonInfo);
}

// Every row as a person reads it: a header's text, "name|position|*" for a village ("*": marked),
// "-" for the spacer.
QStringList shownRows(TableView* table) {
    QStringList out;
    for (int section = 0; section < table->numberOfSections(); ++section) {
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            // Each row is scrolled to before its cell is asked for. A row that still has no cell
            // is listed as "(none)", so the comparison in the test fails with a readable list.
            table->scrollToRowAtIndexPath({section, row}, TableView::ScrollPosition::None, false);
            TableViewCell* cell = table->cellForRowAtIndexPath({section, row});
            if (!cell) {
                out.append(QStringLiteral("(none)"));
                continue;
            }
            // Headers and the spacer are told from villages by their reuse identifier. A header
            // has a label under the name tag and gives its text; the spacer has none, the cast
            // yields null and "-" is listed.
            auto* name = qobject_cast<QLabel*>(Tag::find(cell->contentView(), ResidentialPage::kNameTag));
            if (cell->reuseIdentifier() != ResidentialPage::kBindCell) {
                out.append(name ? name->text() : QStringLiteral("-"));
                continue;
            }
            auto* pos = qobject_cast<QLabel*>(Tag::find(cell->contentView(), ResidentialPage::kPositionTag));
            QWidget* mark = Tag::find(cell->contentView(), ResidentialPage::kMarkTag);
            // isVisibleTo(cell) asks whether the mark is hidden within its cell, whatever the
            // state of the window around it; isVisible() would also be false when a parent is not
            // shown.
            out.append(name->text() + u'|' + pos->text() +
                       (mark->isVisibleTo(cell) ? QStringLiteral("|*") : QString()));
        }
    }
    return out;
}
} // namespace

// My villages: the bound and the recent villages, the current mark, a choice and the clear button.
class MyResidentialTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    BaseServerSim& base() { return m_base->server(); }

    // The callback is set before the push, so it is in place once the page appears. The request
    // wait is met by any recorded request, so a test that opens the page twice has to clear the
    // requests in between.
    ResidentialPage* openPage(Stack& stack, ResidentialPage::Block block = {}) {
        auto* page = new ResidentialPage;
        page->setBlock(std::move(block));
        stack.push(page);
        // On failure QTRY_VERIFY leaves the enclosing function with a plain return, which would
        // not compile in one that returns a pointer; the lambda gives it a void function. A failed
        // wait is therefore recorded, but openPage() goes on and still returns the page.
        [&] { QTRY_VERIFY(!base().requestsTo("user/req/binds").isEmpty()); }();
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return page;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5); // replies well within the base server's time-out (3 s)
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        // The login leaves one old bind in storage. loadFailures() uses it to tell an untouched
        // list (size 1) from a replaced one (size 0).
        logInAs(QStringLiteral("10001"), {bound(9, 1, "旧")});
    }
    void cleanup() { m_base.reset(); }

    // The bound villages (the last house of each; the header counts villages), the spacer, then
    // the recent villages less the bound ones. The marks compare ids as integers.
    void sections() {
        // Village 101 has two houses, hid 1 and hid 3. The later one gives the name and the place
        // in the list, so 101 comes after 102, and the header says 2 although 3 binds are stored.
        base().setPayload("user/req/binds", QVariantList{bound(101, 1, "栖木花园一"), bound(102, 2, "竹溪苑"),
                                                         bound(101, 3, "栖木花园")});
        // The text "102" must match the bound number 102 and drop out of the recent rows, which
        // leaves 103 and "104".
        setRecent({recent("102", "竹溪苑"), recent(103, "云栖里"), recent("104", "远山")});
        // "0103" equals 103 as an integer only; a comparison of texts would leave 云栖里 without its
        // mark.
        selectVillage(QStringLiteral("0103"), QStringLiteral("云栖里"));
        Stack stack;
        ResidentialPage* page = openPage(stack);
        QCOMPARE(page->title(), QStringLiteral("小区切换"));
        const SimRequest asked = base().requestsTo("user/req/binds").first();
        QCOMPARE(asked.queryItems.value("uid").toString(), QStringLiteral("10001"));
        QVERIFY(!asked.queryItems.contains("version"));
        QCOMPARE(shownRows(page->tableView()),
                 (QStringList{"目前已绑定2个小区", "竹溪苑|竹溪苑路", "栖木花园|栖木花园路", "-",
                              "最近访问的小区", "云栖里|云栖里路|*", "远山|远山路"}));
        QCOMPARE(UserInfoHelper::share()->getBindInfo().size(), 3); // the reply's list is stored
        TableView* table = page->tableView();
        // Top to bottom in the first section: header, two villages, spacer.
        const QList<qreal> heights{30, 58, 58, 36};
        for (int row = 0; row < heights.size(); ++row)
            QCOMPARE(table->rectForRowAtIndexPath({0, row}).height(), heights.at(row));
        QCOMPARE(table->rectForRowAtIndexPath({1, 0}).height(), 30.0);
    }

    // The villages are read on each appearance, and the mark follows the village selected then:
    // back from a page under which a house was bound and another village selected.
    void readsOnEachAppearance() {
        base().setPayload("user/req/binds", QVariantList{bound(101, 1, "栖木花园")});
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        Stack stack;
        ResidentialPage* page = openPage(stack);
        QCOMPARE(shownRows(page->tableView()),
                 (QStringList{"目前已绑定1个小区", "栖木花园|栖木花园路|*", "-"}));
        // While the page is covered, both the server's reply and the selected village change; the
        // pop makes it appear again and must pick up both.
        QVERIFY(CoverTest::cover(stack.nav));
        base().setPayload("user/req/binds", QVariantList{bound(101, 1, "栖木花园"), bound(102, 2, "竹溪苑")});
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        stack.nav->popViewControllerAnimated(false);
        // The second reply comes some time after the pop and openPage() is not there to wait for
        // it, so the comparison is retried.
        QTRY_COMPARE(shownRows(page->tableView()),
                     (QStringList{"目前已绑定2个小区", "栖木花园|栖木花园路", "竹溪苑|竹溪苑路|*", "-"}));
        QCOMPARE(base().requestsTo("user/req/binds").size(), 2);
    }

    // Villages' names and positions from the server are shown as they are, never taken for HTML.
    void namesThatLookLikeHtml() {
        const QString name = QStringLiteral("<b>栖木</b> &amp;");
        base().setPayload("user/req/binds", QVariantList{bound(101, 1, name)});
        Stack stack;
        ResidentialPage* page = openPage(stack);
        QCOMPARE(shownRows(page->tableView()).value(1), QString(name + u'|' + name + QStringLiteral("路")));
        TableViewCell* cell = page->tableView()->cellForRowAtIndexPath({0, 1});
        // text() returns the same string whether or not a QLabel renders it as rich text, so the
        // rows compared above can't show the difference; the text format can.
        for (int tag : {ResidentialPage::kNameTag, ResidentialPage::kPositionTag}) {
            auto* label = qobject_cast<QLabel*>(Tag::find(cell->contentView(), tag));
            QVERIFY(label);
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    // Qt Test pairs this with emptySections() by its name and runs that once for each row.
    void emptySections_data() {
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QVariantList>("recents");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing bound")
            << QVariantList() << QVariantList{recent(5, "甲")} << QStringList{"最近访问的小区", "甲|甲路"};
        // The single recent village is also bound, so nothing is left for the second section and
        // its header goes too, while the spacer under the bound villages stays.
        QTest::newRow("no recent village") << QVariantList{bound(5, 1, "甲")} << QVariantList{recent(5, "甲")}
                                           << QStringList{"目前已绑定1个小区", "甲|甲路", "-"};
    }
    // A section without villages has no rows at all.
    void emptySections() {
        QFETCH(QVariantList, binds);
        QFETCH(QVariantList, recents);
        QFETCH(QStringList, shown);
        base().setPayload("user/req/binds", binds);
        setRecent(recents);
        Stack stack;
        ResidentialPage* page = openPage(stack);
        QTRY_COMPARE(shownRows(page->tableView()), shown);
        // One filled list is enough to keep the failure view away; a view that was never created
        // passes as well.
        QVERIFY(!page->loadFaildView() || !page->loadFaildView()->isVisible());
    }

    // A bound village: selected with its texts, added to the recent villages once; the callback,
    // the pop, "localDoorMsg" "0", its office phones gone and "ChangeCommunity" posted.
    void chooseBound() {
        base().setPayload("user/req/binds", QVariantList{bound(101, 1, "栖木花园")});
        selectVillage("101", "栖木花园");
        PVDoorShortKeyAPI::share()->saveManageCenterData({"0571-1"}); // stored for the selected village
        // The phones are stored under the village selected at that moment, so the selection
        // changes between the two saves. It ends on 102, which makes the first choice of 101 a
        // real change.
        selectVillage("102", "竹溪苑");
        PVDoorShortKeyAPI::share()->saveManageCenterData({"0571-2"});
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("3"), UserDefaultsKeys::LocalDoorMsg);
        NotificationCounter changed(NotificationNames::ChangeCommunity);
        QStringList called;
        // The second round chooses the village that is already selected: the callback and the
        // notification must come again, but the recent list must not grow.
        for (int round = 0; round < 2; ++round) {
            Stack stack;
            ResidentialPage* page =
                openPage(stack, [&called](const QString& name, const QString& id) { called << name + id; });
            tapRow(page->tableView(), 1);
            QTRY_VERIFY(stack.top() != page);
            // Without this, openPage() in the second round would be satisfied by the first round's
            // request and not wait for its own.
            base().clearRequests();
        }
        QCOMPARE(called, (QStringList{"栖木花园101", "栖木花园101"}));
        QCOMPARE(UserInfoHelper::share()->getSelectVillageInfo(),
                 (QVariantMap{{"vid", "101"}, {"des", "栖木花园"}, {"lat", "30.5"}, {"lng", "120.25"}}));
        // The recent record keeps the id as a number, unlike the selected village above, and
        // appears once after two choices.
        QCOMPARE(storedRecent(),
                 (QVariantList{QVariantMap{{"id", 101}, {"des", "栖木花园"}, {"pos", "栖木花园路"}}}));
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::LocalDoorMsg),
                 QStringLiteral("0"));
        QVERIFY(PVDoorShortKeyAPI::share()->getManageCenterData("101").isEmpty());
        // Only the chosen village loses its office phones; those of 102 remain.
        QCOMPARE(PVDoorShortKeyAPI::share()->getManageCenterData("102").size(), 1);
        QCOMPARE(changed.count, 2);
    }

    // A recent village without "lat" and "lng": stored with "" for both; the recent list stays.
    void chooseRecent() {
        base().setPayload("user/req/binds", QVariantList());
        setRecent({recent(103, "云栖里"), recent(104, "远山")});
        Stack stack;
        ResidentialPage* page = openPage(stack);
        // The row comes before the section: row 2 of section 1 is the second village below the
        // header, 104.
        tapRow(page->tableView(), 2, 1);
        QTRY_VERIFY(stack.top() != page);
        QCOMPARE(UserInfoHelper::share()->getSelectVillageInfo(),
                 (QVariantMap{{"vid", "104"}, {"des", "远山"}, {"lat", ""}, {"lng", ""}}));
        QCOMPARE(storedRecent().size(), 2);
    }

    // The header rows and the spacer take no choice.
    void headersDoNothing() {
        base().setPayload("user/req/binds", QVariantList{bound(101, 1, "栖木花园")});
        setRecent({recent(103, "云栖里")});
        NotificationCounter changed(NotificationNames::ChangeCommunity);
        Stack stack;
        ResidentialPage* page = openPage(stack);
        // Section 0 holds the header, one village and the spacer, so rows 0 and 2 are the ones
        // without a village; row 0 of section 1 is the other header.
        for (const IndexPath& indexPath : {IndexPath{0, 0}, IndexPath{0, 2}, IndexPath{1, 0}})
            tapRow(page->tableView(), indexPath.row, indexPath.section);
        QCOMPARE(stack.top(), page);
        // The bound village chosen after them: its choice is the only one.
        tapRow(page->tableView(), 1);
        QTRY_VERIFY(stack.top() != page);
        QCOMPARE(changed.count, 1);
    }

    void clearButton_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QVariantList>("kept");
        QTest::newRow("the selected village stays") << "103" << QVariantList{recent(103, "云栖里")};
        QTest::newRow("selected village not recent: all go") << "999" << QVariantList();
        // Village 101 is selected but bound, so it is not among the shown recent villages and its
        // record is not kept.
        QTest::newRow("a bound village's record goes too") << "101" << QVariantList();
    }
    // The clear button keeps, of the shown recent villages, the selected one only; records of the
    // bound villages, not shown, are dropped from storage as well.
    void clearButton() {
        QFETCH(QString, selected);
        QFETCH(QVariantList, kept);
        base().setPayload("user/req/binds", QVariantList{bound(101, 1, "栖木花园")});
        setRecent({recent(101, "栖木花园"), recent(103, "云栖里"), recent(104, "远山")});
        selectVillage(selected, QStringLiteral("某地"));
        Stack stack;
        ResidentialPage* page = openPage(stack);
        QWidget* clean = stack.nav->navigationBar()->findChild<QPushButton*>("cleanBtn");
        QVERIFY(clean && clean->isVisible());
        QCOMPARE(clean->size(), QSize(40, 44));
        tap(clean);
        QCOMPARE(storedRecent(), kept);
        // The kept village and its header make 2 rows; with none kept the header disappears as
        // well.
        QCOMPARE(page->tableView()->numberOfRowsInSection(1), kept.isEmpty() ? 0 : 2);
    }

    // The change button opens the village picker in mode "firstVC".
    void changeButton() {
        LocationManager::setSimulatedLocation(Location(30.276, 120.153));
        base().setPayload("user/req/binds", QVariantList{bound(101, 1, "栖木花园")});
        Stack stack;
        ResidentialPage* page = openPage(stack);
        tap(page->changeVillageBtn());
        // The cast gives null if any other page is on top, and the check below then ends the test
        // before the pointer is used.
        auto* picker = qobject_cast<PVchangeResidentialViewController*>(stack.top());
        QVERIFY(picker);
        QCOMPARE(picker->toVc(), PVchangeResidentialViewController::kFirstVC);
    }

    void loadFailures_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("tips");
        QTest::addColumn<int>("height");
        QTest::newRow("dropped") << "drop"
                                 << "网络异常，请稍后再试" << 667 - 120;
        // The tip expected here is the page's own text, not the message sent with code 300.
        QTest::newRow("refused") << "300"
                                 << "数据异常" << 667 - 120;
        QTest::newRow("both lists empty") << "empty"
                                          << "亲，还没有你要的数据哦" << 667 - 131;
    }
    // The load-failure views; only a success replaces the stored bind list.
    void loadFailures() {
        QFETCH(QString, reply);
        QFETCH(QString, tips);
        QFETCH(int, height);
        if (reply == QLatin1String("drop"))
            base().setReply("user/req/binds", SimResponse::drop());
        else if (reply == QLatin1String("300"))
            base().setMessage("user/req/binds", 300, QStringLiteral("服务繁忙"));
        else
            base().setPayload("user/req/binds", QVariantList());
        // This test stores no recent villages, so an empty bind reply leaves the page with nothing
        // to list.
        Stack stack;
        ResidentialPage* page = openPage(stack);
        LoadFailView* view = page->loadFaildView();
        QTRY_VERIFY(view && view->isVisible());
        QCOMPARE(view->loadFailTipLabel()->text(), tips);
        QCOMPARE(view->geometry(), QRect(0, 0, 375, height));
        // A dropped or refused request leaves the bind from init() in place; an empty reply is a
        // success and replaces it with an empty list.
        QCOMPARE(UserInfoHelper::share()->getBindInfo().size(), reply == QLatin1String("empty") ? 0 : 1);
    }

    // The re-login alert; "取消" leaves the page.
    void loginTakenOver() {
        base().setMessage("user/req/binds", 400, QStringLiteral("您的账号已在其他地方登录"));
        Stack stack;
        ResidentialPage* page = openPage(stack);
        // Code 400 leads to an alert, where code 300 in loadFailures() leads to the failure view.
        // The alert is waited for before its button is pressed, and the page leaves the stack only
        // after that.
        QTRY_VERIFY(alert());
        alert()->pressButton(QStringLiteral("取消"));
        QTRY_VERIFY(stack.top() != page);
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated .moc file has to be
// included here, after the class.
NW_TEST(MyResidentialTest)
#include "MyResidentialTest.moc"
