#include "PVNewSHRoomDeviceListTVC.h"

#include "GroupedTableRows.h"
#include "MoreContentCell.h"
#include "RoomContentCell.h"
#include "SmartHomePageSupport.h"
#include "SmartHomePagesScenes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Tag.h"
#include "smarthome/link/PVSHCommonMSg.h"
#include "smarthome/link/SmartHomeTypes.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/LoadFailView.h"
#include "ui/SharedScenes.h"
#include "ui/UIAlertTool.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <optional>

using namespace SmartHomePageSupport;

namespace {
// The panel of an infrared device by its device type; none for a type without one.
std::optional<SceneName> infraredPanel(const QString& deviceType) {
    static const QHash<QString, SceneName> panels{{"0", SharedScenes::kAirConditionPanel},
                                                  {"1", SharedScenes::kTvPanel},
                                                  {"2", SharedScenes::kSetTopBoxPanel},
                                                  {"3", SharedScenes::kInfraredPanel}};
    const auto panel = panels.constFind(deviceType);
    if (panel == panels.constEnd()) return std::nullopt;
    return *panel;
}
} // namespace

PVNewSHRoomDeviceListTVC::PVNewSHRoomDeviceListTVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

PVNewSHRoomDeviceListTVC::~PVNewSHRoomDeviceListTVC() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSHRoomDeviceListTVC::registerSegues() {
    StoryboardSegue::registerSegue(kToAddDevice, SmartHomePagesScenes::kAddDevice);
}

void PVNewSHRoomDeviceListTVC::loadView() {
    PVBaseViewController::loadView();
    m_tableViewOutlet = new TableView(view());
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    m_tableViewOutlet->setBackgroundColor(Qt::transparent);
    m_tableViewOutlet->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableViewOutlet->registerCellFactory(GroupedTableRows::kDeviceCell, [this] {
        auto* cell = new RoomContentCell;
        QPushButton* more = cell->moreButton();
        QObject::connect(more, &QPushButton::clicked, this, [this, more] { tableViewBtnChick(more); });
        return cell;
    });
    m_tableViewOutlet->registerCellFactory(GroupedTableRows::kMoreCell, [this] {
        auto* cell = new MoreContentCell;
        for (QPushButton* button : {cell->editButton(), cell->deleteButton()})
            QObject::connect(button, &QPushButton::clicked, this,
                             [this, button] { tableViewBtnChick(button); });
        return cell;
    });
}

void PVNewSHRoomDeviceListTVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_idStr = Values::text(m_selectRoomMsg, "class_id");
    setTitle(Values::text(m_selectRoomMsg, "class_name"));
    QPushButton* add = setRightBarButton(this, QStringLiteral("添加"));
    QObject::connect(add, &QPushButton::clicked, this, [this, add] { addDevice(add); });
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    m_devices.reserve(10);
    m_groups.reserve(5);
    m_tableViewOutlet->setRefreshHeader(new RefreshHeader([this] {
        refreshData();
        if (m_tableViewOutlet) m_tableViewOutlet->reloadData();
        endRefreshing();
    }));
    GroupedTableRows::initCellManagerArr({});
    m_tableViewOutlet->setGeometry(view()->rect());
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
}

bool PVNewSHRoomDeviceListTVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize && m_tableViewOutlet)
        m_tableViewOutlet->setGeometry(view()->rect());
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewSHRoomDeviceListTVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    if (TabBarController* tabs = tabBarController()) tabs->tabBar()->setHidden(true);
    slideBottomBar(this, false);
    refreshData();
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
}

void PVNewSHRoomDeviceListTVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSHRoomDeviceListTVC::endRefreshing() {
    if (m_tableViewOutlet && m_tableViewOutlet->refreshHeader())
        m_tableViewOutlet->refreshHeader()->endRefreshing();
}

// --- loading --------------------------------------------------------------------------------------

void PVNewSHRoomDeviceListTVC::refreshData() {
    showCommandWait();
    // The open more-row goes from the table too: left there, the rows under it would stand for
    // the wrong devices once the bookkeeping forgot it.
    GroupedTableRows::closeOpenMoreRow(m_tableViewOutlet);
    PVSHCommonMSg::share()->getRoomDveListWithRoomId(m_idStr);
}

void PVNewSHRoomDeviceListTVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    const QString type = Values::text(message, "MT");
    if (type == QLatin1String("DSC")) {
        deviceStateDidChange(message);
        return;
    }
    if (type == QLatin1String("NoAPReply")) {
        endRefreshing();
        showStoredList();
        ProgressHUD::dismiss();
        return;
    }
    endRefreshing();
    const QString rs = Values::text(message, "RS");
    if (isSuccess(rs)) {
        if (type == QLatin1String("LCD"))
            showFreshList(message);
        else if (type == QLatin1String("DSD") || type == QLatin1String("DCD"))
            refreshData();
    } else if (rs == QLatin1String("600")) {
        showStoredList();
    }
    showAnswerText(message);
}

void PVNewSHRoomDeviceListTVC::showFreshList(const QVariantMap& message) {
    const QVariantMap da = message.value(QStringLiteral("DA")).toMap();
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    store->saveRoomEquipmentData(da.value(QStringLiteral("DL")).toList(), m_idStr);
    showStoredList();
    store->updateRoomDataUpdataFlag(m_idStr, da.value(QStringLiteral("UF")));
}

void PVNewSHRoomDeviceListTVC::showStoredList() {
    m_groups = GroupedTableRows::groupStoredDevices(m_idStr, &m_devices);
    if (!m_groups.isEmpty()) {
        if (loadFaildView()) loadFaildView()->hide();
        m_tableViewOutlet->reloadData();
    } else {
        m_tableViewOutlet->reloadData();
        addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 0, kEmptyTip, kAddDeviceTitle);
    }
}

void PVNewSHRoomDeviceListTVC::deviceStateDidChange(const QVariantMap& message) {
    if (!GroupedTableRows::applyDeviceState(m_groups, message)) return;
    ProgressHUD::dismiss();
    m_tableViewOutlet->reloadData();
}

// --- table ------------------------------------------------------------------------------------------

PVSHDevice::Ptr PVNewSHRoomDeviceListTVC::deviceAt(const IndexPath& indexPath) const {
    return GroupedTableRows::deviceAt(m_groups, indexPath);
}

int PVNewSHRoomDeviceListTVC::numberOfSections(TableView* tableView) {
    Q_UNUSED(tableView);
    return int(m_groups.size());
}

int PVNewSHRoomDeviceListTVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    return GroupedTableRows::numberOfRowsInSection(section);
}

std::optional<qreal> PVNewSHRoomDeviceListTVC::heightForRowAtIndexPath(TableView* tableView,
                                                                       const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    return GroupedTableRows::isMoreRow(indexPath) ? GroupedTableRows::kMoreRowHeight
                                                  : GroupedTableRows::kDeviceRowHeight;
}

std::optional<qreal> PVNewSHRoomDeviceListTVC::heightForHeaderInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return GroupedTableRows::kHeaderHeight;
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
    auto* cell = static_cast<RoomContentCell*>(
        tableView->dequeueReusableCellWithIdentifier(GroupedTableRows::kDeviceCell, indexPath));
    const PVSHGroup* group = indexPath.section < m_groups.size() ? &m_groups.at(indexPath.section) : nullptr;
    const int count = group ? int(group->count()) : 0;
    if (const PVSHDevice::Ptr device = deviceAt(indexPath)) {
        cell->setIconName(device->iconImgName());
        cell->nameLabel()->setText(device->dev_name());
        cell->timeLabel()->setText(QStringLiteral("操作时间：%1").arg(device->handleTime()));
    }
    GroupedTableRows::finishItemRow(cell, indexPath, count, int(m_groups.size()));
    return cell;
}

QWidget* PVNewSHRoomDeviceListTVC::viewForHeaderInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    if (section < 0 || section >= m_groups.size()) return nullptr;
    const PVSHGroup& group = m_groups.at(section);
    return GroupedTableRows::headerView(section, GroupedTableRows::markColor(group.typeId()),
                                        group.groupName(), int(group.count()),
                                        [this](QPushButton* button) { chickBtnListern(button); });
}

void PVNewSHRoomDeviceListTVC::chickBtnListern(QPushButton* button) {
    GroupedTableRows::headerTapped(m_tableViewOutlet, Tag::of(button) - GroupedTableRows::kHeaderTagBase);
}

void PVNewSHRoomDeviceListTVC::tableViewBtnChick(QPushButton* button) {
    const IndexPath row = GroupedTableRows::rowOfButton(m_tableViewOutlet, button);
    if (!row.isValid()) return;
    switch (Tag::of(button)) {
    case GroupedTableRows::kMoreButtonTag:
        GroupedTableRows::moreButtonTapped(m_tableViewOutlet, row);
        break;
    case GroupedTableRows::kEditButtonTag:
        if (const PVSHDevice::Ptr device = deviceAt(row)) editDevice(device);
        break;
    case GroupedTableRows::kDeleteButtonTag:
        if (const PVSHDevice::Ptr device = deviceAt(row)) confirmDelete(device);
        break;
    default:
        break;
    }
}

void PVNewSHRoomDeviceListTVC::scrollViewDidScroll(ScrollView* scrollView) {
    if (scrollView == m_tableViewOutlet) GroupedTableRows::keepHeadersScrolling(scrollView);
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
    SceneName panel;
    if (ct == ControlType::Infrared) {
        const std::optional<SceneName> infrared = infraredPanel(device->dev_type());
        if (!infrared) return; // a type without a panel opens nothing
        panel = *infrared;
    } else if (ct == ControlType::Curtain) {
        panel = SharedScenes::kCurtainPanel;
    } else if (device->dev_mac() == kNotPairedMac) {
        panel = SharedScenes::kPairing;
    } else {
        showCommandWait();
        PVSHCommonMSg::share()->handleAllDevice(
            device->dev_id(), device->dev_status() == DeviceState::Off ? DeviceState::On : DeviceState::Off);
        return;
    }
    NavigationController* nav = navigationController();
    ViewController* page = Storyboard::instantiate(panel);
    if (!page || !nav) {
        delete page;
        return;
    }
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(page)) {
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

void PVNewSHRoomDeviceListTVC::addDevice(QPushButton* button) {
    Q_UNUSED(button);
    editDevice(nullptr);
}

void PVNewSHRoomDeviceListTVC::reloadData(QAbstractButton* sender) {
    if (sender && sender->text() == kAddDeviceTitle) editDevice(nullptr);
}

void PVNewSHRoomDeviceListTVC::editDevice(const PVSHDevice::Ptr& device) {
    m_segueDevice = device;
    StoryboardSegue::performSegueWithIdentifier(this, kToAddDevice, this);
}

void PVNewSHRoomDeviceListTVC::confirmDelete(const PVSHDevice::Ptr& device) {
    m_editDevice = device;
    const QString question = QString(kDeleteQuestion).replace(QLatin1String("%@"), device->dev_name());
    QPointer<PVNewSHRoomDeviceListTVC> self(this);
    UIAlertTool::shared()->showAlertView(
        this, QString(), question, QStringLiteral("取消"), QStringLiteral("确认"),
        [self] {
            if (self && self->m_editDevice) PVSHCommonMSg::share()->DeleteDev(self->m_editDevice->dev_id());
        },
        {});
}

void PVNewSHRoomDeviceListTVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    if (segue.identifier() != kToAddDevice) return;
    auto* inputs = dynamic_cast<SmartHomePageInputs*>(segue.destinationViewController());
    if (!inputs) return;
    inputs->setSelectRoomMsg(m_selectRoomMsg);
    inputs->setDeviceMsg(m_segueDevice);
}
