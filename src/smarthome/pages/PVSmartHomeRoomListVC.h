#pragma once

#include "gateway/PVSHRoom.h"
#include "gateway/SmartHomePageInputs.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/navigation/StoryboardSegue.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class ActGate;
struct Notification;

// The current house's ordinary rooms as a grid of icons with an add cell ("PVSmartHomeRoomListVC"
// of "NewSmartHomeStoryboard"). A room opens its device list; the add cell opens the room editor.
// "编辑" switches to the edit mode: rooms are marked by taps, the edit bar slides in with rename
// (exactly one mark) and delete (after a confirmation, DLC with the marked ids in grid order).
//
// Every appearance asks the gateway (CNT) and rebuilds the rooms from the store with its answer
// (stored first with "200"/"201"); until then it shows the home page's rooms. A delete is an act
// through the page's gate (ActGate, GatewayAct): one whose answer did not come, was cancelled or
// was refused has the page read the rooms again (GatewayStateRead), leave the edit mode and show
// the rooms the gateway holds before it deletes again. The mode is the
// app-wide roomListEditMode, the marks counted in roomListMarkedCount.
//
// Object names: "roomNumLblOutlet", "roomListCollectionViewOutlet", "editBtnViewOutlet",
// "editBtnOutlet", "deletBtnOutlet", "rightBarButton" (the edit button).
class PVSmartHomeRoomListVC final : public PVBaseViewController,
                                    public SmartHomePageInputs,
                                    public CollectionViewDataSource,
                                    public CollectionViewDelegateFlowLayout,
                                    public StoryboardSegue::Source {
    Q_OBJECT
public:
    static inline const QString kToDeviceList = QStringLiteral("SmartHomeRoomListVCToAddRoomDeviceListVC");
    static inline const QString kToAddRoom = QStringLiteral("SmartHomeRoomListVCToAddRoomVC");
    static inline const QString kRoomCount = QStringLiteral("共有%d间房");
    static inline const QString kNoRooms = QStringLiteral("您还没有添加任何房间");
    static inline const QString kChooseOneToEdit = QStringLiteral("请选择需要编辑的房间");
    static inline const QString kChooseToDelete = QStringLiteral("请选择需要删除的房间");
    static inline const QString kDeleteQuestion = QStringLiteral("您确定要删除所选择的房间吗？");
    static constexpr int kEditBarHeight = 40;
    static constexpr int kCellHeight = 68;

    explicit PVSmartHomeRoomListVC(QObject* parent = nullptr);
    ~PVSmartHomeRoomListVC() override;

    static void registerSegues();

    void setRoomArrMsg(const PVSHRoom::List& rooms) override { m_roomArrMsg = rooms; }
    PVSHRoom::List roomArrMsg() const { return m_roomArrMsg; }
    QStringList deleteRoomArr() const { return m_deleteRoomArr; }
    QLabel* roomNumLblOutlet() const { return m_roomNumLblOutlet; }
    CollectionView* roomListCollectionViewOutlet() const { return m_roomListCollectionViewOutlet; }
    QWidget* editBtnViewOutlet() const { return m_editBtnViewOutlet; }
    QPushButton* editBtnOutlet() const { return m_editBtnOutlet; }
    QPushButton* deletBtnOutlet() const { return m_deletBtnOutlet; }
    QPushButton* editRoomButton() const { return m_editRoomButton; }
    int roomCollectionViewHeight() const { return m_roomCollectionViewHeight; }
    // The edit bar's bottom: -40 hidden below the page, 0 in view.
    int editViewLocation() const { return m_editViewLocation; }

    void refreshData();
    void mqttAndLocal(const Notification& notification);
    void didConnectApWithDic(const QVariantMap& dic);
    void editRoomBtnL(QPushButton* sender);
    void editBtnListern(QPushButton* sender);
    void deleteBtnListern(QPushButton* sender);

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                               const IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewLayout* layout,
                                                 const IndexPath& indexPath) override;
    std::optional<QMarginsF> insetForSectionAtIndex(CollectionView* collectionView,
                                                    CollectionViewLayout* layout, int section) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    void showRoomCount();
    void resetMarks(const QString& mark);
    void moveEditBar(int location, double duration);
    void setButtonLook(QPushButton* button, bool enabled);
    void deleteMarkedRooms();
    void readRooms(std::function<void(bool)> settled);

    QPointer<ActGate> m_gate;
    PVSHRoom::List m_roomArrMsg;
    QStringList m_deleteRoomArr;
    QPointer<QLabel> m_roomNumLblOutlet;
    QPointer<CollectionView> m_roomListCollectionViewOutlet;
    QPointer<QWidget> m_editBtnViewOutlet;
    QPointer<QPushButton> m_editBtnOutlet;
    QPointer<QPushButton> m_deletBtnOutlet;
    QPointer<QPushButton> m_editRoomButton;
    int m_roomCollectionViewHeight = kCellHeight;
    int m_editViewLocation = -kEditBarHeight;
};
