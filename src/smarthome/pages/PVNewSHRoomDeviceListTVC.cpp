#include "PVNewSHRoomDeviceListTVC.h"

#include "GroupedTableRows.h"
#include "MoreContentCell.h"
#include "RoomContentCell.h"
#include "SmartHomePageSupport.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Tag.h"
#include "smarthome/link/PVSHCommonMSg.h"
#include "smarthome/link/SmartHomeTypes.h"

#include <QPushButton>

using namespace SmartHomePageSupport;

namespace {
const QString kDeviceEditor = QStringLiteral("PVNewSHAddDeviceVC");
const QString kCurtainPanel = QStringLiteral("PVCurtainVC");

// The panel of an infrared device by its device type; "" for a type without one.
QString infraredPanel(const QString& deviceType) {
    static const QHash<QString, QString> panels{{"0", "PVNewAirConditionVC"},
                                                {"1", "PVNewTVControlVC"},
                                                {"2", "PVNewJidingBoxVC"},
                                                {"3", "PVNewInfradeDeviceVC"}};
    return panels.value(deviceType);
}
} // namespace

PVNewSHRoomDeviceListTVC::PVNewSHRoomDeviceListTVC(QObject* parent)
    : GroupedDeviceListPage(kToAddDevice, Delivery::AtOnce, parent) {}

void PVNewSHRoomDeviceListTVC::registerSegues() {
    StoryboardSegue::registerSegue(kToAddDevice, kStoryboard, kDeviceEditor);
}

void PVNewSHRoomDeviceListTVC::viewDidLoad() {
    GroupedDeviceListPage::viewDidLoad();
    setTitle(text(m_selectRoomMsg, "class_name"));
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
        auto* cell = static_cast<MoreContentCell*>(
            tableView->dequeueReusableCellWithIdentifier(GroupedTableRows::kMoreCell, indexPath));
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
    tableView->reloadData();
}

// --- actions ----------------------------------------------------------------------------------------

void PVNewSHRoomDeviceListTVC::tapDevice(const PVSHDevice::Ptr& device) {
    const QString ct = device->contrl_type();
    const QString paired = device->dev_mac() == kNotPairedMac ? QStringLiteral("0") : QStringLiteral("1");
    QString panel;
    if (ct == ControlType::Infrared) {
        panel = infraredPanel(device->dev_type());
        if (panel.isEmpty()) return; // a type without a panel opens nothing
    } else if (ct == ControlType::Curtain) {
        panel = kCurtainPanel;
    } else if (device->dev_mac() == kNotPairedMac) {
        panel = kPairingPage;
    } else {
        showCommandWait();
        PVSHCommonMSg::share()->handleAllDevice(
            device->dev_id(), device->dev_status() == DeviceState::Off ? DeviceState::On : DeviceState::Off);
        return;
    }
    NavigationController* nav = navigationController();
    ViewController* page = Storyboard::instantiate(kStoryboard, panel);
    if (!page || !nav) {
        delete page;
        return;
    }
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(page)) {
        if (panel == kPairingPage) {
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
    inputs->setDeviceMsg(m_segueDevice);
}
