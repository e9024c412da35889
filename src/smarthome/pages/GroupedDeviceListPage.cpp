/*
 * Shows one room's devices from the store and keeps them in step with the gateway. An appearance,
 * a pull or a successful delete sends the list command; the answer comes back through
 * mqttAndLocal, is written to the store, and showStoredList rebuilds groups and rows from there.
 * State messages take a shorter way and change the listed device objects directly. Acts go out
 * through the gate made in viewDidLoad, whose re-read ends in showStoredList too. The open groups
 * and the open more-row are kept in GroupedTableRows, not in the page, so that bookkeeping and the
 * table must change together.
 */
#include "GroupedDeviceListPage.h"

#include "GatewayAct.h"
#include "GatewayStateRead.h"
#include "GroupedTableRows.h"
#include "MoreContentCell.h"
#include "RoomContentCell.h"
#include "SmartHomePageSupport.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Screen.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/LoadFailView.h"
#include "ui/UIAlertTool.h"

#include <QEvent>
#include <QPushButton>
#include <functional>

using namespace SmartHomePageSupport;

GroupedDeviceListPage::GroupedDeviceListPage(const QString& editorSegue, Delivery stateAndSilence,
                                             QObject* parent)
    : GroupedListPage(parent)
    , m_editorSegue(editorSegue)
    , m_stateAndSilence(stateAndSilence) {}

void GroupedDeviceListPage::loadView() {
    PVBaseViewController::loadView();
    TableView* table = makeTable(view());
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The click is connected where the cell is made, not where it is filled, so a reused cell does
    // not collect a second connection. Which device a click means is therefore worked out at the
    // click, from the button.
    table->registerCellFactory(GroupedTableRows::kDeviceCell, [this] {
        auto* cell = new RoomContentCell;
        QPushButton* more = cell->moreButton();
        QObject::connect(more, &QPushButton::clicked, this, [this, more] { tableViewBtnChick(more); });
        decorateDeviceCell(cell);
        return cell;
    });
    table->registerCellFactory(GroupedTableRows::kMoreCell, [this] {
        MoreContentCell* cell = newMoreCell();
        // A page's own more-row may lack one of these buttons, so null ones are passed over.
        for (QPushButton* button : {cell->editButton(), cell->pairButton(), cell->deleteButton()})
            if (button)
                QObject::connect(button, &QPushButton::clicked, this,
                                 [this, button] { tableViewBtnChick(button); });
        return cell;
    });
}

MoreContentCell* GroupedDeviceListPage::newMoreCell() {
    return new MoreContentCell;
}

void GroupedDeviceListPage::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    // The room is read once, here: setSelectRoomMsg must have been called before the view loads,
    // and a later call does not change m_idStr.
    m_idStr = Values::text(m_selectRoomMsg, "class_id");
    QPushButton* add = setRightBarButton(this, QStringLiteral("添加"));
    QObject::connect(add, &QPushButton::clicked, this, [this, add] { addDevice(add); });
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    // The header is ended right after the command is sent and does not stay open until the answer;
    // the busy indicator of refreshData stands for the waiting.
    m_tableViewOutlet->setRefreshHeader(new RefreshHeader([this] {
        refreshData();
        if (m_tableViewOutlet) m_tableViewOutlet->reloadData();
        endRefreshing();
    }));
    // The row bookkeeping outlives a page. It is emptied before the table gets its data source, so
    // that no rows left by an earlier list are counted.
    GroupedTableRows::initCellManagerArr({});
    m_tableViewOutlet->setGeometry(view()->rect());
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
    m_gate = new ActGate(this, [this](ActGate::Settled settled) { readDevices(std::move(settled)); });
}

bool GroupedDeviceListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize && m_tableViewOutlet)
        m_tableViewOutlet->setGeometry(view()->rect());
    return PVBaseViewController::eventFilter(watched, event);
}

void GroupedDeviceListPage::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    if (TabBarController* tabs = tabBarController()) tabs->tabBar()->setHidden(true);
    slideBottomBar(this, false);
    refreshData();
    // Needed at each appearance, because the base class stops listening when the page disappears.
    listenToGateway();
}

// --- loading --------------------------------------------------------------------------------------

void GroupedDeviceListPage::refreshData() {
    showCommandWait();
    // The open more-row goes from the table too: left there, the rows under it would stand for
    // the wrong devices once the bookkeeping forgot it.
    GroupedTableRows::closeOpenMoreRow(m_tableViewOutlet);
    PVSHCommonMSg::share()->getRoomDveListWithRoomId(m_idStr);
}

// Sorts a gateway message by its type first and its result code second. State changes return
// before endRefreshing, since they answer no request. The message is copied out of the
// notification because a queued delivery runs after this method has returned.
void GroupedDeviceListPage::mqttAndLocal(const Notification& notification) {
    const QVariantMap message = notification.userInfo;
    const QString type = Values::text(message, "MT");
    QPointer<GroupedDeviceListPage> self(this);
    const auto deliver = [this, self](std::function<void()> call) {
        if (m_stateAndSilence == Delivery::AtOnce) {
            call();
            return;
        }
        // Runs the call in a later turn of the event loop. The page may be gone by then, so the
        // guarded pointer is checked again inside.
        QMetaObject::invokeMethod(
            this,
            [self, call] {
                if (self) call();
            },
            Qt::QueuedConnection);
    };
    if (type == QLatin1String("DSC")) {
        deliver([this, message] { deviceStateDidChange(message); });
        return;
    }
    endRefreshing();
    if (type == QLatin1String("NoAPReply")) {
        deliver([this] { noAnswer(); });
        return;
    }
    const QString rs = Values::text(message, "RS");
    // A delete's success brings no list, so the page asks for one; the LCD answer to that then
    // takes the first branch.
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

void GroupedDeviceListPage::showFreshList(const QVariantMap& message) {
    const QVariantMap da = message.value(QStringLiteral("DA")).toMap();
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    // The order matters: showStoredList reads the store, not the message, so the devices have to
    // be saved before it runs.
    store->saveRoomEquipmentData(Values::list(da, "DL"), m_idStr);
    showStoredList();
    store->updateRoomDataUpdataFlag(m_idStr, da.value(QStringLiteral("UF")));
}

void GroupedDeviceListPage::showStoredList() {
    // This also resets the bookkeeping: the first group is open, the others closed, and no
    // more-row is left. The table must be reloaded straight after, or it would go on with the old
    // row counts.
    m_groups = GroupedTableRows::groupStoredDevices(m_idStr, &m_devices);
    m_tableViewOutlet->reloadData();
    if (!m_groups.isEmpty()) {
        if (loadFaildView()) loadFaildView()->hide();
    } else {
        addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 0, kEmptyTip, kAddDeviceTitle);
    }
}

// The gate's re-read. The rows are renewed before settled is called, so they are current when the
// gate learns the result; settled is told of a failed read too, in which case the rows stay as
// they are.
void GroupedDeviceListPage::readDevices(std::function<void(bool)> settled) {
    const QPointer<GroupedDeviceListPage> self(this);
    GatewayStateRead::roomDevices(this, m_idStr, [self, settled = std::move(settled)](bool read) {
        // The rows show the gateway's states, not the ones an unanswered act would have set.
        if (self && read) self->showStoredList();
        settled(read);
    });
}

bool GroupedDeviceListPage::sendAct(const QString& answerType, const std::function<void()>& send,
                                    bool withWait) {
    // No end callback is given: the page learns the result as an ordinary message in mqttAndLocal,
    // where for example a DSD success loads the list again.
    return GatewayAct::start(m_gate, {answerType}, send, {},
                             withWait ? GatewayAct::Wait::Cancellable : GatewayAct::Wait::None);
}

void GroupedDeviceListPage::noAnswer() {
    // Builds new device objects from the store, which drops any state that was set only on the old
    // ones.
    showStoredList();
    ProgressHUD::dismiss(this);
}

void GroupedDeviceListPage::deviceStateDidChange(const QVariantMap& message) {
    // A state of a device not listed here changes nothing, the busy indicator included.
    if (!GroupedTableRows::applyDeviceState(m_groups, message)) return;
    ProgressHUD::dismiss(this);
    m_tableViewOutlet->reloadData();
}

// --- table ------------------------------------------------------------------------------------------

PVSHDevice::Ptr GroupedDeviceListPage::deviceAt(const IndexPath& indexPath) const {
    return GroupedTableRows::deviceAt(m_groups, indexPath);
}

RoomContentCell* GroupedDeviceListPage::deviceRowCell(TableView* tableView, const IndexPath& indexPath) {
    // The cast relies on loadView having registered a factory for this identifier that makes a
    // RoomContentCell.
    auto* cell = static_cast<RoomContentCell*>(
        tableView->dequeueReusableCellWithIdentifier(GroupedTableRows::kDeviceCell, indexPath));
    // Counts devices, not table rows: a group of 3 with an open more-row has 4 rows, but
    // finishItemRow needs the 3 to find the last device.
    const int count = indexPath.section < m_groups.size() ? int(m_groups.at(indexPath.section).count()) : 0;
    if (const PVSHDevice::Ptr device = deviceAt(indexPath)) {
        cell->setIconName(device->iconImgName());
        cell->nameLabel()->setText(device->dev_name());
        cell->setHandleTime(device->handleTime());
    }
    GroupedTableRows::finishItemRow(cell, indexPath, count, int(m_groups.size()));
    return cell;
}

// --- actions ----------------------------------------------------------------------------------------

void GroupedDeviceListPage::addDevice(QPushButton* button) {
    Q_UNUSED(button);
    openEditor(nullptr);
}

void GroupedDeviceListPage::reloadData(QAbstractButton* sender) {
    // The button is known by its text alone, so the empty view must be given the same
    // kAddDeviceTitle, as showStoredList does.
    if (sender && sender->text() == kAddDeviceTitle) openEditor(nullptr);
}

void GroupedDeviceListPage::openEditor(const PVSHDevice::Ptr& device) {
    // Set before the segue is performed. Adding passes null, which also clears the device left by
    // an earlier edit.
    m_segueDevice = device;
    StoryboardSegue::performSegueWithIdentifier(this, m_editorSegue, this);
}

// The device must not be null, since its name goes into the question. It is kept in m_editDevice,
// because the answer to the question comes later.
void GroupedDeviceListPage::confirmDelete(const PVSHDevice::Ptr& device) {
    m_editDevice = device;
    QPointer<GroupedDeviceListPage> self(this);
    UIAlertTool::shared()->showAlertView(
        this, QString(), Foundation::formatted(kDeleteQuestion, {device->dev_name()}), QStringLiteral("取消"),
        QStringLiteral("确认"),
        [self] {
            if (!self || !self->m_editDevice) return;
            // The id is copied into the command, which then depends neither on the page nor on
            // m_editDevice.
            const QString id = self->m_editDevice->dev_id();
            // No busy indicator: the list shows the answer's text.
            self->sendAct(
                QStringLiteral("DSD"), [id] { PVSHCommonMSg::share()->DeleteDev(id); }, false);
        },
        {});
}
