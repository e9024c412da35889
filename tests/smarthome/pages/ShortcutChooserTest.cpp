#include "RoomChooserSupport.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/views/Screen.h"
#include "smarthome/pages/PVNewSHAddShortCutListVC.h"
#include "smarthome/pages/SmartHomePageSupport.h"

using namespace RoomChooserTest;

namespace {
// A shortcut as the home page hands it over.
PVSHDevice::Ptr shortcutDevice(const char* id, const char* ct) {
    auto record = std::make_shared<PVSHDevice>();
    record->setDev_id(QString::fromLatin1(id));
    record->setContrl_type(QString::fromLatin1(ct));
    const int type = QString::fromLatin1(ct).toInt();
    record->setIsScene(type >= 34 && type <= 37 ? QStringLiteral("2") : QStringLiteral("0"));
    return record;
}

// The "SD" list of the last ASC the gateway got.
QVariantList savedList(const Fixture& f) {
    const QList<QVariantMap> commands = f.commands();
    for (auto it = commands.crbegin(); it != commands.crend(); ++it)
        if (it->value("MT") == QLatin1String("ASC")) return it->value("SD").toList();
    return {QStringLiteral("no ASC")};
}

QVariantMap entry(const char* id, const char* type) {
    return {{"DI", QString::fromLatin1(id)}, {"DT", QString::fromLatin1(type)}};
}

// The page's acts may go: the gateway's state is known, no re-read runs or is due.
bool gateOpen(const QObject* page) {
    const ActGate* gate = ActGate::of(page);
    return gate && gate->isOpen();
}

int sentCount(const Fixture& f, const char* type) {
    int count = 0;
    for (const QVariantMap& command : f.commands())
        count += command.value("MT") == QLatin1String(type) ? 1 : 0;
    return count;
}

// A gateway that keeps the house's shortcuts: CNT lists them with the rooms, an ASC that acts
// replaces them with its list; each ASC gets `answer`.
struct ShortcutGateway {
    QVariantList held;
    bool acts = true;
    GatewayAnswer answer = GatewayAnswer::reply("ASC", "200", QStringLiteral("保存成功"));
    // Seconds the room lists and the house's CNT come late.
    double lcdDelay = 0;
    double cntDelay = 0;

    explicit ShortcutGateway(Fixture& f, QVariantList shortcuts)
        : held(std::move(shortcuts)) {
        f.gateway.script().setResponder([this](const QVariantMap& command) -> std::optional<GatewayAnswer> {
            const QString type = command.value("MT").toString();
            if (type == QLatin1String("LCD")) return lcd(command.value("RI").toString()).late(lcdDelay);
            if (type == QLatin1String("CNT"))
                return cntAnswer({room(3), sceneRoom(), securityRoom()}, held).late(cntDelay);
            if (type != QLatin1String("ASC")) return std::nullopt;
            if (acts) {
                held.clear();
                for (const QVariant& item : command.value("SD").toList())
                    held << shortcut(item.toMap().value("DI").toString(), item.toMap().value("DT").toString(),
                                     "0");
            }
            return answer;
        });
    }
};
} // namespace

// The shortcut chooser: the fixed room and every room of the house, the marks of the home page's
// shortcuts, the limit of seven, the saved list and what the answer does.
class ShortcutChooserTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    PVNewSHAddShortCutListVC* open(const PVSHDevice::List& shortcuts,
                                   const QVariantList& rooms = {room(3), sceneRoom(), securityRoom()}) {
        auto* page = new PVNewSHAddShortCutListVC;
        page->setRoomArr(rooms);
        page->setShortCutArr(shortcuts);
        f->nav->pushViewController(page, false);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!page->model()->isLoading() && !ProgressHUD::isVisible(), 10000); }();
        return page;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<Fixture>();
        answerRoomLists(*f);
    }
    void cleanup() { f.reset(); }

    // Three shortcuts held, four more marked, the eighth refused; the save lists the fixed items
    // first (arm and disarm together), then the rooms' in grid order.
    void threeHeldPlusFourThenTheLimit() {
        PVNewSHAddShortCutListVC* page =
            open({shortcutDevice("255", "34"), shortcutDevice("10", "3"), shortcutDevice("4", "17")});
        QCOMPARE(page->title(), PVNewSHAddShortCutListVC::kTitle);
        QCOMPARE(sections(page->grid()), (QStringList{":布防*,撤防,全开,全关", "房间3:吸顶灯*,台灯,壁灯,窗帘",
                                                      "场景:回家,起床*,夜灯", "安防:门磁"}));
        QCOMPARE(page->selectionCount(), 3);
        tap(page->grid(), 0, 1); // 撤防, with 布防
        tap(page->grid(), 0, 2);
        tap(page->grid(), 1, 1);
        tap(page->grid(), 2, 0);
        QCOMPARE(page->selectionCount(), 7);
        tap(page->grid(), 3, 0);
        QCOMPARE(f->hud.statuses.last(), PVNewSHAddShortCutListVC::kLimitText);
        QCOMPARE(sections(page->grid()).at(3), QStringLiteral("安防:门磁"));
        QTRY_VERIFY(!ProgressHUD::isVisible()); // the message covers the page while it shows
        // Unmarking frees a place.
        tap(page->grid(), 1, 0);
        tap(page->grid(), 3, 0);
        QCOMPARE(page->selectionCount(), 7);

        f->gateway.script().setAnswer("ASC", GatewayAnswer::reply("ASC", "200", QStringLiteral("保存成功")));
        const int waits = f->hud.statuses.count(SmartHomePageSupport::kWaitStatus);
        TapOnAnswer third(*f, page, saveButton(page), QStringLiteral("ASC")); // as the page goes back
        saveButton(page)->click();
        saveButton(page)->click(); // sent once
        QTRY_COMPARE(f->topScene(), QStringLiteral("ViewController"));
        QVERIFY(third.pageOnTop);
        QCOMPARE(f->hud.statuses.count(SmartHomePageSupport::kWaitStatus), waits + 1);
        QCOMPARE(savedList(*f),
                 (QVariantList{entry("255", "34"), entry("256", "35"), entry("257", "36"), entry("12", "3"),
                               entry("3", "1"), entry("4", "17"), entry("41", "6")}));
        int saves = 0;
        for (const QVariantMap& command : f->commands())
            saves += command.value("MT") == QLatin1String("ASC");
        QCOMPARE(saves, 1);
        QVERIFY(f->hud.statuses.contains(QStringLiteral("保存成功")));
    }

    // With nothing marked the list is empty; a house without rooms offers the fixed room alone.
    // The sensor mode, asked with "1": a permanent zone's sensor is offered; otherwise not.
    void sensorModeOffersPermanentZones_data() { sensorModeRows(); }
    void sensorModeOffersPermanentZones() {
        QFETCH(QString, flag);
        QFETCH(QString, shown);
        auto* page = new PVNewSHAddShortCutListVC;
        page->setShortCutArr({});
        QCOMPARE(room3InSensorMode(*f, page, flag), shown);
    }

    void emptySave() {
        PVNewSHAddShortCutListVC* page = open({shortcutDevice("257", "36")}, {});
        QCOMPARE(sections(page->grid()), QStringList{":布防,撤防,全开*,全关"});
        tap(page->grid(), 0, 2);
        QCOMPARE(page->selectionCount(), 0);
        saveButton(page)->click();
        QTRY_COMPARE(savedList(*f), QVariantList());
        const QByteArray sent = f->gateway.commands().last();
        QVERIFY2(sent.contains(R"("SD":[])"), sent.constData());
    }

    // A shortcut no longer offered (its device gone) neither counts nor is saved again: of seven
    // handed in, six show marked, and a seventh item can be marked.
    void shortcutNoLongerListed() {
        PVNewSHAddShortCutListVC* page =
            open({shortcutDevice("99", "3"), shortcutDevice("258", "37"), shortcutDevice("255", "34"),
                  shortcutDevice("256", "35"), shortcutDevice("257", "36"), shortcutDevice("10", "3"),
                  shortcutDevice("4", "17")});
        QCOMPARE(sections(page->grid()).at(0), QStringLiteral(":布防*,撤防*,全开*,全关*"));
        QCOMPARE(page->selectionCount(), 6);
        const int messages = f->hud.statuses.count(PVNewSHAddShortCutListVC::kLimitText);
        tap(page->grid(), 1, 1); // 台灯
        QCOMPARE(page->selectionCount(), 7);
        QCOMPARE(f->hud.statuses.count(PVNewSHAddShortCutListVC::kLimitText), messages);
        QCOMPARE(sections(page->grid()).at(1), QStringLiteral("房间3:吸顶灯*,台灯*,壁灯,窗帘"));
        tap(page->grid(), 1, 2); // the eighth
        QCOMPARE(f->hud.statuses.last(), PVNewSHAddShortCutListVC::kLimitText);
        f->gateway.script().setAnswer("ASC", GatewayAnswer::reply("ASC", "200", QStringLiteral("保存成功")));
        saveButton(page)->click();
        QTRY_COMPARE(savedList(*f), (QVariantList{entry("255", "34"), entry("256", "35"), entry("257", "36"),
                                                  entry("258", "37"), entry("10", "3"), entry("12", "3"),
                                                  entry("4", "17")}));
    }

    // Ids go into the saved list as the gateway sent them: a quote or a backslash in one cannot
    // change the command.
    void idsWithQuotesAndBackslashes() {
        const QString odd = QStringLiteral("1\",\"DT\":\"99\\");
        f->gateway.script().setResponder([odd](const QVariantMap& command) -> std::optional<GatewayAnswer> {
            if (command.value("MT") != QLatin1String("LCD")) return std::nullopt;
            if (command.value("RI") != QLatin1String("3")) return lcd(command.value("RI").toString());
            QVariantMap lamp = deviceObject("0", "3", "吸顶灯");
            lamp.insert("DI", odd);
            return GatewayAnswer::reply("LCD", "200", {},
                                        QVariantMap{{"UF", "7"}, {"RI", "3"}, {"DL", QVariantList{lamp}}});
        });
        PVNewSHAddShortCutListVC* page = open({shortcutDevice(odd.toUtf8().constData(), "3")});
        QCOMPARE(sections(page->grid()).at(1), QStringLiteral("房间3:吸顶灯*"));
        saveButton(page)->click();
        QTRY_COMPARE(savedList(*f), (QVariantList{QVariantMap{{"DI", odd}, {"DT", "3"}}}));
    }

    // Sizes: a quarter of the width less 30, 76 high; the scene room's items 68 high with the
    // outer ones 15 wider. Headers 41 high except the first; the marker in the room type's colour.
    void gridLayout() {
        PVNewSHAddShortCutListVC* page = open({});
        CollectionView* grid = page->grid()->collectionView();
        const qreal width = (Screen::width() - 30) / 4.0;
        QCOMPARE(grid->layoutAttributesForItemAtIndexPath(IndexPath::forItem(1, 1)).frame.size(),
                 QSizeF(width, 76));
        QCOMPARE(grid->layoutAttributesForItemAtIndexPath(IndexPath::forItem(0, 2)).frame.size(),
                 QSizeF(width + 15, 68));
        QCOMPARE(grid->layoutAttributesForItemAtIndexPath(IndexPath::forItem(1, 2)).frame.size(),
                 QSizeF(width, 68));
        QVERIFY(!grid->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader(),
                                                       IndexPath::forItem(0, 0)));
        const std::pair<int, QColor> markers[] = {
            {1, QColor(100, 135, 250)}, {2, QColor(186, 118, 219)}, {3, QColor(245, 98, 44)}};
        for (const auto& [section, colour] : markers) {
            auto* header = qobject_cast<PVSHGuDingTitleView*>(grid->supplementaryViewForElementKind(
                CollectionView::elementKindSectionHeader(), IndexPath::forItem(0, section)));
            QVERIFY(header);
            QCOMPARE(header->height(), 41);
            QCOMPARE(header->markerColor(), colour);
        }
        // Each cell shows its picture: the fixed items' and a scene's chooser picture.
        QCOMPARE(cellAt(page->grid(), 0, 0)->imageName(), QStringLiteral("SH_allOpenOrAllClose2.png"));
        QVERIFY(!cellAt(page->grid(), 2, 1)->imageName().isEmpty());
    }

    // A refused save keeps the marks; a refresh brings back the home page's.
    void failedSaveThenRefresh() {
        PVNewSHAddShortCutListVC* page = open({shortcutDevice("10", "3")});
        tap(page->grid(), 0, 0);
        f->gateway.script().setAnswer("ASC", GatewayAnswer::reply("ASC", "300", QStringLiteral("保存失败")));
        saveButton(page)->click();
        QTRY_COMPARE(f->hud.find(QStringLiteral("保存失败")).kind, ProgressHUD::Kind::Error);
        QTRY_VERIFY(!ProgressHUD::isVisible()); // the told second is over
        QCOMPARE(f->nav->topViewController(), page);
        QCOMPARE(sections(page->grid()).at(0), QStringLiteral(":布防*,撤防,全开,全关"));
        page->grid()->collectionView()->refreshHeader()->beginRefreshing();
        QTRY_VERIFY(!page->model()->isLoading() && !ProgressHUD::isVisible());
        QCOMPARE(sections(page->grid()).mid(0, 2),
                 (QStringList{":布防,撤防,全开,全关", "房间3:吸顶灯*,台灯,壁灯,窗帘"}));
        QCOMPARE(page->selectionCount(), 1);
    }

    // A save the gateway never answers ends its wait with a message.
    void unansweredSave() {
        PVNewSHAddShortCutListVC* page = open({});
        f->gateway.script().setAnswer("ASC", GatewayAnswer::silent());
        saveButton(page)->click();
        QTRY_COMPARE(f->hud.find(PVNewSHAddShortCutListVC::kNoAnswerText).kind, ProgressHUD::Kind::Error);
        QCOMPARE(f->nav->topViewController(), page);
    }

    // A save whose answer does not reach the page (its wait cancelled, or no answer in time) has
    // the page read the house's shortcuts: held as sent, the page goes back as saved; not, the
    // grid shows the gateway's and a second 保存 sends one ASC. A timed-out save that did not go
    // through says so; a cancelled one says nothing.
    void lostSave_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("acted");
        QTest::newRow("cancelled, saved") << true << true;
        QTest::newRow("cancelled, not saved") << true << false;
        QTest::newRow("no answer, saved") << false << true;
        QTest::newRow("no answer, not saved") << false << false;
    }
    void lostSave() {
        QFETCH(bool, cancelled);
        QFETCH(bool, acted);
        ShortcutGateway gateway(*f, {shortcut("10", "3", "1")});
        gateway.acts = acted;
        gateway.answer = GatewayAnswer::silent();
        PVNewSHAddShortCutListVC* page = open({shortcutDevice("10", "3")});
        tap(page->grid(), 0, 0); // 布防
        saveButton(page)->click();
        QTRY_COMPARE(sentCount(*f, "ASC"), 1);
        if (cancelled) QVERIFY(ProgressHUD::pressCancel());
        if (acted) {
            QTRY_COMPARE(f->topScene(), QStringLiteral("ViewController"));
        } else {
            QTRY_VERIFY(sentCount(*f, "CNT") == 1 && gateOpen(page) && !ProgressHUD::isVisible());
            QCOMPARE(f->nav->topViewController(), page);
            QCOMPARE(sections(page->grid()).mid(0, 2),
                     (QStringList{":布防,撤防,全开,全关", "房间3:吸顶灯*,台灯,壁灯,窗帘"}));
            QCOMPARE(page->selectionCount(), 1);
            QCOMPARE(f->hud.statuses.contains(PVNewSHAddShortCutListVC::kNoAnswerText), !cancelled);
            tap(page->grid(), 0, 1); // 撤防
            gateway.acts = true;
            gateway.answer = GatewayAnswer::reply("ASC", "200", QStringLiteral("保存成功"));
            saveButton(page)->click();
            QTRY_COMPARE(f->topScene(), QStringLiteral("ViewController"));
            QCOMPARE(savedList(*f), (QVariantList{entry("256", "35"), entry("10", "3")}));
        }
        QCOMPARE(sentCount(*f, "ASC"), acted ? 1 : 2);
        QCOMPARE(sentCount(*f, "CNT"), 1);
        if (acted) QVERIFY(!f->hud.statuses.contains(PVNewSHAddShortCutListVC::kNoAnswerText));
    }

    // A double tap on 保存 sends one ASC: the second tap while the first runs does nothing; after
    // the first was refused it reads the gateway again in place of a second save.
    void doubleTapSavesOnce_data() {
        QTest::addColumn<bool>("refusedFirst");
        QTest::newRow("second tap while the save runs") << false;
        QTest::newRow("second tap after a refusal") << true;
    }
    void doubleTapSavesOnce() {
        QFETCH(bool, refusedFirst);
        const TestSupport::IndicatorAsInTheApp indicator;
        ShortcutGateway gateway(*f, {shortcut("10", "3", "1")});
        gateway.acts = !refusedFirst;
        if (refusedFirst) gateway.answer = GatewayAnswer::reply("ASC", "300", QStringLiteral("保存失败"));
        PVNewSHAddShortCutListVC* page = open({shortcutDevice("10", "3")});
        tap(page->grid(), 0, 0); // 布防
        QVERIFY(TestSupport::waitUntilStill(page->view()));
        TestSupport::doubleTap(saveButton(page), [&] {
            if (refusedFirst) QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("保存失败")));
        });
        if (refusedFirst) {
            QTRY_VERIFY(sentCount(*f, "CNT") == 1 && gateOpen(page) && !ProgressHUD::isVisible());
            QCOMPARE(f->nav->topViewController(), page);
            // The refused marks stay for a new 保存.
            QCOMPARE(sections(page->grid()).at(0), QStringLiteral(":布防*,撤防,全开,全关"));
        } else {
            QTRY_COMPARE(f->topScene(), QStringLiteral("ViewController"));
        }
        QCOMPARE(sentCount(*f, "ASC"), 1);
    }

    // The room loads and the re-read after a save in doubt take turns on the codec's one wait: a
    // pull-to-refresh during the re-read loads once it has ended; a re-read due during a load
    // reads once the load has ended. Each ends, and the grid shows the gateway's shortcuts.
    void loadsAndRereadsTakeTurns_data() {
        QTest::addColumn<bool>("refreshDuringRead");
        QTest::addColumn<QStringList>("after"); // the commands after the ASC
        QTest::newRow("refresh during the re-read") << true << QStringList{"CNT", "LCD 3", "LCD 1", "LCD 2"};
        QTest::newRow("re-read due during a load") << false << QStringList{"LCD 3", "LCD 1", "LCD 2", "CNT"};
    }
    void loadsAndRereadsTakeTurns() {
        QFETCH(bool, refreshDuringRead);
        QFETCH(QStringList, after);
        ShortcutGateway gateway(*f, {shortcut("10", "3", "1")});
        gateway.acts = false;
        PVNewSHAddShortCutListVC* page = open({shortcutDevice("10", "3")});
        tap(page->grid(), 0, 0); // 布防
        RefreshHeader* refresh = page->grid()->collectionView()->refreshHeader();
        gateway.lcdDelay = 0.3;
        gateway.cntDelay = 0.3;
        QObject refusalHeard;
        if (refreshDuringRead) {
            // Cancelled: the re-read starts at once.
            gateway.answer = GatewayAnswer::silent();
            saveButton(page)->click();
            QTRY_COMPARE(sentCount(*f, "ASC"), 1);
            QVERIFY(ProgressHUD::pressCancel());
            QVERIFY(!gateOpen(page));
            refresh->beginRefreshing();
        } else {
            // Refused: the re-read is due once the refusal's text has been read; the refresh
            // comes as the refusal has ended the save.
            gateway.answer = GatewayAnswer::reply("ASC", "300", QStringLiteral("保存失败"));
            saveButton(page)->click();
            NotificationCenter::defaultCenter()->addObserver(
                &refusalHeard, PVSHCommonMSg::kLocal, [refresh](const Notification& n) {
                    if (n.userInfo.value("MT") == QLatin1String("ASC")) refresh->beginRefreshing();
                });
        }
        QTRY_VERIFY_WITH_TIMEOUT(sentCount(*f, "CNT") == 1 && sentCount(*f, "LCD") == 6 && gateOpen(page) &&
                                     !page->model()->isLoading() && !ProgressHUD::isVisible(),
                                 10000);
        QStringList sent;
        const QList<QVariantMap> commands = f->commands();
        for (qsizetype i = 4; i < commands.size(); ++i) // after the first load's three and the ASC
            sent << QString(commands.at(i).value("MT").toString() + u' ' +
                            commands.at(i).value("RI").toString())
                        .trimmed();
        QCOMPARE(commands.at(3).value("MT"), QVariant("ASC"));
        QCOMPARE(sent, after);
        QCOMPARE(sections(page->grid()).mid(0, 2),
                 (QStringList{":布防,撤防,全开,全关", "房间3:吸顶灯*,台灯,壁灯,窗帘"}));
        QCOMPARE(f->nav->topViewController(), page);
    }

    // While the rooms load, taps and the save do nothing.
    void busyWhileLoading() {
        f->gateway.script().setResponder([](const QVariantMap& command) -> std::optional<GatewayAnswer> {
            if (command.value("MT") != QLatin1String("LCD")) return std::nullopt;
            return lcd(command.value("RI").toString()).late(1.5);
        });
        auto* page = new PVNewSHAddShortCutListVC;
        page->setRoomArr({room(3)});
        f->nav->pushViewController(page, false);
        QTRY_VERIFY(page->model()->isLoading());
        page->chooseDeviceOrScene(IndexPath::forItem(0, 0));
        saveButton(page)->click();
        QTRY_VERIFY(!page->model()->isLoading());
        QCOMPARE(page->selectionCount(), 0);
        QCOMPARE(sections(page->grid()).at(0), QStringLiteral(":布防,撤防,全开,全关"));
        for (const QVariantMap& command : f->commands())
            QVERIFY(command.value("MT") != QLatin1String("ASC"));
    }

    // Over the MQTT link the page hands the "LCD" messages to the loader.
    void overMqtt() {
        PVAppDelegate::shared()->setServerOrWifi(PVAppDelegate::kLinkServer);
        auto* page = new PVNewSHAddShortCutListVC;
        page->setRoomArr({room(3), sceneRoom()});
        f->nav->pushViewController(page, false);
        NotificationCenter* center = NotificationCenter::defaultCenter();
        auto post = [center](const GatewayAnswer& answer) {
            center->post(PVSHCommonMSg::kMQTT, {}, QJsonDocument::fromJson(answer.bytes).toVariant().toMap());
        };
        post(lcd("1")); // another room's: dropped
        QCOMPARE(page->model()->currentRoomID(), QStringLiteral("3"));
        post(lcd("3"));
        QCOMPARE(page->model()->currentRoomID(), QStringLiteral("1"));
        post(lcd("1"));
        QVERIFY(!page->model()->isLoading());
        QCOMPARE(sections(page->grid()).mid(1),
                 (QStringList{"房间3:吸顶灯,台灯,壁灯,窗帘", "场景:回家,起床,夜灯"}));
        QVERIFY(f->gateway.commands().isEmpty());
    }
};

NW_TEST(ShortcutChooserTest)
#include "ShortcutChooserTest.moc"
