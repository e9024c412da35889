#pragma once

#include "PVSHFirstPageTitleView.h"
#include "account/FEPopupMenuController.h"
#include "gateway/PVSHDevice.h"
#include "gateway/PVSHRoom.h"
#include "gateway/SmartHomeFirstPageRole.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/navigation/StoryboardSegue.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include <QLabel>

class ActGate;
class PanGestureRecognizer;
class QPushButton;
struct Notification;
struct SceneName;

// The smart-home tab's home page ("PVNewSmartHomeFirstPageVC" of "NewSmartHomeStoryboard"): the
// current house's name in the title view, the link's state, a grid of at most seven rooms and a
// grid of shortcuts (each followed by an add tile), the scene and security buttons.
//
// Each time it comes on screen with a known gateway ("isAPExist" "1") it sends CNT and, with the
// gateway's answer, stores and shows the rooms and shortcuts; with "600" or no answer in time
// ("NoAPReply", the link then shows "离线") it shows the stored copy. 取消 on a refresh's wait is no
// failure: the refresh's late answer is dropped and the page shows again the rooms, shortcuts and
// link state it showed before that refresh (the stored copy when it had shown none yet); the next
// appearance reads the gateway again. A shortcut tap switches a
// device (HDD), runs a scene (HDS/HDT/HAL) or a house-wide action (OKA/OKU/ALO/ALN) or opens a
// device panel; device-state messages (DSC) update the shortcuts. Those commands are acts through
// the page's gate (ActGate, GatewayAct): one whose answer did not come, was cancelled or was
// refused has the page read the house's rooms and shortcuts again (GatewayStateRead) and show the
// states the gateway reports before the next one goes. Without a known gateway it goes to
// the add-gateway page and sends nothing. It listens to the gateway only while it is on screen.
//
// Object names: "networkStateImgOutlet", "networkStateLblOutlet", "roomTitleViewOutlet",
// "roomNumLblOutlet", "roomCollectionViewOutlet", "shortCutCollectionViewOutlet" (tag 8000),
// "scrollViewOutlet", "sceneButton", "anFangButton".
class PVNewSmartHomeFirstPageVC final : public PVBaseViewController,
                                        public SmartHomeFirstPageRole,
                                        public CollectionViewDataSource,
                                        public CollectionViewDelegateFlowLayout,
                                        public StoryboardSegue::Source {
    Q_OBJECT
    Q_PROPERTY(bool isCanScroll READ isCanScroll WRITE setIsCanScroll)
public:
    static constexpr int kShortCutGridTag = 8000;
    static constexpr int kMaxRoomTiles = 7;
    static constexpr double kPanEdge = 80;
    static inline const QString kOffline = QStringLiteral("离线");
    static inline const QString kInternetOnline = QStringLiteral("因特网在线");
    static inline const QString kLanOnline = QStringLiteral("局域网在线");
    static inline const QString kCheckGateway = QStringLiteral("请检查网络或智能网关是否在线");
    static inline const QString kRoomCount = QStringLiteral("共有%d个房间");
    static inline const QString kToAddGateway = QStringLiteral("SmartHomeFirstToMainAddVC");
    static inline const QString kToRoomList = QStringLiteral("SmartHomeFirstPageToRoomListVC");
    static inline const QString kToRoomDevices = QStringLiteral("SmartHomeFirstPageToSHRoomDeviceListVC");
    static inline const QString kToSceneList = QStringLiteral("SmartHomeFirstPageVCToNewSceneListTVC");
    static inline const QString kToAnFang = QStringLiteral("SmartHomeFirstPageToNewAnFangDeviceListVC");
    static inline const QString kToAddShortCut = QStringLiteral("SmartHomeFirstPageToNewSHAddShortCutListVC");

    explicit PVNewSmartHomeFirstPageVC(QObject* parent = nullptr);
    ~PVNewSmartHomeFirstPageVC() override;

    // Registers the title view's nib and the page's segues (the scene registration calls it).
    static void registerNibAndSegues();

    void refreshData();
    void mqttAndLocal(const Notification& notification);
    void didConnectApWithDic(const QVariantMap& dic);
    void didNoAPReplyWithDic(const QVariantMap& dic);
    void deviceStateDidChange(const QVariantMap& message);
    // A device's new state ("DA" {"CT", "DI", "DS"}) given to the shortcut rows it concerns: an arm
    // or disarm to every sensor, all on or all off to every switch, else the row of that kind and
    // id. Says how many rows it changed.
    static int applyShortcutState(QVariantList& rows, const QVariantMap& message);
    void refreshShortCut();
    void initTitle();
    void remoteConnectError(const Notification& notification);
    void changeSHFirstPageTitle();
    void handleViewListern();
    void backViewListern();
    void roomTitleViewTap();
    void chickSceneBtnListern(QPushButton* sender);
    void chickAnFangBtnListern(QPushButton* sender);
    void panAction(PanGestureRecognizer* pan);
    void homeEndRefreshing();

    bool isCanScroll() const { return m_isCanScroll; }
    void setIsCanScroll(bool value) { m_isCanScroll = value; }

    PVSHFirstPageTitleView* customTitleView() const { return m_customTitleView; }
    FEPopupMenuController* drawer() const { return m_drawer; }
    QLabel* networkStateLblOutlet() const { return m_networkStateLblOutlet; }
    QLabel* networkStateImgOutlet() const { return m_networkStateImgOutlet; }
    QString networkStateImageName() const { return m_networkStateImageName; }
    QLabel* roomNumLblOutlet() const { return m_roomNumLblOutlet; }
    CollectionView* roomCollectionViewOutlet() const { return m_roomCollectionViewOutlet; }
    CollectionView* shortCutCollectionViewOutlet() const { return m_shortCutCollectionViewOutlet; }
    ScrollView* scrollViewOutlet() const { return m_scrollViewOutlet; }
    int roomCollectionViewHeight() const { return m_roomCollectionViewHeight; }
    int shortCutColletionViewHeight() const { return m_shortCutColletionViewHeight; }
    PVSHRoom::List roomArrMsg() const { return m_roomArrMsg; }
    QVariantList shortCutArr() const { return m_shortCutArr; }
    PVSHDevice::List shortCutCollectionDataArr() const { return m_shortCutCollectionDataArr; }
    QString houseTitleText() const { return m_houseTitleText; }

    // CollectionViewDataSource / delegate: both grids, told apart by the shortcut grid's tag.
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
    // What the page shows of the gateway's house: the rooms, the shortcuts and the link's state.
    struct Shown {
        PVSHRoom::List rooms;
        QVariantList shortCuts;
        QString linkImage;
        QString linkText;
    };
    Shown shown() const;
    void show(const Shown& shown);
    // Starts a refresh; `before`: what the page showed before it, shown again when the resident
    // cancels its wait.
    void refresh(const Shown& before);
    void refreshCancelled();
    void loadTitleView();
    void setLinkState(const QString& imageName, const QString& text);
    void showLinkModeState();
    void showRoomCount();
    void fillRoomsFromStore();
    void fillShortCutsFromStore();
    void layoutContent();
    void tapShortCut(int index);
    // Sends a shortcut's command through the page's gate; `answerTypes`: its answer's types.
    void sendAct(const QStringList& answerTypes, const std::function<void()>& send);
    void readHouse(std::function<void(bool)> settled);
    void tapRoom(int index);
    bool isRoomAddTile(int index) const;
    void pushFromStoryboard(const SceneName& scene, const PVSHDevice::Ptr& device = {});
    // While on screen: the title follows the current house.
    void followHouse();

    QPointer<ActGate> m_gate;
    QPointer<PVSHFirstPageTitleView> m_customTitleView;
    QPointer<FEPopupMenuController> m_drawer;
    QPointer<QLabel> m_networkStateImgOutlet;
    QPointer<QLabel> m_networkStateLblOutlet;
    QString m_networkStateImageName;
    // The link the line was last shown for.
    QString m_lineLink;
    QPointer<QWidget> m_roomTitleViewOutlet;
    QPointer<QLabel> m_roomNumLblOutlet;
    QPointer<CollectionView> m_roomCollectionViewOutlet;
    QPointer<QWidget> m_shortCutTitleView;
    QPointer<CollectionView> m_shortCutCollectionViewOutlet;
    QPointer<ScrollView> m_scrollViewOutlet;
    QPointer<QWidget> m_buttonsView;
    int m_roomCollectionViewHeight = 68;
    int m_shortCutColletionViewHeight = 85;
    PVSHRoom::List m_roomArrMsg;
    QVariantList m_shortCutArr;
    PVSHDevice::List m_shortCutCollectionDataArr;
    QString m_houseTitleText;
    std::optional<Shown> m_beforeRefresh; // while a refresh waits for its answer
    bool m_filled = false;                // the grids were filled once, from an answer or the store
    bool m_isCanScroll = false;
    // The navigation controller's drag-back while this page covers it (the page's own left-edge
    // drag opens the drawer instead).
    bool m_navCouldDragBack = false;
};
