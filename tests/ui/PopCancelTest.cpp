/*
 * Puts bar buttons on the top page of a three-page navigation stack and clicks them to see which
 * page results. The login and cart slots set the login flag in the user defaults before each
 * helper call, since the button or its effect depends on it. A login scene is registered once for
 * the whole class and recognised by its title. Clicks wait until the button is visible, and checks
 * on page changes poll, because both may need the event loop to run first.
 */
#include "ui/PopCancel.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Tag.h"
#include "platform/ui/views/Window.h"
#include "store/UserDefaultsKeys.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>

namespace {
const QString kLoginTitle = QStringLiteral("登录页");

// A window whose navigation stack holds three pages, the third on top.
struct Stack {
    Window window;
    NavigationController* navigation;
    ViewController* top;
    // The pages are pushed after the window is shown, and the last one is kept in top, because the
    // slots put their buttons on it.
    Stack() {
        navigation = new NavigationController(new ViewController);
        window.setRootViewController(navigation);
        window.show();
        navigation->pushViewController(new ViewController, false);
        top = new ViewController;
        navigation->pushViewController(top, false);
    }
};

QPushButton* rightButton(ViewController* page) {
    BarButtonItem* item = page->navigationItem()->rightBarButtonItem();
    // Null when the page has no right item, and also when its custom view is missing or is not a
    // QPushButton.
    return item ? qobject_cast<QPushButton*>(item->customView()) : nullptr;
}

bool loginShownOver(ViewController* page) {
    // The cast passes null through, so this is simply false until a navigation controller is
    // presented. That makes it fit for polling with QTRY_VERIFY.
    auto* presented = qobject_cast<NavigationController*>(page->presentedViewController());
    return presented && presented->topViewController()->title() == kLoginTitle;
}

void logIn(bool loggedIn) {
    // The flag lives in the shared defaults, not in a page, so it counts for every later helper
    // call until it is set again.
    UserDefaults::standardUserDefaults()->setBool(loggedIn, UserDefaultsKeys::IsLogin);
}
} // namespace

// The bar buttons a mall page puts up with one call each.
class PopCancelTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The builder returns a new controller on each call. The page is wrapped in a
        // NavigationController because loginShownOver accepts nothing else as the presented
        // controller.
        Storyboard::registerScene(QStringLiteral("MainStoryboard"), QStringLiteral("LoginNavi"), [] {
            auto* page = new ViewController;
            page->setTitle(kLoginTitle);
            return new NavigationController(page);
        });
    }
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void backButtonPopsOneOrToTheRoot_data() {
        QTest::addColumn<bool>("toRoot");
        QTest::addColumn<int>("left");
        // The stack starts with three pages: popping one leaves 2, popping to the root leaves 1.
        QTest::newRow("one page") << false << 2;
        QTest::newRow("to the root") << true << 1;
    }
    void backButtonPopsOneOrToTheRoot() {
        QFETCH(bool, toRoot);
        QFETCH(int, left);
        Stack stack;
        PopCancel::initPopToViewcontroller(stack.top, toRoot);

        const QList<BarButtonItem*> items = stack.top->navigationItem()->leftBarButtonItems();
        // Order matters here: the spacer with its negative width comes first and the button
        // second, so the click below uses item 1.
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0)->kind(), BarButtonItem::Kind::FixedSpace);
        QCOMPARE(items.at(0)->width(), -20);
        auto* back = qobject_cast<QPushButton*>(items.at(1)->customView());
        QVERIFY(back);
        QCOMPARE(back->size(), QSize(44, 20));
        QVERIFY(!back->icon().isNull());

        QTRY_VERIFY(back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_COMPARE(stack.navigation->viewControllers().size(), left);
    }

    void loginButtonOnlyWhileLoggedOut() {
        Stack stack;
        logIn(true);
        // An item is put up beforehand, so that finding none afterwards proves the helper removes
        // it for a logged-in user rather than just adding nothing.
        stack.top->navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle(QStringLiteral("x"), {}));
        PopCancel::showLoginOrUserName(stack.top);
        QVERIFY(!stack.top->navigationItem()->rightBarButtonItem());

        logIn(false);
        PopCancel::showLoginOrUserName(stack.top);
        QPushButton* login = rightButton(stack.top);
        QVERIFY(login);
        QCOMPARE(login->text(), QStringLiteral("登录"));
        QCOMPARE(login->size(), QSize(40, 40));
        QCOMPARE(Tag::of(login), 100000);
        QTRY_VERIFY(login->isVisible());
        QTest::mouseClick(login, Qt::LeftButton);
        QTRY_VERIFY(loginShownOver(stack.top));
    }

    // The cart button runs the page's own cart action when a user is logged in, else the login.
    void cartButtonOpensTheCartOrTheLogin() {
        Stack stack;
        int carts = 0;
        logIn(true);
        PopCancel::showLoginOrCart(stack.top, [&carts] { ++carts; });
        QPushButton* cart = rightButton(stack.top);
        QVERIFY(cart);
        QCOMPARE(cart->size(), QSize(20, 40));
        QVERIFY(!cart->icon().isNull());
        QTRY_VERIFY(cart->isVisible());
        QTest::mouseClick(cart, Qt::LeftButton);
        // Compared without polling: the action has to run during the click itself.
        QCOMPARE(carts, 1);
        QVERIFY(!stack.top->presentedViewController());

        logIn(false);
        PopCancel::showLoginOrCart(stack.top, [&carts] { ++carts; });
        // Fetched again, because the second call may have put up a new button and the old pointer
        // must not be clicked.
        cart = rightButton(stack.top);
        QTRY_VERIFY(cart->isVisible());
        QTest::mouseClick(cart, Qt::LeftButton);
        QTRY_VERIFY(loginShownOver(stack.top));
        // Still 1: when logged out, the click presents the login instead of running the action
        // that was passed in.
        QCOMPARE(carts, 1);
    }
};

NW_TEST(PopCancelTest)
#include "PopCancelTest.moc"
