#pragma once

#include "gateway/PVSHRoom.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// The grid of the two choosers that load through the room-by-room loader (shortcuts, scene
// members): one section per room of the list it was last loaded with, the scene room ("场景")
// listing its scenes, every other room its devices. Items are (screen width - 30) / 4 wide and
// 76 high; with two rooms or more the scene room's items are 68 high and its outer items 0, 3, 4
// and 7 are 15 wider. Every section but the first has a 320 x 41 header (PVSHGuDingTitleView)
// with the room's name and the colour of its type. A scene cell's reuse identifier follows its
// position ("roomCell00" for items 0 and 4, "roomCell02" for 3 and 7, "roomCell01" else), a
// device cell's is "chooseDeviceCell"; both are ChooseDeviceCell, marked when chosen.
//
// The grid keeps the list it was loaded with, so it shows the same rooms until it is loaded
// again, whatever the loader does with its own list meanwhile.
class RoomChooserGrid final : public QObject,
                              public CollectionViewDataSource,
                              public CollectionViewDelegateFlowLayout {
    Q_OBJECT
public:
    using Tapped = std::function<void(const IndexPath& indexPath)>;
    static inline const QString kSceneRoomName = QStringLiteral("场景");
    static constexpr int kItemHeight = 76;
    static constexpr int kSceneItemHeight = 68;
    static constexpr int kHeaderWidth = 320;
    static constexpr int kHeaderHeight = 41;

    // The grid view is made on `parent` with the object name; a tap on an item calls `tapped`.
    RoomChooserGrid(QWidget* parent, const QString& objectName, Tapped tapped);

    CollectionView* collectionView() const { return m_collectionView; }
    const PVSHRoom::List& rooms() const { return m_rooms; }
    void reloadData(const PVSHRoom::List& rooms);

    static bool isSceneRoom(const PVSHRoom::Ptr& room);
    // The header marker's colour of a room type: scenes, security, any other.
    static QColor markerColor(const QString& classType);
    // The fixed first room "固定" of a chooser: arm, disarm, all on and all off (ids "255" to
    // "258", control types "34" to "37", state "0", icons "2", "3", "0", "1"). With
    // `withDeviceTypes` they carry the device types "0", "35", "36", "37" (the member chooser's).
    // An item is chosen when a record of `chosen` whose isScene is `chosenIsScene` has its id.
    static PVSHRoom::Ptr fixedRoom(bool withDeviceTypes, const PVSHDevice::List& chosen,
                                   const QString& chosenIsScene);

    int numberOfSections(CollectionView* collectionView) override;
    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                               const IndexPath& indexPath) override;
    CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView* collectionView,
                                                              const QString& kind,
                                                              const IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewLayout* layout,
                                                 const IndexPath& indexPath) override;
    std::optional<QSizeF> referenceSizeForHeaderInSection(CollectionView* collectionView,
                                                          CollectionViewLayout* layout, int section) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

private:
    PVSHRoom::List m_rooms;
    Tapped m_tapped;
    QPointer<CollectionView> m_collectionView;
};
