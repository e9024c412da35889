#include "ShellFixture.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Window.h"
#include "shell/PVCustomTitleView.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace ShellTest;

class PVAppDelegateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void rootTabBarInANewWindow() {
        Shell shell;
        Window* window = shell.delegate->window();
        QVERIFY(window);
        QCOMPARE(Window::keyWindow(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->rootViewController(), shell.tabs);
        QCOMPARE(Animation::currentBackgroundColor(shell.tabs->view()), QColor(248, 248, 248));
        QCOMPARE(shell.tabs->selectedIndex(), 1);
        QCOMPARE(shell.tabs->viewControllers().size(), 4);
        const QStringList titles{"首页", "商城", "生活服务"};
        for (int index = 0; index < 4; ++index) {
            MLNavigationController* nav = shell.nav(index);
            QVERIFY(nav);
            QCOMPARE(nav->viewControllers().size(), 1);
            // The village tab's root shows the title bar in place of a title (once its view loads).
            if (index == 3 && nav->topViewController()->view())
                QVERIFY(qobject_cast<PVCustomTitleView*>(
                    nav->topViewController()->navigationItem()->titleView()));
            else
                QCOMPARE(nav->topViewController()->title(), titles.at(index));
        }
        QCOMPARE(shell.delegate->preSelectedIndex(), 0);
    }

    void existingWindowIsUsed() {
        registerScenes();
        auto* window = new Window;
        PVAppDelegate* delegate = PVAppDelegate::shared();
        delegate->setWindow(window);
        delegate->setTabbarcontrollerAsRoot();
        QCOMPARE(delegate->window(), window);
        QCOMPARE(window->rootViewController(), delegate->tabbarVC());
        // A second call puts a new tab bar into the same window.
        LSTabBarViewController* first = delegate->tabbarVC();
        delegate->setTabbarcontrollerAsRoot();
        QVERIFY(delegate->tabbarVC() != first);
        QCOMPARE(window->rootViewController(), delegate->tabbarVC());
        delete window;
        QVERIFY(!delegate->window());
    }

    // The tab bar kept aside while the Wi-Fi door page holds the window: none at launch, held (not
    // owned) once set.
    void tabBarKeptAside() {
        Shell shell;
        PVAppDelegate* delegate = shell.delegate;
        QVERIFY(!delegate->wifiTabbarVC());
        auto* aside = LSTabBarViewController::init();
        delegate->setWifiTabbarVC(aside);
        QCOMPARE(delegate->wifiTabbarVC(), aside);
        QCOMPARE(delegate->tabbarVC(), shell.tabs);
        delete aside;
        QVERIFY(!delegate->wifiTabbarVC());
    }

    void navigationBarLook() {
        PVAppDelegate::applyNavigationBarAppearance();
        // A new bar takes the app's look (the mall pages then make theirs opaque while they show).
        MLNavigationController nav(colouredPage(Qt::white));
        NavigationBar* bar = nav.navigationBar();
        QVERIFY(bar->isTranslucent());
        QCOMPARE(bar->tintColor(), QColor(Qt::white));
        QCOMPARE(bar->barTintColor(), QColor::fromRgbF(1.0f, 0.753f, 0.0f));
        QCOMPARE(bar->titleColor(), QColor::fromRgbF(0.188f, 0.125f, 0.11f));
        QVERIFY(bar->titleFont().bold());
        QCOMPARE(qRound(Font::pointSize(bar->titleFont())), 16);
    }
};

NW_TEST(PVAppDelegateTest)
#include "PVAppDelegateTest.moc"
