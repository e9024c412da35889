/*
 * Drives the two base page classes, one for estate pages and one for mall pages, inside real
 * windows, and checks the behaviour that pages inherit from them. Small subclasses count reload
 * taps, and two fixture structs put a page on screen, either in a bare navigation stack or under
 * the tab bar. The tests then push, pop, click and drag, and read back geometry, colours, alpha
 * and appearance states. The busy indicator, the timer rate, the login and the no-animation flag
 * are shared by the whole process, so the set-up before a test resets state before a page is
 * built. Checks on animated values come in two kinds: those made straight after a call look at the
 * start of a slide, and those that wait look at its end.
 */
#include "ShellFixture.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Tag.h"
#include "platform/ui/views/Window.h"
#include "shell/LSBaseViewController.h"
#include "shell/LSRequestObj.h"
#include "shell/LSTabbar.h"
#include "shell/PVBaseViewController.h"
#include "support/TestSupport.h"
#include "ui/Bootstrap.h"
#include "ui/LoadFailView.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ShellTest;

namespace {
// An estate page that counts its reloads. The counter has the same name as the mall page's,
// because checkLoadFailView is a template that reads it from whichever page type it is given.
class EstatePage final : public PVBaseViewController {
    Q_OBJECT
public:
    using PVBaseViewController::PVBaseViewController;
    int reloads = 0;
    void reloadData(QAbstractButton*) override { ++reloads; }
};

// A page that shows the busy indicator as it loads, as a page whose first request starts then.
class LoadingPage final : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

protected:
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
    }
};

// The mall counterpart of EstatePage. It keeps the same `reloads` member so that both types fit
// checkLoadFailView and PageStack.
class MallPage final : public LSBaseViewController {
    Q_OBJECT
public:
    using LSBaseViewController::LSBaseViewController;
    int reloads = 0;
    void reloadData(QAbstractButton*) override { ++reloads; }
};

// A stand-alone stack on screen, its root a page of the given kind.
template <class Page> struct PageStack {
    // The window is a member, so the stack leaves the screen when the fixture goes out of scope.
    // The two pointers below are only for access: the page is handed to the navigation controller
    // and that to the window, and the struct deletes neither.
    Window window;
    MLNavigationController* nav;
    Page* page;
    PageStack() {
        page = new Page;
        nav = new MLNavigationController(page);
        window.setRootViewController(nav);
        // Shown last, once the root is in place, so a test gets its page already in a shown window
        // and can present or push from it at once.
        window.show();
    }
};

// The tab bar with mall pages at the roots of tabs 0 and 1, as the storyboard has them.
struct MallTabs {
    Window window;
    LSTabBarViewController* tabs;
    MLNavigationController* nav;
    MallPage* root;
    MallTabs() {
        tabs = new LSTabBarViewController;
        root = new MallPage;
        nav = new MLNavigationController(root);
        // Called by hand because the controller is made with `new`, and no storyboard loads it
        // here. Only this first tab gets the call; the tests do all their pushing and dragging on
        // it, and the second is there to fill its place.
        nav->awakeFromNib();
        tabs->setViewControllers({nav, new MLNavigationController(new MallPage)});
        window.setRootViewController(tabs);
        window.show();
    }
    // The app's own bar, which slides with the stack. It is a different widget from
    // tabs->tabBar(), the standard one that mallPageSetUp expects to be hidden.
    QWidget* bar() const { return tabs->tabbarView(); }
};

// Runs one sequence of calls on a page type, so both base classes are held to the same behaviour.
// A failed check returns from this helper only, not from the test that called it.
template <class Page> void checkLoadFailView() {
    PageStack<Page> stack;
    Page* page = stack.page;
    // The failure view is made on demand: a page has none until it is first asked to show one.
    QVERIFY(!page->loadFaildView());
    page->addloadfaildViewWithYPoint(64, 0, 375, 603, 0, QStringLiteral("即将上线，敬请期待"), QString());
    LoadFailView* view = page->loadFaildView();
    QVERIFY(view);
    QCOMPARE(view->parentWidget(), page->view());
    // The first argument is y and the second x, the reverse of QRect: 64, 0, 375, 603 gives x 0, y
    // 64, width 375 and height 603.
    QCOMPARE(view->geometry(), QRect(0, 64, 375, 603));
    // Qt stacks sibling widgets in child order, so the last child is the one on top.
    QCOMPARE(page->view()->children().last(), view); // in front
    QCOMPARE(view->loadFailTipLabel()->text(), QStringLiteral("即将上线，敬请期待"));
    QVERIFY(view->loadFailTipLabel()->alignment() & Qt::AlignHCenter);
    QVERIFY(view->reloadBtn()->isHidden());

    // Called again: the same view, reconfigured.
    page->addloadfaildViewWithYPoint(10, 300, 400, 1, QStringLiteral("网络不给力"));
    QCOMPARE(page->loadFaildView(), view);
    QWidget* pageView = page->view();
    QCOMPARE(pageView->findChildren<LoadFailView*>().size(), 1);
    // The shorter form of the call takes no x: 10 is y, 300 the width and 400 the height, and x
    // stays 0.
    QCOMPARE(view->geometry(), QRect(0, 10, 300, 400));
    QVERIFY(!view->reloadBtn()->isHidden());
    QCOMPARE(view->reloadBtn()->text(), QStringLiteral("重新加载"));
    QTest::mouseClick(view->reloadBtn(), Qt::LeftButton);
    // The click has to reach the page's own reloadData override, since nothing else raises this
    // count.
    QCOMPARE(page->reloads, 1);
    page->addloadfaildViewWithYPoint(30, 20, 300, 400, 1, QStringLiteral("网络不给力"),
                                     QStringLiteral("再试一次"));
    QCOMPARE(view->geometry(), QRect(20, 30, 300, 400));
    QCOMPARE(view->reloadBtn()->text(), QStringLiteral("再试一次"));
    QTest::mouseClick(view->reloadBtn(), Qt::LeftButton);
    QCOMPARE(page->reloads, 2); // one connection however often it is shown
}

// What loadFailLooks compares, taken in one go. lookOf fills it by position, so the order of the
// fields must match the order of the values in its return statement.
struct Look {
    // A pixmap's cache key, which copies of one pixmap share. Comparing keys tests for the same
    // picture data rather than equal pixels, so it relies on Image::named giving the same data for
    // a name both times.
    qint64 picture;
    QColor background;
    qreal radius;
    QColor border;
    QColor title;
    bool pressedImage;
};

Look lookOf(LoadFailView* view) {
    QPushButton* button = view->reloadBtn();
    Layer* layer = Layer::of(button);
    return {view->loadFailImageView()->pixmap().cacheKey(),
            layer->backgroundColor(),
            layer->cornerRadius(),
            layer->borderColor(),
            button->palette().color(QPalette::ButtonText),
            !Bootstrap::backgroundImage(button, Bootstrap::StateHighlighted).isNull()};
}
} // namespace

class BaseViewControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test function and each data row. At rate 20 a second of
    // platform time passes in 50 ms, and setting it here also undoes the near standstill that
    // quickReversalEndsWithTheBarShown asks for.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        registerScenes();
    }

    void oneLoadFailViewPerPage() {
        checkLoadFailView<EstatePage>();
        checkLoadFailView<MallPage>();
    }

    void loadFailLooks_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("picture");
        QTest::newRow("0: no data") << 0 << "LoadFail_noData";
        QTest::newRow("1: no network") << 1 << "LoadFail_noConnect";
        // Stands for the statuses other than 0 and 1: they take the no-connection look as well.
        QTest::newRow("5: no network too") << 5 << "LoadFail_noConnect";
    }
    void loadFailLooks() {
        QFETCH(int, status);
        QFETCH(QString, picture);
        PageStack<EstatePage> stack;
        // Shown first in the other look, so each look is seen replacing the other.
        stack.page->addloadfaildViewWithYPoint(0, 375, 667, status == 0 ? 1 : 0, QStringLiteral("提示"));
        stack.page->addloadfaildViewWithYPoint(0, 375, 667, status, QStringLiteral("提示"));
        const Look look = lookOf(stack.page->loadFaildView());
        QCOMPARE(look.picture, Image::named(picture).cacheKey());
        if (status == 0) {
            // QColor compares its 16-bit components exactly, so the expected value is built from
            // the same kind of fractions. 0.753 becomes 49348 of 65535, while the 8-bit value 192
            // would become 49344 and compare unequal.
            QCOMPARE(look.background, QColor::fromRgbF(1.0f, 0.753f, 0.0f));
            QCOMPARE(look.radius, 17.5);
            QCOMPARE(look.title, QColor(Qt::white));
            QVERIFY(look.pressedImage);
        } else {
            // Only alpha matters for a transparent background. Since this page had the look of
            // status 0 first, the checks here also prove that the radius went from 17.5 to 3 and
            // that the pressed picture was taken away again.
            QCOMPARE(look.background.alpha(), 0);
            QCOMPARE(look.radius, 3.0);
            QCOMPARE(look.border, QColor::fromRgbF(0.8f, 0.8f, 0.8f));
            QCOMPARE(look.title, QColor::fromRgbF(0.4f, 0.4f, 0.4f));
            QVERIFY(!look.pressedImage);
        }
    }

    void loginGate_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("logged in") << true;
        QTest::newRow("logged out") << false;
    }
    void loginGate() {
        QFETCH(bool, loggedIn);
        // The login has to be there before the pages are asked, as the gate answers from it.
        if (loggedIn) logInResident(true);
        PageStack<EstatePage> estate;
        // The call does more than answer: when nobody is logged in it returns true and the page
        // ends up presenting the login page, which the lines below look for.
        QCOMPARE(estate.page->isGoToLoginVC(), !loggedIn);
        ViewController* presented = estate.page->presentedViewController();
        if (loggedIn) {
            QVERIFY(!presented);
        } else {
            // The login page comes inside a navigation stack of its own, so the title is read from
            // that stack's top page and not from the presented controller.
            auto* login = qobject_cast<MLNavigationController*>(presented);
            QVERIFY(login);
            QCOMPARE(login->topViewController()->title(), QStringLiteral("登录"));
            QTRY_COMPARE(login->appearanceState(), ViewController::AppearanceState::Appeared); // animated
        }
        PageStack<MallPage> mall;
        QCOMPARE(mall.page->isGoToLoginVC(), !loggedIn);
        QCOMPARE(mall.page->presentedViewController() != nullptr, !loggedIn);
        QCOMPARE(estate.page->getAppDelegate(), PVAppDelegate::shared());
        QCOMPARE(mall.page->getAppDelegate(), PVAppDelegate::shared());
    }

    void estatePageBackButton() {
        PageStack<EstatePage> stack;
        auto* pushed = new EstatePage;
        stack.nav->pushViewController(pushed, false);
        QVERIFY(!stack.nav->navigationBar()->isTranslucent());
        QWidget* back = pushed->navigationItem()->leftBarButtonItem()->customView();
        QVERIFY(back);
        QCOMPARE(Tag::of(back), 9999);
        QCOMPARE(back->size(), QSize(9, 18));
        QTRY_VERIFY(back->isVisible());

        // The cart action of an estate page does nothing: the page stays, nothing is presented.
        pushed->toShopCar(nullptr);
        QCOMPARE(stack.nav->topViewController(), pushed);
        QVERIFY(!pushed->presentedViewController());
        ProgressHUD::show(QString(), QStringLiteral("加载中"));
        QTest::mouseClick(back, Qt::LeftButton);
        // Checked without waiting: the indicator goes with the click itself, while the pop is
        // animated and has to be waited for.
        QVERIFY(!ProgressHUD::isVisible());
        QTRY_COMPARE(stack.nav->viewControllers().size(), 1);
        // The root must have come to rest before the next push, whose appearance state is checked
        // at once.
        QVERIFY(TestSupport::waitUntilStill(stack.page->view()));

        // A page pushed over it may have shown the indicator while it loads: the covered estate
        // page leaves it to that page.
        ProgressHUD::show(QString(), QStringLiteral("加载中"));
        stack.nav->pushViewController(new ViewController, false);
        // The push is not animated, so the covered page has already disappeared here, and its
        // going must not have taken the indicator along.
        QCOMPARE(stack.page->appearanceState(), ViewController::AppearanceState::Disappeared);
        QVERIFY(ProgressHUD::isVisible());
        ProgressHUD::dismiss();
    }

    // The indicator a page coming in shows as it loads stays, though the page it covers goes after
    // it, with an estate page inside it (the user-centre drawer of a tab's root); it goes with the
    // page it was shown over.
    void indicatorStaysWithThePageItWasShownOver() {
        Window window;
        auto* root = new MallPage;
        auto* inside = new EstatePage;
        // A child controller goes through the appearance states together with its parent, so
        // covering the root makes this estate page disappear too.
        root->addChildViewController(inside);
        auto* nav = new MLNavigationController(root);
        window.setRootViewController(nav);
        window.show();
        QTRY_COMPARE(inside->appearanceState(), ViewController::AppearanceState::Appeared);

        auto* loading = new LoadingPage;
        nav->pushViewController(loading, false);
        QCOMPARE(inside->appearanceState(), ViewController::AppearanceState::Disappeared);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        // The indicator came up in the new page's viewDidLoad and belongs to that page, although
        // the root and its child were still leaving. That is why the child's disappearance leaves
        // it alone.
        QCOMPARE(ProgressHUD::shownOver(), loading);

        // Shown over the root, the indicator goes when the root goes.
        nav->popViewControllerAnimated(false);
        QTRY_COMPARE(inside->appearanceState(), ViewController::AppearanceState::Appeared);
        ProgressHUD::show(QString(), QStringLiteral("加载中"));
        // The indicator counts as shown over the page on the stack, not over the estate page
        // inside it.
        QCOMPARE(ProgressHUD::shownOver(), root);
        // Replacing the whole stack without animation removes the root and its child together, so
        // both checks below can be made straight away.
        nav->setViewControllers({new EstatePage}, false);
        QCOMPARE(inside->appearanceState(), ViewController::AppearanceState::Disappeared);
        QVERIFY(!ProgressHUD::isVisible());
    }

    void touchOnTheBackgroundEndsEditing() {
        PageStack<EstatePage> stack;
        auto* field = new QLineEdit(stack.page->view());
        field->setGeometry(20, 100, 200, 30);
        field->show();
        // A widget has focus only in an active window, so the window is activated first and the
        // focus waited for. Otherwise the last check would pass without the click having done
        // anything.
        stack.window.activateWindow();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // The field covers x 20 to 219 and y 100 to 129, so (200, 400) is well below it and the
        // click lands on the page's background.
        QTest::mouseClick(stack.page->view(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 400));
        QVERIFY(!field->hasFocus());
    }

    void mallPageSetUp() {
        MallTabs shell;
        QWidget* view = shell.root->view();
        QCOMPARE(Animation::currentBackgroundColor(view), QColor(248, 248, 248));
        QVERIFY(shell.root->hidesBottomBarWhenPushed());
        QVERIFY(!shell.nav->navigationBar()->isTranslucent());
        // The standard bar stays hidden because the app's own bar, tabbarView(), takes its place.
        QVERIFY(shell.tabs->tabBar()->isHidden());
    }

    void bottomBarSlidesWithTheStack_data() {
        QTest::addColumn<bool>("noAnimation");
        QTest::newRow("animated") << false;
        QTest::newRow("no animation asked") << true;
    }
    void bottomBarSlidesWithTheStack() {
        QFETCH(bool, noAnimation);
        MallTabs shell;
        QWidget* bar = shell.bar();
        QCOMPARE(bar->geometry(), QRect(0, 597, 375, 70));

        // Set before a push to show that a push ignores the flag and clears it: the bar still
        // starts at x 0 and slides to -375. Only the pop further down obeys it.
        LSRequestObj::defaultHelper()->setIsNoAnimation(true);
        shell.nav->pushViewController(new ViewController, true);
        QVERIFY(!LSRequestObj::defaultHelper()->isNoAnimation()); // a push clears it
        QCOMPARE(bar->x(), 0);                                    // it slides...
        QTRY_COMPARE(bar->geometry(), QRect(-375, 597, 375, 70)); // ...out of sight

        // Set again because the push has just cleared it. The pop asks for animation in both rows,
        // so the flag alone decides whether the bar jumps back to x 0 or starts from -375.
        LSRequestObj::defaultHelper()->setIsNoAnimation(noAnimation);
        shell.nav->popViewControllerAnimated(true);
        if (noAnimation) {
            QCOMPARE(bar->geometry(), QRect(0, 597, 375, 70)); // in place at once
        } else {
            QCOMPARE(bar->x(), -375);
            QTRY_COMPARE(bar->geometry(), QRect(0, 597, 375, 70));
        }
    }

    void navigationBarHidesWhileTheListIsDraggedUp_data() {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<bool>("hidden");
        // The two rows sit on either side of the limit: 19 points of upward travel leave the bar,
        // 20 hide it.
        QTest::newRow("up 19: stays") << QPoint(0, -19) << false;
        QTest::newRow("up 20: hides") << QPoint(0, -20) << true;
    }
    void navigationBarHidesWhileTheListIsDraggedUp() {
        QFETCH(QPoint, move);
        QFETCH(bool, hidden);
        MallTabs shell;
        auto* list = new ScrollView(shell.root->view());
        list->setGeometry(0, 0, 375, 603);
        list->setContentSize(QSizeF(375, 3000));
        list->show();
        QVERIFY(!shell.root->basePanGesture());
        shell.root->followRollingScrollView(list);
        // The pan that follows the list's drags is on the list.
        QCOMPARE(shell.root->basePanGesture()->view(), list);
        NavigationBar* bar = shell.nav->navigationBar();
        // A cover laid over the bar in the bar's own tint, transparent at first. At alpha 1 it is
        // a plain strip in that colour.
        QWidget* overLay = shell.root->overLay();
        QCOMPARE(overLay->parentWidget(), bar);
        QCOMPARE(overLay->geometry(), bar->rect());
        QCOMPARE(Animation::currentBackgroundColor(overLay), bar->barTintColor());
        QCOMPARE(Animation::currentAlpha(overLay), 0.0);

        drag(list, QPoint(200, 300), QPoint(200, 300) + move);
        QCOMPARE(shell.root->isBaseHidden(), hidden);
        if (hidden) {
            QTRY_COMPARE(bar->y(), -24);
            // The bar moves up by 44, from 20 to -24, and the list follows it from 0 to -44. The
            // list also grows by 44, from 603 to 647, so its lower edge stays at 603.
            QTRY_COMPARE(list->geometry(), QRect(0, -44, 375, 647));
            QTRY_COMPARE(Animation::currentAlpha(overLay), 1.0);
        } else {
            QCOMPARE(bar->y(), 20);
            QCOMPARE(list->geometry(), QRect(0, 0, 375, 603));
        }
        QVERIFY(list->contentOffset().y() > 10); // the list scrolled under the finger all the same
    }

    void navigationBarComesBackWhenTheListIsDraggedDown_data() {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<bool>("shown");
        // Both rows move 12 sideways, so only the 4 or 5 points downwards decide. Bringing the bar
        // back takes less travel than hiding it: 5 points against 20.
        QTest::newRow("down 4: stays hidden") << QPoint(12, 4) << false;
        QTest::newRow("down 5: comes back") << QPoint(12, 5) << true;
    }
    void navigationBarComesBackWhenTheListIsDraggedDown() {
        QFETCH(QPoint, move);
        QFETCH(bool, shown);
        MallTabs shell;
        auto* list = new ScrollView(shell.root->view());
        list->setGeometry(0, 0, 375, 603);
        list->setContentSize(QSizeF(375, 3000));
        list->show();
        shell.root->followRollingScrollView(list);
        NavigationBar* bar = shell.nav->navigationBar();
        // A drag of 50 up, well past the 20 that hide the bar. The slide and the fade are waited
        // for so that the drag under test starts from a settled, hidden bar.
        drag(list, QPoint(200, 300), QPoint(200, 250));
        QTRY_COMPARE(bar->y(), -24);
        QTRY_COMPARE(Animation::currentAlpha(shell.root->overLay()), 1.0);

        drag(list, QPoint(200, 300), QPoint(200, 300) + move); // sideways enough for the pan to begin
        QCOMPARE(shell.root->isBaseHidden(), !shown);
        if (shown) {
            // Not waited for, unlike the bar and the list: the cover clears at once while those
            // two slide back.
            QCOMPARE(Animation::currentAlpha(shell.root->overLay()), 0.0);
            QTRY_COMPARE(bar->y(), 20);
            QTRY_COMPARE(list->geometry(), QRect(0, 0, 375, 603));
        } else {
            QCOMPARE(bar->y(), -24);
            QCOMPARE(list->geometry(), QRect(0, -44, 375, 647));
        }
    }

    // A drag down that comes while the bar is still sliding away: everything ends as it was.
    void quickReversalEndsWithTheBarShown() {
        Timer::setRate(0.001); // the slides stay at their start until they are ended below
        MallTabs shell;
        auto* list = new ScrollView(shell.root->view());
        list->setGeometry(0, 0, 375, 603);
        list->setContentSize(QSizeF(375, 3000));
        list->show();
        shell.root->followRollingScrollView(list);
        NavigationBar* bar = shell.nav->navigationBar();

        drag(list, QPoint(200, 300), QPoint(200, 250));
        // The slides have hardly begun at this rate, yet the page already counts as hidden: the
        // state changes with the drag and not at the end of the slide. This lets the next drag
        // turn it round halfway.
        QVERIFY(shell.root->isBaseHidden());
        // 12 sideways and 40 down, far beyond the 5 that bring the bar back.
        drag(list, QPoint(200, 300), QPoint(212, 340));
        QVERIFY(!shell.root->isBaseHidden());

        // Every slide that is still running comes to its end, the older first.
        for (QAbstractAnimation* slide : bar->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly))
            Animation::finish(slide);
        // The hiding slide on its own would end with the bar at -24, the list at -44 with height
        // 647 and the cover opaque. Finding the shown values instead proves that the later slide
        // has the last word.
        QCOMPARE(bar->y(), 20);
        QCOMPARE(list->geometry(), QRect(0, 0, 375, 603));
        QCOMPARE(Animation::currentAlpha(shell.root->overLay()), 0.0);
    }
};

// The moc include that follows is needed because the Q_OBJECT classes are declared in this source
// file and not in a header.
NW_TEST(BaseViewControllerTest)
#include "BaseViewControllerTest.moc"
