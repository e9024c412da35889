/*
 * Shows a list of rooms as a sectioned icon grid and passes taps on to a callback. reloadData
 * stores the list and then has the collection view ask back for its sections, items, cells,
 * headers and sizes; the counts, contents and item sizes are all looked up in m_rooms, so the list
 * must be stored before the view is told to reload. A room's name decides whether its scenes or
 * its devices fill the cells. fixedRoom stands apart from this cycle: it builds a room of
 * house-wide commands that a caller can put in the list it loads.
 */
#include "RoomChooserGrid.h"

#include "ChooseDeviceCell.h"
#include "PVSHGuDingTitleView.h"
#include "SmartHomePageSupport.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"

#include <QLabel>

namespace {
const QString kDeviceCell = QStringLiteral("chooseDeviceCell");
const QStringList kSceneCells{QStringLiteral("roomCell00"), QStringLiteral("roomCell01"),
                              QStringLiteral("roomCell02")};

// In rows of four, items 0 and 4 stand in the first column and 3 and 7 in the last. Items from 8
// on get the middle identifier whatever their column.
QString sceneCellIdentifier(int item) {
    if (item == 0 || item == 4) return kSceneCells.at(0);
    if (item == 3 || item == 7) return kSceneCells.at(2);
    return kSceneCells.at(1);
}
} // namespace

// The object and its view are both made on the same parent, and m_collectionView is a QPointer, so
// it turns null if the view is destroyed first.
RoomChooserGrid::RoomChooserGrid(QWidget* parent, const QString& objectName, Tapped tapped)
    : QObject(parent)
    , m_tapped(std::move(tapped)) {
    auto* layout = new CollectionViewFlowLayout;
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    m_collectionView = new CollectionView(layout, parent);
    m_collectionView->setObjectName(objectName);
    m_collectionView->setBackgroundColor(QColor(244, 244, 244));
    m_collectionView->registerCellFactory(kDeviceCell, [] { return new ChooseDeviceCell; });
    // Each identifier that cellForItemAtIndexPath can ask for needs a factory, and each factory
    // has to make a ChooseDeviceCell, because the dequeued cell is cast without a check.
    for (const QString& identifier : kSceneCells)
        m_collectionView->registerCellFactory(identifier, [] { return new ChooseDeviceCell; });
    m_collectionView->registerSupplementaryViewFactory(CollectionView::elementKindSectionHeader(),
                                                       PVSHGuDingTitleView::kIdentifier,
                                                       [] { return new PVSHGuDingTitleView; });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
}

// The copied list holds pointers, so the room objects stay shared with the caller. A device added
// to a room later changes the counts given here, so load again after changing a room's contents.
void RoomChooserGrid::reloadData(const PVSHRoom::List& rooms) {
    m_rooms = rooms;
    m_collectionView->reloadData();
}

// The test is on the name, while markerColor and the item size go by class_type. A room needs both
// the scene name and RoomType::SceneRoom to get scene contents, colour and size together. A null
// room counts as an ordinary one.
bool RoomChooserGrid::isSceneRoom(const PVSHRoom::Ptr& room) {
    return room && room->class_name() == kSceneRoomName;
}

QColor RoomChooserGrid::markerColor(const QString& classType) {
    if (classType == RoomType::SceneRoom) return QColor(186, 118, 219);
    if (classType == RoomType::SecurityRoom) return QColor(245, 98, 44);
    return QColor(100, 135, 250);
}

PVSHRoom::Ptr RoomChooserGrid::fixedRoom(bool withDeviceTypes, const PVSHDevice::List& chosen,
                                         const QString& chosenIsScene) {
    // The control type and id are held as pointers, so the table copies no QString and the values
    // are read at each call.
    struct Fixed {
        const char* name;
        const QString* controlType;
        const QString* id;
        const char* deviceType;
        const char* icon;
    };
    static const Fixed items[] = {{"布防", &ControlType::Arm, &HouseActionId::Arm, "0", "2"},
                                  {"撤防", &ControlType::Disarm, &HouseActionId::Disarm, "35", "3"},
                                  {"全开", &ControlType::AllOn, &HouseActionId::AllOn, "36", "0"},
                                  {"全关", &ControlType::AllOff, &HouseActionId::AllOff, "37", "1"}};
    // The name differs from kSceneRoomName, so the grid lists this room's four devices and not its
    // scenes.
    PVSHRoom::Ptr room = PVSHRoom::initWithDic({{"RI", QString(QLatin1String(""))},
                                                {"RN", QStringLiteral("固定")},
                                                {"RT", QString(QLatin1String(""))},
                                                {"II", QString(QLatin1String(""))}});
    room->setIsSceneRoom(false);
    for (const Fixed& item : items) {
        auto device = std::make_shared<PVSHDevice>();
        // The names are not ASCII and must be decoded as UTF-8; for the digits of the icon and
        // device type Latin-1 is enough.
        device->setDev_name(QString::fromUtf8(item.name));
        device->setContrl_type(*item.controlType);
        device->setDev_id(*item.id);
        device->setDev_status(QStringLiteral("0"));
        device->setIcon_id(QLatin1String(item.icon));
        if (withDeviceTypes) device->setDev_type(QLatin1String(item.deviceType));
        // This compares with the id set above, so it has to stay after setDev_id. Both isScene and
        // the id must match: a record with the id of "布防" but another isScene leaves it unmarked.
        // Null records are passed over.
        for (const PVSHDevice::Ptr& record : chosen)
            if (record && record->isScene() == chosenIsScene && record->dev_id() == device->dev_id())
                device->setShortCut(true);
        // This relies on roomDeviceList() giving the room's own list, since an append to a copy
        // would be lost.
        room->roomDeviceList().append(device);
    }
    return room;
}

int RoomChooserGrid::numberOfSections(CollectionView* collectionView) {
    Q_UNUSED(collectionView);
    return int(m_rooms.size());
}

int RoomChooserGrid::numberOfItemsInSection(CollectionView* collectionView, int section) {
    Q_UNUSED(collectionView);
    // value() gives a null room for a section past the end of the list, which then counts as
    // empty.
    const PVSHRoom::Ptr room = m_rooms.value(section);
    if (!room) return 0;
    return int(isSceneRoom(room) ? room->sceneList().size() : room->roomDeviceList().size());
}

CollectionViewCell* RoomChooserGrid::cellForItemAtIndexPath(CollectionView* collectionView,
                                                            const IndexPath& indexPath) {
    const PVSHRoom::Ptr room = m_rooms.value(indexPath.section);
    const int item = indexPath.item();
    // isSceneRoom is false for null, so the scene branch can use room unchecked; the device branch
    // below needs its own test.
    if (isSceneRoom(room)) {
        auto* cell = static_cast<ChooseDeviceCell*>(
            collectionView->dequeueReusableCellWithReuseIdentifier(sceneCellIdentifier(item), indexPath));
        if (const PVSHScene::Ptr scene = room->sceneList().value(item))
            cell->setItem(
                scene->sceneIconNameStr(scene->scene_type(), scene->scene_status(), QStringLiteral("1")),
                scene->scene_name(), scene->isShortCut());
        return cell;
    }
    auto* cell = static_cast<ChooseDeviceCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kDeviceCell, indexPath));
    if (room)
        if (const PVSHDevice::Ptr device = room->roomDeviceList().value(item))
            cell->setItem(device->iconImgName(), device->dev_name(), device->isShortCut());
    return cell;
}

CollectionReusableView* RoomChooserGrid::viewForSupplementaryElementOfKind(CollectionView* collectionView,
                                                                           const QString& kind,
                                                                           const IndexPath& indexPath) {
    auto* header = static_cast<PVSHGuDingTitleView*>(collectionView->dequeueReusableSupplementaryViewOfKind(
        kind, PVSHGuDingTitleView::kIdentifier, indexPath));
    const PVSHRoom::Ptr room = m_rooms.value(indexPath.section);
    // A lone room leaves its header unfilled, which does not show because section 0 gets no header
    // height.
    if (m_rooms.size() >= 2 && room) {
        header->nameLblOutlet()->setText(room->class_name());
        header->setMarkerColor(markerColor(room->class_type()));
    }
    return header;
}

std::optional<QSizeF> RoomChooserGrid::sizeForItemAtIndexPath(CollectionView* collectionView,
                                                              CollectionViewLayout* layout,
                                                              const IndexPath& indexPath) {
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    const PVSHRoom::Ptr room = m_rooms.value(indexPath.section);
    // Going by the widths in the class comment, a 320 wide screen gives items of 72.5. A scene row
    // is then 87.5 + 72.5 + 72.5 + 87.5 = 320 and fills the screen, which works only with the zero
    // item spacing set in the constructor. A scene room loaded alone keeps the ordinary size.
    const bool sceneRoom = m_rooms.size() >= 2 && room && room->class_type() == RoomType::SceneRoom;
    return SmartHomePageSupport::iconGridItemSize(indexPath.item(),
                                                  sceneRoom ? kSceneItemHeight : kItemHeight, sceneRoom);
}

std::optional<QSizeF> RoomChooserGrid::referenceSizeForHeaderInSection(CollectionView* collectionView,
                                                                       CollectionViewLayout* layout,
                                                                       int section) {
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    // The zero size hides the first header: three rooms show headers above sections 1 and 2 only.
    return section == 0 ? QSizeF(0, 0) : QSizeF(kHeaderWidth, kHeaderHeight);
}

void RoomChooserGrid::didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) {
    Q_UNUSED(collectionView);
    // The path counts in m_rooms as last loaded, so the receiver should look it up in rooms(), not
    // in a loader list that may have moved on. Calling an empty std::function would throw, hence
    // the test.
    if (m_tapped) m_tapped(indexPath);
}
