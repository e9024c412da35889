#include "PVNewSHAddShortCutListVC.h"

#include "RoomChooserGrid.h"
#include "SmartHomePageSupport.h"
#include "gateway/GatewayCommand.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "ui/StatusMessage.h"

#include <QPointer>
#include <functional>

using namespace SmartHomePageSupport;

PVNewSHAddShortCutListVC::PVNewSHAddShortCutListVC(QObject* parent)
    : RoomChooserPage(parent) {}

PVNewSHAddShortCutListVC::~PVNewSHAddShortCutListVC() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSHAddShortCutListVC::viewDidLoad() {
    RoomChooserPage::viewDidLoad();
    m_selectionCount = 0;
    setTitle(kTitle);
}

void PVNewSHAddShortCutListVC::viewWillAppear(bool animated) {
    RoomChooserPage::viewWillAppear(animated);
    slideBottomBar(this, false);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
    listAllDevice();
}

void PVNewSHAddShortCutListVC::viewWillDisappear(bool animated) {
    RoomChooserPage::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSHAddShortCutListVC::listAllDevice() {
    showCommandWait();
    initAllOpenAllCloseAndBuFangCheFang();
    model()->setIsChangeLinkageScene(m_isChangeLinkageScene);
    model()->setIsWhoSceneAddDevice(QStringLiteral("0"));
    model()->setIsAddShortCut(QStringLiteral("1"));
    model()->setSelectDevsArr(m_shortCutArr);
    startLoading(m_roomArr, m_isChooseAnFangEquipment == QLatin1String("1"));
    m_selectionCount = markedCount();
}

QList<std::pair<QString, QString>> PVNewSHAddShortCutListVC::markedItems() const {
    QList<std::pair<QString, QString>> items;
    for (const PVSHRoom::Ptr& room : std::as_const(model()->shortCutListDataArr())) {
        if (RoomChooserGrid::isSceneRoom(room)) {
            for (const PVSHScene::Ptr& scene : std::as_const(room->sceneList()))
                if (scene->isShortCut()) items.append({scene->scene_id(), scene->scene_type()});
        } else {
            for (const PVSHDevice::Ptr& device : std::as_const(room->roomDeviceList()))
                if (device->isShortCut()) items.append({device->dev_id(), device->contrl_type()});
        }
    }
    return items;
}

int PVNewSHAddShortCutListVC::markedCount() const {
    // Only what the grid shows counts: a shortcut of a device or scene the house no longer lists
    // can be neither unmarked nor saved again.
    return int(markedItems().size());
}

void PVNewSHAddShortCutListVC::initAllOpenAllCloseAndBuFangCheFang() {
    // The home page's records of the fixed items have isScene "2".
    model()->setShortCutListDataArr({RoomChooserGrid::fixedRoom(false, m_shortCutArr, QStringLiteral("2"))});
}

void PVNewSHAddShortCutListVC::didGetAllRoomDeviceList() {
    homeEndRefreshing();
    m_selectionCount = markedCount();
    reloadGrid();
    ProgressHUD::dismiss(this);
}

void PVNewSHAddShortCutListVC::chooseDeviceOrScene(const IndexPath& indexPath) {
    // While the rooms load, the grid may show a list the loader no longer holds.
    if (model()->isLoading()) return;
    const PVSHRoom::Ptr room = model()->shortCutListDataArr().value(indexPath.section);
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
        StatusMessage::show(kLimitText);
        return;
    } else {
        setMarked(true);
        ++m_selectionCount;
    }
    reloadGrid();
}

void PVNewSHAddShortCutListVC::saveDevice() {
    if (m_saving || m_saved || model()->isLoading()) return;
    QStringList entries;
    for (const auto& [id, type] : markedItems())
        entries << GatewayCommand::object()
                       .text(QStringLiteral("DI"), id)
                       .text(QStringLiteral("DT"), type)
                       .toString();
    m_saving = true;
    const QPointer<PVNewSHAddShortCutListVC> self(this);
    ProgressHUD::show({}, kWaitStatus, [self] {
        PVSHCommonMSg::share()->setRequestTimeOut(true);
        if (self) self->m_saving = false;
    });
    PVSHCommonMSg::share()->setIndicatorOfNextWait(ProgressHUD::showing());
    PVSHCommonMSg::share()->saveShortCut(GatewayCommand::array(entries));
}

void PVNewSHAddShortCutListVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    const QString type = Values::text(message, "MT");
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

void PVNewSHAddShortCutListVC::didSaveShortCutReturnWith(const QVariantMap& message) {
    m_saving = false;
    showAnswerText(message);
    const QString rs = Values::text(message, "RS");
    if (rs == QLatin1String("200") || rs == QLatin1String("201")) {
        m_saved = true;
        Timer::after(kBackDelay, this, [this] { back(nullptr); });
    }
}
