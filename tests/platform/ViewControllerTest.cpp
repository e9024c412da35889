/*
 * Checks the life of pages on screen: which appearance calls they get and in what order, when
 * their views load, who presents whom, how the window stacks its children, and which pages are
 * deleted after leaving. RecordingPage objects append their calls to a shared journal, and the
 * tests compare that list after each operation. Most tests start from Fixture, which shows a
 * window and then empties the journal, so only the calls of the operation under test remain.
 * Animated steps and queued work need the event loop, hence the QTRY_ checks and runQueued().
 */
#include "RecordingPage.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {
// Counts the events of one type that the objects it filters receive.
class EventCounter final : public QObject {
public:
    // The counter is borrowed, not owned: it must outlive the filter, which writes through the
    // pointer whenever a matching event arrives.
    EventCounter(QEvent::Type type, int* count)
        : m_type(type)
        , m_count(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type) ++*m_count;
        // False lets the event go on to its receiver, so counting does not alter what is being
        // measured.
        return false;
    }

private:
    QEvent::Type m_type;
    int* m_count;
};
} // namespace

// The appearance calls pages rely on, in the order the phone makes them, for every way a page
// comes and goes; and modal presentation, ownership and the window's root.
class ViewControllerTest : public QObject {
    Q_OBJECT

    // A shown window whose root is a navigation controller with pages A, B, C... (the first
    // `depth` of them on the stack) and a spare page D to present.
    struct Fixture {
        // Declared before the window, so it is destroyed after it. The pages hold its address, and
        // a call recorded while the window is torn down still has a list to go to.
        QStringList journal;
        Window window;
        NavigationController* nav = nullptr;
        // QPointer turns null when a page is deleted, so a test cannot follow a stale address to a
        // page that has gone.
        QList<QPointer<RecordingPage>> pages;

        // The depth must not exceed the four pages created here. Tests that present D need it to
        // stay off the stack, so they use at most 3.
        explicit Fixture(int depth) {
            nav = new NavigationController;
            // The navigation controller is passed as the pages' parent. A page with a parent is
            // kept after it is popped, which lets tests push it again or look at its state.
            for (const char* name : {"A", "B", "C", "D"})
                pages.append(new RecordingPage(QString::fromLatin1(name), &journal, nav));
            QList<ViewController*> stack;
            for (int i = 0; i < depth; ++i)
                stack << pages.at(i);
            nav->setViewControllers(stack);
            window.setRootViewController(nav);
            window.show();
            // Showing the window has already loaded the top page and made it appear; those calls
            // are dropped so that expected lists start with the operation itself.
            journal.clear();
        }
        RecordingPage* page(int i) const { return pages.at(i); }
    };

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20); // 0.3 s slides take 15 ms
    }

    void appearanceOrder_data() {
        // The operation is a plain name that appearanceOrder() maps to a call, because the call
        // needs pages that exist only once the fixture is built.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<QStringList>("expected");
        // The new page's view loads before anyone is told of the change. Then both will- calls
        // come before both did- calls, with the leaving page first in each pair.
        const QStringList push{"B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear",
                               "B.didAppear"};
        // No load appears here because appearanceOrder() loads the pages under the top beforehand.
        const QStringList pop{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"};
        // B, between the two, gets no calls: it is neither on screen before nor after.
        const QStringList popToRoot{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"};
        const QStringList popToB{"C.willDisappear", "B.willAppear", "C.didDisappear", "B.didAppear"};
        const QStringList present{"D.viewDidLoad", "A.willDisappear", "D.willAppear", "A.didDisappear",
                                  "D.didAppear"};
        const QStringList dismiss{"D.willDisappear", "A.willAppear", "D.didDisappear", "A.didAppear"};
        // A stays visible behind a page presented this way, so it neither disappears nor hears of
        // the change.
        const QStringList overFullScreen{"D.viewDidLoad", "D.willAppear", "D.didAppear"};
        // A leaves the stack altogether here, yet the calls are the same as for a push.
        const QStringList replaceTop{"B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear",
                                     "B.didAppear"};
        // Each operation is run both ways against one expected list, since animation may change
        // when the calls come but not their order.
        for (bool animated : {false, true}) {
            const char* suffix = animated ? " animated" : "";
            QTest::addRow("push%s", suffix) << "push" << 1 << animated << push;
            QTest::addRow("pop%s", suffix) << "pop" << 2 << animated << pop;
            QTest::addRow("popToRoot%s", suffix) << "popToRoot" << 3 << animated << popToRoot;
            QTest::addRow("popToViewController%s", suffix) << "popToB" << 3 << animated << popToB;
            QTest::addRow("setViewControllers%s", suffix) << "replaceTop" << 1 << animated << replaceTop;
            QTest::addRow("present%s", suffix) << "present" << 1 << animated << present;
            QTest::addRow("dismiss%s", suffix) << "dismiss" << 1 << animated << dismiss;
            QTest::addRow("present over full screen%s", suffix)
                << "presentOver" << 1 << animated << overFullScreen;
        }
    }
    void appearanceOrder() {
        QFETCH(QString, operation);
        QFETCH(int, depth);
        QFETCH(bool, animated);
        QFETCH(QStringList, expected);
        Fixture f(depth);
        // The fixture shows only the top page, so those below have no view yet. With depth 3 this
        // loads A and B; without it popToRoot would also record "A.viewDidLoad".
        for (int i = 0; i + 1 < depth; ++i) // pages under the top have been on screen before
            f.page(i)->loadViewIfNeeded();
        f.journal.clear();
        if (operation == QLatin1String("dismiss")) {
            // D has to be up before it can be dismissed. It is presented without animation so that
            // it is settled at once, and the calls this makes are then dropped.
            f.page(0)->presentViewController(f.page(3), false);
            f.journal.clear();
        }
        if (operation == QLatin1String("push"))
            f.nav->pushViewController(f.page(1), animated);
        else if (operation == QLatin1String("pop"))
            f.nav->popViewControllerAnimated(animated);
        else if (operation == QLatin1String("popToRoot"))
            f.nav->popToRootViewControllerAnimated(animated);
        else if (operation == QLatin1String("popToB"))
            f.nav->popToViewController(f.page(1), animated);
        else if (operation == QLatin1String("replaceTop"))
            f.nav->setViewControllers({f.page(1)}, animated);
        else if (operation == QLatin1String("present"))
            f.page(0)->presentViewController(f.page(3), animated);
        else if (operation == QLatin1String("presentOver")) {
            // The style is set before presenting, as it decides whether A gets any calls.
            f.page(3)->setModalPresentationStyle(ViewController::ModalPresentationStyle::OverFullScreen);
            f.page(0)->presentViewController(f.page(3), animated);
        } else if (operation == QLatin1String("dismiss"))
            f.page(3)->dismissViewControllerAnimated(animated);

        if (animated) {
            // While it moves, only the will- calls have been made.
            QStringList wills;
            // The dot in ".did" matters: it leaves out "A.didDisappear" but keeps "B.viewDidLoad".
            // For a push, the first three of the five calls remain.
            for (const QString& call : expected)
                if (!call.contains(QLatin1String(".did"))) wills << call;
            QCOMPARE(f.journal, wills);
        }
        // Runs the event loop until the lists match or the wait times out. Without animation they
        // should match at the first look.
        QTRY_COMPARE(f.journal, expected);
    }

    void tabSelectionOrder() {
        QStringList journal;
        Window window;
        auto* tabs = new TabBarController;
        auto* first = new RecordingPage(QStringLiteral("A"), &journal);
        auto* second = new RecordingPage(QStringLiteral("B"), &journal);
        tabs->setViewControllers({first, second});
        window.setRootViewController(tabs);
        window.show();
        // Only the selected tab's page is loaded; B has no call at all until it is chosen.
        QCOMPARE(journal, (QStringList{"A.viewDidLoad", "A.willAppear", "A.didAppear"}));
        journal.clear();
        tabs->setSelectedIndex(1);
        // Compared straight away with no waiting, so switching tabs must make all five calls
        // before setSelectedIndex() returns.
        QCOMPARE(journal, (QStringList{"B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear",
                                       "B.didAppear"}));
        QVERIFY(second->view()->isVisible());
        QVERIFY(!first->view()->isVisible());
    }

    void viewLoadsOnceAndLazily() {
        Fixture f(1);
        RecordingPage* b = f.page(1);
        // Creating a page must not load its view, even though the page already has a parent.
        QVERIFY(!b->isViewLoaded());
        QCOMPARE(b->loads, 0);
        f.nav->pushViewController(b, false);
        f.nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::runQueued()); // a popped page the stack does not own stays
        f.nav->pushViewController(b, false);
        // The second push has to reuse the view from the first. The page's own counter and the
        // journal are both checked.
        QCOMPARE(b->loads, 1);
        QCOMPARE(f.journal.count(QStringLiteral("B.viewDidLoad")), 1);
    }

    void nothingAppearsWhileTheWindowIsHidden() {
        QStringList journal;
        Window window;
        auto* nav = new NavigationController(new RecordingPage(QStringLiteral("A"), &journal));
        window.setRootViewController(nav);
        // Asking for animation makes no difference while the window is hidden: the views load, but
        // no page is told that it appears.
        nav->pushViewController(new RecordingPage(QStringLiteral("B"), &journal), true);
        QCOMPARE(journal, (QStringList{"A.viewDidLoad", "B.viewDidLoad"}));
        journal.clear();
        window.show(); // only the top page comes on screen
        QCOMPARE(journal, (QStringList{"B.willAppear", "B.didAppear"}));
        journal.clear();
        // Hiding the window counts as leaving the screen for the visible page, although the stack
        // itself does not change.
        window.hide();
        QCOMPARE(journal, (QStringList{"B.willDisappear", "B.didDisappear"}));
    }

    void presentationCompletionRunsAfterTheAnimation() {
        Fixture f(1);
        RecordingPage* d = f.page(3);
        bool completed = false;
        // Starts at a value other than the expected one, so the later check passes only if the
        // completion really stored the state.
        ViewController::AppearanceState stateAtCompletion = ViewController::AppearanceState::Disappeared;
        f.page(0)->presentViewController(d, true, [&] {
            completed = true;
            stateAtCompletion = d->appearanceState();
        });
        // The completion must not run inside the call itself, as callers may rely on the page
        // being in place by then.
        QVERIFY(!completed);
        QVERIFY(d->view()->y() > 0); // sliding up from below
        QTRY_VERIFY(completed);
        // D must already have reached its final state when the completion runs, not just some time
        // later.
        QCOMPARE(stateAtCompletion, ViewController::AppearanceState::Appeared);
        QCOMPARE(d->view()->geometry(), f.window.rect());

        bool dismissed = false;
        d->dismissViewControllerAnimated(true, [&] { dismissed = true; });
        QVERIFY(!dismissed);
        // The state changes as soon as the dismissal starts, while the view is still moving and
        // the completion is pending.
        QCOMPARE(d->appearanceState(), ViewController::AppearanceState::Disappearing);
        QTRY_VERIFY(dismissed);
        QVERIFY(!d->view()->isVisible());
        QCOMPARE(f.page(0)->appearanceState(), ViewController::AppearanceState::Appeared);
    }

    void presentingAndPresentedPages() {
        Fixture f(1);
        RecordingPage* a = f.page(0);
        auto* loginNav = new NavigationController(f.page(3));
        a->presentViewController(loginNav, false);
        // Presented from the outermost container of the caller, as the phone does.
        QCOMPARE(loginNav->presentingViewController(), f.nav);
        // Page A asked and its navigation controller presents, so both must name the same
        // presented controller.
        QCOMPARE(a->presentedViewController(), loginNav);
        QCOMPARE(f.nav->presentedViewController(), loginNav);
        QCOMPARE(f.nav->visibleViewController(), loginNav);
        // A page inside the presented navigation controller sees the same presenter and can leave.
        QCOMPARE(f.page(3)->presentingViewController(), f.nav);
        QCOMPARE(f.page(3)->navigationController(), loginNav);
        // D did not get presented itself; the call has to find its way from D to the navigation
        // controller around it and take that down.
        f.page(3)->dismissViewControllerAnimated(false);
        QVERIFY(!a->presentedViewController());
        QVERIFY(!loginNav->presentingViewController());
        // Dismissing when nothing is presented does nothing (and runs nothing).
        bool ran = false;
        // The pattern must match an info message logged by the next call. Qt Test fails the test
        // if the expected message never comes.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("presents nothing")));
        a->dismissViewControllerAnimated(false, [&] { ran = true; });
        QVERIFY(!ran);
    }

    void presentedPagesCoverTheRootBelowTheOverlays() {
        Fixture f(1);
        auto* overlay = new QLabel(QStringLiteral("busy"));
        f.window.addOverlay(overlay);
        auto* first = new ViewController;
        auto* second = new ViewController;
        f.page(0)->presentViewController(first, false);
        first->presentViewController(second, false);
        // Delivers pending events first, so that the order read below is the settled one.
        QApplication::processEvents();
        // Qt keeps child widgets in stacking order within children(), lowest first, so a higher
        // index means nearer the top.
        const QObjectList children = f.window.children();
        const qsizetype root = children.indexOf(f.nav->view());
        const qsizetype one = children.indexOf(first->view());
        const qsizetype two = children.indexOf(second->view());
        const qsizetype top = children.indexOf(overlay);
        // indexOf() gives -1 for a view that is not a child of the window. Checking root against 0
        // and each later index against the one before therefore also proves that all four are
        // there.
        QVERIFY(root >= 0 && one > root && two > one && top > two);
        QCOMPARE(second->presentingViewController(), first);
        // Dismissing the first takes the one above it too.
        f.page(0)->dismissViewControllerAnimated(false);
        QVERIFY(!first->view()->isVisible() && !second->view()->isVisible());
        QCOMPARE(f.page(0)->appearanceState(), ViewController::AppearanceState::Appeared);
    }

    // The overlays go back on top only when something covered them, in one pass for every child
    // added before it: a widget raised restacks the window and repaints what it covers.
    void overlaysMoveOnlyWhenCovered() {
        Fixture f(1);
        auto* busy = new QLabel(QStringLiteral("busy"));
        auto* toast = new QLabel(QStringLiteral("toast"));
        f.window.addOverlay(busy);
        f.window.addOverlay(toast);
        // Work left from adding the overlays is finished before the filters go on, so it is not
        // counted.
        QApplication::processEvents();
        int restacked = 0;
        EventCounter counting(QEvent::ZOrderChange, &restacked);
        busy->installEventFilter(&counting);
        toast->installEventFilter(&counting);
        // With nothing above the overlays, even a hundred direct requests must not restack
        // anything.
        for (int i = 0; i < 100; ++i)
            f.window.raiseOverlays();
        QCOMPARE(restacked, 0);
        // Every new child lands on top of the overlays, so this covers them fifty times before the
        // event loop gets a turn.
        for (int i = 0; i < 50; ++i)
            (new QWidget(&f.window))->show();
        QApplication::processEvents();
        // One raise for each of the two overlays. Reacting to every new child separately would
        // give up to 100.
        QCOMPARE(restacked, 2);
        const QObjectList children = f.window.children();
        // Raising must also keep the overlays' own order: the one added last stays on top.
        QCOMPARE(children.mid(children.size() - 2), (QObjectList{busy, toast}));
    }

    void pagesWithoutParentGoWhenTheyLeave() {
        Fixture f(1);
        QPointer<ViewController> adopted = new ViewController;
        // Differs from the page above only in having a parent, which is what decides whether it
        // outlives its time on the stack.
        QPointer<ViewController> kept = new ViewController(&f.window);
        f.nav->pushViewController(adopted, false);
        f.nav->pushViewController(kept, false);
        f.nav->popToRootViewControllerAnimated(false);
        // The page is deleted from the event loop and not during the pop, hence the waiting check.
        QTRY_VERIFY(!adopted);
        // Gives any queued deletion its chance to run; checking "kept" without this would prove
        // nothing.
        QVERIFY(TestSupport::runQueued());
        QVERIFY(kept);
        QVERIFY(!kept->parentViewController());
        QVERIFY(!kept->view()->parentWidget()); // taken out of the stack's view
        // Taken up again before the event loop runs: the page stays.
        QPointer<ViewController> moved = new ViewController;
        f.nav->pushViewController(moved, false);
        f.nav->popViewControllerAnimated(false);
        // No event loop turn comes between the pop and this push, so a removal queued by the pop
        // is still pending when the page is back in use.
        f.nav->pushViewController(moved, false);
        // Lets that pending work run: it must notice that the page is on the stack again.
        QVERIFY(TestSupport::runQueued());
        QVERIFY(moved);
        QCOMPARE(f.nav->topViewController(), moved.data());
    }

    void windowRootReplacement() {
        QStringList journal;
        Window window;
        // Shown while it still has no root, so each root set later comes on screen at once.
        window.show();
        // This page has the window as parent while the second has none, which is why only this one
        // is used again after being replaced.
        auto* first = new RecordingPage(QStringLiteral("A"), &journal, &window);
        auto* second = new RecordingPage(QStringLiteral("B"), &journal);
        window.setRootViewController(first);
        QCOMPARE(first->view()->geometry(), window.rect());
        journal.clear();
        window.setRootViewController(second);
        QCOMPARE(window.rootViewController(), second);
        // Unlike a push, the new root's view loads after the old root's willDisappear.
        QCOMPARE(journal, (QStringList{"A.willDisappear", "B.viewDidLoad", "B.willAppear", "A.didDisappear",
                                       "B.didAppear"}));
        QVERIFY(!first->view()->isVisible());
        window.setRootViewController(first); // kept by its parent: can come back
        QCOMPARE(first->appearanceState(), ViewController::AppearanceState::Appeared);
        // Coming back reuses the view made the first time.
        QCOMPARE(first->loads, 1);
    }

    void completionCanChangeTheCoveredStack() {
        // As the re-login alert does: present the login page, then pop the page under it.
        Fixture f(2);
        auto* login = new NavigationController(new ViewController);
        // By the time the completion runs, the login page covers the stack. The pop then replaces
        // B with A underneath it, where nobody sees the change.
        f.page(1)->presentViewController(login, true, [&] { f.nav->popViewControllerAnimated(true); });
        QTRY_COMPARE(f.nav->topViewController(), f.page(0));
        // Changing the stack below must not disturb the page on top.
        QCOMPARE(login->appearanceState(), ViewController::AppearanceState::Appeared);
        // Covered pages get no appearance calls from the pop (A's view is loaded into the stack).
        QCOMPARE(f.journal, (QStringList{"B.willDisappear", "B.didDisappear", "A.viewDidLoad"}));
        login->dismissViewControllerAnimated(true);
        QTRY_COMPARE(f.page(0)->appearanceState(), ViewController::AppearanceState::Appeared);
        // The first three entries are those checked above. On dismissal A appears, being the top
        // page now, and B, which has left the stack, hears nothing.
        QCOMPARE(f.journal.mid(3), (QStringList{"A.willAppear", "A.didAppear"}));
    }

    void presentingAShownPageIsRefused() {
        Fixture f(2);
        // The refusal is logged as an info message, and the test fails if it does not come.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("already on screen")));
        bool ran = false;
        // With depth 2, B is the top of the stack and already visible, so presenting it as well
        // would put one view in two places.
        f.page(0)->presentViewController(f.page(1), false, [&] { ran = true; });
        // A refused presentation does not run its completion, so callers cannot take it as a sign
        // that the attempt has ended.
        QVERIFY(!ran);
        QVERIFY(!f.page(0)->presentedViewController());
    }
};

NW_TEST(ViewControllerTest)
#include "ViewControllerTest.moc"
