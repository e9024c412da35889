/*
 * Taps and drags on the title bar of three tab roots and checks which page or drawer comes up. A
 * data row gives an index, which Tab turns into a page inside a navigation controller in a shown
 * window. The tests reach the title view and the drawer through that page and poll until the
 * animations have settled. Stored state is shared by the process: init clears it before a row
 * runs, and what a page reads has to be written before its Tab is built.
 */
#include "account/FEPopupMenuController.h"
#include "account/PVMyResidentialViewController.h"
#include "account/PVchangeResidentialViewController.h"
#include "app/AppScenes.h"
#include "mall/home/LSLivingViewController.h"
#include "mall/home/LSShopGoodsViewController.h"
#include "mall/home/LSViewController.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "shell/PVCustomTitleView.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"

#include <QPushButton>
#include <QTest>

namespace {
// One of the three tab roots that carry the title bar, in the app's window with a village chosen
// and the home tab's guide seen.
struct Tab {
    Window* window;
    ViewController* page;
    MLNavigationController* nav;

    // which has to be 0, 1 or 2, because page has no default and is set by those three values
    // alone. The stored version and village are written first, so that the page finds them when it
    // is built.
    explicit Tab(int which) {
        // The initializer of a local static runs once per process, so the scenes are registered a
        // single time however many Tabs the rows build.
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
        window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        if (which == 0) page = new LSViewController;
        if (which == 1) page = new LSShopGoodsViewController;
        if (which == 2) page = new LSLivingViewController;
        nav = new MLNavigationController(page);
        window->setRootViewController(nav);
        window->show();
    }
    ~Tab() { delete window; }
    // The destructor deletes the window, so a copy would delete the same window a second time.
    Tab(const Tab&) = delete;
    Tab& operator=(const Tab&) = delete;

    PVCustomTitleView* title() const {
        return qobject_cast<PVCustomTitleView*>(page->navigationItem()->titleView());
    }
    FEPopupMenuController* drawer() const { return page->findChild<FEPopupMenuController*>(); }
    // Both conditions have to hold: the panel moved out by half the screen's width and the view's
    // alpha, as animated at this moment, at full. Halfway through the opening this is still false,
    // hence the polling in the tests.
    bool drawerOpen() const {
        return drawer()->panelOffset() == Screen::width() / 2 &&
               Animation::currentAlpha(drawer()->view()) == 1.0;
    }
};
} // namespace

// The home, mall and life-services tabs: their title bar shows the village, its user button and a
// drag from the left edge open the page's drawer, its village name opens the village choice.
class HomeTitleBarTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void tabs_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("home") << 0;
        QTest::newRow("mall") << 1;
        QTest::newRow("life services") << 2;
    }

    void userButtonOpensTheDrawer_data() { tabs_data(); }
    void userButtonOpensTheDrawer() {
        QFETCH(int, which);
        Tab tab(which);
        QVERIFY(tab.title());
        QTRY_COMPARE(tab.title()->titleLabel()->text(), QStringLiteral("栖木花园"));
        QVERIFY(tab.drawer());
        // The drawer has to be hidden before the tap, or the check after it could pass without the
        // tap having done anything.
        QTRY_COMPARE(Animation::currentAlpha(tab.drawer()->view()), 0.0);
        Finger::tap(tab.title()->leftButton());
        QTRY_VERIFY(tab.drawerOpen());
    }

    // A drag from within 30 points of the left edge opens it; one from further in does not.
    void edgeDragOpensTheDrawer_data() { tabs_data(); }
    void edgeDragOpensTheDrawer() {
        QFETCH(int, which);
        Tab tab(which);
        QTRY_COMPARE(Animation::currentAlpha(tab.drawer()->view()), 0.0);
        QWidget* view = tab.page->view();
        // This drag starts at x 40, beyond the 30 points, and the panel has to stay at 0.
        Finger::drag(view, QPoint(40, view->height() - 40), QPoint(Screen::width() / 3, 0));
        QCOMPARE(tab.drawer()->panelOffset(), 0);
        // Same distance, but from x 20. The finger travels a third of the screen's width while
        // drawerOpen asks for half, so the drawer has to finish opening by itself after the
        // release.
        Finger::drag(view, QPoint(20, view->height() - 40), QPoint(Screen::width() / 3, 0));
        QTRY_VERIFY(tab.drawerOpen());
    }

    void villageNameOpensTheChoice_data() { tabs_data(); }
    void villageNameOpensTheChoice() {
        QFETCH(int, which);
        {
            // Guest case. The inner scope destroys this window before the stored state is reset
            // below, so the first page does not live on into the logged-in case.
            Tab tab(which);
            Finger::tap(tab.title()->villageButton());
            QTRY_VERIFY(qobject_cast<PVchangeResidentialViewController*>(tab.nav->topViewController()));
            QCOMPARE(qobject_cast<PVchangeResidentialViewController*>(tab.nav->topViewController())->toVc(),
                     QStringLiteral("firstVC"));
        }
        // The reset also drops the chosen village, which the second Tab stores again. The user
        // record and the login flag have to be in place before that Tab is built.
        TestSupport::freshState();
        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"id", "10001"}}}, {"bind", QVariantList()}});
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        Tab tab(which);
        Finger::tap(tab.title()->villageButton());
        QTRY_VERIFY(qobject_cast<PVMyResidentialViewController*>(tab.nav->topViewController()));
    }
};

NW_TEST(HomeTitleBarTest)
#include "HomeTitleBarTest.moc"
