/*
 * Lists security sensors in groups and lets the user switch, link, edit or delete them. The
 * grouped list base supplies the device rows and the expandable action row; this class adds the
 * linkage mark, the link button and the group headers. Button taps are sorted by tag in
 * tableViewBtnChick, while a tap on a device row goes to tapSensor, which switches the sensor or
 * opens pairing. Pages reached by segue take their device from m_segueDevice in prepareForSegue;
 * the scene page for linking is pushed directly.
 */
#include "PVNewAnFangDeviceListVC.h"

#include "SmartHomeDeviceScenes.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Tag.h"
#include "smarthome/pages/GroupedTableRows.h"
#include "smarthome/pages/MoreContentCell.h"
#include "smarthome/pages/RoomContentCell.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "smarthome/pages/SmartHomePagesScenes.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/LoadFailView.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPushButton>

using namespace SmartHomePageSupport;

namespace {
// Any other value of other3(), an empty one included, counts as linked, both for the mark and in
// linkSensor.
const QString kNoLinkage = QStringLiteral("0");
const QString kLinkageMark = QStringLiteral("linkageMark");
constexpr int kCountX = 100;

QString withName(const QString& format, const PVSHDevice::Ptr& device) {
    return Foundation::formatted(format, {device->dev_name()});
}
} // namespace

PVNewAnFangDeviceListVC::PVNewAnFangDeviceListVC(QObject* parent)
    : GroupedDeviceListPage(kToEditor, Delivery::AfterNotification, parent) {}

void PVNewAnFangDeviceListVC::registerSegues() {
    StoryboardSegue::registerSegue(kToEditor, SmartHomeDeviceScenes::kAnFangEditor);
    StoryboardSegue::registerSegue(kToPairing, SharedScenes::kPairing);
}

MoreContentCell* PVNewAnFangDeviceListVC::newMoreCell() {
    auto* cell = new MoreContentCell(GroupedTableRows::kMoreCell, true);
    // The cell's pair button serves as the link button here, which is why cellForRowAtIndexPath
    // tags it with kLinkTag.
    QPushButton* link = cell->pairButton();
    link->setText(QStringLiteral("关联"));
    link->setObjectName(QStringLiteral("linkButton"));
    return cell;
}

void PVNewAnFangDeviceListVC::decorateDeviceCell(RoomContentCell* cell) {
    auto* mark = new QLabel(QStringLiteral("已联动"), cell->contentView());
    // cellForRowAtIndexPath finds the label again by this name and uses it without a null check,
    // so the name has to stay the same in both places.
    mark->setObjectName(kLinkageMark);
    mark->setAlignment(Qt::AlignCenter);
    mark->setStyleSheet(QStringLiteral("color: rgb(100, 135, 250); border: 1px solid rgb(100, 135, 250); "
                                       "border-radius: 2px; font-size: 10px;"));
    Tag::set(mark, 1005);
}

void PVNewAnFangDeviceListVC::viewDidLoad() {
    GroupedDeviceListPage::viewDidLoad();
    setTitle(QStringLiteral("安防"));
}

// --- table ------------------------------------------------------------------------------------------

std::optional<qreal> PVNewAnFangDeviceListVC::heightForRowAtIndexPath(TableView* tableView,
                                                                      const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    return GroupedTableRows::isMoreRow(indexPath) ? kActionsRowHeight : GroupedTableRows::kDeviceRowHeight;
}

TableViewCell* PVNewAnFangDeviceListVC::cellForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    if (GroupedTableRows::isMoreRow(indexPath)) {
        auto* cell = static_cast<MoreContentCell*>(
            tableView->dequeueReusableCellWithIdentifier(GroupedTableRows::kMoreCell, indexPath));
        // The tags are what tableViewBtnChick tells the buttons apart by; they are set at each
        // dequeue, so a reused cell carries them too.
        Tag::set(cell->editButton(), kEditTag);
        Tag::set(cell->pairButton(), kLinkTag);
        Tag::set(cell->deleteButton(), kDeleteTag);
        return cell;
    }
    RoomContentCell* cell = deviceRowCell(tableView, indexPath);
    auto* mark = cell->contentView()->findChild<QLabel*>(kLinkageMark);
    // Sets the mark both ways, since a reused cell may still show the state of another device.
    if (const PVSHDevice::Ptr device = deviceAt(indexPath)) mark->setVisible(device->other3() != kNoLinkage);
    // Placed from the table's current width: at 375 the mark starts at x 275 and ends at 317,
    // leaving 58 to its right.
    mark->setGeometry(tableView->width() - 100, 17, 42, 16);
    return cell;
}

QWidget* PVNewAnFangDeviceListVC::viewForHeaderInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    // A section without a group gets no header, which also keeps at() within its range.
    if (section < 0 || section >= m_groups.size()) return nullptr;
    const PVSHGroup& group = m_groups.at(section);
    // Group type "0" gets the blue mark and all other types the orange one.
    const QColor mark = group.typeId() == QLatin1String("0") ? QColor(100, 135, 250) : QColor(245, 98, 44);
    return GroupedTableRows::headerView(section, mark, group.groupName(),
                                        QStringLiteral("共有%1个探头").arg(group.count()), kCountX,
                                        [this](QPushButton* button) { chickBtnListern(button); });
}

void PVNewAnFangDeviceListVC::tableViewBtnChick(QPushButton* button) {
    // The row is worked out from the button at the time of the tap, so it holds even after rows
    // were opened or closed above it.
    const IndexPath row = GroupedTableRows::rowOfButton(m_tableViewOutlet, button);
    if (!row.isValid()) return;
    const int tag = Tag::of(button);
    // Handled before the device lookup, because opening or closing the action row needs only the
    // row.
    if (tag == GroupedTableRows::kMoreButtonTag) {
        GroupedTableRows::moreButtonTapped(m_tableViewOutlet, row);
        return;
    }
    const PVSHDevice::Ptr device = deviceAt(row);
    if (!device) return;
    if (tag == kEditTag)
        openEditor(device);
    else if (tag == kLinkTag)
        linkSensor(device);
    else if (tag == kDeleteTag)
        confirmDelete(device);
}

void PVNewAnFangDeviceListVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // The action row has its own buttons, so a tap beside them must not switch the sensor.
    if (GroupedTableRows::isMoreRow(indexPath)) return;
    if (const PVSHDevice::Ptr device = deviceAt(indexPath)) tapSensor(device);
    Q_UNUSED(tableView);
}

// --- actions ----------------------------------------------------------------------------------------

void PVNewAnFangDeviceListVC::tapSensor(const PVSHDevice::Ptr& device) {
    if (device->dev_mac() == kNotPairedMac) {
        // Has to be stored before the segue is performed, because prepareForSegue hands this
        // member to the pairing page.
        m_segueDevice = device;
        StoryboardSegue::performSegueWithIdentifier(this, kToPairing, this);
        return;
    }
    GroupedTableRows::closeOpenMoreRow(m_tableViewOutlet);
    // Asks for the opposite of the last known state: Off becomes On, and any value other than Off
    // becomes Off.
    const QString state = device->dev_status() == DeviceState::Off ? DeviceState::On : DeviceState::Off;
    sendAct(QStringLiteral("HDD"),
            [id = device->dev_id(), state] { PVSHCommonMSg::share()->handleAllDevice(id, state); });
    m_tableViewOutlet->reloadData();
}

void PVNewAnFangDeviceListVC::linkSensor(const PVSHDevice::Ptr& device) {
    // A sensor that is already linked gets a message naming it, and no second scene page is
    // opened.
    if (device->other3() != kNoLinkage) {
        StatusMessage::show(withName(kAlreadyLinked, device));
        return;
    }
    NavigationController* nav = navigationController();
    ViewController* page = Storyboard::instantiate(SmartHomePagesScenes::kAddScene);
    if (!page || !nav) {
        // A page that cannot be pushed has no owner yet, so it is deleted here; when it was the
        // page that failed to load, deleting null does nothing.
        delete page;
        return;
    }
    // The inputs are handed over before the push, so the page has its sensor and rooms by the time
    // it is shown. A page that does not implement the interface is pushed without them.
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(page)) {
        inputs->setAnfangDevice(device);
        inputs->setRoomArr(m_roomArr);
    }
    nav->pushViewController(page, true);
}

void PVNewAnFangDeviceListVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    // Both segues take the same member, so whoever starts one must have set m_segueDevice first;
    // other segues are left alone.
    if (segue.identifier() != kToEditor && segue.identifier() != kToPairing) return;
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(segue.destinationViewController()))
        inputs->setDeviceMsg(m_segueDevice);
}
