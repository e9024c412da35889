#include "RoomChooserSupport.h"
#include "sim/estate/DemoEstate.h"
#include "sim/gateway/DemoGatewayHouses.h"
#include "smarthome/pages/PVNewAddSceneDeviceListVC.h"
#include "smarthome/pages/PVNewAddSceneVC.h"
#include "smarthome/pages/PVNewSHAddShortCutListVC.h"
#include "smarthome/pages/PVNewSceneListTVC.h"

#include <QLineEdit>

using namespace RoomChooserTest;

namespace {
// The section of the room with that header name, or -1.
int sectionNamed(RoomChooserGrid* grid, const QString& name) {
    const QStringList all = sections(grid);
    for (int s = 0; s < all.size(); ++s)
        if (all.at(s).section(u':', 0, 0) == name) return s;
    return -1;
}

// The position of an item in its section, or -1.
int itemNamed(RoomChooserGrid* grid, int section, const QString& name) {
    const QStringList items = sections(grid).value(section).section(u':', 1).split(u',');
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i) == name || items.at(i) == QString(name + QLatin1Char('*'))) return i;
    return -1;
}

QStringList shortcutNames(PVNewSmartHomeFirstPageVC* home) {
    QStringList names;
    for (const PVSHDevice::Ptr& record : home->shortCutCollectionDataArr())
        names << record->dev_name();
    return names;
}
} // namespace

// The two choosers against the demo house's gateway, as a resident uses them: a new shortcut from
// the home page's add tile, and a new common scene whose members come from the member chooser.
class ChoosersDemoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;
    std::unique_ptr<DemoGatewayHouses> houses;
    QVariantList rooms;
    QString houseKey;

    template <class Page> Page* top() {
        Page* page = nullptr;
        [&] {
            QTRY_VERIFY2_WITH_TIMEOUT((page = qobject_cast<Page*>(f->nav->topViewController())),
                                      qPrintable(f->topScene()), 10000);
        }();
        // A person acts on a page once it has come to rest.
        [&] { QVERIFY(TestSupport::waitUntilStill(page->view())); }();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), 10000); }();
        return page;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<Fixture>();
        const auto gateways = DemoGateway::load(DemoEstate::kResourcePath);
        QVERIFY(gateways && !gateways->isEmpty());
        const DemoGateway& demo = gateways->first();
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QString::number(demo.houseId()), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(QString::number(demo.villageId()), UserDefaultsKeys::ChooseRoomVID);
        houses = std::make_unique<DemoGatewayHouses>(*gateways);
        rooms = demo.roomList();
        houseKey = demo.houseKey();
        // The living room's list comes in pieces, the study's too late: its stored copy is shown.
        // The room's wait and the study's delay both count in real time, as every command's wait
        // does: the study's 5 s come after the room's 2 s wait, and no answer of the others after its.
        houses->setRoomListDelivery("3", {0, 3, 0.2});
        houses->setRoomListDelivery("10", {5, 1, 0});
        f->gateway.script().setResponder(
            [this](const QVariantMap& command) { return houses->answer(command); });
    }
    void cleanup() {
        f.reset();
        houses.reset();
    }

    // Six shortcuts are held: 全关 gives its place, 次卧窗帘 and 起床 take two; the home page's
    // next CNT shows them.
    void addShortcutsFromTheHomePage() {
        PVNewSmartHomeFirstPageVC* home = f->pushHome();
        QTRY_COMPARE_WITH_TIMEOUT(home->shortCutCollectionDataArr().size(), 6, 10000);
        QVERIFY(shortcutNames(home).contains(QStringLiteral("全关")));
        tapItem(home->shortCutCollectionViewOutlet(), 6);
        auto* chooser = top<PVNewSHAddShortCutListVC>();
        QVERIFY(chooser);
        RoomChooserGrid* grid = chooser->grid();
        QCOMPARE(sections(grid).first(), QStringLiteral(":布防,撤防,全开,全关*"));
        QVERIFY(
            sections(grid).contains(QStringLiteral("客厅:吸顶灯*,落地扇,客厅空调*,电视,机顶盒,客厅窗帘*")));
        // The study was never stored: without its answer in time it is left out.
        QCOMPARE(sectionNamed(grid, QStringLiteral("书房")), -1);
        tap(grid, 0, 3);
        const int bedroom = sectionNamed(grid, QStringLiteral("次卧"));
        const int scenes = sectionNamed(grid, QStringLiteral("场景"));
        QVERIFY(bedroom > 0 && scenes > 0);
        const QString all = sections(grid).join(QLatin1Char('|'));
        QVERIFY2(itemNamed(grid, bedroom, QStringLiteral("次卧窗帘")) >= 0, qPrintable(all));
        QVERIFY2(itemNamed(grid, scenes, QStringLiteral("起床")) >= 0, qPrintable(all));
        tap(grid, bedroom, itemNamed(grid, bedroom, QStringLiteral("次卧窗帘")));
        tap(grid, scenes, itemNamed(grid, scenes, QStringLiteral("起床")));
        QCOMPARE(chooser->selectionCount(), 7);
        saveButton(chooser)->click();
        QCOMPARE(top<PVNewSmartHomeFirstPageVC>(), home);
        QTRY_VERIFY_WITH_TIMEOUT(shortcutNames(home).contains(QStringLiteral("次卧窗帘")), 10000);
        QStringList names = shortcutNames(home);
        names.sort();
        QStringList expected{"吸顶灯", "客厅空调", "客厅窗帘", "次卧窗帘", "回家", "离家", "起床"};
        expected.sort();
        QCOMPARE(names, expected);
    }

    // A device deleted takes its shortcut with it: the home page shows the other five, and the
    // chooser counts the five it shows marked, so two more items can be marked and an eighth not.
    void aDeletedDeviceLeavesItsShortcut() {
        const std::optional<GatewayAnswer> deleted =
            houses->answer({{"MT", "DSD"}, {"UI", houseKey}, {"DI", "11"}}); // 吸顶灯
        QVERIFY(deleted);
        PVNewSmartHomeFirstPageVC* home = f->pushHome();
        QTRY_COMPARE_WITH_TIMEOUT(shortcutNames(home).size(), 5, 10000);
        QVERIFY(!shortcutNames(home).contains(QStringLiteral("吸顶灯")));
        tapItem(home->shortCutCollectionViewOutlet(), 5);
        auto* chooser = top<PVNewSHAddShortCutListVC>();
        QVERIFY(chooser);
        RoomChooserGrid* grid = chooser->grid();
        QCOMPARE(chooser->selectionCount(), 5);
        const int living = sectionNamed(grid, QStringLiteral("客厅"));
        const int bedroom = sectionNamed(grid, QStringLiteral("次卧"));
        const int scenes = sectionNamed(grid, QStringLiteral("场景"));
        QVERIFY(living > 0 && bedroom > 0 && scenes > 0);
        QCOMPARE(itemNamed(grid, living, QStringLiteral("吸顶灯")), -1);
        tap(grid, bedroom, itemNamed(grid, bedroom, QStringLiteral("次卧窗帘")));
        tap(grid, scenes, itemNamed(grid, scenes, QStringLiteral("起床")));
        QCOMPARE(chooser->selectionCount(), 7);
        QVERIFY(!f->hud.statuses.contains(PVNewSHAddShortCutListVC::kLimitText));
        tap(grid, living, itemNamed(grid, living, QStringLiteral("落地扇")));
        QCOMPARE(chooser->selectionCount(), 7);
        QCOMPARE(f->hud.statuses.last(), PVNewSHAddShortCutListVC::kLimitText);
    }

    // A new common scene with two members, found in the scene list afterwards.
    void createACommonSceneWithTwoMembers() {
        auto* list = new PVNewSceneListTVC;
        list->setSelectRoomMsg({{"class_id", "1"}, {"class_name", "场景"}, {"class_type", "1"}});
        list->setRoomArr(rooms);
        f->nav->pushViewController(list, false);
        QTRY_COMPARE_WITH_TIMEOUT(list->groups().size(), 3, 10000);
        const qsizetype before = list->groups().at(0).count();
        saveButton(list)->click();
        auto* editor = top<PVNewAddSceneVC>();
        QVERIFY(editor);
        editor->sceneNameTextFiledOutlet()->setText(QStringLiteral("观影"));
        // The add cell is the first item while the scene has no members.
        editor->didSelectItemAtIndexPath(editor->chooseSceneDeviceCollectionViewOutlet(),
                                         IndexPath::forItem(0, 0));
        auto* chooser = top<PVNewAddSceneDeviceListVC>();
        QVERIFY(chooser);
        RoomChooserGrid* grid = chooser->grid();
        const int living = sectionNamed(grid, QStringLiteral("客厅"));
        const int scenes = sectionNamed(grid, QStringLiteral("场景"));
        QVERIFY(living > 0 && scenes > 0);
        QCOMPARE(sections(grid).at(scenes), QStringLiteral("场景:起床,门磁报警"));
        tap(grid, living, itemNamed(grid, living, QStringLiteral("落地扇")));
        tap(grid, scenes, itemNamed(grid, scenes, QStringLiteral("起床")));
        saveButton(chooser)->click();
        QCOMPARE(top<PVNewAddSceneVC>(), editor);
        QCOMPARE(editor->sceneDeviceArr().size(), 2);
        // 立即.
        editor->commonChooseYanShiBtnOutlet()->click();
        editor->didSelectRowAtIndexPath(editor->commonChooseYanShiTableViewOutlet(), {0, 0});
        editor->addSceneBtnOutlet()->click();
        QCOMPARE(top<PVNewSceneListTVC>(), list);
        QTRY_COMPARE_WITH_TIMEOUT(list->groups().at(0).count(), before + 1, 10000);
        QStringList names;
        for (qsizetype i = 0; i < list->groups().at(0).count(); ++i)
            names << list->groups().at(0).scene(i)->scene_name();
        QVERIFY2(names.contains(QStringLiteral("观影")), qPrintable(names.join(',')));
    }
};

NW_TEST(ChoosersDemoTest)
#include "ChoosersDemoTest.moc"
