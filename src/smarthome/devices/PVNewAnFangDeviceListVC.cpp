#include "PVNewAnFangDeviceListVC.h"

#include "SmartHomeDeviceScenes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Tag.h"
#include "smarthome/link/PVSHCommonMSg.h"
#include "smarthome/link/SmartHomeTypes.h"
#include "smarthome/pages/GroupedTableRows.h"
#include "smarthome/pages/MoreContentCell.h"
#include "smarthome/pages/RoomContentCell.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "smarthome/pages/SmartHomePagesScenes.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/LoadFailView.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

using namespace SmartHomePageSupport;

namespace {
const QString kNoLinkage = QStringLiteral("0");
const QString kLinkageMark = QStringLiteral("linkageMark");
constexpr int kCountX = 100;

QString withName(const QString& format, const PVSHDevice::Ptr& device) {
    return Foundation::formatted(format, {device->dev_name()});
}
} // namespace

PVNewAnFangDeviceListVC::PVNewAnFangDeviceListVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

PVNewAnFangDeviceListVC::~PVNewAnFangDeviceListVC() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewAnFangDeviceListVC::registerSegues() {
    StoryboardSegue::registerSegue(kToEditor, SmartHomeDeviceScenes::kAnFangEditor);
    StoryboardSegue::registerSegue(kToPairing, SharedScenes::kPairing);
}

void PVNewAnFangDeviceListVC::loadView() {
    PVBaseViewController::loadView();
    m_tableViewOutlet = new TableView(view());
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    m_tableViewOutlet->setBackgroundColor(Qt::transparent);
    m_tableViewOutlet->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableViewOutlet->registerCellFactory(GroupedTableRows::kDeviceCell, [this] {
        auto* cell = new RoomContentCell;
        QPushButton* more = cell->moreButton();
        QObject::connect(more, &QPushButton::clicked, this, [this, more] { tableViewBtnChick(more); });
        auto* mark = new QLabel(QStringLiteral("已联动"), cell->contentView());
        mark->setObjectName(kLinkageMark);
        mark->setAlignment(Qt::AlignCenter);
        mark->setStyleSheet(QStringLiteral("color: rgb(100, 135, 250); border: 1px solid rgb(100, 135, 250); "
                                           "border-radius: 2px; font-size: 10px;"));
        Tag::set(mark, 1005);
        return cell;
    });
    m_tableViewOutlet->registerCellFactory(GroupedTableRows::kMoreCell, [this] {
        auto* cell = new MoreContentCell(GroupedTableRows::kMoreCell, true);
        QPushButton* link = cell->pairButton();
        link->setText(QStringLiteral("关联"));
        link->setObjectName(QStringLiteral("linkButton"));
        for (QPushButton* button : {cell->editButton(), link, cell->deleteButton()})
            QObject::connect(button, &QPushButton::clicked, this,
                             [this, button] { tableViewBtnChick(button); });
        return cell;
    });
}

void PVNewAnFangDeviceListVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("安防"));
    m_idStr = Values::text(m_selectRoomMsg, "class_id");
    QPushButton* add = setRightBarButton(this, QStringLiteral("添加"));
    QObject::connect(add, &QPushButton::clicked, this, [this, add] { addDevice(add); });
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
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

bool PVNewAnFangDeviceListVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize && m_tableViewOutlet)
        m_tableViewOutlet->setGeometry(view()->rect());
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewAnFangDeviceListVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    if (TabBarController* tabs = tabBarController()) tabs->tabBar()->setHidden(true);
    slideBottomBar(this, false);
    refreshData();
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
}

void PVNewAnFangDeviceListVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewAnFangDeviceListVC::endRefreshing() {
    if (m_tableViewOutlet && m_tableViewOutlet->refreshHeader())
        m_tableViewOutlet->refreshHeader()->endRefreshing();
}

// --- loading --------------------------------------------------------------------------------------

void PVNewAnFangDeviceListVC::refreshData() {
    showCommandWait();
    // The open actions row goes from the table too: left there, the rows under it would stand
    // for the wrong sensors once the bookkeeping forgot it.
    GroupedTableRows::closeOpenMoreRow(m_tableViewOutlet);
    PVSHCommonMSg::share()->getRoomDveListWithRoomId(m_idStr);
}

void PVNewAnFangDeviceListVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap message = notification.userInfo;
    const QString type = Values::text(message, "MT");
    QPointer<PVNewAnFangDeviceListVC> self(this);
    // A state change and a missing answer are handled after the notification has gone round.
    if (type == QLatin1String("DSC")) {
        QMetaObject::invokeMethod(
            this,
            [self, message] {
                if (self) self->MQTTAndLocalDeviceStateDidChange(message);
            },
            Qt::QueuedConnection);
        return;
    }
    endRefreshing();
    if (type == QLatin1String("NoAPReply")) {
        QMetaObject::invokeMethod(
            this,
            [self, message] {
                if (self) self->didNoAPReplyWithDic(message);
            },
            Qt::QueuedConnection);
        return;
    }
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

void PVNewAnFangDeviceListVC::showFreshList(const QVariantMap& message) {
    const QVariantMap da = message.value(QStringLiteral("DA")).toMap();
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    store->saveRoomEquipmentData(da.value(QStringLiteral("DL")).toList(), m_idStr);
    showStoredList();
    store->updateRoomDataUpdataFlag(m_idStr, da.value(QStringLiteral("UF")));
}

void PVNewAnFangDeviceListVC::showStoredList() {
    m_groups = GroupedTableRows::groupStoredDevices(m_idStr, &m_devices);
    m_tableViewOutlet->reloadData();
    if (!m_groups.isEmpty()) {
        if (loadFaildView()) loadFaildView()->hide();
    } else {
        addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 0, kEmptyTip, kAddDeviceTitle);
    }
}

void PVNewAnFangDeviceListVC::didNoAPReplyWithDic(const QVariantMap& message) {
    Q_UNUSED(message);
    showStoredList();
    ProgressHUD::dismiss();
}

void PVNewAnFangDeviceListVC::MQTTAndLocalDeviceStateDidChange(const QVariantMap& message) {
    // A state of a sensor not listed here changes nothing, the busy indicator included.
    if (!GroupedTableRows::applyDeviceState(m_groups, message)) return;
    ProgressHUD::dismiss();
    m_tableViewOutlet->reloadData();
}

// --- table ------------------------------------------------------------------------------------------

PVSHDevice::Ptr PVNewAnFangDeviceListVC::deviceAt(const IndexPath& indexPath) const {
    return GroupedTableRows::deviceAt(m_groups, indexPath);
}

int PVNewAnFangDeviceListVC::numberOfSections(TableView* tableView) {
    Q_UNUSED(tableView);
    return int(m_groups.size());
}

int PVNewAnFangDeviceListVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    return GroupedTableRows::numberOfRowsInSection(section);
}

std::optional<qreal> PVNewAnFangDeviceListVC::heightForRowAtIndexPath(TableView* tableView,
                                                                      const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    return GroupedTableRows::isMoreRow(indexPath) ? kActionsRowHeight : GroupedTableRows::kDeviceRowHeight;
}

std::optional<qreal> PVNewAnFangDeviceListVC::heightForHeaderInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return GroupedTableRows::kHeaderHeight;
}

TableViewCell* PVNewAnFangDeviceListVC::cellForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    if (GroupedTableRows::isMoreRow(indexPath)) {
        auto* cell = static_cast<MoreContentCell*>(
            tableView->dequeueReusableCellWithIdentifier(GroupedTableRows::kMoreCell, indexPath));
        Tag::set(cell->editButton(), kEditTag);
        Tag::set(cell->pairButton(), kLinkTag);
        Tag::set(cell->deleteButton(), kDeleteTag);
        return cell;
    }
    auto* cell = static_cast<RoomContentCell*>(
        tableView->dequeueReusableCellWithIdentifier(GroupedTableRows::kDeviceCell, indexPath));
    const int count = indexPath.section < m_groups.size() ? int(m_groups.at(indexPath.section).count()) : 0;
    auto* mark = cell->contentView()->findChild<QLabel*>(kLinkageMark);
    if (const PVSHDevice::Ptr device = deviceAt(indexPath)) {
        cell->setIconName(device->iconImgName());
        cell->nameLabel()->setText(device->dev_name());
        cell->timeLabel()->setText(
            Foundation::formatted(QStringLiteral("操作时间：%@"), {device->handleTime()}));
        mark->setVisible(device->other3() != kNoLinkage);
    }
    mark->setGeometry(tableView->width() - 100, 17, 42, 16);
    GroupedTableRows::finishItemRow(cell, indexPath, count, int(m_groups.size()));
    return cell;
}

QWidget* PVNewAnFangDeviceListVC::viewForHeaderInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    if (section < 0 || section >= m_groups.size()) return nullptr;
    const PVSHGroup& group = m_groups.at(section);
    const QColor mark = group.typeId() == QLatin1String("0") ? QColor(100, 135, 250) : QColor(245, 98, 44);
    return GroupedTableRows::headerView(section, mark, group.groupName(),
                                        QStringLiteral("共有%1个探头").arg(group.count()), kCountX,
                                        [this](QPushButton* button) { chickBtnListern(button); });
}

void PVNewAnFangDeviceListVC::chickBtnListern(QPushButton* button) {
    GroupedTableRows::headerTapped(m_tableViewOutlet, Tag::of(button) - GroupedTableRows::kHeaderTagBase);
}

void PVNewAnFangDeviceListVC::tableViewBtnChick(QPushButton* button) {
    const IndexPath row = GroupedTableRows::rowOfButton(m_tableViewOutlet, button);
    if (!row.isValid()) return;
    const int tag = Tag::of(button);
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

void PVNewAnFangDeviceListVC::scrollViewDidScroll(ScrollView* scrollView) {
    if (scrollView == m_tableViewOutlet) GroupedTableRows::keepHeadersScrolling(scrollView);
}

void PVNewAnFangDeviceListVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (GroupedTableRows::isMoreRow(indexPath)) return;
    if (const PVSHDevice::Ptr device = deviceAt(indexPath)) tapSensor(device);
    Q_UNUSED(tableView);
}

// --- actions ----------------------------------------------------------------------------------------

void PVNewAnFangDeviceListVC::tapSensor(const PVSHDevice::Ptr& device) {
    if (device->dev_mac() == kNotPairedMac) {
        m_segueDevice = device;
        StoryboardSegue::performSegueWithIdentifier(this, kToPairing, this);
        return;
    }
    GroupedTableRows::closeOpenMoreRow(m_tableViewOutlet);
    showCommandWait();
    PVSHCommonMSg::share()->handleAllDevice(
        device->dev_id(), device->dev_status() == DeviceState::Off ? DeviceState::On : DeviceState::Off);
    m_tableViewOutlet->reloadData();
}

void PVNewAnFangDeviceListVC::addDevice(QPushButton* button) {
    Q_UNUSED(button);
    openEditor(nullptr);
}

void PVNewAnFangDeviceListVC::reloadData(QAbstractButton* sender) {
    if (sender && sender->text() == kAddDeviceTitle) openEditor(nullptr);
}

void PVNewAnFangDeviceListVC::openEditor(const PVSHDevice::Ptr& device) {
    m_segueDevice = device;
    StoryboardSegue::performSegueWithIdentifier(this, kToEditor, this);
}

void PVNewAnFangDeviceListVC::linkSensor(const PVSHDevice::Ptr& device) {
    if (device->other3() != kNoLinkage) {
        StatusMessage::show(withName(kAlreadyLinked, device));
        return;
    }
    NavigationController* nav = navigationController();
    ViewController* page = Storyboard::instantiate(SmartHomePagesScenes::kAddScene);
    if (!page || !nav) {
        delete page;
        return;
    }
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(page)) {
        inputs->setAnfangDevice(device);
        inputs->setRoomArr(m_roomArr);
    }
    nav->pushViewController(page, true);
}

void PVNewAnFangDeviceListVC::confirmDelete(const PVSHDevice::Ptr& device) {
    m_editDevice = device;
    QPointer<PVNewAnFangDeviceListVC> self(this);
    UIAlertTool::shared()->showAlertView(
        this, QString(), withName(kDeleteQuestion, device), QStringLiteral("取消"), QStringLiteral("确认"),
        [self] {
            if (self && self->m_editDevice) PVSHCommonMSg::share()->DeleteDev(self->m_editDevice->dev_id());
        },
        {});
}

void PVNewAnFangDeviceListVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    if (segue.identifier() != kToEditor && segue.identifier() != kToPairing) return;
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(segue.destinationViewController()))
        inputs->setDeviceMsg(m_segueDevice);
}
