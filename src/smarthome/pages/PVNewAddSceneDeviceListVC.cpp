#include "PVNewAddSceneDeviceListVC.h"

#include "RoomChooserGrid.h"
#include "SmartHomePageSupport.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshHeader.h"
#include "smarthome/link/PVSHCommonMSg.h"
#include "smarthome/link/SmartHomeTypes.h"

#include <QEvent>
#include <QPushButton>
#include <optional>
#include <utility>

using namespace SmartHomePageSupport;

namespace {
const QString kDevice = QStringLiteral("0");
const QString kScene = QStringLiteral("1");

// The item that excludes a house-wide action, by its position in the fixed room, and the
// message that says so; none for any other control type.
std::optional<std::pair<int, QString>> partnerOf(const QString& controlType) {
    if (controlType == ControlType::Arm) return std::pair{1, PVNewAddSceneDeviceListVC::kArmPairText};
    if (controlType == ControlType::Disarm) return std::pair{0, PVNewAddSceneDeviceListVC::kArmPairText};
    if (controlType == ControlType::AllOn) return std::pair{3, PVNewAddSceneDeviceListVC::kAllPairText};
    if (controlType == ControlType::AllOff) return std::pair{2, PVNewAddSceneDeviceListVC::kAllPairText};
    return std::nullopt;
}
} // namespace

PVNewAddSceneDeviceListVC::PVNewAddSceneDeviceListVC(QObject* parent)
    : PVBaseViewController(parent)
    , m_model(new PVSHSceneRoomDevListModel(this)) {
    setTitle(QStringLiteral("选择设备"));
    setHidesBottomBarWhenPushed(true);
    m_model->setDelegate(this);
}

PVNewAddSceneDeviceListVC::~PVNewAddSceneDeviceListVC() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewAddSceneDeviceListVC::loadView() {
    PVBaseViewController::loadView();
    m_grid = new RoomChooserGrid(view(), QStringLiteral("chooseDeviceCollectionViewOutlet"),
                                 [this](const IndexPath& indexPath) { chooseDeviceOrScene(indexPath); });
}

bool PVNewAddSceneDeviceListVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize && m_grid)
        m_grid->collectionView()->setGeometry(view()->rect());
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewAddSceneDeviceListVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    QPushButton* save = setRightBarButton(this, QStringLiteral("保存"));
    QObject::connect(save, &QPushButton::clicked, this, [this] { saveDevice(); });
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    CollectionView* grid = m_grid->collectionView();
    grid->setGeometry(view()->rect());
    grid->setRefreshHeader(new RefreshHeader([this] {
        listAllDevice();
        Timer::after(kRefreshEndDelay, this, [this] { homeEndRefreshing(); });
    }));
}

void PVNewAddSceneDeviceListVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    slideBottomBar(this, false);
    NotificationCenter::defaultCenter()->addObserver(this, PVSHCommonMSg::kMQTT,
                                                     [this](const Notification& n) { mqtt(n); });
    listAllDevice();
}

void PVNewAddSceneDeviceListVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewAddSceneDeviceListVC::homeEndRefreshing() {
    if (m_grid && m_grid->collectionView()->refreshHeader())
        m_grid->collectionView()->refreshHeader()->endRefreshing();
}

void PVNewAddSceneDeviceListVC::listAllDevice() {
    ProgressHUD::show({}, kWaitStatus, [] { PVSHCommonMSg::share()->setRequestTimeOut(true); });
    initAllOpenAllCloseAndBuFangCheFang();
    m_model->setIsChangeLinkageScene(m_isChangeLinkageScene);
    m_model->setIsWhoSceneAddDevice(m_isWhoSceneAddDevice);
    m_model->setIsAddShortCut(QStringLiteral("0"));
    m_model->setSelectDevsArr(m_sceneDeviceArr);
    m_model->getAllRoomDevice(m_roomArr, m_isChooseAnFangEquipment == QLatin1String("1"));
    // Without a room to ask, the fixed room is all there is.
    if (!m_model->isLoading()) m_grid->reloadData(m_model->shortCutListDataArr());
}

void PVNewAddSceneDeviceListVC::initAllOpenAllCloseAndBuFangCheFang() {
    const PVSHRoom::Ptr fixed = RoomChooserGrid::fixedRoom(true);
    for (const PVSHDevice::Ptr& device : std::as_const(fixed->roomDeviceList()))
        for (const PVSHDevice::Ptr& member : std::as_const(m_sceneDeviceArr))
            if (member && member->isScene() == kDevice && member->dev_id() == device->dev_id())
                device->setShortCut(true);
    m_model->setShortCutListDataArr({fixed});
}

void PVNewAddSceneDeviceListVC::mqtt(const Notification& notification) {
    const QVariantMap message = notification.userInfo;
    if (Foundation::textOf(message.value(QStringLiteral("MT"))) != QLatin1String("LCD")) return;
    QMetaObject::invokeMethod(
        this, [this, message] { didGetOneRoom(message); }, Qt::QueuedConnection);
}

void PVNewAddSceneDeviceListVC::didGetOneRoom(const QVariantMap& message) {
    m_model->handOnRoomAnswer(message);
}

void PVNewAddSceneDeviceListVC::didGetAllRoomDeviceList() {
    m_grid->reloadData(m_model->shortCutListDataArr());
    ProgressHUD::dismiss();
}

void PVNewAddSceneDeviceListVC::chooseDeviceOrScene(const IndexPath& indexPath) {
    // While the rooms load, the grid may show a list the loader no longer holds.
    if (m_model->isLoading()) return;
    const PVSHRoom::Ptr room = m_model->shortCutListDataArr().value(indexPath.section());
    if (!room) return;
    if (RoomChooserGrid::isSceneRoom(room)) {
        const PVSHScene::Ptr scene = room->sceneList().value(indexPath.item());
        if (!scene) return;
        scene->setIsShortCut(!scene->isShortCut());
    } else {
        const PVSHDevice::Ptr device = room->roomDeviceList().value(indexPath.item());
        if (!device) return;
        // Un-choosing is always allowed; choosing one of a pair needs the other un-chosen.
        const auto partner = device->isShortCut() ? std::nullopt : partnerOf(device->contrl_type());
        if (partner) {
            const PVSHDevice::Ptr other = room->roomDeviceList().value(partner->first);
            if (other && other->isShortCut()) {
                PVSHCommonMSg::share()->showStutaMsg(partner->second);
                return;
            }
        }
        device->setShortCut(!device->isShortCut());
    }
    m_grid->reloadData(m_model->shortCutListDataArr());
}

void PVNewAddSceneDeviceListVC::saveDevice() {
    if (m_model->isLoading()) return;
    QList<SceneMemberChoice> chosen;
    for (const PVSHRoom::Ptr& room : std::as_const(m_model->shortCutListDataArr())) {
        if (RoomChooserGrid::isSceneRoom(room)) {
            for (const PVSHScene::Ptr& scene : std::as_const(room->sceneList()))
                if (scene->isShortCut()) chosen.append({nullptr, scene, kScene});
        } else {
            for (const PVSHDevice::Ptr& device : std::as_const(room->roomDeviceList()))
                if (device->isShortCut()) chosen.append({device, nullptr, kDevice});
        }
    }
    if (m_delegate) m_delegate->didSelectDevices(chosen);
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}
