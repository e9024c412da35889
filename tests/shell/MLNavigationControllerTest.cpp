#include "ShellFixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "shell/LSRequestObj.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace ShellTest;

namespace shelltest {
// Stands in for the pages' star rating bar: the swipe-back leaves its drags alone.
class RatingBar final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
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

        // A finger that lands on the top page at (100, 300), moves 12 points right (the drag
        // begins there) and then `distance` points further; released there unless asked not to.
        // Answers where the finger is, in the window.
        QPoint swipe(int distance, bool release = true) {
            QWidget* page = nav->topViewController()->view();
            const QPoint press = page->mapTo(window(), QPoint(100, 300));
            const QPoint end = press + QPoint(12 + distance, 0);
            QWidget* touched = page->childAt(100, 300); // the finger lands on what is there
            if (!touched) touched = page;
            fingerDown(touched, touched->mapFrom(window(), press));
            fingerMove(window(), press + QPoint(12, 0));
            fingerMove(window(), press + QPoint(12 + distance / 2, 0));
            fingerMove(window(), end);
            if (release) fingerUp(window(), end);
            return end;
        }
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
        fingerUp(f.window(), finger);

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
        fingerUp(f.window(), finger);
        QTRY_COMPARE(f.nav->viewControllers().size(), 1);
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
        fingerUp(f.window(), finger);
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
        fingerUp(f.window(), finger);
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

    void ratingBarKeepsItsDrags() {
        Fixture f;
        ViewController* page = f.push(kFirstColour);
        auto* stars = new shelltest::RatingBar(page->view());
        stars->setGeometry(0, 250, 375, 100);
        stars->show();
        f.swipe(120); // lands at (100, 300): on the bar
        QVERIFY(!f.nav->isMoving());
        QCOMPARE(f.nav->viewControllers().size(), 2);
        QCOMPARE(f.pageX(), 0);
    }
};

NW_TEST(MLNavigationControllerTest)
#include "MLNavigationControllerTest.moc"
