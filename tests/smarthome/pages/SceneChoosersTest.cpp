/*
 * Drives the trigger sensor chooser and the weekday picker each on its own, pushed without
 * animation onto the fixture's navigation controller. A chooser test first fills the local store,
 * then scripts the gateway's answer to LCD, then opens the page, because opening it is what sends
 * the request. The results arrive later, so they are polled: the sensors offered, the one marked,
 * and the list the page's block hands back on saving. The picker needs no scripted answer; it
 * changes a flag list it shares with the test, which is compared directly.
 */
#include "SmartHomePageFixture.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "smarthome/pages/ChooseDeviceCell.h"
#include "smarthome/pages/PVNewChooseLinkageSceneAnFangDeviceVC.h"
#include "smarthome/pages/PVNewDefineTimeSceneRepeatVC.h"
#include "store/PVDoorShortKeyAPI.h"

#include <QLabel>

using namespace SmartHomePageTest;

namespace {
// A sensor of the security room; `linked`: it triggers a linkage scene already ("O3" "1").
QVariantMap securitySensor(const char* id, const char* name, bool linked) {
    // The status given here is "1", yet the tests expect offered sensors such as "43/2", so the
    // "2" does not come from this record. The room "2" is the one that store() and fresh() use as
    // well.
    return {{"DI", id},
            {"DN", QString::fromUtf8(name)},
            {"CT", "6"},
            {"DT", "0"},
            {"DS", "1"},
            {"II", "0"},
            {"MC", "1"},
            {"RI", "2"},
            {"O1", "0"},
            {"O2", "0"},
            {"O3", linked ? "1" : "0"}};
}

// An empty argument leaves its field unset, so chosen() is a record with neither id nor name: the
// state of an editor in which no trigger has been picked.
PVSHDevice::Ptr chosen(const QString& id = {}, const QString& name = {}) {
    auto device = std::make_shared<PVSHDevice>();
    if (!id.isEmpty()) device->setDev_id(id);
    if (!name.isEmpty()) device->setDev_name(name);
    return device;
}
} // namespace

// The trigger sensor chooser and the weekday picker, each on its own.
class SceneChoosersTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;
    // Stays empty until saveDevice() runs the block that openChooser() sets.
    PVSHDevice::List handedBack;
    // Counts block runs of the chooser and of the picker alike; it starts at 0 for each test, so 1
    // means exactly once.
    int blockCalls = 0;

    // Both records and the block are set before the push, so the page has them by the time it
    // loads its list. A null linkage device stands for a new scene, which has no trigger of its
    // own yet.
    PVNewChooseLinkageSceneAnFangDeviceVC* openChooser(const PVSHDevice::Ptr& choosed,
                                                       const PVSHDevice::Ptr& linkage = {}) {
        auto* page = new PVNewChooseLinkageSceneAnFangDeviceVC;
        page->setChoosedAnFangDevice(choosed);
        page->setLinkageAnFangDevice(linkage);
        page->setBlock([this](const PVSHDevice::List& devices) {
            handedBack = devices;
            ++blockCalls;
        });
        f->nav->pushViewController(page, false);
        return page;
    }
    // Joins id and status, so 43 with status 2 reads "43/2" and one comparison covers which
    // sensors are offered, their order and their status.
    static QStringList offered(PVNewChooseLinkageSceneAnFangDeviceVC* page) {
        QStringList ids;
        for (const PVSHDevice::Ptr& device : page->linkageSceneGetDeviceArr())
            ids << device->dev_id() + "/" + device->dev_status();
        return ids;
    }
    // The names of the sensors shown with the mark.
    static QStringList marked(PVNewChooseLinkageSceneAnFangDeviceVC* page) {
        QStringList names;
        CollectionView* grid = page->chooseLinkageDeviceCollectionViewOutlet();
        for (int i = 0; i < grid->numberOfItemsInSection(0); ++i) {
            // A null cell is skipped, so a sensor without a cell counts as unmarked.
            auto* cell =
                qobject_cast<ChooseDeviceCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(i, 0)));
            // isVisibleTo(cell) tells whether the mark would show if the cell were shown, so the
            // result does not depend on the window being on screen.
            if (cell && cell->markView()->isVisibleTo(cell)) names << cell->nameLabel()->text();
        }
        return names;
    }
    void answerLcd(const GatewayAnswer& answer) { f->gateway.script().setAnswer("LCD", answer); }
    // The "7" is the update flag that freshListMarksNothing later finds in the store.
    static GatewayAnswer fresh(const QVariantList& sensors) {
        return GatewayAnswer::reply("LCD", "200", {}, QVariantMap{{"DL", sensors}, {"UF", "7"}, {"RI", "2"}});
    }
    // After this the room's update flag reads "0": that is the "UF" the page sends, and the value
    // storedList still finds at its end.
    void store(const QVariantList& sensors) {
        PVDoorShortKeyAPI::share()->SaveOrUpdateSmartHomeRoomData({room(2, "2")}, "1");
        PVDoorShortKeyAPI::share()->saveRoomEquipmentData(sensors, "2");
    }

private Q_SLOTS:
    // Runs before every data row too, not just once per test function.
    void init() {
        f = std::make_unique<Fixture>();
        handedBack.clear();
        blockCalls = 0;
    }
    // Without this reset the assignment in init() would build the next fixture before destroying
    // the old one, and two would exist at once.
    void cleanup() { f.reset(); }

    // A fresh list: stored with its flag, linked sensors left out; nothing marked, so saving
    // hands back the editor's empty record.
    void freshListMarksNothing() {
        // No sensor is stored, so those offered can only come from the answer.
        store({});
        answerLcd(fresh({securitySensor("41", "大门门磁", true), securitySensor("43", "阳台窗磁", false),
                         securitySensor("44", "幕帘", false)}));
        // Kept in a variable because the comparison with handedBack is by pointer: the page must
        // return this very record.
        const PVSHDevice::Ptr empty = chosen();
        PVNewChooseLinkageSceneAnFangDeviceVC* page = openChooser(empty);
        QCOMPARE(page->title(), QStringLiteral("修改联动探头"));
        QTRY_COMPARE(offered(page), (QStringList{"43/2", "44/2"}));
        QCOMPARE(QString::fromUtf8(f->gateway.commands().first()),
                 QStringLiteral(R"({"MT":"LCD","UI":"%1","RI":"2","UF":"0"})").arg(kHouseKey));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Three are stored though two are offered: the linked sensor 41 is left out of the choice,
        // not out of the store.
        QCOMPARE(PVDoorShortKeyAPI::share()->getRoomEquipmentData("2").size(), 3);
        QCOMPARE(PVDoorShortKeyAPI::share()->findRoomDataUpdateFlag("2"), QStringLiteral("7"));
        QCOMPARE(marked(page), QStringList{});
        page->saveDevice();
        QCOMPARE(blockCalls, 1);
        QCOMPARE(handedBack, PVSHDevice::List{empty});
        QTRY_VERIFY(f->nav->topViewController() != page);
    }

    // "600" and no answer offer the stored sensors: the first stored one is marked, unless the
    // sensor chosen before is among them; the edited scene's own (linked) trigger once.
    void storedList_data() {
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<QString>("choosedId");
        QTest::addColumn<QString>("ownTrigger");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("marked");
        // Sensor 46 is linked, so it is missing here; it appears only in the row where it is the
        // edited scene's own trigger.
        const QStringList all{"45/2", "47/2"};
        QTest::newRow("600, new scene") << GatewayAnswer::reply("LCD", "600") << ""
                                        << "" << all << QStringList{"厨房窗磁"};
        QTest::newRow("no answer, new scene") << GatewayAnswer::silent() << ""
                                              << "" << all << QStringList{"厨房窗磁"};
        // The choice made before wins over the default: 47 is marked although 45 is stored first.
        QTest::newRow("600, chosen before") << GatewayAnswer::reply("LCD", "600") << "47"
                                            << "" << all << QStringList{"卧室窗磁"};
        // 46 is let in despite its link because it is passed as the linkage device too, and it
        // keeps its stored place between 45 and 47.
        QTest::newRow("600, own trigger")
            << GatewayAnswer::reply("LCD", "600") << "46"
            << "46" << QStringList{"45/2", "46/2", "47/2"} << QStringList{"门磁"};
    }
    void storedList() {
        QFETCH(GatewayAnswer, answer);
        QFETCH(QString, choosedId);
        QFETCH(QString, ownTrigger);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, marked);
        store({securitySensor("45", "厨房窗磁", false), securitySensor("46", "门磁", true),
               securitySensor("47", "卧室窗磁", false)});
        answerLcd(answer);
        // The name "x" differs from every stored name. For id 47 the choice must read 卧室窗磁
        // afterwards, which shows that the page matched by id and took over the stored sensor's
        // name.
        const PVSHDevice::Ptr before =
            chosen(choosedId, choosedId.isEmpty() ? QString() : QStringLiteral("x"));
        PVNewChooseLinkageSceneAnFangDeviceVC* page =
            openChooser(before, ownTrigger.isEmpty() ? nullptr : chosen(ownTrigger, QStringLiteral("门磁")));
        // QFETCH declares locals called offered and marked, which hide the helper functions;
        // this-> reaches the helpers.
        QTRY_COMPARE(this->offered(page), offered);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(this->marked(page), marked);
        // The marked sensor is the trigger chosen so far, which saving hands back.
        QCOMPARE(page->choosedAnFangDevice()->dev_name(), marked.first());
        page->saveDevice();
        QCOMPARE(handedBack, PVSHDevice::List{page->choosedAnFangDevice()});
        QCOMPARE(handedBack.size(), 1);
        QCOMPARE(handedBack.first()->dev_name(), marked.first());
        // Nothing was stored.
        QCOMPARE(PVDoorShortKeyAPI::share()->findRoomDataUpdateFlag("2"), QStringLiteral("0"));
    }

    // A sensor the resident marks stays marked when the list is pulled again.
    void markSurvivesARefresh() {
        store({});
        const QVariantList sensors{securitySensor("43", "阳台窗磁", false),
                                   securitySensor("44", "幕帘", false)};
        answerLcd(fresh(sensors));
        PVNewChooseLinkageSceneAnFangDeviceVC* page = openChooser(chosen());
        QTRY_COMPARE(offered(page).size(), 2);
        // Item 1 is the second sensor, 44. The mark moves at once, without a request to the
        // gateway.
        page->didSelectItemAtIndexPath(page->chooseLinkageDeviceCollectionViewOutlet(),
                                       IndexPath::forItem(1, 0));
        QCOMPARE(marked(page), QStringList{"幕帘"});
        QCOMPARE(page->choosedAnFangDevice()->dev_id(), QStringLiteral("44"));
        // Cleared so that the count of 1 below can only be the request made by the refresh.
        f->gateway.clearCommands();
        page->chooseLinkageDeviceCollectionViewOutlet()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(f->gateway.commands().size(), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Both the progress display and the header must have finished before the marks are read;
        // otherwise the check could see the grid as it was before the refresh.
        QTRY_VERIFY(!page->chooseLinkageDeviceCollectionViewOutlet()->refreshHeader()->isRefreshing());
        QCOMPARE(marked(page), QStringList{"幕帘"});
        page->saveDevice();
        QCOMPARE(handedBack.first()->dev_id(), QStringLiteral("44"));
        QCOMPARE(handedBack.first()->dev_status(), QStringLiteral("2"));
    }

    // "300" shows its text as an error and changes nothing.
    void refusedList() {
        store({securitySensor("45", "厨房窗磁", false)});
        answerLcd(GatewayAnswer::reply("LCD", "300", QStringLiteral("网关忙")));
        PVNewChooseLinkageSceneAnFangDeviceVC* page = openChooser(chosen());
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("网关忙")));
        QCOMPARE(f->hud.find(QStringLiteral("网关忙")).kind, ProgressHUD::Kind::Error);
        // Sensor 45 is in the store but is not offered: a refusal does not fall back on the stored
        // list, as "600" and silence do.
        QVERIFY(page->linkageSceneGetDeviceArr().isEmpty());
    }

    // The weekday picker works on the opener's own list: a tap switches a day at once, an
    // eighth entry is left alone, the title row takes no tap; back runs the block once.
    void weekdays_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QList<int>>("taps"); // table rows
        QTest::addColumn<QStringList>("after");
        // One flag per day, entry 0 being Sunday and entry 6 Saturday. Table row 0 is the title,
        // so row n switches entry n - 1.
        const QStringList none(7, "0");
        QTest::newRow("Sunday and Saturday")
            << none << QList<int>{1, 7} << QStringList{"1", "0", "0", "0", "0", "0", "1"};
        // The second tap undoes the first, which leaves the flags as they began.
        QTest::newRow("Monday twice") << none << QList<int>{2, 2} << none;
        QTest::newRow("the title row") << none << QList<int>{0} << none;
        // Rows 1, 2 and 7 switch entries 0, 1 and 6: Sunday goes on, Monday off, Saturday on. The
        // eighth entry keeps its "1".
        QTest::newRow("an eighth entry")
            << QStringList{"0", "1", "1", "1", "1", "1", "0", "1"} << QList<int>{1, 2, 7}
            << QStringList{"1", "0", "1", "1", "1", "1", "1", "1"};
    }
    void weekdays() {
        QFETCH(QStringList, flags);
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, after);
        auto* page = new PVNewDefineTimeSceneRepeatVC;
        // Held through a shared pointer so that the taps can be seen here without waiting for the
        // block.
        const auto list = std::make_shared<QStringList>(flags);
        page->setTimePriodArr(list);
        PVNewDefineTimeSceneRepeatVC::Flags returned;
        page->setBlock([&](const PVNewDefineTimeSceneRepeatVC::Flags& result) {
            returned = result;
            ++blockCalls;
        });
        f->nav->pushViewController(page, false);
        TableView* table = page->tableViewOutlet();
        // The title and seven days, also when the list holds eight flags.
        QCOMPARE(table->numberOfRowsInSection(0), 8);
        for (int row : taps)
            page->didSelectRowAtIndexPath(table, {0, row});
        QCOMPARE(*list, after);
        // Each day's row shows its name and whether it is chosen.
        for (int day = 0; day < 7; ++day) {
            TableViewCell* cell = table->cellForRowAtIndexPath({0, day + 1});
            QVERIFY(cell);
            QCOMPARE(cell->findChild<QLabel*>("dayName")->text(),
                     PVNewDefineTimeSceneRepeatVC::kDayNames.at(day));
            QCOMPARE(cell->findChild<QLabel*>("dayMark")->property("imageName").toString(),
                     after.at(day) == "1" ? PVNewDefineTimeSceneRepeatVC::kChosenImage
                                          : PVNewDefineTimeSceneRepeatVC::kNotChosenImage);
        }
        page->back(nullptr);
        QCOMPARE(blockCalls, 1);
        // Compares the pointers: the block gets the opener's own list, not a copy with equal
        // contents.
        QCOMPARE(returned.get(), list.get());
        QTRY_VERIFY(f->nav->topViewController() != page);
    }

    // Without a block the back button does nothing.
    void weekdaysWithoutBlock() {
        auto* page = new PVNewDefineTimeSceneRepeatVC;
        page->setTimePriodArr(std::make_shared<QStringList>(QStringList(7, "0")));
        f->nav->pushViewController(page, false);
        page->back(nullptr);
        // Lets a queued change of page happen before the check; without it, the page could still
        // be on top merely because nothing had run yet.
        QCoreApplication::processEvents();
        QCOMPARE(f->nav->topViewController(), page);
    }
};

NW_TEST(SceneChoosersTest)
#include "SceneChoosersTest.moc"
