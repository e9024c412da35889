/*
 * Draws the devices of one room as grouped rows and turns a tap into either a gateway command or a
 * pushed page. The base page supplies the groups, the device lookup and the edit and delete flows,
 * while the code here picks cells, dispatches row buttons by their tag and decides what a tapped
 * device does. Rows come in two kinds, device rows and the more-row with its buttons, and the row
 * callbacks tell them apart through GroupedTableRows. The room in m_selectRoomMsg has to be set
 * before the view loads, since it gives the title and is passed on to the device editor.
 */
#include "PVNewSHRoomDeviceListTVC.h"

#include "GroupedTableRows.h"
#include "MoreContentCell.h"
#include "RoomContentCell.h"
#include "SmartHomePageSupport.h"
#include "SmartHomePagesScenes.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Tag.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/LoadFailView.h"
#include "ui/SharedScenes.h"
#include "ui/UIAlertTool.h"

#include <QPushButton>
#include <optional>

using namespace SmartHomePageSupport;

PVNewSHRoomDeviceListTVC::PVNewSHRoomDeviceListTVC(QObject* parent)
    : GroupedDeviceListPage(kToAddDevice, Delivery::AtOnce, parent) {}

void PVNewSHRoomDeviceListTVC::registerSegues() {
    StoryboardSegue::registerSegue(kToAddDevice, SmartHomePagesScenes::kAddDevice);
}

void PVNewSHRoomDeviceListTVC::viewDidLoad() {
    GroupedDeviceListPage::viewDidLoad();
    setTitle(Values::text(m_selectRoomMsg, "class_name"));
}

// --- table ------------------------------------------------------------------------------------------

std::optional<qreal> PVNewSHRoomDeviceListTVC::heightForRowAtIndexPath(TableView* tableView,
                                                                       const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    return GroupedTableRows::isMoreRow(indexPath) ? GroupedTableRows::kMoreRowHeight
                                                  : GroupedTableRows::kDeviceRowHeight;
}

TableViewCell* PVNewSHRoomDeviceListTVC::cellForRowAtIndexPath(TableView* tableView,
                                                               const IndexPath& indexPath) {
    if (GroupedTableRows::isMoreRow(indexPath)) {
        // The cast is unchecked: it relies on the factory registered under kMoreCell making
        // MoreContentCell objects.
        auto* cell = static_cast<MoreContentCell*>(
            tableView->dequeueReusableCellWithIdentifier(GroupedTableRows::kMoreCell, indexPath));
        // The tags are set again on each dequeue, because tableViewBtnChick tells edit from delete
        // by the tag alone.
        Tag::set(cell->editButton(), GroupedTableRows::kEditButtonTag);
        Tag::set(cell->deleteButton(), GroupedTableRows::kDeleteButtonTag);
        return cell;
    }
    return deviceRowCell(tableView, indexPath);
}

QWidget* PVNewSHRoomDeviceListTVC::viewForHeaderInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    if (section < 0 || section >= m_groups.size()) return nullptr;
    const PVSHGroup& group = m_groups.at(section);
    return GroupedTableRows::headerView(section, GroupedTableRows::markColor(group.typeId()),
                                        group.groupName(), int(group.count()),
                                        [this](QPushButton* button) { chickBtnListern(button); });
}

void PVNewSHRoomDeviceListTVC::tableViewBtnChick(QPushButton* button) {
    // The row is looked up at the moment of the tap, not stored with the button, so it still fits
    // after rows have been inserted or removed above it.
    const IndexPath row = GroupedTableRows::rowOfButton(m_tableViewOutlet, button);
    if (!row.isValid()) return;
    switch (Tag::of(button)) {
    case GroupedTableRows::kMoreButtonTag:
        GroupedTableRows::moreButtonTapped(m_tableViewOutlet, row);
        break;
    case GroupedTableRows::kEditButtonTag:
        if (const PVSHDevice::Ptr device = deviceAt(row)) openEditor(device);
        break;
    case GroupedTableRows::kDeleteButtonTag:
        if (const PVSHDevice::Ptr device = deviceAt(row)) confirmDelete(device);
        break;
    default:
        break;
    }
}

void PVNewSHRoomDeviceListTVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (GroupedTableRows::isMoreRow(indexPath)) return;
    if (const PVSHDevice::Ptr device = deviceAt(indexPath)) tapDevice(device);
    // Runs after any tap on a device row, even when no device was found. For a switch, the new
    // state is not written here; it comes with the gateway's report.
    tableView->reloadData();
}

// --- actions ----------------------------------------------------------------------------------------

void PVNewSHRoomDeviceListTVC::tapDevice(const PVSHDevice::Ptr& device) {
    // The control type is tested before the pairing: infrared devices and curtains go to their
    // panel even when unpaired, and only the remaining types are sent to the pairing page.
    const QString ct = device->contrl_type();
    const QString paired = device->dev_mac() == kNotPairedMac ? QStringLiteral("0") : QStringLiteral("1");
    SceneName panel;
    if (ct == ControlType::Infrared) {
        const std::optional<SceneName> infrared = infraredPanel(device->codeType());
        if (!infrared) return; // a type without a panel opens nothing
        panel = *infrared;
    } else if (ct == ControlType::Curtain) {
        panel = SharedScenes::kCurtainPanel;
    } else if (device->dev_mac() == kNotPairedMac) {
        panel = SharedScenes::kPairing;
    } else {
        // Only a status equal to Off asks for On; any other value, an empty one included, asks for
        // Off.
        const QString state = device->dev_status() == DeviceState::Off ? DeviceState::On : DeviceState::Off;
        // The id and the state are captured by value, so the command does not depend on the device
        // object still being in the list when it is sent.
        sendAct(QStringLiteral("HDD"),
                [id = device->dev_id(), state] { PVSHCommonMSg::share()->handleAllDevice(id, state); });
        return;
    }
    NavigationController* nav = navigationController();
    ViewController* page = Storyboard::instantiate(panel);
    // Without a navigation stack nobody takes the page over, so it is deleted here; deleting a
    // null page does nothing.
    if (!page || !nav) {
        delete page;
        return;
    }
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(page)) {
        // The two kinds of page read different inputs: pairing takes the device through
        // setDeviceMsg with type "1", a panel takes it through setSelectDev with the paired flag.
        // Both are set before the push, so that the page has them when it comes up.
        if (panel == SharedScenes::kPairing) {
            inputs->setDeviceMsg(device);
            inputs->setDuimaType(QStringLiteral("1"));
        } else {
            inputs->setSelectDev(device);
            inputs->setIsDuimaFlag(paired);
        }
    }
    nav->pushViewController(page, true);
}

void PVNewSHRoomDeviceListTVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    if (segue.identifier() != kToAddDevice) return;
    auto* inputs = dynamic_cast<SmartHomePageInputs*>(segue.destinationViewController());
    if (!inputs) return;
    inputs->setSelectRoomMsg(m_selectRoomMsg);
    // Adding and editing share this segue, so what the editor receives as its device rests on
    // m_segueDevice alone.
    inputs->setDeviceMsg(m_segueDevice);
}
