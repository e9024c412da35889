/*
 * Drives the launched app through its own pages, with a sandbox answering in place of the real
 * services. One test takes a new resident from binding a house to a working gateway, the other
 * opens the records of a resident who already has one and loads a second batch. Both start the
 * sandbox and store a village before launching, then log in through the page. Pages are found by
 * waiting for a type on top of the selected tab's navigation, and taps wait for loads and animated
 * transitions to end.
 */
#include "LaunchFixture.h"
#include "account/AccountFixture.h"
#include "account/PVBindHouseChooseViewController.h"
#include "account/PVBindingHouseVC.h"
#include "gateway/PVFirstApPwdVC.h"
#include "gateway/PVMainAddAPVC.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/navigation/PopupPresenter.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Tag.h"
#include "sim/Sandbox.h"
#include "smarthome/pages/PVChooseRoomVC.h"
#include "smarthome/pages/PVNewSHHandleMsgVC.h"
#include "smarthome/pages/PVNewSmartHomeFirstPageVC.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace LaunchTest;

namespace {
// In milliseconds. The plain QTRY macros give up after 5 seconds by default, which is short for
// steps that run at the real timer rate.
constexpr int kWait = 15000;

// Polls until the selected tab shows a page of the wanted type. On timeout the last failed cast
// leaves the result null, which is why the return value of qWaitFor can be dropped and callers
// check the pointer.
template <class Page> Page* waitForTop(AppDelegate* delegate) {
    Page* page = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // Looked up again on each poll, since the selected navigation controller may be
            // missing at first or change while waiting.
            NavigationController* nav = selectedNav(delegate);
            page = qobject_cast<Page*>(nav ? nav->topViewController() : nullptr);
            return page != nullptr;
        },
        kWait);
    return page;
}

// A widget's place in its window.
QRect windowRect(const QWidget* widget) {
    // Mapping the corner to the window adds up the offsets of the parents in between, so the
    // result also changes when a parent moves and the widget itself doesn't.
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Picks one entry of one level on the bind page: opens the field's list, waits for its data, finds
// the row by its "des" text and waits for the popup to close, so that the next field can be
// tapped. A failure returns only from this helper.
void chooseItem(PVBindingHouseVC* page, const char* fieldName, const QString& entry) {
    AccountTest::tap(AccountTest::field(page->view(), QLatin1String(fieldName)));
    PVBindHouseChooseViewController* list = page->chooseViewController();
    QTRY_VERIFY_WITH_TIMEOUT(list && !list->mData().isEmpty(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);
    int row = 0;
    // Stops at the first match. Without one, row ends up equal to the size, say 3 for a list of 3,
    // and the check below fails with the entry's name before a row out of range is tapped.
    while (row < list->mData().size() && list->mData().at(row).toMap().value("des").toString() != entry)
        ++row;
    QVERIFY2(row < list->mData().size(), qPrintable(entry));
    AccountTest::tapRow(list->tableView(), row);
    QTRY_VERIFY(PopupPresenter::popupViewControllers(page).isEmpty());
}
} // namespace

// End to end against the sandbox: a new resident binds 102室 through the bind page, chooses it in
// the smart-home tab, adds its gateway with the password the sandbox logged and sees the home page;
// demo pages through the records of 101室.
class AddGatewayDemoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // At the real rate: the probes wait their seconds for the gateway on a loaded machine too.
        Timer::setRate(1);
    }

    void guestAddsTheGatewayOf102() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        AppDelegate* delegate = launch();
        // The launch image has to be gone before the login page is worked.
        QTRY_VERIFY_WITH_TIMEOUT(!delegate->launchImaView(), kWait);
        logInThroughThePage(delegate, QStringLiteral("guest"));

        // The bind page of the selected village: 一期 1栋 1单元 1层 102室, with the SMS code.
        auto* bindPage = qobject_cast<PVBindingHouseVC*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("BindingHouseVC")));
        QVERIFY(bindPage);
        // Pushed straight onto the selected tab without animation; this test is about the binding
        // itself and not the way to the page.
        selectedNav(delegate)->pushViewController(bindPage, false);
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);
        chooseItem(bindPage, "fenqiTfd", QStringLiteral("一期"));
        chooseItem(bindPage, "buildingTfd", QStringLiteral("1栋"));
        chooseItem(bindPage, "danyuanTfd", QStringLiteral("1单元"));
        chooseItem(bindPage, "floorTfd", QStringLiteral("1层"));
        chooseItem(bindPage, "houseNumTfd", QStringLiteral("102室"));
        // Key events, unlike setText, also make the line edit emit textEdited, as typing by a user
        // does.
        QTest::keyClicks(AccountTest::field(bindPage->view(), "phoneNumTf"), QStringLiteral("13800000002"));
        AccountTest::tap(AccountTest::button(bindPage->view(), "sendMsgBtn"));
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);
        QTest::keyClicks(AccountTest::field(bindPage->view(), "vertifyCodeTf"), QStringLiteral("123456"));
        AccountTest::tap(AccountTest::button(bindPage->view(), "bindBtn"));
        QTRY_VERIFY_WITH_TIMEOUT(AccountTest::alert(), kWait);
        QCOMPARE(AccountTest::alertMessage(), QStringLiteral("恭喜你已成功绑定该房间"));
        AccountTest::alert()->pressButton(QStringLiteral("确定"));
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);
        // Back on the home tab's root, its bottom bar in place again.
        QTRY_COMPARE_WITH_TIMEOUT(selectedNav(delegate)->viewControllers().size(), 1, kWait);
        // The smart-home tab is tapped next, so the bar has to be back at its resting position
        // first.
        QTRY_COMPARE_WITH_TIMEOUT(delegate->tabbarVC()->tabbarView()->x(), 0, kWait);

        // The smart-home tab: no gateway known yet.
        QVERIFY(tapTab(delegate, LSTabBarViewController::kSmartHomeTag));
        PVMainAddAPVC* addPage = waitForTop<PVMainAddAPVC>(delegate);
        // On failure the message names the class of the page that is on top instead, or says "no
        // page".
        QVERIFY2(addPage, selectedNav(delegate) && selectedNav(delegate)->topViewController()
                              ? selectedNav(delegate)->topViewController()->metaObject()->className()
                              : "no page");
        QCOMPARE(addPage->customTitleView()->titleLabel()->text(), QStringLiteral("栖木花园"));
        // Where 添加网关 is as the tab first shows the page: the same place whichever way it came.
        QTRY_VERIFY_WITH_TIMEOUT(addPage->appearanceState() == ViewController::AppearanceState::Appeared,
                                 kWait);
        // Measured only once the page has appeared, as a transition may still move it. The same
        // button is measured again after the return from the room chooser, and the two rectangles
        // must be equal.
        const QRect firstShown = windowRect(addPage->addButton());
        ShellTest::tapInWindow(addPage->customTitleView()->titleViewOutlet());
        PVChooseRoomVC* chooser = waitForTop<PVChooseRoomVC>(delegate);
        QVERIFY(chooser);
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);
        // The push is animated: the rows take taps once the chooser is on screen.
        QTRY_VERIFY_WITH_TIMEOUT(chooser->appearanceState() == ViewController::AppearanceState::Appeared,
                                 kWait);
        // Section 0, row 1: the second row, picked by position and not by its text, so the step
        // depends on the order in which the sandbox lists the houses.
        TableViewCell* row = chooser->tableView()->cellForRowAtIndexPath({0, 1});
        QVERIFY(row);
        ShellTest::tapInWindow(row->contentView());
        // Compares with the same page object, so the choice has to lead back to the existing page;
        // a new one of the same type wouldn't do.
        QTRY_COMPARE_WITH_TIMEOUT(selectedNav(delegate)->topViewController(), addPage, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);

        // The gateway at home has had no first login: the password the sandbox logged.
        QTRY_VERIFY_WITH_TIMEOUT(addPage->appearanceState() == ViewController::AppearanceState::Appeared,
                                 kWait);
        QCOMPARE(windowRect(addPage->addButton()), firstShown);
        ShellTest::tapInWindow(addPage->addButton());
        PVFirstApPwdVC* firstLogin = waitForTop<PVFirstApPwdVC>(delegate);
        QVERIFY(firstLogin);
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(firstLogin->appearanceState() == ViewController::AppearanceState::Appeared,
                                 kWait);
        // Must match the password the sandbox holds for this gateway, or the home page waited for
        // below isn't reached.
        firstLogin->pwdTxf()->setText(QStringLiteral("666888"));
        ShellTest::tapInWindow(firstLogin->nextBtnOutlet());
        PVNewSmartHomeFirstPageVC* home = waitForTop<PVNewSmartHomeFirstPageVC>(delegate);
        QVERIFY(home);
        QTRY_COMPARE_WITH_TIMEOUT(home->roomArrMsg().size(), 2, kWait);
        // The flag is stored as text, "1" for a known gateway. The other test waits for the same
        // value after its login.
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist),
                 QStringLiteral("1"));
    }

    void demoPagesThroughTheRecords() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        AppDelegate* delegate = launch();
        QTRY_VERIFY_WITH_TIMEOUT(!delegate->launchImaView(), kWait);
        logInThroughThePage(delegate, QStringLiteral("demo"));
        // The tab is tapped only once the gateway is known. The guest, who had none yet, was shown
        // the add page there, and this test expects the home page.
        QTRY_COMPARE_WITH_TIMEOUT(
            UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist),
            QStringLiteral("1"), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);
        QVERIFY(tapTab(delegate, LSTabBarViewController::kSmartHomeTag));
        PVNewSmartHomeFirstPageVC* home = waitForTop<PVNewSmartHomeFirstPageVC>(delegate);
        QVERIFY(home);
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);
        ShellTest::tapInWindow(home->customTitleView()->handleViewOutlet());
        PVNewSHHandleMsgVC* records = waitForTop<PVNewSHHandleMsgVC>(delegate);
        QVERIFY(records);
        QTRY_COMPARE_WITH_TIMEOUT(records->userHanlerMsgArr().size(), 10, kWait);
        // Starts the footer's refresh directly instead of by scrolling. The count going from 10 to
        // 20 shows that the second batch is added to the first and doesn't replace it.
        records->tableViewOutlet()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE_WITH_TIMEOUT(records->userHanlerMsgArr().size(), 20, kWait);
    }
};

NW_TEST(AddGatewayDemoTest)
#include "AddGatewayDemoTest.moc"
