/*
 * Drives the shell's tab bar by taps, notifications and direct calls, and checks its layout, when
 * it shows, how tabs get selected and how the cart count is kept. Two pieces of state run through
 * the cases: selectedIndex(), the page on show, and the tag of the highlighted button, which is
 * 9320 plus the tab's index. They can differ: after launch they stand at 1 and 9320, so several
 * cases tap a tab first to bring them together. The cart case follows one count through the badge,
 * the shared LSCartBadgeNumber and the user defaults, which have to agree after each change.
 */
#include "ShellFixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Tag.h"
#include "platform/ui/views/Window.h"
#include "shell/LSCartBadgeNumber.h"
#include "shell/LSTabbar.h"
#include "shell/LSTabbarButton.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>

using namespace ShellTest;

namespace {
// Finds a button by its tag under the bar's back view, so index 2 means tag kButtonTagBase + 2.
// The cast gives null for a view of another class and callers use the result unchecked: pass 0 to
// 3.
LSTabbarButton* tabButton(LSTabBarViewController* tabs, int index) {
    return qobject_cast<LSTabbarButton*>(
        Tag::find(tabs->tabbarView()->backView(), LSTabBarViewController::kButtonTagBase + index));
}

// Gives -1 when no button is highlighted, so a comparison fails with a readable number instead of
// following a null pointer.
int selectedTag(LSTabBarViewController* tabs) {
    return tabs->selectedButton() ? Tag::of(tabs->selectedButton()) : -1;
}

void postNumber(const QString& name, int number) {
    NotificationCenter::defaultCenter()->post(name, number);
}
} // namespace

class LSTabBarViewControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() before each test function and again before each row of a data-driven
    // one, so the login and toast rows each begin anew.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void barReplacesThePlatformTabBar() {
        Shell shell;
        LSTabBarViewController* tabs = shell.tabs;
        QVERIFY(tabs->tabBar()->isHidden());
        LSTabbar* bar = tabs->tabbarView();
        // QVERIFY leaves the test function when it fails, so the lines below can use the bar
        // without a null check.
        QVERIFY(bar);
        QCOMPARE(bar->parentWidget(), tabs->view());
        // The rectangle starts at y = 597 and ends flush with the bottom of a 667-high view.
        QCOMPARE(bar->geometry(), QRect(0, 667 - 70, 375, 70));
        // Qt paints sibling widgets in the order of children(), so a page added or raised after
        // the bar would cover it and fail here.
        QCOMPARE(tabs->view()->children().last(), bar); // in front of the pages
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->bottomButtons().size(), 4);
        for (int index = 0; index < 4; ++index) {
            LSTabbarButton* button = bar->bottomButtons().at(index);
            // The number is written out because tabButton() follows kButtonTagBase: a changed base
            // would go unnoticed there but fails here.
            QCOMPARE(Tag::of(button), 9320 + index);
            QCOMPARE(button->parentWidget(), bar->backView());
            QCOMPARE(button->titleColor(LSTabbarButton::StateSelected),
                     QColor::fromRgbF(0.91f, 0.608f, 0.047f));
            QCOMPARE(button->titleColor(LSTabbarButton::StateNormal), QColor::fromRgbF(0.2f, 0.2f, 0.2f));
            QVERIFY(button->font().italic());
            QVERIFY(!button->currentImage().isNull());
        }
        QCOMPARE(bar->buttonCard()->titleColor(LSTabbarButton::StateSelected),
                 QColor::fromRgbF(0.91f, 0.608f, 0.047f));
        QCOMPARE(bar->labelLine()->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(bar->labelLine()->width(), 375);

        // The launch selects tab 1 directly; the bar still shows its first button as selected.
        QCOMPARE(tabs->selectedIndex(), 1);
        // Page 1 with tag 9320 shows that setting the index directly does not move the highlight.
        QCOMPARE(selectedTag(tabs), 9320);
        QVERIFY(tabButton(tabs, 0)->isSelected());
        QVERIFY(!tabButton(tabs, 0)->isUserInteractionEnabled());
    }

    // Builds the controller without a Shell because the page has to be pushed before the window is
    // shown. The bar must then exist but not be a child of the controller's view.
    void barIsLeftOutWhileTheSelectedTabShowsAPushedPage() {
        registerScenes();
        auto* tabs = qobject_cast<LSTabBarViewController*>(Storyboard::instantiate("Main", "TableBar"));
        QVERIFY(tabs);
        auto* nav = qobject_cast<MLNavigationController*>(tabs->selectedViewController());
        nav->pushViewController(new ViewController, false);
        Window window;
        window.setRootViewController(tabs);
        window.show();
        QVERIFY(tabs->tabbarView());
        QVERIFY(tabs->tabbarView()->parentWidget() != tabs->view());
    }

    // The bar shows over a tab's root page only, however the tab comes back on top: a tab selected
    // while its stack shows a page above its root comes without it; its root brings it back.
    void barGoesWithATabsPushedPage() {
        Shell shell;
        LSTabBarViewController* tabs = shell.tabs;
        QWidget* bar = tabs->tabbarView();
        // Tabs are selected by notification here, since the bar's buttons are out of reach while
        // it stands one width to the left, at x = -375.
        const auto select = [](int index) {
            NotificationCenter::defaultCenter()->post(NotificationNames::TabbarSeletedButton, index);
        };
        select(2);
        QTRY_COMPARE(bar->x(), 0);
        auto* life = qobject_cast<MLNavigationController*>(tabs->selectedViewController());
        life->pushViewController(new ViewController, false);
        QTRY_COMPARE(bar->x(), -375);

        select(1); // a root page: the bar comes
        QTRY_COMPARE(bar->x(), 0);
        select(2); // the pushed page again: the bar goes
        QTRY_COMPARE(bar->x(), -375);
        // The comparison above passes as soon as the bar is at -375, even for a moment. Waiting
        // until it rests and comparing again catches a bar that slides back in.
        QVERIFY(TestSupport::waitUntilStill(bar));
        QCOMPARE(bar->x(), -375);
        life->popToRootViewControllerAnimated(false);
        QTRY_COMPARE(bar->x(), 0);
    }

    // No window is shown and no event loop runs in this case, so the bar and its first selection
    // must be there when init() returns.
    void barMadeInCodeComesAtOnce() {
        std::unique_ptr<LSTabBarViewController> tabs(LSTabBarViewController::init());
        QVERIFY(tabs->tabbarView());
        QCOMPARE(selectedTag(tabs.get()), 9320);
    }

    void tappingTabs() {
        Shell shell;
        LSTabBarViewController* tabs = shell.tabs;
        // The launch left the index at 1 already, so what this tap changes is the highlight, from
        // 9320 to 9321.
        tapInWindow(tabButton(tabs, 1));
        QCOMPARE(tabs->selectedIndex(), 1);
        QCOMPARE(selectedTag(tabs), 9321);
        QVERIFY(!tabButton(tabs, 0)->isSelected());
        QVERIFY(tabButton(tabs, 0)->isUserInteractionEnabled());
        QVERIFY(!tabButton(tabs, 1)->isUserInteractionEnabled());

        tapInWindow(tabButton(tabs, 2));
        QCOMPARE(tabs->selectedIndex(), 2);
        QCOMPARE(tabButton(tabs, 2)->currentTitleColor(), QColor::fromRgbF(0.91f, 0.608f, 0.047f));
        QCOMPARE(tabButton(tabs, 1)->currentTitleColor(), QColor::fromRgbF(0.2f, 0.2f, 0.2f));

        // The selected tab's button takes no touches: a second tap changes nothing.
        tabs->setSelectedIndex(0); // as the launch does, behind the bar's back
        // With the index at 0 and the highlight on 9322, a tap that got through would show: it
        // would set the index back to 2.
        tapInWindow(tabButton(tabs, 2));
        QCOMPARE(tabs->selectedIndex(), 0);
        QCOMPARE(selectedTag(tabs), 9322);
    }

    // The bar hands a tapped button to the callback it holds; one set later takes its place. The
    // tab bar's centre action does nothing.
    void barHandsTapsToItsCallback() {
        Shell shell;
        LSTabBarViewController* tabs = shell.tabs;
        LSTabbar* bar = tabs->tabbarView();
        QVERIFY(bar->selSender());
        const int selected = tabs->selectedIndex();
        QList<QAbstractButton*> tapped;
        bar->setSelSender([&tapped](QAbstractButton* button) { tapped << button; });
        tapInWindow(tabButton(tabs, 2));
        QCOMPARE(tapped, QList<QAbstractButton*>{tabButton(tabs, 2)});
        QCOMPARE(tabs->selectedIndex(), selected); // the tab bar's own handler no longer hears it
        // Called directly with a real tab button: neither the index nor the list of tapped buttons
        // may change, so it goes around the callback as well.
        tabs->clickCenter(tabButton(tabs, 0));
        QCOMPARE(tabs->selectedIndex(), selected);
        QCOMPARE(tapped.size(), 1);
    }

    void smartHomeNeedsALoginAndAHouse_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("withHouse");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("selected");
        // The last column is the tab expected after the tap on tab 3: a refused tap stays on 1, an
        // accepted one gives index 3 and tag 9323.
        QTest::newRow("logged out") << false << false << "请登录" << 1;
        QTest::newRow("no bound house") << true << false << "请绑定房间" << 1;
        QTest::newRow("bound house") << true << true << "" << 3;
    }
    void smartHomeNeedsALoginAndAHouse() {
        QFETCH(bool, loggedIn);
        QFETCH(bool, withHouse);
        QFETCH(QString, toast);
        QFETCH(int, selected);
        Shell shell;
        LSTabBarViewController* tabs = shell.tabs;
        // Brings highlight and index together on tab 1. Without this tap a refused one would leave
        // the highlight on 9320, and the check for 9320 + 1 would fail.
        tapInWindow(tabButton(tabs, 1));
        if (loggedIn) logInResident(withHouse);

        tapInWindow(tabButton(tabs, 3));
        QCOMPARE(tabs->selectedIndex(), selected);
        QCOMPARE(selectedTag(tabs), 9320 + selected);
        if (toast.isEmpty()) {
            QVERIFY(Toast::visibleTexts().isEmpty());
            return;
        }
        // Read straight after the tap, while the toast is still up; the wait at the end of the
        // case sees it go.
        QCOMPARE(Toast::visibleTexts(), QStringList{toast});
        auto* label = tabs->view()->findChild<QLabel*>(QStringLiteral("Toast"));
        QVERIFY(label && label->geometry().center().y() > tabs->view()->height() / 2); // at the bottom
        QTRY_VERIFY(Toast::visibleTexts().isEmpty());                                  // gone after 0.75 s
    }

    void tabsSelectedByNotification_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("home") << 0;
        QTest::newRow("smart home, logged out") << 3;
    }
    void tabsSelectedByNotification() {
        QFETCH(int, index);
        Shell shell;
        // Starts on tab 2, which neither row expects, so a notification that did nothing cannot
        // pass.
        tapInWindow(tabButton(shell.tabs, 2));
        // A notification skips the conditions a tap meets: tab 3 opens while logged out, and no
        // toast appears.
        postNumber(NotificationNames::TabbarSeletedButton, index);
        QCOMPARE(shell.tabs->selectedIndex(), index);
        QCOMPARE(selectedTag(shell.tabs), 9320 + index);
        QVERIFY(Toast::visibleTexts().isEmpty());

        // Must come before the post. It also makes the message a requirement, as Qt Test fails a
        // case whose ignored message never arrives. Index 7 gives tag 9320 + 7 = 9327, which no
        // button has, and the selection stays.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("no tab button with tag 9327")));
        postNumber(NotificationNames::TabbarSeletedButton, 7);
        QCOMPARE(shell.tabs->selectedIndex(), index);
    }

    void selectTabRemembersThePreviousTab() {
        Shell shell;
        LSTabBarViewController* tabs = shell.tabs;
        tapInWindow(tabButton(tabs, 2));
        tabs->selectTab(tabButton(tabs, 1));
        QCOMPARE(shell.delegate->preSelectedIndex(), 2);
        QCOMPARE(tabs->selectedIndex(), 1);
        QCOMPARE(selectedTag(tabs), 9321);
        QVERIFY(!tabButton(tabs, 2)->isSelected());
        // Had this call gone through, the remembered tab would now be 1 instead of 2.
        tabs->selectTab(tabButton(tabs, 1)); // already selected: nothing
        QCOMPARE(shell.delegate->preSelectedIndex(), 2);
    }

    // The button only posts PushDoorVC; opening anything is left to whoever observes it.
    void doorButtonAsksForTheDoorKeys() {
        Shell shell;
        int asked = 0;
        QObject observer;
        NotificationCenter::defaultCenter()->addObserver(&observer, NotificationNames::PushDoorVC,
                                                         [&](const Notification&) { ++asked; });
        tapInWindow(shell.tabs->tabbarView()->buttonCard());
        QCOMPARE(asked, 1);
        QCOMPARE(shell.tabs->selectedIndex(), 1); // no tab changes
    }

    void badgeKeepsTheCartCount() {
        Shell shell;
        LSTabBarViewController* tabs = shell.tabs;
        LSTabbarButton* door = tabs->tabbarView()->buttonCard();
        UserDefaults* defaults = UserDefaults::standardUserDefaults();

        // refus() replaces the count, while changeCartBadge() below adds to it: 3, then 3 + 2 = 5.
        // Each writes the badge, the shared number and the stored default.
        tabs->refus(Notification{QString(), 3, {}});
        QCOMPARE(door->badgeValue(), QStringLiteral("3"));
        QCOMPARE(door->badgeOrigin(), QPoint(50, 9));
        QCOMPARE(door->badgeLabel()->pos(), QPoint(50, 9));
        QVERIFY(door->badgeLabel()->isVisible());
        QCOMPARE(LSCartBadgeNumber::shareBadge()->cartNumber(), QStringLiteral("3"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ShoppingCartProductNum), QStringLiteral("3"));

        tabs->changeCartBadge(Notification{QString(), 2, {}});
        QCOMPARE(door->badgeValue(), QStringLiteral("5"));
        QCOMPARE(LSCartBadgeNumber::shareBadge()->cartNumber(), QStringLiteral("5"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ShoppingCartProductNum), QStringLiteral("5"));

        // Removal differs from a count of zero: the shared number becomes null and the key leaves
        // the defaults, whereas refus() with 0 further down stores "0" and merely hides the label.
        tabs->removeBadge(Notification{});
        QCOMPARE(door->badgeValue(), QString());
        QVERIFY(!door->badgeLabel()->isVisible());
        QVERIFY(LSCartBadgeNumber::shareBadge()->cartNumber().isNull());
        QVERIFY(!defaults->objectForKey(UserDefaultsKeys::ShoppingCartProductNum).isValid());

        tabs->changeCartBadge(Notification{QString(), 4, {}}); // an empty badge counts as 0
        QCOMPARE(door->badgeValue(), QStringLiteral("4"));
        tabs->refus(Notification{QString(), 0, {}});
        QCOMPARE(door->badgeValue(), QStringLiteral("0"));
        QVERIFY(!door->badgeLabel()->isVisible()); // a zero count shows no badge
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ShoppingCartProductNum), QStringLiteral("0"));

        // A count stops at its maximum instead of wrapping negative.
        const QString max = QString::number(std::numeric_limits<qlonglong>::max());
        // 1e300 is far beyond what a qlonglong holds, and C++ leaves such a conversion undefined,
        // so the limit has to be applied before converting. Adding 1 to the maximum afterwards
        // must leave it at 9223372036854775807.
        tabs->refus(Notification{QString(), 1e300, {}});
        QCOMPARE(door->badgeValue(), max);
        tabs->changeCartBadge(Notification{QString(), 1, {}});
        QCOMPARE(door->badgeValue(), max);
    }
};

NW_TEST(LSTabBarViewControllerTest)
#include "LSTabBarViewControllerTest.moc"
