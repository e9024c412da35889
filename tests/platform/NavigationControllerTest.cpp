#include "platform/ui/navigation/NavigationController.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationBarAppearance.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Window.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {
// A page that makes its navigation controller's bar opaque when it loads, as the app's base
// pages do.
class OpaqueBarPage final : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

protected:
    void viewDidLoad() override { navigationController()->navigationBar()->setTranslucent(false); }
};

// A page that pushes `next` as it comes on screen, as a home page sends a person to a picker
// first.
class ForwardingPage final : public ViewController {
    Q_OBJECT
public:
    QPointer<ViewController> next;

protected:
    void viewWillAppear(bool) override {
        if (next) navigationController()->pushViewController(next, true);
        next = nullptr;
    }
};

QPushButton* button(QWidget* root, const QString& name) {
    return root->findChild<QPushButton*>(name);
}
} // namespace

class NavigationControllerTest : public QObject {
    Q_OBJECT

    struct Fixture {
        Window window;
        NavigationController* nav = nullptr;
        ViewController* root = nullptr;
        Fixture() {
            root = new ViewController;
            root->setTitle(QStringLiteral("首页"));
            nav = new NavigationController(root);
            window.setRootViewController(nav);
            window.show();
        }
        NavigationBar* bar() const { return nav->navigationBar(); }
    };

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void stackOperations() {
        Fixture f;
        auto* b = new ViewController;
        auto* c = new ViewController;
        auto* d = new ViewController;
        f.nav->pushViewController(b, false);
        f.nav->pushViewController(c, false);
        f.nav->pushViewController(d, true);
        QCOMPARE(f.nav->viewControllers(), (QList<ViewController*>{f.root, b, c, d}));
        QCOMPARE(f.nav->topViewController(), d);
        QCOMPARE(d->navigationController(), f.nav);
        QCOMPARE(d->parentViewController(), f.nav);

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("already shown")));
        f.nav->pushViewController(c, false); // already on the stack
        QCOMPARE(f.nav->viewControllers().size(), 4);

        // A push while the previous one still slides ends that one first.
        QCOMPARE(f.nav->popToViewController(b, true), (QList<ViewController*>{c, d}));
        QCOMPARE(f.nav->viewControllers(), (QList<ViewController*>{f.root, b}));
        QCOMPARE(f.nav->popViewControllerAnimated(false), b);
        QCOMPARE(f.nav->popViewControllerAnimated(false), nullptr); // the root stays
        QCOMPARE(f.nav->popToRootViewControllerAnimated(false), QList<ViewController*>{});
        QCOMPARE(f.nav->topViewController(), f.root);
        QTRY_VERIFY(f.root->view()->isVisible());
        QCOMPARE(f.root->view()->geometry(), f.nav->contentRect());

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("not in the stack")));
        QCOMPARE(f.nav->popToViewController(b, false), QList<ViewController*>{});

        auto* e = new ViewController;
        f.nav->setViewControllers({e, f.root});
        QCOMPARE(f.nav->viewControllers(), (QList<ViewController*>{e, f.root}));
        QVERIFY(f.bar()->findChild<QPushButton*>(QStringLiteral("NavigationBarBackButton"))->isVisible());
    }

    void backButtonPopsTheTopPage() {
        Fixture f;
        auto* list = new ViewController;
        list->setTitle(QStringLiteral("列表"));
        f.root->navigationItem()->setBackBarButtonItem(
            BarButtonItem::withTitle(QStringLiteral("返回列表"), {}));
        QPushButton* back = button(f.bar(), QStringLiteral("NavigationBarBackButton"));
        QVERIFY(back && !back->isVisible()); // nothing to go back to at the root
        f.nav->pushViewController(list, true);
        QVERIFY(back->isVisible());
        QVERIFY(back->text().contains(QStringLiteral("返回列表")));
        QVERIFY(TestSupport::waitUntilStill(back)); // the page has slid in
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_COMPARE(f.nav->topViewController(), f.root);
        QTRY_VERIFY(!back->isVisible());
    }

    // The bar's back button goes back from the top page its way: the page's own back action when
    // it names one (a result for the page under it, a return further down), else one page back.
    void backButtonGoesThePagesWayBack() {
        Fixture f;
        auto* middle = new ViewController;
        auto* top = new ViewController;
        f.nav->pushViewController(middle, false);
        f.nav->pushViewController(top, false);
        int results = 0;
        top->setBackAction([&] {
            ++results;
            f.nav->popToRootViewControllerAnimated(true);
        });
        QPushButton* back = button(f.bar(), QStringLiteral("NavigationBarBackButton"));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(results, 1);
        QCOMPARE(f.nav->viewControllers(), QList<ViewController*>{f.root});

        // Without one, a page is popped: only itself.
        QTRY_VERIFY(!f.nav->isTransitioning());
        f.nav->pushViewController(middle = new ViewController, false);
        f.nav->pushViewController(new ViewController, false);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(f.nav->viewControllers(), (QList<ViewController*>{f.root, middle}));
    }

    void backButtonHiddenOrReplaced() {
        Fixture f;
        auto* page = new ViewController;
        page->navigationItem()->setHidesBackButton(true);
        f.nav->pushViewController(page, false);
        QVERIFY(!button(f.bar(), QStringLiteral("NavigationBarBackButton"))->isVisible());
        page->navigationItem()->setHidesBackButton(false);
        QVERIFY(button(f.bar(), QStringLiteral("NavigationBarBackButton"))->isVisible());
        int closed = 0;
        page->navigationItem()->setLeftBarButtonItem(
            BarButtonItem::withTitle(QStringLiteral("关闭"), [&] { ++closed; }));
        QVERIFY(!button(f.bar(), QStringLiteral("NavigationBarBackButton"))->isVisible());
        QPushButton* close = button(f.bar(), QStringLiteral("NavigationBarLeftItem0"));
        QVERIFY(close && close->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(closed, 1);
        QCOMPARE(f.nav->topViewController(), page); // the page's own item does not pop
    }

    void barShowsTheTopPagesItem() {
        Fixture f;
        auto* title = f.bar()->findChild<QLabel*>(QStringLiteral("NavigationBarTitle"));
        QCOMPARE(title->text(), QStringLiteral("首页"));
        QVERIFY(title->isVisible());
        QVERIFY(qAbs(title->geometry().center().x() - f.bar()->width() / 2) <= 1);

        auto* page = new ViewController;
        page->setTitle(QStringLiteral("设置"));
        int saved = 0;
        int shared = 0;
        BarButtonItem* save = BarButtonItem::withTitle(QStringLiteral("保存"), [&] { ++saved; });
        BarButtonItem* share = BarButtonItem::withTitle(QStringLiteral("分享"), [&] { ++shared; });
        page->navigationItem()->setRightBarButtonItems({save, share});
        f.nav->pushViewController(page, false);
        QCOMPARE(title->text(), QStringLiteral("设置"));
        QPushButton* first = button(f.bar(), QStringLiteral("NavigationBarRightItem0"));
        QPushButton* second = button(f.bar(), QStringLiteral("NavigationBarRightItem1"));
        QVERIFY(first && second);
        QCOMPARE(first->text(), QStringLiteral("保存"));
        QCOMPARE(first->geometry().right(), f.bar()->width() - 16 - 1); // the first item is outermost
        QVERIFY(second->geometry().right() < first->x());
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(shared, 1);

        save->setEnabled(false);
        first = button(f.bar(), QStringLiteral("NavigationBarRightItem0"));
        QVERIFY(!first->isEnabled());
        QTest::mouseClick(first, Qt::LeftButton);
        save->trigger();
        QCOMPARE(saved, 0);

        // A title view takes the title's place at its own size, clear of the items, and centred
        // when there is room.
        auto* custom = new QWidget;
        custom->resize(200, 30);
        page->navigationItem()->setTitleView(custom);
        QVERIFY(!title->isVisible());
        QCOMPARE(custom->parentWidget(), f.bar());
        QCOMPARE(custom->size(), QSize(200, 30));
        QVERIFY(custom->geometry().right() < button(f.bar(), QStringLiteral("NavigationBarRightItem1"))->x());
        page->navigationItem()->setRightBarButtonItems({});
        QCOMPARE(custom->geometry(), QRect((f.bar()->width() - 200) / 2, 7, 200, 30));

        // Back at the root, the page's views leave the bar.
        f.nav->popViewControllerAnimated(false);
        QVERIFY(!custom->isVisible());
        QCOMPARE(title->text(), QStringLiteral("首页"));
        QTRY_VERIFY(!button(f.bar(), QStringLiteral("NavigationBarRightItem0")));
    }

    // A title view that was replaced is deleted at the loop's next turn, or with its item when
    // the item goes first; one set again stays.
    void replacedTitleViewsAreDeleted_data() {
        QTest::addColumn<bool>("itemGoesFirst");
        QTest::newRow("at the next turn") << false;
        QTest::newRow("with the item") << true;
    }
    void replacedTitleViewsAreDeleted() {
        QFETCH(bool, itemGoesFirst);
        QPointer<QWidget> first = new QWidget;
        QPointer<QWidget> second = new QWidget;
        QPointer<QWidget> third = new QWidget;
        auto item = std::make_unique<NavigationItem>();
        item->setTitleView(first);
        item->setTitleView(second);
        item->setTitleView(first); // set again
        item->setTitleView(third);
        item->setTitleView(first); // and again
        QVERIFY(first && second && third);
        if (itemGoesFirst) {
            item.reset();
            QVERIFY(!first && !second && !third);
        } else {
            QTRY_VERIFY(!second && !third);
            QVERIFY(first);
            QCOMPARE(item->titleView(), first.data());
        }
    }

    void leftItemsAndFixedSpace_data() {
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("expectedX");
        QTest::newRow("no space") << 0 << 16;
        QTest::newRow("negative space pulls to the edge") << -20 << -4;
        QTest::newRow("positive space") << 15 << 31;
    }
    void leftItemsAndFixedSpace() {
        QFETCH(int, space);
        QFETCH(int, expectedX);
        Fixture f;
        auto* back = new QPushButton;
        back->setObjectName(QStringLiteral("mallBack"));
        back->resize(44, 20);
        QList<BarButtonItem*> items;
        if (space != 0) items << BarButtonItem::fixedSpace(space);
        items << BarButtonItem::withCustomView(back);
        f.root->navigationItem()->setLeftBarButtonItems(items);
        QCOMPARE(back->parentWidget(), f.bar());
        QCOMPARE(back->geometry(), QRect(expectedX, 12, 44, 20));
        QVERIFY(back->isVisible());
    }

    void appearanceDefaultsAndOverrides() {
        Fixture f; // made before the app-wide look is set, as at start-up
        const QColor amber = QColor::fromRgbF(1.0, 0.753, 0);
        const QColor brown = QColor::fromRgbF(0.188, 0.125, 0.11);
        QFont bold;
        bold.setPixelSize(16);
        bold.setBold(true);
        QCOMPARE(f.bar()->barTintColor(), NavigationBarAppearance::defaultBarTintColor());
        NavigationBar::appearance()->setTranslucent(true);
        NavigationBar::appearance()->setTintColor(Qt::white);
        NavigationBar::appearance()->setBarTintColor(amber);
        NavigationBar::appearance()->setTitleColor(brown);
        NavigationBar::appearance()->setTitleFont(bold);
        QCOMPARE(f.bar()->barTintColor(), amber);
        QCOMPARE(f.bar()->tintColor(), QColor(Qt::white));
        auto* title = f.bar()->findChild<QLabel*>(QStringLiteral("NavigationBarTitle"));
        QCOMPARE(title->palette().color(QPalette::WindowText), brown);
        QCOMPARE(title->font().pixelSize(), 16);
        QVERIFY(title->font().bold());

        // A bar's own value wins over the app-wide one.
        f.bar()->setBarTintColor(Qt::red);
        QCOMPARE(f.bar()->barTintColor(), QColor(Qt::red));
        NavigationBar other;
        QCOMPARE(other.barTintColor(), amber);
    }

    void barColourOnScreen() {
        NavigationBar::appearance()->setBarTintColor(QColor(255, 192, 0));
        Fixture f;
        Animation::setBackgroundColor(f.root->view(), QColor(10, 20, 30));
        QImage shot = f.window.grab().toImage();
        QCOMPARE(shot.pixelColor(300, 40), QColor(255, 192, 0)); // the bar
        QCOMPARE(shot.pixelColor(300, 10), QColor(255, 192, 0)); // the status strip above it
        QCOMPARE(shot.pixelColor(300, 300), QColor(10, 20, 30)); // the page under a translucent bar

        // A page moves the bar up out of the way: the strip goes with it, the page shows.
        f.bar()->setGeometry(0, -24, f.bar()->width(), NavigationBar::kHeight);
        shot = f.window.grab().toImage();
        QCOMPARE(shot.pixelColor(300, 10), QColor(255, 192, 0)); // the bar's lower part
        QCOMPARE(shot.pixelColor(300, 40), QColor(10, 20, 30));
    }

    // A bar item with a frame of its own stands there; "shadowHidden" leaves the hairline out.
    void itemFrameAndHairline() {
        NavigationBar::appearance()->setBarTintColor(QColor(255, 255, 255));
        Fixture f;
        auto* cart = new QPushButton;
        cart->resize(40, 44);
        BarButtonItem* item = BarButtonItem::withCustomView(cart);
        item->setProperty("barFrame", QRect(-42, 0, 40, 44));
        f.root->navigationItem()->setRightBarButtonItem(item);
        QCOMPARE(cart->geometry(), QRect(375 - 42, 0, 40, 44));
        const auto hairline = [&f] {
            return f.bar()->grab().toImage().pixelColor(10, NavigationBar::kHeight - 1);
        };
        QVERIFY(hairline() != QColor(255, 255, 255));
        f.bar()->setProperty("shadowHidden", true);
        QCOMPARE(hairline(), QColor(255, 255, 255));
    }

    void contentArea_data() {
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("top");
        QTest::newRow("translucent bar: under the bar") << true << false << 0;
        QTest::newRow("opaque bar: below the bar") << false << false << 64;
        QTest::newRow("hidden bar: from the top") << false << true << 0;
    }
    void contentArea() {
        QFETCH(bool, translucent);
        QFETCH(bool, hidden);
        QFETCH(int, top);
        Fixture f;
        f.bar()->setTranslucent(translucent);
        f.nav->setNavigationBarHidden(hidden, true);
        const QRect expected(0, top, 375, 667 - top);
        QCOMPARE(f.nav->contentRect(), expected);
        QCOMPARE(f.root->view()->geometry(), expected);
        QTRY_COMPARE(f.bar()->isVisible(), !hidden);
        QCOMPARE(f.bar()->statusBarStrip()->isVisible(), !hidden);
        auto* page = new ViewController;
        f.nav->pushViewController(page, true);
        QTRY_COMPARE(page->view()->geometry(), expected);
        // A page that does not extend under the bar starts below a shown bar, translucent or not.
        auto* below = new ViewController;
        below->setProperty("extendsUnderTopBar", false);
        f.nav->pushViewController(below, true);
        const int belowTop = hidden ? 0 : 64;
        QTRY_COMPARE(below->view()->geometry(), QRect(0, belowTop, 375, 667 - belowTop));
        f.nav->popViewControllerAnimated(false);
        if (hidden) {
            f.nav->setNavigationBarHidden(false, false);
            QCOMPARE(f.bar()->geometry(), QRect(0, 20, 375, 44));
            QVERIFY(f.bar()->isVisible());
        }
    }

    // A page pushed from another page's viewWillAppear, while that page is pushed or popped back
    // to, ends on top and on screen, with every page under it hidden and each page's appearance
    // calls ended; a child of the page that went again (a drawer it holds) is off screen with it.
    void pushFromViewWillAppear_data() {
        QTest::addColumn<bool>("byPop");
        QTest::addColumn<bool>("animated");
        QTest::newRow("pushed") << false << false;
        QTest::newRow("pushed, animated") << false << true;
        QTest::newRow("popped back to") << true << false;
        QTest::newRow("popped back to, animated") << true << true;
    }
    void pushFromViewWillAppear() {
        QFETCH(bool, byPop);
        QFETCH(bool, animated);
        Fixture f;
        auto* forwarding = new ForwardingPage;
        auto* held = new ViewController;
        forwarding->addChildViewController(held);
        auto* picker = new ViewController;
        if (byPop) {
            f.nav->pushViewController(forwarding, false);
            auto* covering = new ViewController;
            f.nav->pushViewController(covering, false);
            forwarding->next = picker;
            f.nav->popViewControllerAnimated(animated);
        } else {
            forwarding->next = picker;
            f.nav->pushViewController(forwarding, animated);
        }
        QCOMPARE(f.nav->topViewController(), picker);
        QTRY_COMPARE(picker->appearanceState(), ViewController::AppearanceState::Appeared);
        QTRY_COMPARE(forwarding->appearanceState(), ViewController::AppearanceState::Disappeared);
        QCOMPARE(held->appearanceState(), ViewController::AppearanceState::Disappeared);
        QTRY_COMPARE(picker->view()->geometry(), f.nav->contentRect());
        QVERIFY(picker->view()->isVisible());
        for (ViewController* page : f.nav->viewControllers())
            if (page != picker) QVERIFY(!page->view()->isVisible());
    }

    // A reply that comes while the page that asked is covered pushes nothing over the page in
    // front, and the page it was handed goes; the same reply with its page in front pushes.
    void aCoveredPagesReplyPushesNothing() {
        SimHttpServer server;
        QVERIFY(server.listen());
        server.setHoldingAnswers(true);
        server.script(QStringLiteral("GET"), QStringLiteral("/list"), SimResponse::json(QJsonObject()));
        Fixture f;
        HttpClient client(server.origin());
        QPointer<ViewController> pushed;
        int answered = 0;
        const auto ask = [&] {
            client.GET(QStringLiteral("list"), QVariant(), [&](const QVariant&, const HttpError&) {
                ++answered;
                pushed = new ViewController;
                f.nav->pushViewController(pushed, false);
            });
            QTRY_COMPARE(server.requests().size(), answered + 1);
        };

        ask();
        auto* cover = new ViewController;
        f.nav->pushViewController(cover, false);
        QCOMPARE(PageInFront::page(), cover);
        QCOMPARE(server.releaseHeld(), 1);
        QTRY_COMPARE(answered, 1);
        QCOMPARE(f.nav->viewControllers(), (QList<ViewController*>{f.root, cover}));
        QTRY_VERIFY(!pushed);

        f.nav->popViewControllerAnimated(false);
        ask();
        QCOMPARE(server.releaseHeld(), 1);
        QTRY_COMPARE(answered, 2);
        QVERIFY(pushed);
        QCOMPARE(f.nav->viewControllers(), (QList<ViewController*>{f.root, pushed.data()}));
    }

    void pageMakesTheBarOpaqueWhenItLoads() {
        Fixture f;
        auto* page = new OpaqueBarPage;
        f.nav->pushViewController(page, false);
        QCOMPARE(page->view()->geometry(), QRect(0, 64, 375, 667 - 64));
    }
};

NW_TEST(NavigationControllerTest)
#include "NavigationControllerTest.moc"
