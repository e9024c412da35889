#pragma once

#include "SmartHomePageFixture.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "smarthome/pages/ChooseDeviceCell.h"
#include "smarthome/pages/PVSHGuDingTitleView.h"
#include "smarthome/pages/RoomChooserGrid.h"

#include <QHash>
#include <QPushButton>

// What the tests of the two choosers that load room by room share: the rooms and the gateway's
// LCD answers per room, and reading and tapping their grid.
namespace RoomChooserTest {

using namespace SmartHomePageTest;

inline QVariantMap sceneRoom() {
    return {{"RI", "1"}, {"RN", QStringLiteral("场景")}, {"RT", "1"}, {"II", "1"}};
}
inline QVariantMap securityRoom() {
    return {{"RI", "2"}, {"RN", QStringLiteral("安防")}, {"RT", "2"}, {"II", "1"}};
}

inline QVariantMap deviceObject(const char* id, const char* ct, const char* name,
                                const QVariantMap& extra = {}) {
    QVariantMap object{{"DI", QString::fromLatin1(id)},
                       {"DN", QString::fromUtf8(name)},
                       {"CT", QString::fromLatin1(ct)},
                       {"DT", "0"},
                       {"DS", "1"},
                       {"II", "0"},
                       {"MC", "AB12"},
                       {"O1", "0"},
                       {"O2", "0"},
                       {"O3", "0"}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// Room 3 (a lamp 10, two switches 12 and 13, a curtain 15), the security room (a sensor 41) and
// the scene room (common 回家 "3", timed 起床 "4", linkage 夜灯 "5").
inline GatewayAnswer lcd(const QString& roomId) {
    QVariantMap da{{"UF", "7"}, {"RI", roomId}};
    if (roomId == QLatin1String("3")) {
        da.insert("DL", QVariantList{deviceObject("10", "3", "吸顶灯"), deviceObject("12", "3", "台灯"),
                                     deviceObject("13", "3", "壁灯"), deviceObject("15", "5", "窗帘")});
    } else if (roomId == QLatin1String("2")) {
        da.insert("DL", QVariantList{deviceObject("41", "6", "门磁")});
    } else if (roomId == QLatin1String("1")) {
        da.insert("SL", QVariantList{QVariantMap{{"SI", "3"}, {"SN", QStringLiteral("回家")}, {"II", "1"}}});
        da.insert("TL", QVariantList{QVariantMap{
                            {"TI", "4"}, {"TN", QStringLiteral("起床")}, {"II", "1"}, {"ST", "1"}}});
        da.insert("AL", QVariantList{QVariantMap{
                            {"AI", "5"}, {"AN", QStringLiteral("夜灯")}, {"II", "1"}, {"ST", "1"}}});
    } else {
        return GatewayAnswer::reply("LCD", "300", QStringLiteral("房间不存在"));
    }
    return GatewayAnswer::reply("LCD", "200", {}, da);
}

// The gateway answers every LCD from lcd(), room 3 with a smoke sensor of a permanent zone (20)
// besides, which only the sensor mode offers.
inline void answerRoomListsWithAPermanentZone(Fixture& f) {
    f.gateway.script().setResponder([](const QVariantMap& command) -> std::optional<GatewayAnswer> {
        if (command.value("MT") != QLatin1String("LCD")) return std::nullopt;
        const QString roomId = command.value("RI").toString();
        if (roomId != QLatin1String("3")) return lcd(roomId);
        QVariantMap da{{"UF", "7"}, {"RI", roomId}};
        da.insert("DL", QVariantList{deviceObject("10", "3", "吸顶灯"), deviceObject("12", "3", "台灯"),
                                     deviceObject("13", "3", "壁灯"), deviceObject("15", "5", "窗帘"),
                                     deviceObject("20", "6", "烟感", {{"O1", "1"}})});
        return GatewayAnswer::reply("LCD", "200", {}, da);
    });
}

// The gateway answers every LCD from lcd(); other commands from the script.
inline void answerRoomLists(Fixture& f) {
    f.gateway.script().setResponder([](const QVariantMap& command) -> std::optional<GatewayAnswer> {
        if (command.value("MT") != QLatin1String("LCD")) return std::nullopt;
        return lcd(command.value("RI").toString());
    });
}

// The cell of an item, scrolled into view first.
inline ChooseDeviceCell* cellAt(RoomChooserGrid* grid, int section, int item) {
    CollectionView* view = grid->collectionView();
    const IndexPath path = IndexPath::forItem(item, section);
    view->scrollToItemAtIndexPath(path, CollectionView::ScrollPosition::None, false);
    return qobject_cast<ChooseDeviceCell*>(view->cellForItemAtIndexPath(path));
}

// Every section as "name" (the header's, "" for none) followed by its items ("*" after a marked
// one), as the grid shows them when scrolled to them.
inline QStringList sections(RoomChooserGrid* grid) {
    QStringList out;
    CollectionView* view = grid->collectionView();
    for (int s = 0; s < view->numberOfSections(); ++s) {
        QStringList items;
        for (int i = 0; i < view->numberOfItemsInSection(s); ++i) {
            ChooseDeviceCell* cell = cellAt(grid, s, i);
            if (!cell) {
                items << QStringLiteral("(none)");
                continue;
            }
            const bool marked = cell->markView()->isVisibleTo(cell);
            items << cell->nameLabel()->text() + (marked ? QStringLiteral("*") : QString());
        }
        if (view->numberOfItemsInSection(s) > 0) cellAt(grid, s, 0);
        auto* header = qobject_cast<PVSHGuDingTitleView*>(view->supplementaryViewForElementKind(
            CollectionView::elementKindSectionHeader(), IndexPath::forItem(0, s)));
        out << (header ? header->nameLblOutlet()->text() : QString()) + QLatin1Char(':') +
                   items.join(QLatin1Char(','));
    }
    return out;
}

inline void tap(RoomChooserGrid* grid, int section, int item) {
    ChooseDeviceCell* cell = cellAt(grid, section, item);
    QVERIFY(cell);
    TestSupport::waitUntilStill(cell);
    QTest::mouseClick(cell->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      cell->mapTo(cell->window(), cell->rect().center()));
}

inline QPushButton* saveButton(ViewController* page) {
    BarButtonItem* item = page->navigationItem()->rightBarButtonItem();
    return item ? qobject_cast<QPushButton*>(item->customView()) : nullptr;
}

// The rows of a sensor-mode test: the page's flag and what room 3 shows.
inline void sensorModeRows() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("shown");
    const QString devices = QStringLiteral("房间3:吸顶灯,台灯,壁灯,窗帘");
    QTest::newRow("not asked") << QString() << devices;
    QTest::newRow("another value") << QStringLiteral("0") << devices;
    QTest::newRow("asked") << QStringLiteral("1") << devices + QStringLiteral(",烟感");
}

// Room 3 as a chooser of room 3 alone shows it, pushed with or without the sensor mode ("1" asks
// for it; "" leaves the page's flag unset) once its load has ended.
template <class Page> QString room3InSensorMode(Fixture& f, Page* page, const QString& flag) {
    answerRoomListsWithAPermanentZone(f);
    page->setRoomArr({room(3)});
    if (!flag.isEmpty()) page->setIsChooseAnFangEquipment(flag);
    f.nav->pushViewController(page, false);
    (void)QTest::qWaitFor([page] { return !page->model()->isLoading() && !ProgressHUD::isVisible(); }, 10000);
    return sections(page->grid()).value(1);
}

} // namespace RoomChooserTest
