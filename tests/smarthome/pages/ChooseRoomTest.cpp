#include "SmartHomePageFixture.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/ShellScenes.h"
#include "smarthome/pages/PVChooseRoomVC.h"
#include "store/NotificationNames.h"
#include "support/WayBack.h"
#include "ui/Finger.h"
#include "ui/SharedScenes.h"

using namespace SmartHomePageTest;

namespace {
QVariantList twoHouses() {
    return {bind("301", "青松小区", "3栋301"), bind("302", "青松小区", "3栋302")};
}

struct Posts : QObject {
    int count = 0;
    explicit Posts(const QString& name, std::function<void()> then = {}) {
        NotificationCenter::defaultCenter()->addObserver(this, name, [this, then](const Notification&) {
            ++count;
            if (then) then();
        });
    }
};
} // namespace

// The house chooser and the smart-home tab's navigation controller.
class ChooseRoomTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    PVChooseRoomVC* openChooser(const QString& current) {
        PVChooseRoomVC* chooser = PVChooseRoomVC::openFrom(f->nav->topViewController(), current, "1");
        // Nothing on top but the chooser: the caller's checks fail on a missing one.
        if (chooser &&
            !QTest::qWaitFor(
                [&] { return chooser->appearanceState() == ViewController::AppearanceState::Appeared; },
                5000))
            return nullptr;
        return chooser;
    }
    static bool checked(PVChooseRoomVC* chooser, int row) {
        TableViewCell* cell = chooser->tableView()->cellForRowAtIndexPath({0, row});
        return cell && Tag::find(cell->contentView(), 1000)->isVisibleTo(cell);
    }
    static void tapRow(PVChooseRoomVC* chooser, int row) {
        TableViewCell* cell = chooser->tableView()->cellForRowAtIndexPath({0, row});
        QVERIFY(cell);
        Finger::tap(cell->contentView(), QPoint(cell->width() / 2, 5));
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<Fixture>();
        logIn(twoHouses());
    }
    void cleanup() {
        f.reset();
        Screen::reset();
    }

    void rowsAndCheckMarks_data() {
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QList<bool>>("marks");
        QTest::newRow("second house") << twoHouses() << "青松小区3栋302" << QList<bool>{false, true};
        QTest::newRow("same names both checked")
            << QVariantList{bind("301", "青松小区", "3栋301"), bind("309", "青松小区", "3栋301")}
            << "青松小区3栋301" << QList<bool>{true, true};
        QTest::newRow("no match") << twoHouses() << "请选择小区" << QList<bool>{false, false};
        QTest::newRow("no house") << QVariantList{} << "请选择小区" << QList<bool>{};
    }
    void rowsAndCheckMarks() {
        QFETCH(QVariantList, binds);
        QFETCH(QString, current);
        QFETCH(QList<bool>, marks);
        logIn(binds);
        PVChooseRoomVC* chooser = openChooser(current);
        QVERIFY(chooser);
        QCOMPARE(chooser->title(), PVChooseRoomVC::kTitle);
        TableView* table = chooser->tableView();
        QCOMPARE(table->numberOfRowsInSection(0), marks.size() + 1);
        auto* count =
            qobject_cast<QLabel*>(Tag::find(table->cellForRowAtIndexPath({0, 0})->contentView(), 2001));
        QCOMPARE(count->text(), QStringLiteral("目前已绑定%1个房间").arg(marks.size()));
        for (int row = 0; row < marks.size(); ++row)
            QCOMPARE(checked(chooser, row + 1), marks.at(row));
    }

    void rowHeights_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("title");
        QTest::addColumn<qreal>("house");
        QTest::newRow("375") << Screen::kProfile375x667 << 30.0 << 55.0;
        QTest::newRow("414") << Screen::kProfile414x736 << 33.12 << 60.72;
    }
    void rowHeights() {
        QFETCH(QSize, screen);
        QFETCH(qreal, title);
        QFETCH(qreal, house);
        Screen::setProfile(screen);
        PVChooseRoomVC chooser;
        QCOMPARE(*chooser.heightForRowAtIndexPath(nullptr, {0, 0}), title);
        QCOMPARE(*chooser.heightForRowAtIndexPath(nullptr, {0, 1}), house);
    }

    void countRowAndBackBeforeChoice() {
        PVChooseRoomVC* chooser = openChooser("青松小区3栋301");
        Posts relogins(NotificationNames::MQTTReLogin);
        tapRow(chooser, 0);
        QVERIFY(TestSupport::waitForTimers(chooser));
        QCOMPARE(relogins.count, 0);
        QVERIFY(PVChooseRoomVC::chooserCanGoBack());
        chooser->back(nullptr);
        QTRY_VERIFY(f->nav->topViewController() != chooser);
    }

    // A choice (of the checked house too) rewrites the ids, forgets the gateway, asks for a new
    // link and moves on after 2.5 s; back does nothing meanwhile.
    void choiceMovesOn_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("apExist"); // what the link choice found by then
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("homeBelow");
        QTest::addColumn<QString>("shown");
        QTest::newRow("other house, gateway") << 2 << "1"
                                              << "wifi" << false << "PVNewSmartHomeFirstPageVC";
        QTest::newRow("checked house, no gateway") << 1 << "0"
                                                   << "server" << false << "PVMainAddAPVC";
        QTest::newRow("gateway without login") << 2 << "1"
                                               << "nullAP" << false << "PVMainAddAPVC";
        QTest::newRow("home page below") << 2 << "1"
                                         << "server" << true << "PVNewSmartHomeFirstPageVC";
    }
    void choiceMovesOn() {
        QFETCH(int, row);
        QFETCH(QString, apExist);
        QFETCH(QString, mode);
        QFETCH(bool, homeBelow);
        QFETCH(QString, shown);
        PVNewSmartHomeFirstPageVC* home = homeBelow ? f->pushHome() : nullptr;
        PVChooseRoomVC* chooser = openChooser("青松小区3栋301");
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        // What the chooser wrote and forgot when it asked for a new link (the moment to look: on a
        // busy machine the chooser may have moved on before the tap returns, and the page it shows
        // sends a command); then the link choice's result.
        QString apExistAsked;
        QString modeAsked;
        bool resendTimerAtAsk = true;
        bool roomChangedAtAsk = false;
        QVERIFY(!PVAppDelegate::shared()->changRoomFlag());
        Posts relogins(NotificationNames::MQTTReLogin, [&] {
            apExistAsked = defaults->stringForKey(UserDefaultsKeys::IsAPExist);
            modeAsked = PVAppDelegate::shared()->serverOrWifi();
            roomChangedAtAsk = PVAppDelegate::shared()->changRoomFlag();
            resendTimerAtAsk = PVAppDelegate::shared()->reSendMsgTimer() != nullptr;
            defaults->setObject(apExist, UserDefaultsKeys::IsAPExist);
            PVAppDelegate::shared()->setServerOrWifi(mode);
        });
        // While the wait text shows the chooser is still on top, and back and a second tap do
        // nothing.
        bool waitShown = false;
        bool chooserOnTopWhileWaiting = false;
        int reloginsWhileWaiting = -1;
        const int* reloginCount = &relogins.count;
        QObject watch; // the watch ends with this test
        connect(ProgressHUD::shared(), &ProgressHUD::changed, &watch, [&] {
            if (waitShown || ProgressHUD::status() != PVChooseRoomVC::kWaitText) return;
            waitShown = true;
            chooserOnTopWhileWaiting = f->nav->topViewController() == chooser;
            QVERIFY(!PVChooseRoomVC::chooserCanGoBack());
            chooser->back(nullptr);
            tapRow(chooser, row);
            reloginsWhileWaiting = *reloginCount;
        });
        auto* timer = new QTimer(PVAppDelegate::shared());
        timer->start(60000);
        PVAppDelegate::shared()->setReSendMsgTimer(timer);
        tapRow(chooser, row);
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomID),
                 QString::fromLatin1(row == 1 ? "301" : "302"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomVID), QStringLiteral("12"));
        QCOMPARE(apExistAsked, QStringLiteral("0"));
        QCOMPARE(modeAsked, PVAppDelegate::kLinkServer);
        QVERIFY(roomChangedAtAsk); // the room-changed flag is set for the pages of the new house
        QVERIFY(!resendTimerAtAsk);
        QCOMPARE(relogins.count, 1);
        QTRY_COMPARE(f->topScene(), shown);
        QVERIFY(waitShown);
        QVERIFY(chooserOnTopWhileWaiting);
        QCOMPARE(reloginsWhileWaiting, 1);
        QCOMPARE(relogins.count, 1);
        if (homeBelow) {
            QCOMPARE(f->nav->topViewController(), home);
            QCOMPARE(f->nav->viewControllers().size(), 2);
        }
    }

    // The stack's drag back does nothing during the wait; after the move to the add-gateway page
    // it leads back to a chooser that takes a choice again and whose back button works.
    void dragBackDuringAndAfterTheWait() {
        f->nav->awakeFromNib(); // the drag back on, as the storyboard's stacks have it
        PVChooseRoomVC* chooser = openChooser("青松小区3栋301");
        QVERIFY(chooser);
        const QPointer<PVChooseRoomVC> watched(chooser);
        Posts relogins(NotificationNames::MQTTReLogin);
        // The wait's message is up: a drag back leaves the chooser on top.
        bool draggedWhileWaiting = false;
        QObject watch; // the watch ends with this test
        connect(ProgressHUD::shared(), &ProgressHUD::changed, &watch, [&] {
            if (draggedWhileWaiting || ProgressHUD::status() != PVChooseRoomVC::kWaitText) return;
            draggedWhileWaiting = true;
            TestSupport::dragBack(f->nav);
        });
        tapRow(chooser, 2);
        QCOMPARE(relogins.count, 1);
        QTRY_COMPARE(f->topScene(), QStringLiteral("PVMainAddAPVC"));
        QVERIFY(draggedWhileWaiting);
        QCOMPARE(f->nav->viewControllers().size(), 3); // root, chooser, add-gateway page
        QVERIFY(f->nav->canDragBack());

        QVERIFY(TestSupport::waitUntilStill(f->nav->view()));
        TestSupport::dragBack(f->nav);
        QTRY_COMPARE(f->nav->topViewController(), chooser);
        QTRY_COMPARE(chooser->appearanceState(), ViewController::AppearanceState::Appeared);
        QVERIFY(chooser->tableView()->isEnabled());
        QVERIFY(PVChooseRoomVC::chooserCanGoBack());
        tapRow(chooser, 1);
        QCOMPARE(relogins.count, 2);
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ChooseRoomID),
                 QStringLiteral("301"));
        QTRY_COMPARE(f->nav->viewControllers().size(), 3); // a new add-gateway page above it
        QTRY_COMPARE(f->topScene(), QStringLiteral("PVMainAddAPVC"));
        QVERIFY(TestSupport::waitUntilStill(f->nav->view()));
        f->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(chooser->appearanceState(), ViewController::AppearanceState::Appeared);
        chooser->back(nullptr);
        QTRY_VERIFY(!watched || !f->nav->viewControllers().contains(chooser));
        QCOMPARE(f->nav->viewControllers().size(), 1);
    }

    // The chooser shows the houses bound and the current one each time it shows: a house unbound
    // while a page covered it is gone, and the tick is on the house current now; a choice moves
    // the tick at once.
    void readsTheHousesOnEachAppearance() {
        PVChooseRoomVC* chooser = openChooser("青松小区3栋301");
        QVERIFY(chooser);
        QVERIFY(checked(chooser, 1));
        auto* cover = new ViewController;
        f->nav->pushViewController(cover, false);
        // 3栋301 unbound meanwhile: the bind list keeps 3栋302, which becomes current.
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(QVariantList{bind("302", "青松小区", "3栋302")},
                                                              QStringLiteral("bind"));
        f->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(chooser->appearanceState(), ViewController::AppearanceState::Appeared);
        QCOMPARE(chooser->tableView()->numberOfRowsInSection(0), 2);
        QCOMPARE(chooser->bindingInfo().first().toMap().value("hid").toString(), QStringLiteral("302"));
        QVERIFY(checked(chooser, 1));

        // Another house bound meanwhile: listed; a choice moves the tick at once.
        cover = new ViewController;
        f->nav->pushViewController(cover, false);
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(twoHouses(), QStringLiteral("bind"));
        f->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(chooser->appearanceState(), ViewController::AppearanceState::Appeared);
        QCOMPARE(chooser->tableView()->numberOfRowsInSection(0), 3);
        QVERIFY(!checked(chooser, 1));
        QVERIFY(checked(chooser, 2));
        tapRow(chooser, 1);
        QVERIFY(checked(chooser, 1));
        QVERIFY(!checked(chooser, 2));
    }

    void tabRootPushesByGateway_data() {
        QTest::addColumn<QString>("village");
        QTest::addColumn<QString>("apExist");
        QTest::addColumn<QString>("pushed"); // "" nothing
        QTest::newRow("no village") << ""
                                    << "1"
                                    << "";
        QTest::newRow("gateway") << "12"
                                 << "1"
                                 << "PVNewSmartHomeFirstPageVC";
        QTest::newRow("no gateway") << "12"
                                    << "0"
                                    << "PVMainAddAPVC";
    }
    void tabRootPushesByGateway() {
        QFETCH(QString, village);
        QFETCH(QString, apExist);
        QFETCH(QString, pushed);
        if (!village.isEmpty())
            UserInfoHelper::share()->saveSelectVillageDic({{"vid", village}, {"des", "青松小区"}});
        UserDefaults::standardUserDefaults()->setObject(apExist, UserDefaultsKeys::IsAPExist);
        auto* nav = qobject_cast<NavigationController*>(
            Storyboard::instantiate(SharedScenes::kSmartHomeTabNavigation));
        QVERIFY(nav);
        nav->setViewControllers({new ViewController});
        f->window->setRootViewController(nav);
        QTRY_VERIFY(nav->isViewLoaded());
        if (pushed.isEmpty()) {
            QCOMPARE(nav->viewControllers().size(), 1);
            return;
        }
        QCOMPARE(nav->viewControllers().size(), 2);
        ViewController* top = nav->topViewController();
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), pushed);
    }
};

NW_TEST(ChooseRoomTest)
#include "ChooseRoomTest.moc"
