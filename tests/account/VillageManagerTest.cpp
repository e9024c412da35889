/*
 * Checks the village management page against a simulated base server whose reply to user/req/binds
 * a test can script. A test sets the reply first, then pushes the page, because the push itself
 * starts the load; it then looks at the rows, the stored bind list and the page on top of the
 * stack. The stored list starts out with one old house, which lets a test tell a list that was
 * replaced from one that was kept. Request counts matter too, as they show when the page loads
 * again and when it doesn't.
 */
#include "AccountFixture.h"
#include "CoverAndReturn.h"
#include "account/PVBindingHouseVC.h"
#include "account/PVBindingVertify.h"
#include "account/PVUnbindVillageVC.h"
#include "account/PVVillageManagerVC.h"
#include "account/PVchangeResidentialViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Tag.h"
#include "sim/estate/BaseServerSim.h"
#include "store/CurrentHouse.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

#include <memory>

using namespace AccountTest;
using VillagePage = PVVillageManagerVC;

namespace {
// Serves both as server reply and as expected value: the tests compare whole maps, so a page that
// drops, adds or converts a key on the way fails them.
const QVariantMap kBound{{"hid", 6001},
                         {"vid", 101},
                         {"des", "栖木花园"},
                         {"det", "一期1栋1单元101室"},
                         {"pos", "西湖区文三路88号"},
                         {"bid", 1}};
const QVariantMap kWaitingRecord{
    {"hid", 6031}, {"vid", 102}, {"des", "竹溪苑"}, {"det", "1幢2单元201室"}, {"pos", "西湖区教工路19号"}};
// The house stored at login. Its id, 6099, is in none of the scripted replies, so finding it
// afterwards means the stored list was left alone.
const QVariantMap kOldBound{{"hid", 6099}, {"vid", 109}, {"des", "旧小区"}, {"det", "1栋101室"}};

// Here "unbind" means the houses still waiting to be bound, shown in section 0, and not houses
// that were unbound. "bind" fills section 1.
QVariantMap lists(const QVariantList& bind, const QVariantList& unbind) {
    return {{"bind", bind}, {"unbind", unbind}};
}

// Returns null both for a row without a cell and for a tag not found in it, so callers have to
// allow for null; partText turns it into "(no row)".
QWidget* rowPart(VillagePage* page, const IndexPath& indexPath, int tag) {
    TableViewCell* cell = page->villageTableView()->cellForRowAtIndexPath(indexPath);
    return cell ? Tag::find(cell->contentView(), tag) : nullptr;
}

QString partText(VillagePage* page, const IndexPath& indexPath, int tag) {
    auto* label = qobject_cast<QLabel*>(rowPart(page, indexPath, tag));
    return label ? label->text() : QStringLiteral("(no row)");
}

} // namespace

// The village management page: its two lists, their row buttons, the add button, what is stored
// and what a failed or refused load shows.
class VillageManagerTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Valid only between init and cleanup, since it dereferences the fixture that they create and
    // destroy.
    BaseServerSim& base() { return m_base->server(); }

    // Pushes the page and returns once its first load is over. The reply must therefore be
    // scripted before the call, and the request count must still be zero.
    VillagePage* openPage(Stack& stack) {
        auto* page = stack.push(new VillagePage);
        // Waiting for the request comes first: before the load starts there may be no progress
        // display, and the second wait would then pass too early. The lambdas are there because
        // the macros contain a bare return, which doesn't fit a function returning a pointer; a
        // timeout thus leaves only the lambda, with the failure recorded.
        [&] { QTRY_COMPARE(base().requestsTo("user/req/binds").size(), 1); }();
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return page;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        // Puts kOldBound into the stored bind list, the starting point for the tests that ask
        // whether the list was replaced or kept.
        logInAs(QStringLiteral("10001"), QVariantList{kOldBound});
    }
    void cleanup() { m_base.reset(); }

    // Section 0 the waiting houses, section 1 the bound ones; a row's button opens the SMS binding
    // page with the waiting record, or the unbind page with the bound record and "小区管理".
    void twoSectionsAndTheirButtons() {
        base().setPayload("user/req/binds", lists({kBound}, {kWaitingRecord}));
        Stack stack;
        VillagePage* page = openPage(stack);
        QCOMPARE(page->title(), QStringLiteral("小区管理"));
        const SimRequest request = base().requestsTo("user/req/binds").first();
        // The id that init logged in with, so the page asks for the lists of the current account.
        QCOMPARE(request.queryItems.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(request.queryItems.value("version").toString(), QStringLiteral("1"));

        TableView* table = page->villageTableView();
        QTRY_COMPARE(table->numberOfRowsInSection(VillagePage::kWaiting), 1);
        QCOMPARE(table->numberOfRowsInSection(VillagePage::kBound), 1);
        QCOMPARE(partText(page, {0, 0}, VillagePage::kDesTag), QStringLiteral("竹溪苑"));
        QCOMPARE(partText(page, {0, 0}, VillagePage::kDetTag), QStringLiteral("1幢2单元201室"));
        QCOMPARE(partText(page, {1, 0}, VillagePage::kDetTag), QStringLiteral("一期1栋1单元101室"));
        QCOMPARE(partText(page, {1, 0}, VillagePage::kPosTag), QStringLiteral("西湖区文三路88号"));
        QCOMPARE(table->rectForRowAtIndexPath({1, 0}).height(), VillagePage::kRowHeight);
        QVERIFY(failureTip(page).isEmpty());

        tap(qobject_cast<QPushButton*>(rowPart(page, {0, 0}, VillagePage::kButtonTag)));
        auto* bind = qobject_cast<PVBindingVertify*>(stack.top());
        QVERIFY(bind);
        QCOMPARE(bind->houseDic(), kWaitingRecord);
        // Popped without animation, so the village page is on top again before its next row button
        // is tapped.
        stack.nav->popViewControllerAnimated(false);

        tap(qobject_cast<QPushButton*>(rowPart(page, {1, 0}, VillagePage::kButtonTag)));
        auto* unbind = qobject_cast<PVUnbindVillageVC*>(stack.top());
        QVERIFY(unbind);
        QCOMPARE(unbind->vcId(), QStringLiteral("小区管理"));
        QCOMPARE(unbind->unBindInfo(), kBound);
    }

    void whatIsStored_data() {
        QTest::addColumn<QVariantList>("bind");
        QTest::addColumn<QVariantList>("unbind");
        QTest::addColumn<QString>("tip");
        QTest::newRow("both lists") << QVariantList{kBound} << QVariantList{kWaitingRecord} << QString();
        QTest::newRow("only waiting houses") << QVariantList() << QVariantList{kWaitingRecord} << QString();
        QTest::newRow("neither: the empty view, and no house stays bound")
            << QVariantList() << QVariantList() << QStringLiteral("亲，还没有你要的数据哦");
    }
    // The reply's bound houses replace the stored bind list, an empty list too.
    void whatIsStored() {
        // The stored list starts as {kOldBound}, so even the rows with an empty "bind" prove
        // something: the list has to shrink from one house to none. In the last row both sections
        // have 0 rows and the empty view's text appears, while waiting houses alone are enough to
        // keep that text away.
        QFETCH(QVariantList, bind);
        QFETCH(QVariantList, unbind);
        QFETCH(QString, tip);
        base().setPayload("user/req/binds", lists(bind, unbind));
        Stack stack;
        VillagePage* page = openPage(stack);
        QTRY_COMPARE(UserInfoHelper::share()->getBindInfo(), bind);
        QCOMPARE(page->bindArry(), bind);
        QCOMPARE(page->unbindArry(), unbind); // the waiting houses, the first section's rows
        QCOMPARE(page->villageTableView()->numberOfRowsInSection(VillagePage::kWaiting), unbind.size());
        QCOMPARE(page->villageTableView()->numberOfRowsInSection(VillagePage::kBound), bind.size());
        QCOMPARE(failureTip(page), tip);
    }

    void replyWithoutBoundList_data() {
        QTest::addColumn<QVariant>("reply");
        QTest::newRow("no result") << QVariant(QVariantMap{{"code", 200}});
        QTest::newRow("a result without bind") << QVariant(
            QVariantMap{{"code", 200}, {"result", QVariantMap{{"unbind", QVariantList{kWaitingRecord}}}}});
    }
    // A reply that holds no bound list keeps the stored one, and the current house with it.
    void replyWithoutBoundList() {
        QFETCH(QVariant, reply);
        CurrentHouse::choose(kOldBound);
        const QString house = CurrentHouse::houseId();
        // Without this check, two empty ids would compare equal below and the test would pass with
        // no current house at all.
        QVERIFY(!house.isEmpty());
        base().setReply("user/req/binds", SimResponse::json(reply));
        Stack stack;
        // openPage returns after the progress display has gone, so the comparisons below look at
        // the state after the reply and need no polling.
        openPage(stack);
        QCOMPARE(UserInfoHelper::share()->getBindInfo(), QVariantList{kOldBound});
        QCOMPARE(CurrentHouse::houseId(), house);
    }

    void failedLoads_data() {
        QTest::addColumn<QString>("script"); // "drop", or a code
        QTest::addColumn<QString>("tip");
        QTest::newRow("no answer") << "drop"
                                   << "网络异常，请稍后再试";
        QTest::newRow("refused") << "300"
                                 << "数据异常";
    }
    // A failed or refused load shows the load-failure view and keeps the stored bind list; its
    // reload button loads again.
    void failedLoads() {
        // "drop" scripts a connection without an answer, any other text is read as a reply code,
        // here 300. For the refused load the expected tip is the page's own "数据异常" and not the
        // server's message "出错了".
        QFETCH(QString, script);
        QFETCH(QString, tip);
        if (script == QLatin1String("drop"))
            base().setReply("user/req/binds", SimResponse::drop());
        else
            base().setMessage("user/req/binds", script.toInt(), QStringLiteral("出错了"));
        Stack stack;
        // Pushed directly, as the tip is what this test waits for; it shows that the failure has
        // been handled.
        VillagePage* page = stack.push(new VillagePage);
        QTRY_COMPARE(failureTip(page), tip);
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(UserInfoHelper::share()->getBindInfo(), QVariantList{kOldBound});

        // The good reply has to be in place before the tap, because the reload sends its request
        // to the same path. One bound row and an empty tip then show that the failure view has
        // given way to the list.
        base().setPayload("user/req/binds", lists({kBound}, {}));
        tap(page->loadFaildView()->reloadBtn());
        QTRY_COMPARE(page->villageTableView()->numberOfRowsInSection(VillagePage::kBound), 1);
        QVERIFY(failureTip(page).isEmpty());
    }

    // The lists are fetched again on each appearance: a house bound while a page covered the list
    // shows when it comes back. A load asked for while it was covered (the unbinding page's, as it
    // leaves) serves that appearance: no second one.
    void readsOnEachAppearance() {
        // The request count runs through the whole test: 1 after opening, 2 after the first
        // return, 3 after the load made while covered, and still 3 after the second return. The
        // bound rows go from 1 to 2 and back to 1, so each reply can be told from the one before.
        base().setPayload("user/req/binds", lists({kBound}, {kWaitingRecord}));
        Stack stack;
        VillagePage* page = openPage(stack);
        QVERIFY(CoverTest::cover(stack.nav));
        base().setPayload("user/req/binds", lists({kBound, kWaitingRecord}, {}));
        stack.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(page->villageTableView()->numberOfRowsInSection(VillagePage::kBound), 2);
        QCOMPARE(page->villageTableView()->numberOfRowsInSection(VillagePage::kWaiting), 0);
        QCOMPARE(UserInfoHelper::share()->getBindInfo(), (QVariantList{kBound, kWaitingRecord}));
        QCOMPARE(base().requestsTo("user/req/binds").size(), 2);
        // The second load must be over before the page is covered again, or its end could be
        // mistaken for that of the load asked for below.
        QTRY_VERIFY(!ProgressHUD::isVisible());

        QVERIFY(CoverTest::cover(stack.nav));
        base().setPayload("user/req/binds", lists({kWaitingRecord}, {}));
        page->loadData();
        QTRY_COMPARE(page->villageTableView()->numberOfRowsInSection(VillagePage::kBound), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        stack.nav->popViewControllerAnimated(false);
        // The page has to have appeared before the count is read; read earlier, a fourth request
        // could still be to come and the check would prove nothing.
        QVERIFY(CoverTest::appeared(page));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(base().requestsTo("user/req/binds").size(), 3);
    }

    // The login taken over: the re-login alert; "取消" leaves the page.
    void loginTakenOver() {
        base().setMessage("user/req/binds", 400, QStringLiteral("您的账号已在其他地方登录"));
        Stack stack;
        VillagePage* page = stack.push(new VillagePage);
        // The alert appears over the page, which stays on top of the stack until "取消" is pressed.
        QTRY_VERIFY(alert());
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(stack.top(), page);
        alert()->pressButton(QStringLiteral("取消"));
        QTRY_VERIFY(stack.top() != page);
    }

    void addButton_data() {
        QTest::addColumn<bool>("selected");
        QTest::newRow("a village selected: the bind page") << true;
        QTest::newRow("none: the village picker for binding") << false;
    }
    void addButton() {
        QFETCH(bool, selected);
        // The selection is made before the page opens, and freshState in init keeps one data row's
        // village from reaching the next.
        if (selected) selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        Stack stack;
        VillagePage* page = openPage(stack);
        // The button is the custom view of the navigation item's right bar button, so it is
        // reached through that item and not by a search of the page's view.
        auto* add = qobject_cast<QPushButton*>(page->navigationItem()->rightBarButtonItem()->customView());
        QCOMPARE(add->text(), QStringLiteral("添加"));
        QCOMPARE(add->size(), QSize(50, 24));
        tap(add);
        QTRY_VERIFY(stack.top() != page);
        if (selected) {
            QVERIFY(qobject_cast<PVBindingHouseVC*>(stack.top()));
        } else {
            auto* picker = qobject_cast<PVchangeResidentialViewController*>(stack.top());
            QVERIFY(picker);
            // Tells the picker where to go on once a village is chosen; the picker's class alone
            // wouldn't show that it was opened for binding.
            QCOMPARE(picker->toVc(), QStringLiteral("bindVC"));
        }
    }
};

NW_TEST(VillageManagerTest)
#include "VillageManagerTest.moc"
