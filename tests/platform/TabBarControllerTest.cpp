/*
 * Puts a TabBarController with three navigation stacks into a 375 by 667 window and checks
 * selection, layout and appearance states. Each test builds its own Fixture, then changes the tabs
 * through code, through a tab button or through a push, and reads the result from the controllers
 * and their views. The expected frames share one rule: the page gets the window's height less the
 * tab bar, or all of it when the bar is away.
 */
#include "platform/ui/navigation/TabBarController.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBar.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

class TabBarControllerTest : public QObject {
    Q_OBJECT

    struct Fixture {
        Window window;
        TabBarController* tabs = new TabBarController;
        QList<ViewController*> roots;
        QList<NavigationController*> navs;
        Fixture() {
            QList<ViewController*> pages;
            for (const char* title : {"首页", "商城", "我的"}) {
                auto* root = new ViewController;
                root->setTitle(QString::fromUtf8(title));
                roots << root;
                // Only the root is given a title; the navigation controller around it is not. The
                // tab titles checked later must therefore reach the bar by way of the root.
                navs << new NavigationController(root);
                pages << navs.last();
            }
            tabs->setViewControllers(pages);
            window.setRootViewController(tabs);
            window.show();
        }
    };

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void selectionByIndexAndByButton() {
        Fixture f;
        QCOMPARE(f.tabs->selectedIndex(), 0);
        QCOMPARE(f.tabs->tabBar()->titles(), (QStringList{"首页", "商城", "我的"}));
        f.tabs->setSelectedIndex(2);
        QCOMPARE(f.tabs->selectedViewController(), f.navs.at(2));
        QVERIFY(f.roots.at(2)->view()->isVisible());
        QVERIFY(!f.roots.at(0)->view()->isVisible());
        QCOMPARE(f.roots.at(2)->appearanceState(), ViewController::AppearanceState::Appeared);
        QCOMPARE(f.roots.at(0)->appearanceState(), ViewController::AppearanceState::Disappeared);
        QCOMPARE(f.roots.at(2)->tabBarController(), f.tabs);

        // Created after the selection made from code, so the single signal counted below belongs
        // to the button click.
        QSignalSpy selected(f.tabs, &TabBarController::didSelectViewController);
        QTest::mouseClick(f.tabs->tabBar()->findChild<QPushButton*>(QStringLiteral("TabBarButton1")),
                          Qt::LeftButton);
        QCOMPARE(f.tabs->selectedIndex(), 1);
        QCOMPARE(selected.size(), 1);
        QVERIFY(f.tabs->tabBar()->buttons().at(1)->isChecked());
        QVERIFY(!f.tabs->tabBar()->buttons().at(2)->isChecked());

        // The expected message has to be announced before the call that logs it. QTest also fails
        // the test if it never arrives, so this checks the report as well as silencing it.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("no page at 7")));
        f.tabs->setSelectedIndex(7);
        QCOMPARE(f.tabs->selectedIndex(), 1);
    }

    void hiddenTabBarGivesThePageTheWholeView() {
        Fixture f;
        QWidget* content = f.navs.at(0)->view();
        QCOMPARE(content->geometry(), QRect(0, 0, 375, 667 - TabBar::kHeight));
        QCOMPARE(f.tabs->tabBar()->geometry(), QRect(0, 667 - TabBar::kHeight, 375, TabBar::kHeight));
        f.tabs->tabBar()->setHidden(true);
        QCOMPARE(content->geometry(), QRect(0, 0, 375, 667));
        // A page first chosen while the bar is hidden must get the full height too, not just the
        // page that was showing when the bar went.
        f.tabs->setSelectedIndex(1);
        QCOMPARE(f.navs.at(1)->view()->geometry(), QRect(0, 0, 375, 667));
    }

    void pushedPageCanSlideTheTabBarAway() {
        Fixture f;
        auto* detail = new ViewController;
        // Set before the push, because the push is what acts on it.
        detail->setHidesBottomBarWhenPushed(true);
        f.navs.at(0)->pushViewController(detail, true);
        // A top edge at 667 puts the bar just below the window's visible area. It is read without
        // waiting, so the bar's position must already be final when the animated push returns.
        QCOMPARE(f.tabs->tabBar()->y(), 667);
        QCOMPARE(f.navs.at(0)->view()->geometry(), QRect(0, 0, 375, 667));
        auto* further = new ViewController; // stays away above such a page
        f.navs.at(0)->pushViewController(further, false);
        QCOMPARE(f.tabs->tabBar()->y(), 667);
        f.navs.at(0)->popToRootViewControllerAnimated(true);
        QCOMPARE(f.tabs->tabBar()->y(), 667 - TabBar::kHeight);
        QCOMPARE(f.navs.at(0)->view()->height(), 667 - TabBar::kHeight);
    }

    void replacingThePagesKeepsTheSelectedOne() {
        Fixture f;
        f.tabs->setSelectedIndex(1);
        auto* extra = new ViewController;
        // The selected controller sits at index 1 in the old list and in the new one, so index,
        // controller and appearance state all stay as they were.
        f.tabs->setViewControllers({extra, f.navs.at(1)});
        QCOMPARE(f.tabs->selectedIndex(), 1);
        QCOMPARE(f.tabs->selectedViewController(), f.navs.at(1));
        QCOMPARE(f.roots.at(1)->appearanceState(), ViewController::AppearanceState::Appeared);
        // Now the selected page is missing from the new list. The selection falls to the one page
        // left, and the old page must be told that it disappeared.
        f.tabs->setViewControllers({extra});
        QCOMPARE(f.tabs->selectedViewController(), extra);
        QCOMPARE(extra->appearanceState(), ViewController::AppearanceState::Appeared);
        QCOMPARE(f.roots.at(1)->appearanceState(), ViewController::AppearanceState::Disappeared);
    }
};

NW_TEST(TabBarControllerTest)
#include "TabBarControllerTest.moc"
