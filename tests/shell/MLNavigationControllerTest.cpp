#include "ShellFixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/lists/BannerCarousel.h"
#include "platform/ui/lists/PagedFlowView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "shell/LSRequestObj.h"
#include "shell/PVBaseViewController.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"
#include "support/WayBack.h"
#include "ui/PopCancel.h"
#include "ui/RatingBar.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace ShellTest;

namespace shelltest {

// An estate page whose way back hands a result to its opener and returns to the root, as the pages
// that replace back() do.
class ReturningPage final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit ReturningPage(int* results)
        : m_results(results) {}
    void back(QAbstractButton*) override {
        ++*m_results;
        navigationController()->popToRootViewControllerAnimated(true);
    }

private:
    int* m_results;
};

// A page that notes whether its stack was still being dragged when it appeared: a page that the
// dragged page's way back uncovers appears at once, without a slide of its own.
class WatchingPage final : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;
    QList<bool> appearedWhileDragged;

protected:
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        auto* nav = qobject_cast<MLNavigationController*>(navigationController());
        appearedWhileDragged << (nav && nav->isMoving());
    }
};
} // namespace shelltest

namespace {
// Rows that can all be swiped to their delete button.
class DeletableRows final : public TableViewDataSource {
public:
    explicit DeletableRows(TableView* table) {
        table->registerCellFactory(QStringLiteral("row"),
                                   [] { return new TableViewCell(TableViewCell::Style::Default, "row"); });
        table->setDataSource(this);
    }
    int numberOfRowsInSection(TableView*, int) override { return 40; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"), indexPath);
        cell->textLabel()->setText(QStringLiteral("第%1行").arg(indexPath.row));
        return cell;
    }
    bool canEditRowAtIndexPath(TableView*, const IndexPath&) override { return true; }
};

// Counts the rows a tap chose.
class ChosenRows final : public TableViewDelegate {
public:
    int count = 0;
    void didSelectRowAtIndexPath(TableView*, const IndexPath&) override { ++count; }
};

// Three pages of a paged carousel, counting the pages chosen by a tap.
class ThreePages final : public PagedFlowViewDataSource, public PagedFlowViewDelegate {
public:
    int selected = 0;
    int numberOfPagesInFlowView(PagedFlowView*) override { return 3; }
    PagedFlowViewCell* cellForPageAtIndex(PagedFlowView* flow, int) override {
        PagedFlowViewCell* cell = flow->dequeueReusableCell();
        return cell ? cell : new PagedFlowViewCell;
    }
    QSize sizeForPageInFlowView(PagedFlowView*) override { return QSize(300, 200); }
    void didSelectCell(PagedFlowViewCell*, int) override { ++selected; }
};

const QColor kRootColour(200, 30, 30);
const QColor kFirstColour(30, 160, 60);
const QColor kSecondColour(40, 60, 200);

QColor centreOf(const QPixmap& picture) {
    const QImage image = picture.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
} // namespace

class MLNavigationControllerTest : public QObject {
    Q_OBJECT

    // The mall tab's stack, its root painted red, on screen in the window.
    struct Fixture {
        Shell shell;
        MLNavigationController* nav;
        ViewController* root;
        Fixture() {
            nav = shell.selectedNav();
            root = colouredPage(kRootColour, QStringLiteral("根"));
            nav->setViewControllers({root});
        }
        ViewController* push(const QColor& colour) {
            ViewController* page = colouredPage(colour);
            nav->pushViewController(page, false);
            return page;
        }
        QWidget* window() const { return shell.window(); }
        int pageX() const { return nav->view()->x(); }

        QPoint swipe(int distance, bool release = true) {
            return TestSupport::dragBack(nav, distance, QPoint(100, 300), release);
        }
        void lift(QPoint finger) { TestSupport::liftFinger(nav, finger); }
    };

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void storyboardStacksAreSetUpForTheDrag() {
        Shell shell;
        for (int index = 0; index < 4; ++index) {
            MLNavigationController* nav = shell.nav(index);
            QVERIFY(nav);
            QVERIFY(nav->canDragBack());
            QVERIFY(nav->screenShotsList().isEmpty());
        }
        // Every stack hears the form's request to confirm.
        QCOMPARE(
            NotificationCenter::defaultCenter()->observerCount(NotificationNames::PopShouldAlertNotification),
            4);
        MLNavigationController inCode(new ViewController); // made in code: not set up until woken
        QVERIFY(!inCode.canDragBack());
    }

    void dragThresholds_data() {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("pops");
        QTest::newRow("short") << 20 << false;
        QTest::newRow("50 exactly") << 50 << false;
        QTest::newRow("51") << 51 << true;
        QTest::newRow("far") << 200 << true;
    }
    void dragThresholds() {
        QFETCH(int, distance);
        QFETCH(bool, pops);
        Fixture f;
        f.push(kFirstColour);
        ViewController* top = f.push(kSecondColour);

        const QPoint finger = f.swipe(distance, false);
        QVERIFY(f.nav->isMoving());
        QCOMPARE(f.pageX(), distance); // the page follows the finger
        QVERIFY(f.nav->backgroundView() && f.nav->backgroundView()->isVisible());
        QCOMPARE(f.nav->backgroundView()->geometry(), QRect(QPoint(0, 0), f.nav->view()->size()));
        f.lift(finger);

        if (pops) {
            QTRY_COMPARE(f.nav->viewControllers().size(), 2);
            QVERIFY(!f.nav->viewControllers().contains(top));
            QCOMPARE(f.nav->screenShotsList().size(), 1);
        } else {
            QTRY_VERIFY(!f.nav->isMoving());
            QCOMPARE(f.nav->viewControllers().size(), 3);
        }
        QTRY_VERIFY(!f.nav->isMoving());
        QCOMPARE(f.pageX(), 0);
        QVERIFY(!f.nav->lastScreenShotView());
        QVERIFY(!f.nav->backgroundView()->isVisible());
    }

    void previousScreenGrowsAndMaskFades_data() {
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("pageX");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("maskAlpha");
        QTest::newRow("160") << 160 << 160 << 0.975 << 0.2;
        QTest::newRow("320") << 320 << 320 << 1.0 << 0.0;
        QTest::newRow("beyond 320") << 400 << 320 << 1.0 << 0.0;
    }
    void previousScreenGrowsAndMaskFades() {
        QFETCH(int, distance);
        QFETCH(int, pageX);
        QFETCH(double, scale);
        QFETCH(double, maskAlpha);
        Fixture f;
        f.push(kFirstColour);
        const QPoint finger = f.swipe(distance, false);
        QCOMPARE(f.pageX(), pageX);
        const QSize full = f.nav->backgroundView()->size();
        const QRect picture = f.nav->lastScreenShotView()->geometry();
        QCOMPARE(picture.width(), qRound(full.width() * scale));
        QCOMPARE(picture.height(), qRound(full.height() * scale));
        QCOMPARE(picture.center(), QRect(QPoint(), full).center());
        QVERIFY(qAbs(Animation::currentAlpha(f.nav->blackMask()) - maskAlpha) < 0.001);
        // The shadow runs along the page's left edge.
        QCOMPARE(f.nav->shadowView()->geometry(), QRect(pageX - 10, 0, 10, f.nav->view()->height()));
        f.lift(finger);
        QTRY_COMPARE(f.nav->viewControllers().size(), 1);
    }

    // Whatever a page's back button does, the drag does: its result for the page under it, its
    // return to a page further down, as it shows; the uncovered page appears at once, the drag
    // having slid the dragged one out already.
    void dragGoesTheBackButtonsWay_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("drag");
        for (const char* page : {"estate page", "mall page with its own way", "mall page to the root"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, back button").arg(page))) << page << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, drag").arg(page))) << page << true;
        }
    }
    void dragGoesTheBackButtonsWay() {
        QFETCH(QString, page);
        QFETCH(bool, drag);
        Fixture f;
        auto* root = new shelltest::WatchingPage;
        f.nav->setViewControllers({root});
        ViewController* first = f.push(kFirstColour);
        int results = 0;
        int wantedResults = 1;
        ViewController* top = nullptr;
        QList<ViewController*> expected{root};
        if (page == QLatin1String("estate page")) {
            top = new shelltest::ReturningPage(&results);
            f.nav->pushViewController(top, false);
        } else {
            top = colouredPage(kSecondColour);
            f.nav->pushViewController(top, false);
            if (page == QLatin1String("mall page to the root")) {
                PopCancel::initPopToViewcontroller(top, true);
                wantedResults = 0; // nothing to hand back
            } else {
                PopCancel::initPopToViewcontroller(top, false, [&] {
                    ++results;
                    f.nav->popToViewController(first, true);
                });
                expected << first;
            }
        }
        QPointer<ViewController> topGuard(top);
        if (drag) {
            f.swipe(120);
        } else {
            QWidget* back = top->navigationItem()->leftBarButtonItems().last()->customView();
            tapInWindow(back);
        }
        QTRY_COMPARE(f.nav->viewControllers(), expected);
        QTRY_VERIFY(!f.nav->isMoving() && !f.nav->isTransitioning());
        QTRY_VERIFY(!topGuard);
        QCOMPARE(results, wantedResults);
        QCOMPARE(f.pageX(), 0);
        if (expected.last() == root) QCOMPARE(root->appearedWhileDragged.last(), drag);
    }

    // A way back that asks first, or may not be taken yet, leaves the page on top: the drag springs
    // it back, and the answer goes on from there.
    void dragSpringsBackWhereTheWayBackWaits() {
        Fixture f;
        ViewController* page = f.push(kFirstColour);
        bool mayGo = false;
        page->setBackAction([&] {
            if (!mayGo) return;
            auto* alert = AlertController::alertControllerWithTitle(QString(), QStringLiteral("放弃编辑？"),
                                                                    AlertController::Style::Alert);
            alert->addAction(AlertAction(QStringLiteral("放弃"), AlertAction::Style::Default,
                                         [&f] { f.nav->popViewControllerAnimated(true); }));
            page->presentViewController(alert, true);
        });
        f.swipe(120);
        QTRY_VERIFY(!f.nav->isMoving());
        QCOMPARE(f.nav->viewControllers().size(), 2);
        QCOMPARE(f.pageX(), 0);

        mayGo = true;
        f.swipe(120);
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        QTRY_VERIFY(!f.nav->isMoving());
        QCOMPARE(f.pageX(), 0); // back in place under the question
        QVERIFY(AlertController::visibleAlerts().first()->pressButton(QStringLiteral("放弃")));
        QTRY_COMPARE(f.nav->viewControllers().size(), 1);
    }

    // A page that has hidden its back button for now (the village chooser before a village is
    // chosen) is not dragged away either; shown again, the button is the drag's way again.
    void hiddenBackButtonNoDrag() {
        Fixture f;
        f.push(kFirstColour);
        int results = 0;
        auto* top = new shelltest::ReturningPage(&results);
        f.nav->pushViewController(top, false);
        QWidget* back = top->navigationItem()->leftBarButtonItem()->customView();
        back->hide();
        f.swipe(120);
        QVERIFY(!f.nav->isMoving());
        QCOMPARE(f.pageX(), 0);
        QCOMPARE(f.nav->viewControllers().size(), 3);

        back->show();
        f.swipe(120);
        QTRY_COMPARE(f.nav->viewControllers().size(), 1);
        QCOMPARE(results, 1);
    }

    void rootAloneDoesNotMove() {
        Fixture f;
        f.swipe(120);
        QVERIFY(!f.nav->isMoving());
        QCOMPARE(f.pageX(), 0);
        QVERIFY(!f.nav->backgroundView());
        QCOMPARE(f.nav->viewControllers().size(), 1);
    }

    void confirmationBeforeLeavingAForm_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("pops");
        QTest::newRow("确定") << QStringLiteral("确定") << true;
        QTest::newRow("取消") << QStringLiteral("取消") << false;
    }
    void confirmationBeforeLeavingAForm() {
        QFETCH(QString, answer);
        QFETCH(bool, pops);
        Fixture f;
        f.push(kFirstColour);
        const QString message = QStringLiteral("您是否放弃本次所编辑的内容");
        NotificationCenter::defaultCenter()->post(NotificationNames::PopShouldAlertNotification, {},
                                                  {{"popShouldAlert", true}, {"alertMessage", message}});
        QVERIFY(f.nav->popShouldAlert());
        QCOMPARE(f.nav->alertMessage(), message);

        f.swipe(80);
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().first();
        QCOMPARE(alert->title(), QString());
        QCOMPARE(alert->message(), message);
        QCOMPARE(alert->buttonTitles(), (QStringList{"确定", "取消"}));
        QCOMPARE(f.pageX(), 80); // the page waits for the answer where it was left
        QVERIFY(f.nav->isMoving());

        QVERIFY(alert->pressButton(answer));
        QTRY_VERIFY(!f.nav->isMoving());
        QCOMPARE(f.nav->viewControllers().size(), pops ? 1 : 2);
        QCOMPARE(f.pageX(), 0);
    }

    void confirmationSwitchedOff() {
        Fixture f;
        f.push(kFirstColour);
        NotificationCenter* center = NotificationCenter::defaultCenter();
        center->post(NotificationNames::PopShouldAlertNotification, {},
                     {{"popShouldAlert", true}, {"alertMessage", "您是否放弃本次所编辑的内容"}});
        center->post(NotificationNames::PopShouldAlertNotification, {},
                     {{"popShouldAlert", false}, {"alertMessage", ""}});
        QVERIFY(!f.nav->popShouldAlert());
        QVERIFY(f.nav->alertMessage().isNull());
        f.swipe(80);
        QTRY_COMPARE(f.nav->viewControllers().size(), 1);
        QVERIFY(AlertController::visibleAlerts().isEmpty());
    }

    void onePicturePerPageAboveTheRoot() {
        Fixture f;
        ViewController* first = f.push(kFirstColour);
        f.push(kSecondColour);
        f.push(Qt::white);
        QCOMPARE(f.nav->screenShotsList().size(), 3);
        f.nav->popToViewController(first, false);
        QCOMPARE(f.nav->screenShotsList().size(), 1);
        f.push(kSecondColour);
        f.push(Qt::white);
        f.nav->popToRootViewControllerAnimated(false);
        QVERIFY(f.nav->screenShotsList().isEmpty());
        f.push(kSecondColour);
        f.nav->popViewControllerAnimated(true);
        QVERIFY(f.nav->screenShotsList().isEmpty());
        QVERIFY(TestSupport::waitUntilStill(f.root->view()));
        // A push the stack refuses takes no picture.
        f.push(kFirstColour);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("already shown")));
        f.nav->pushViewController(f.root, false);
        QCOMPARE(f.nav->screenShotsList().size(), 1);
    }

    void pictureBehindIsThePageUnder_data() {
        QTest::addColumn<QString>("pop");
        QTest::newRow("to a page") << "page";
        QTest::newRow("to the root, then a push") << "root";
        QTest::newRow("by a swipe") << "swipe";
    }
    void pictureBehindIsThePageUnder() {
        QFETCH(QString, pop);
        Fixture f;
        ViewController* first = f.push(kFirstColour);
        f.push(kSecondColour);
        f.push(Qt::white);
        if (pop == QLatin1String("page")) {
            f.nav->popToViewController(first, false); // green over red
        } else if (pop == QLatin1String("root")) {
            f.nav->popToRootViewControllerAnimated(false);
            f.push(kFirstColour);
        } else {
            f.swipe(100);
            QTRY_COMPARE(f.nav->viewControllers().size(), 3);
            f.swipe(100);
            QTRY_COMPARE(f.nav->viewControllers().size(), 2);
        }
        QCOMPARE(f.nav->viewControllers().size(), 2);
        const QPoint finger = f.swipe(30, false);
        QVERIFY(f.nav->lastScreenShotView());
        QCOMPARE(centreOf(f.nav->lastScreenShotView()->pixmap()), kRootColour);
        f.lift(finger);
        QTRY_VERIFY(!f.nav->isMoving());
    }

    void mallCanAskForTheRoot_data() {
        QTest::addColumn<bool>("toRoot");
        QTest::newRow("one page") << false;
        QTest::newRow("to the root") << true;
    }
    void mallCanAskForTheRoot() {
        QFETCH(bool, toRoot);
        Fixture f;
        f.push(kFirstColour);
        f.push(kSecondColour);
        QVERIFY(!LSRequestObj::defaultHelper()->isToRootViewController()); // every push clears it
        LSRequestObj::defaultHelper()->setIsToRootViewController(toRoot);
        f.swipe(90);
        QTRY_VERIFY(!f.nav->isMoving());
        QCOMPARE(f.nav->viewControllers().size(), toRoot ? 1 : 2);
        QCOMPARE(f.nav->screenShotsList().size(), toRoot ? 0 : 1);
    }

    void cancelledDragSpringsBack() {
        Fixture f;
        f.push(kFirstColour);
        const QPoint finger = f.swipe(90, false);
        QCOMPARE(f.pageX(), 90);
        f.nav->panGesture()->setEnabled(false);
        QTRY_VERIFY(!f.nav->isMoving());
        QCOMPARE(f.pageX(), 0);
        QCOMPARE(f.nav->viewControllers().size(), 2);
        QVERIFY(!f.nav->backgroundView()->isVisible());
        f.lift(finger);
    }

    void listsKeepTheirOwnDrags() {
        Fixture f;
        auto* page = new ViewController;
        auto* table = new TableView(page->view());
        table->setGeometry(page->view()->rect());
        DeletableRows rows(table);
        table->reloadData();
        f.nav->pushViewController(page, false);
        // Events go to the list, which stays put, as the finger's do once it has pressed there.
        const QPoint row(250, 400);

        // Up and down: the list scrolls, the page stays.
        drag(table, row, row - QPoint(0, 240));
        QVERIFY(table->contentOffset().y() > 100);
        QVERIFY(!f.nav->isMoving());
        QCOMPARE(f.nav->viewControllers().size(), 2);

        // To the left on a row: the row shows its delete button, the page stays.
        table->setContentOffset(QPointF(0, 0));
        drag(table, row, row - QPoint(150, 0));
        QVERIFY(table->indexPathForDeleteConfirmation().isValid());
        QVERIFY(!f.nav->isMoving());
        QCOMPARE(f.pageX(), 0);

        // To the right: the page goes back.
        f.swipe(120);
        QTRY_COMPARE(f.nav->viewControllers().size(), 1);
    }

    // A drag back is a drag wherever the finger lands: the list row or the button under it takes no
    // tap from the press, and the page goes back.
    void pressUnderTheDragIsNoTap_data() {
        QTest::addColumn<bool>("onButton");
        QTest::newRow("a list row") << false;
        QTest::newRow("a button in the list") << true;
    }
    void pressUnderTheDragIsNoTap() {
        QFETCH(bool, onButton);
        Fixture f;
        auto* page = new ViewController;
        auto* table = new TableView(page->view());
        table->setGeometry(page->view()->rect());
        DeletableRows rows(table);
        ChosenRows chosen;
        table->setDelegate(&chosen);
        int clicks = 0;
        if (onButton) {
            auto* header = new QWidget;
            header->resize(page->view()->width(), 400);
            auto* button = new QPushButton(QStringLiteral("加入购物车"), header);
            button->setGeometry(50, 250, 200, 100); // under the finger at (100, 300)
            connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
            table->setTableHeaderView(header);
        }
        table->reloadData();
        f.nav->pushViewController(page, false);

        QVERIFY(TestSupport::comeBack(f.nav, TestSupport::Road::Drag));
        QCOMPARE(chosen.count, 0);
        QCOMPARE(clicks, 0);
        QCOMPARE(f.nav->viewControllers().size(), 1);
    }

    // A finger that a gesture takes from a banner or a paged carousel is no swipe of theirs (nor a
    // tap): the drag back takes the page away with the carousel on its page, and the list around
    // it scrolls with the carousel on its page. A finger that swipes the carousel to the left,
    // which is neither, still turns it.
    void carouselUnderATakenFinger_data() {
        QTest::addColumn<bool>("banner");
        QTest::addColumn<QString>("finger"); // "drag back", "scroll" (up), "swipe" (to the left)
        for (const bool banner : {true, false})
            for (const char* finger : {"drag back", "scroll", "swipe"})
                QTest::addRow("%s, %s", banner ? "banner" : "paged carousel", finger) << banner << finger;
    }
    void carouselUnderATakenFinger() {
        QFETCH(bool, banner);
        QFETCH(QString, finger);
        Fixture f;
        auto* page = new ViewController;
        auto* list = new ScrollView(page->view());
        list->setGeometry(page->view()->rect());
        list->setContentSize(QSizeF(list->width(), list->height() * 2));
        const QRect under(0, 200, list->width(), 200); // the finger lands at (100, 300)
        int taps = 0;
        ThreePages pages;
        QPointer<BannerCarousel> carousel;
        QPointer<PagedFlowView> flow;
        if (banner) {
            carousel = new BannerCarousel(list->contentView());
            carousel->setGeometry(under);
            carousel->setInterval(0); // turned by hand only
            carousel->setPages(3, [](int) { return new QLabel; });
            carousel->setTapAction([&taps](int) { ++taps; });
        } else {
            flow = new PagedFlowView(list->contentView());
            flow->setGeometry(under);
            flow->setDataSource(&pages);
            flow->setDelegate(&pages);
            flow->reloadData();
        }
        const auto shownPage = [&] {
            return carousel ? carousel->currentPageIndex() : flow->currentPageIndex();
        };
        f.nav->pushViewController(page, false);
        QVERIFY(TestSupport::waitUntilStill(page->view()));

        if (finger == "drag back") {
            QVERIFY(TestSupport::comeBack(f.nav, TestSupport::Road::Drag));
            QVERIFY(carousel || flow);
            QCOMPARE(shownPage(), 0);
        } else {
            const QPoint step = finger == "scroll" ? QPoint(0, -60) : QPoint(-60, 0);
            QWindow* window = f.window()->windowHandle();
            const QPoint press = page->view()->mapTo(f.window(), QPoint(200, 300));
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, press);
            QTest::mouseMove(window, press + step);
            QTest::mouseMove(window, press + step * 2);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, press + step * 2);
            QCOMPARE(list->contentOffset().y() > 0, finger == "scroll");
            QCOMPARE(shownPage(), finger == "swipe" ? 1 : 0);
            QCOMPARE(f.nav->viewControllers().size(), 2);
        }
        QCOMPARE(taps + pages.selected, 0);
        QTRY_VERIFY(!f.nav->isMoving());
    }

    // A pager under the finger keeps a drag that turns it back a page. On its first page all it could
    // do is pull at its edge: the drag is the page's, even from a finger that starts slowly, whose
    // first moves reach the pager before the drag back begins.
    void pagerOnItsFirstPageLeavesTheDrag_data() {
        QTest::addColumn<int>("pagerPage");
        QTest::addColumn<TestSupport::Pace>("pace");
        QTest::addColumn<bool>("pops");
        QTest::newRow("first page, slow finger") << 0 << TestSupport::Pace::Slow << true;
        QTest::newRow("second page, slow finger") << 1 << TestSupport::Pace::Slow << false;
        QTest::newRow("second page, quick finger") << 1 << TestSupport::Pace::Quick << false;
    }
    void pagerOnItsFirstPageLeavesTheDrag() {
        QFETCH(int, pagerPage);
        QFETCH(TestSupport::Pace, pace);
        QFETCH(bool, pops);
        Fixture f;
        auto* page = new ViewController;
        auto* pager = new ScrollView(page->view());
        pager->setGeometry(page->view()->rect());
        pager->setPagingEnabled(true);
        const int width = pager->width();
        pager->setContentSize(QSizeF(width * 3, pager->height()));
        pager->setContentOffset(QPointF(width * pagerPage, 0));
        f.nav->pushViewController(page, false);
        QVERIFY(TestSupport::waitUntilStill(page->view()));

        TestSupport::dragBack(f.nav, 250, QPoint(100, 300), true, pace);
        if (pops) {
            QTRY_COMPARE(f.nav->viewControllers().size(), 1);
        } else {
            QTRY_COMPARE(pager->contentOffset(), QPointF(0, 0)); // back a page
            QCOMPARE(f.nav->viewControllers().size(), 2);
            QCOMPARE(f.pageX(), 0);
        }
        QTRY_VERIFY(!f.nav->isMoving());
    }

    void ratingBarKeepsItsDrags() {
        Fixture f;
        ViewController* page = f.push(kFirstColour);
        auto* stars = new RatingBar(QRect(0, 250, 375, 100), page->view());
        stars->show();
        f.swipe(120); // lands at (100, 300): on the bar
        QVERIFY(!f.nav->isMoving());
        QCOMPARE(f.nav->viewControllers().size(), 2);
        QCOMPARE(f.pageX(), 0);
    }
};

NW_TEST(MLNavigationControllerTest)
#include "MLNavigationControllerTest.moc"
