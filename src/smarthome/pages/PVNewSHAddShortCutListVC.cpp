#include "PVNewSHAddShortCutListVC.h"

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

#include <QEvent>
#include <QPointer>
#include <QPushButton>

using namespace SmartHomePageSupport;

namespace {
const QString kFixedItem = QStringLiteral("2");

QString text(const QVariantMap& map, const char* key) {
    return Foundation::textOf(map.value(QLatin1String(key)));
}
} // namespace

PVNewSHAddShortCutListVC::PVNewSHAddShortCutListVC(QObject* parent)
    : PVBaseViewController(parent)
    , m_model(new PVSHSceneRoomDevListModel(this)) {
    setHidesBottomBarWhenPushed(true);
    m_model->setDelegate(this);
}

PVNewSHAddShortCutListVC::~PVNewSHAddShortCutListVC() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSHAddShortCutListVC::loadView() {
    PVBaseViewController::loadView();
    m_grid = new RoomChooserGrid(view(), QStringLiteral("chooseDeviceCollectionViewOutlet"),
                                 [this](const IndexPath& indexPath) { chooseDeviceOrScene(indexPath); });
}

bool PVNewSHAddShortCutListVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize && m_grid)
        m_grid->collectionView()->setGeometry(view()->rect());
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewSHAddShortCutListVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_selectionCount = 0;
    setTitle(kTitle);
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

void PVNewSHAddShortCutListVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    slideBottomBar(this, false);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
    listAllDevice();
}

void PVNewSHAddShortCutListVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSHAddShortCutListVC::homeEndRefreshing() {
    if (m_grid && m_grid->collectionView()->refreshHeader())
        m_grid->collectionView()->refreshHeader()->endRefreshing();
}

void PVNewSHAddShortCutListVC::listAllDevice() {
    showCommandWait();
    initAllOpenAllCloseAndBuFangCheFang();
    m_model->setIsChangeLinkageScene(m_isChangeLinkageScene);
    m_model->setIsWhoSceneAddDevice(QStringLiteral("0"));
    m_model->setIsAddShortCut(QStringLiteral("1"));
    m_model->setSelectDevsArr(m_shortCutArr);
    m_selectionCount = int(m_shortCutArr.size());
    m_model->getAllRoomDevice(m_roomArr, m_isChooseAnFangEquipment == QLatin1String("1"));
    // Without a room to ask, the fixed room is all there is.
    if (!m_model->isLoading()) m_grid->reloadData(m_model->shortCutListDataArr());
}

void PVNewSHAddShortCutListVC::initAllOpenAllCloseAndBuFangCheFang() {
    const PVSHRoom::Ptr fixed = RoomChooserGrid::fixedRoom(false);
    for (const PVSHDevice::Ptr& device : std::as_const(fixed->roomDeviceList()))
        for (const PVSHDevice::Ptr& shortcut : std::as_const(m_shortCutArr))
            if (shortcut && shortcut->isScene() == kFixedItem && shortcut->dev_id() == device->dev_id())
                device->setShortCut(true);
    m_model->setShortCutListDataArr({fixed});
}

void PVNewSHAddShortCutListVC::didGetAllRoomDeviceList() {
    homeEndRefreshing();
    m_grid->reloadData(m_model->shortCutListDataArr());
    ProgressHUD::dismiss();
}

void PVNewSHAddShortCutListVC::chooseDeviceOrScene(const IndexPath& indexPath) {
    // While the rooms load, the grid may show a list the loader no longer holds.
    if (m_model->isLoading()) return;
    const PVSHRoom::Ptr room = m_model->shortCutListDataArr().value(indexPath.section());
    if (!room) return;
    bool marked = false;
    std::function<void(bool)> setMarked;
    if (RoomChooserGrid::isSceneRoom(room)) {
        const PVSHScene::Ptr scene = room->sceneList().value(indexPath.item());
        if (!scene) return;
        marked = scene->isShortCut();
        setMarked = [scene](bool value) { scene->setIsShortCut(value); };
    } else {
        const PVSHDevice::Ptr device = room->roomDeviceList().value(indexPath.item());
        if (!device) return;
        marked = device->isShortCut();
        setMarked = [device](bool value) { device->setShortCut(value); };
    }
    if (marked) {
        setMarked(false);
        --m_selectionCount;
    } else if (m_selectionCount > kMaxShortcuts - 1) {
        PVSHCommonMSg::share()->showStutaMsg(kLimitText);
        return;
    } else {
        setMarked(true);
        ++m_selectionCount;
    }
    m_grid->reloadData(m_model->shortCutListDataArr());
}

void PVNewSHAddShortCutListVC::saveDevice() {
    if (m_saving || m_model->isLoading()) return;
    QStringList entries;
    const QString entry = QStringLiteral("{\"DI\":\"%1\",\"DT\":\"%2\"}");
    for (const PVSHRoom::Ptr& room : std::as_const(m_model->shortCutListDataArr())) {
        if (RoomChooserGrid::isSceneRoom(room)) {
            for (const PVSHScene::Ptr& scene : std::as_const(room->sceneList()))
                if (scene->isShortCut()) entries << entry.arg(scene->scene_id(), scene->scene_type());
        } else {
            for (const PVSHDevice::Ptr& device : std::as_const(room->roomDeviceList()))
                if (device->isShortCut()) entries << entry.arg(device->dev_id(), device->contrl_type());
        }
    }
    m_saving = true;
    const QPointer<PVNewSHAddShortCutListVC> self(this);
    ProgressHUD::show({}, kWaitStatus, [self] {
        PVSHCommonMSg::share()->setRequestTimeOut(true);
        if (self) self->m_saving = false;
    });
    PVSHCommonMSg::share()->saveShortCut(QLatin1Char('[') + entries.join(QLatin1Char(',')) +
                                         QLatin1Char(']'));
}

void PVNewSHAddShortCutListVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    const QString type = text(message, "MT");
    if (type == QLatin1String("ASC")) {
        didSaveShortCutReturnWith(message);
    } else if (type == QLatin1String("LCD")) {
        didGetOneRoom(message);
    } else if (type == QLatin1String("NoAPReply") && m_saving) {
        // The gateway never answered the save.
        m_saving = false;
        ProgressHUD::showError(kNoAnswerText, 1.0);
    }
}

void PVNewSHAddShortCutListVC::didGetOneRoom(const QVariantMap& message) {
    m_model->handOnRoomAnswer(message);
}

void PVNewSHAddShortCutListVC::didSaveShortCutReturnWith(const QVariantMap& message) {
    m_saving = false;
    showAnswerText(message);
    const QString rs = text(message, "RS");
    if (rs == QLatin1String("200") || rs == QLatin1String("201"))
        Timer::after(kBackDelay, this, [this] { back(nullptr); });
}
