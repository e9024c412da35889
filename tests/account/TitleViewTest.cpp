/*
 * Tests the title bar in two settings: as a bare widget that a test builds and owns, and as part
 * of the village tab's root page, which a DrawerFixture puts on a navigation stack. A test first
 * writes the stored state (login, bound houses, selected village, "isAPExist"), then builds the
 * widget or page, acts on it, and reads back the label, the top of the stack or the presented
 * login pages. That state lives in process-wide stores, so it has to be reset before each test and
 * set up before the fixture is made.
 */
#include "DrawerFixture.h"
#include "LoginFixture.h"
#include "account/PVMyResidentialViewController.h"
#include "account/PVchangeResidentialViewController.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "shell/PVCustomTitleView.h"
#include "store/NotificationNames.h"

#include <memory>

using namespace AccountTest;

namespace {
// Without withLat the key is left out altogether, not set to an empty text, so a row can check
// what is stored for a house that has no "lat".
QVariantMap villageRecord(const char* des, const char* vid, bool withLat) {
    QVariantMap record{{QStringLiteral("des"), QString::fromUtf8(des)},
                       {QStringLiteral("vid"), QString::fromLatin1(vid)},
                       {QStringLiteral("lng"), QStringLiteral("120.1")}};
    if (withLat) record.insert(QStringLiteral("lat"), QStringLiteral("30.2"));
    return record;
}
} // namespace

// The title bar of the main pages and the village tab's root page that carries it.
class TitleViewTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<DrawerFixture> f;

    // Usable only while f holds a fixture; the tests that build their own view leave f null and
    // must not call it.
    PVCustomTitleView* title() const { return f->host->customTitleView(); }

private Q_SLOTS:
    void init() { freshDrawerState(); }
    // Qt Test also runs this after a failed check, which leaves the test early, so the old page is
    // gone before init() resets the state for the next test or data row.
    void cleanup() { f.reset(); }

    // The refresh (here on "kWifiOpenDoorNotification"): the selected village's name, or the first
    // bound house's village selected, or "请选择小区"; "ChangeCommunity" only when it selects one.
    void refreshShowsTheSelectedVillage_data() {
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariantMap>("stored");
        // An empty stored map doubles as the sign that no "ChangeCommunity" is expected.
        QTest::newRow("no village, no house") << QVariantList() << "请选择小区" << QVariantMap();
        // The record has no "lat", yet the stored village must carry one: the map is compared
        // whole, so "lat" has to be there as an empty text.
        QTest::newRow("one house without lat")
            << QVariantList{villageRecord("栖木花园", "3001", false)} << "栖木花园"
            << QVariantMap{{"des", "栖木花园"}, {"vid", "3001"}, {"lat", ""}, {"lng", "120.1"}};
        QTest::newRow("first of two houses")
            << QVariantList{villageRecord("北苑", "3002", true), villageRecord("栖木花园", "3001", true)}
            << "北苑" << QVariantMap{{"des", "北苑"}, {"vid", "3002"}, {"lat", "30.2"}, {"lng", "120.1"}};
    }
    void refreshShowsTheSelectedVillage() {
        QFETCH(QVariantList, binds);
        QFETCH(QString, shown);
        QFETCH(QVariantMap, stored);
        logInAs(QStringLiteral("10001"), binds);
        // Counting starts before the view exists, so a selection made while it is being built
        // would count too.
        NotificationCounter changes(NotificationNames::ChangeCommunity);
        PVCustomTitleView* view = PVCustomTitleView::initCustomTitleWithFrame(QRect(0, 0, 375, 44));
        std::unique_ptr<PVCustomTitleView> owner(view);
        // The view takes 16 less than the frame's width: 375 gives 359.
        QCOMPARE(view->width(), 375 - 16);
        NotificationCenter::defaultCenter()->post(NotificationNames::KWifiOpenDoorNotification);
        QCOMPARE(view->titleLabel()->text(), shown);
        QCOMPARE(UserInfoHelper::share()->getSelectVillageInfo(), stored);
        QCOMPARE(changes.count, stored.isEmpty() ? 0 : 1);
        // A second refresh finds the stored village and posts nothing.
        view->setNeedsDisplay();
        QCOMPARE(view->titleLabel()->text(), shown);
        // The count runs from the start of the test, so still 1 here means the second refresh
        // added none.
        QCOMPARE(changes.count, stored.isEmpty() ? 0 : 1);
    }

    void looksSwitchOnlyOnChange() {
        std::unique_ptr<PVCustomTitleView> view(
            PVCustomTitleView::initCustomTitleWithFrame(QRect(0, 0, 375, 44)));
        // The new view's own colour is the reference, so passing false can be shown to change
        // nothing.
        const QColor dark = view->titleLabel()->palette().color(QPalette::WindowText);
        view->changeTitleStyleWithBool(false);
        QVERIFY(!view->nowStyle());
        QCOMPARE(view->titleLabel()->palette().color(QPalette::WindowText), dark);
        view->changeTitleStyleWithBool(true);
        QVERIFY(view->nowStyle());
        QCOMPARE(view->titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    void rootPageShowsComingSoon() {
        f = std::make_unique<DrawerFixture>();
        QCOMPARE(f->host->navigationItem()->titleView(), title());
        QCOMPARE(title()->titleLabel()->text(), PVCustomTitleView::kChooseVillage);
        // Checked first because the loop below dereferences it; a failure here ends the test.
        QVERIFY(f->host->loadFaildView());
        bool tipShown = false;
        for (QLabel* label : f->host->loadFaildView()->findChildren<QLabel*>())
            tipShown = tipShown || label->text() == myVillageViewController::kComingSoon;
        QVERIFY(tipShown);
    }

    // The product button: logged out the login pages and nothing pushed; logged in without a
    // village nothing; with one the smart-home page by "isAPExist".
    void productButtonLeadsToSmartHome_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("village");
        QTest::addColumn<QString>("apExist");
        QTest::addColumn<QString>("pushed"); // "" nothing
        QTest::addColumn<bool>("login");
        // A village and "isAPExist" "1" are both set, so the missing login alone must keep the
        // smart-home page away.
        QTest::newRow("logged out") << false << true << "1"
                                    << "" << true;
        // "isAPExist" is "1" here as well, leaving the missing village as the only reason for
        // nothing to be pushed.
        QTest::newRow("no village") << true << false << "1"
                                    << "" << false;
        QTest::newRow("gateway") << true << true << "1"
                                 << "PVNewSmartHomeFirstPageVC" << false;
        QTest::newRow("no gateway") << true << true << "0"
                                    << "PVMainAddAPVC" << false;
    }
    void productButtonLeadsToSmartHome() {
        QFETCH(bool, loggedIn);
        QFETCH(bool, village);
        QFETCH(QString, apExist);
        QFETCH(QString, pushed);
        QFETCH(bool, login);
        if (loggedIn) logInAs(QStringLiteral("10001"));
        if (village) selectVillage(QStringLiteral("3001"), QStringLiteral("栖木花园"));
        UserDefaults::standardUserDefaults()->setObject(apExist, UserDefaultsKeys::IsAPExist);
        f = std::make_unique<DrawerFixture>();
        tapInWindow(title()->rightButton());
        if (login) QTRY_VERIFY(qobject_cast<NavigationController*>(f->host->presentedViewController()));
        if (pushed.isEmpty()) {
            QCOMPARE(f->stack.top(), static_cast<ViewController*>(f->host.data()));
        } else {
            // The scene's page.
            QTRY_VERIFY(f->stack.top() != static_cast<ViewController*>(f->host.data()));
            // Comparing the class name lets the data rows give the page as text, without including
            // its header.
            QCOMPARE(QString::fromLatin1(f->stack.top()->metaObject()->className()), pushed);
        }
        // Checks both directions: a row that expects no login fails if anything is presented.
        QCOMPARE(bool(f->host->presentedViewController()), login);
    }

    void villageNameOpensTheChoice() {
        logInAs(QStringLiteral("10001"));
        f = std::make_unique<DrawerFixture>();
        tapInWindow(title()->villageButton());
        QTRY_VERIFY(qobject_cast<PVMyResidentialViewController*>(f->stack.top()));
        f->stack.nav->popViewControllerAnimated(false);
        // The logged-out half needs a page built from fresh state, so this repeats cleanup() and
        // init() by hand, in that order.
        f.reset();

        freshDrawerState();
        f = std::make_unique<DrawerFixture>();
        tapInWindow(title()->villageButton());
        QTRY_VERIFY(qobject_cast<PVchangeResidentialViewController*>(f->stack.top()));
        QCOMPARE(qobject_cast<PVchangeResidentialViewController*>(f->stack.top())->toVc(),
                 QStringLiteral("firstVC"));
    }

    // Two village tab pages share one drawer slot: the second page's title opens the second drawer.
    void twoPagesShareOneDrawer() {
        f = std::make_unique<DrawerFixture>();
        // Keeps hold of the first page's drawer, since f->drawer() is expected to give another one
        // once the second page is shown.
        QPointer<FEPopupMenuController> first = f->drawer();
        auto* second = new myVillageViewController;
        f->stack.push(second);
        QTRY_VERIFY(f->drawer() != first.data());
        QCOMPARE(f->drawer()->fatherVC(), static_cast<ViewController*>(second));
        tapInWindow(second->customTitleView()->leftButton());
        QTRY_VERIFY(f->isOpen());
        // The first drawer must have stayed invisible: opening from the second page may not bring
        // up both.
        QCOMPARE(Animation::currentAlpha(first->view()), 0.0);
    }
};

NW_TEST(TitleViewTest)
#include "TitleViewTest.moc"
