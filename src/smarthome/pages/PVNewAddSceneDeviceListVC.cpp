/*
 * Lets the user tick the devices and scenes that belong to a scene and hands the ticked ones to
 * the delegate. Each appearance fills the model with the fixed room of house-wide actions and the
 * current members, then starts loading the rooms; gateway messages are passed on to didGetOneRoom
 * until didGetAllRoomDeviceList shows the grid. The ticks live in the items themselves, as their
 * shortcut flags: chooseDeviceOrScene flips them and saveDevice collects them.
 */
#include "PVNewAddSceneDeviceListVC.h"

#include "RoomChooserGrid.h"
#include "SmartHomePageSupport.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "ui/StatusMessage.h"

#include <optional>
#include <utility>

using namespace SmartHomePageSupport;

namespace {
const QString kDevice = QStringLiteral("0");
const QString kScene = QStringLiteral("1");

// The item that excludes a house-wide action, by its position in the fixed room, and the
// message that says so; none for any other control type.
std::optional<std::pair<int, QString>> partnerOf(const QString& controlType) {
    // The positions rely on the order of the fixed room: arm 0, disarm 1, all on 2, all off 3. Arm
    // therefore names 1, where disarm stands, and a change of that order has to be made here too.
    if (controlType == ControlType::Arm) return std::pair{1, PVNewAddSceneDeviceListVC::kArmPairText};
    if (controlType == ControlType::Disarm) return std::pair{0, PVNewAddSceneDeviceListVC::kArmPairText};
    if (controlType == ControlType::AllOn) return std::pair{3, PVNewAddSceneDeviceListVC::kAllPairText};
    if (controlType == ControlType::AllOff) return std::pair{2, PVNewAddSceneDeviceListVC::kAllPairText};
    return std::nullopt;
}
} // namespace

PVNewAddSceneDeviceListVC::PVNewAddSceneDeviceListVC(QObject* parent)
    : RoomChooserPage(parent) {
    setTitle(QStringLiteral("选择设备"));
}

PVNewAddSceneDeviceListVC::~PVNewAddSceneDeviceListVC() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewAddSceneDeviceListVC::viewWillAppear(bool animated) {
    RoomChooserPage::viewWillAppear(animated);
    slideBottomBar(this, false);
    NotificationCenter::defaultCenter()->addObserver(this, PVSHCommonMSg::kMQTT,
                                                     [this](const Notification& n) { mqtt(n); });
    // Starts again from m_sceneDeviceArr, so the ticks are set from the given members on each
    // appearance.
    listAllDevice();
}

void PVNewAddSceneDeviceListVC::viewWillDisappear(bool animated) {
    RoomChooserPage::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewAddSceneDeviceListVC::listAllDevice() {
    showCommandWait();
    initAllOpenAllCloseAndBuFangCheFang();
    model()->setIsChangeLinkageScene(m_isChangeLinkageScene);
    model()->setIsWhoSceneAddDevice(m_isWhoSceneAddDevice);
    model()->setIsAddShortCut(QStringLiteral("0"));
    model()->setSelectDevsArr(m_sceneDeviceArr);
    // Comes last, since the model needs its settings, the fixed room and the members in place
    // before rooms are loaded.
    startLoading(m_roomArr, m_isChooseAnFangEquipment == QLatin1String("1"));
}

void PVNewAddSceneDeviceListVC::initAllOpenAllCloseAndBuFangCheFang() {
    // The editor's members that are devices (the house-wide actions included) have isScene "0".
    model()->setShortCutListDataArr({RoomChooserGrid::fixedRoom(true, m_sceneDeviceArr, kDevice)});
}

void PVNewAddSceneDeviceListVC::mqtt(const Notification& notification) {
    const QVariantMap message = notification.userInfo;
    if (Foundation::textOf(message.value(QStringLiteral("MT"))) != QLatin1String("LCD")) return;
    // The message is copied and handled from the event loop, after the notification has been
    // delivered, so the model does not change in the middle of the post.
    QMetaObject::invokeMethod(
        this, [this, message] { didGetOneRoom(message); }, Qt::QueuedConnection);
}

void PVNewAddSceneDeviceListVC::didGetAllRoomDeviceList() {
    reloadGrid();
    // Ends the wait display that listAllDevice() put up.
    ProgressHUD::dismiss(this);
}

void PVNewAddSceneDeviceListVC::chooseDeviceOrScene(const IndexPath& indexPath) {
    // While the rooms load, the grid may show a list the loader no longer holds.
    if (model()->isLoading()) return;
    // value() gives a null pointer for an index outside the list, so a tap on an item that is gone
    // ends at the tests below.
    const PVSHRoom::Ptr room = model()->shortCutListDataArr().value(indexPath.section);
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
            // The partner is looked up in the same room as the tapped item. Tapping all on, at 2,
            // while all off, at 3, is ticked shows the message and changes neither.
            const PVSHDevice::Ptr other = room->roomDeviceList().value(partner->first);
            if (other && other->isShortCut()) {
                StatusMessage::show(partner->second);
                return;
            }
        }
        device->setShortCut(!device->isShortCut());
    }
    reloadGrid();
}

void PVNewAddSceneDeviceListVC::saveDevice() {
    // A save during loading is ignored and the page stays, so a half-filled list never replaces
    // the members.
    if (model()->isLoading()) return;
    QList<SceneMemberChoice> chosen;
    for (const PVSHRoom::Ptr& room : std::as_const(model()->shortCutListDataArr())) {
        if (RoomChooserGrid::isSceneRoom(room)) {
            // Each choice carries either a scene or a device, the other pointer being null, and
            // the "1" or "0" tells which. The choices follow the order of the rooms and of the
            // items in them.
            for (const PVSHScene::Ptr& scene : std::as_const(room->sceneList()))
                if (scene->isShortCut()) chosen.append({nullptr, scene, kScene});
        } else {
            for (const PVSHDevice::Ptr& device : std::as_const(room->roomDeviceList()))
                if (device->isShortCut()) chosen.append({device, nullptr, kDevice});
        }
    }
    // The delegate gets the list before the page is popped, and gets it even when nothing is
    // ticked: an empty list means no members.
    if (m_delegate) m_delegate->didSelectDevices(chosen);
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}
