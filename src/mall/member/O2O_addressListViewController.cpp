/*
 * Loads delivery addresses into m_mData, a list of village groups that feeds the table, and lets
 * rows be picked, edited, deleted or made default. loadData takes a ticket from m_load;
 * handleLoadReply or loadFailed turns the outcome into rows, an empty tip or a failure view.
 * Set-as-default and delete go through postRowCall, which holds m_gate and patches m_mData once
 * the server accepts. When the outcome is in doubt, the gate calls readAgain and endRead reports
 * back to it. The mode has to be set before the view loads, since viewDidLoad reads it once.
 */
#include "O2O_addressListViewController.h"

#include "DeliveryAddress.h"
#include "MallMemberScenes.h"
#include "MallPageSupport.h"
#include "O2O_editAddressViewController.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RowStrip.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "store/UserInfoHelper.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPushButton>
#include <utility>

namespace {
const QColor kPage(0xF4, 0xF4, 0xF4);
// How long a row call's failure text shows before the addresses are read again.
constexpr double kFailureSeconds = 1.0;

// Unpacks the addresses of one village group. A group that is no map or lacks the key gives an
// empty list, so callers can pass the result of an out-of-range value() and simply get no rows.
QVariantList addressesOf(const QVariant& group) {
    return group.toMap().value(DeliveryAddress::GroupData).toList();
}
} // namespace

O2O_addressListViewController::O2O_addressListViewController(QObject* parent)
    : PVBaseViewController(parent) {}

O2O_addressListViewController::~O2O_addressListViewController() {
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

void O2O_addressListViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    Animation::setBackgroundColor(view, kPage);
    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    m_addbtn = new QPushButton(view);
    m_addbtn->setObjectName(QStringLiteral("addbtn"));
    m_addbtn->setFocusPolicy(Qt::NoFocus);
    m_addbtn->setFont(Font::systemFontOfSize(16));
    m_addbtn->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; background: %1; }")
                                .arg(MallPageSupport::kAccent.name()));
    setView(view);
    // This works from view()'s size and both widgets, so it comes after setView and after the two
    // are created.
    setAddBtnHeight(kAddHeight);
}

void O2O_addressListViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_isEditState = false;
    // From here on the code asks m_chooseMode, so a later setIsFromOrder cannot mix the two modes'
    // request, reply shape and tap behaviour.
    m_chooseMode = m_isFromOrder;
    m_addbtn->setText(kAddTitle);
    connect(m_addbtn, &QPushButton::clicked, this, [this] { addAddressAction(m_addbtn); });
    m_mTableView->registerCellFactory(addressListCell::kIdentifier, [] { return new addressListCell; });
    m_mTableView->setTableFooterView(new QWidget);
    m_mTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    // The gate must exist before a row can be acted on: postRowCall does nothing without one. It
    // calls readAgain when it wants the addresses fetched anew.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); }, kNetworkTip);
    if (m_chooseMode) {
        m_bianJiBtn = new QPushButton(kEditTitle);
        m_bianJiBtn->setObjectName(QStringLiteral("bianJiBtn"));
        m_bianJiBtn->setFont(Font::systemFontOfSize(13));
        m_bianJiBtn->setFixedSize(40, 30);
        m_bianJiBtn->setFocusPolicy(Qt::NoFocus);
        m_bianJiBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        connect(m_bianJiBtn, &QPushButton::clicked, this, [this] { changeState(m_bianJiBtn); });
        navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(m_bianJiBtn, this));
        // Choose mode opens without the add button; changeState brings it back while editing.
        setAddBtnHeight(0);
        setTitle(kChooseTitle);
    } else {
        setAddBtnHeight(kAddHeight);
        setTitle(kManageTitle);
    }
    // The load comes last because its outcome touches the table, the gate and the failure view's
    // area.
    loadData();
}

// Splits the page between the table and the add button at the bottom. In a view 600 high, a height
// of 44 gives the table 0 to 556 and puts the button at y 556; a height of 0 gives the table all
// 600 and hides the button.
void O2O_addressListViewController::setAddBtnHeight(int height) {
    m_addBtnHeight = height;
    const int full = view()->height();
    m_mTableView->setGeometry(0, 0, view()->width(), full - height);
    m_addbtn->setGeometry(0, full - height, view()->width(), height);
    m_addbtn->setVisible(height > 0);
}

// Starts a fresh read of the addresses in the current mode. It may be called while another load is
// still running: the newest ticket wins, whichever reply comes first.
void O2O_addressListViewController::loadData() {
    const QString userId = UserInfoHelper::share()->getUserId();
    QVariantMap fields{{DeliveryAddress::UserId, userId}};
    // Choose mode asks for one village's addresses, manage mode for all of the user's, each at its
    // own path.
    if (m_chooseMode) fields.insert(DeliveryAddress::VillageId, m_villageId);
    const QPointer<O2O_addressListViewController> self(this);
    const LatestRequest::Ticket ticket = m_load.next();
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        m_chooseMode ? kVillagePath : kAllPath, fields,
        [self, ticket](const QVariant& reply) {
            // Only a living page can reject an outdated reply. When the page is gone the test lets
            // the reply through, so the busy indicator is still dismissed and nothing else
            // happens.
            if (self && !self->m_load.isNewest(ticket)) return; // a later load shows the list
            ProgressHUD::dismiss(self);
            if (self) self->handleLoadReply(reply);
        },
        [self, ticket](const QString& failure) {
            if (self && !self->m_load.isNewest(ticket)) return;
            ProgressHUD::dismiss(self);
            // A cancel by the resident has no failure text (a null one).
            if (self) self->loadFailed(failure.isNull());
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// Keeps the gate's callback until a load ends, then loads as usual. If another load overtakes this
// one, the older reply is dropped before endRead, and the newer load's end answers the gate
// instead.
void O2O_addressListViewController::readAgain(ActGate::Settled settled) {
    m_readSettled = std::move(settled);
    loadData();
}

void O2O_addressListViewController::endRead(bool read) {
    // The member is emptied before the callback runs, so each callback is told once, and one that
    // starts another read can store a new callback without losing it. Loads that the gate did not
    // ask for find it empty and tell nobody.
    if (ActGate::Settled settled = std::exchange(m_readSettled, {})) settled(read);
}

void O2O_addressListViewController::loadFailed(bool cancelled) {
    // The gate is told first, ahead of the early return below, or a cancelled read would leave it
    // waiting and block further row calls.
    endRead(false);
    // A cancelled load keeps the addresses it was to replace; with none shown yet it is a failure.
    if (cancelled && !m_mData.isEmpty()) return;
    // Old rows are cleared before the failure view goes up, so the table and m_mData agree that
    // nothing is listed.
    m_mData.clear();
    m_mTableView->reloadData();
    addloadfaildViewWithYPoint(0, view()->width(), view()->height() - kAddHeight, 1, kNetworkTip, kReload);
}

void O2O_addressListViewController::handleLoadReply(const QVariant& reply) {
    const int code = ReplyEnvelope::code(reply);
    // Called before the branches so that every kind of reply ends the gate's read. Only a success
    // code counts as read; a success whose data turns out empty or malformed still does.
    endRead(code == ReplyEnvelope::Success);
    // A login taken over elsewhere leaves m_mData and the rows as they are and only shows the
    // alert.
    if (code == ReplyEnvelope::LoginTakenOver) {
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    }
    if (code != ReplyEnvelope::Success) {
        m_mData.clear();
        m_mTableView->reloadData();
        addloadfaildViewWithYPoint(0, view()->width(), view()->height() - kAddHeight, 0,
                                   ReplyEnvelope::message(reply), kReload);
        return;
    }
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    // A success reply whose data is not a list, for instance a missing field, is shown as an empty
    // page with a short notice, not as a failure to load.
    if (data.typeId() != QMetaType::QVariantList) {
        StatusMessage::show(kUpdating);
        showEmpty();
        return;
    }
    const QVariantList list = data.toList();
    if (list.isEmpty()) {
        showEmpty();
        return;
    }
    // An earlier load may have left its failure or empty view up, and it would cover the rows.
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    if (m_chooseMode) {
        // Choose mode's reply is a flat list of addresses, while the table code expects groups.
        // The list is wrapped in one group that takes its village id and name from the first
        // address: three addresses become one section with three rows. The first() call relies on
        // the empty list having been handled above.
        const QVariantMap first = list.first().toMap();
        m_mData = QVariantList{
            QVariantMap{{DeliveryAddress::GroupVid, first.value(DeliveryAddress::VillageId)},
                        {DeliveryAddress::VillageName, first.value(DeliveryAddress::VillageName)},
                        {DeliveryAddress::GroupData, list}}};
    } else {
        // Manage mode's reply is used as it is, each entry being a group with its own address
        // list.
        m_mData = list;
    }
    m_mTableView->reloadData();
}

// Reached from an empty reply and from deleting the last address, so both end in the same state:
// no groups, no rows and the tip to add an address.
void O2O_addressListViewController::showEmpty() {
    m_mData.clear();
    m_mTableView->reloadData();
    addloadfaildViewWithYPoint(0, view()->width(), view()->height() - kAddHeight, 0, kEmptyTip, QString());
}

void O2O_addressListViewController::reloadData(QAbstractButton*) {
    loadData();
}

// Switches choose mode between picking and editing. It needs m_bianJiBtn, which exists in choose
// mode only.
void O2O_addressListViewController::changeState(QAbstractButton*) {
    m_isEditState = !m_isEditState;
    m_bianJiBtn->setText(m_isEditState ? kDoneTitle : kEditTitle);
    setAddBtnHeight(m_isEditState ? kAddHeight : 0);
    // Whether a row may swipe is decided in cellForRowAtIndexPath, so the rows are rebuilt to take
    // on the new state.
    m_mTableView->reloadData();
}

void O2O_addressListViewController::addAddressAction(QAbstractButton*) {
    auto* editor =
        qobject_cast<O2O_editAddressViewController*>(Storyboard::instantiate(MallMemberScenes::kEditAddress));
    // The cast gives null when the scene does not produce this editor class, and the tap then does
    // nothing.
    if (!editor) return;
    editor->setAddressDic({});
    editor->setAddNewAddress(true);
    editor->setIsFromOrder(m_chooseMode);
    const QPointer<O2O_addressListViewController> self(this);
    // A new address has no row to replace yet, so the saved record is ignored and the list is read
    // again. The editor may outlive this page, hence the guarded pointer.
    editor->setCompleteBlock([self](const QVariantMap&) {
        if (self) self->loadData();
    });
    if (NavigationController* nav = navigationController()) nav->pushViewController(editor, true);
}

void O2O_addressListViewController::back(QAbstractButton* sender) {
    // The callback runs before the base class handles the button. m_mData is also empty while the
    // first load is running or after it failed, so the opener gets an empty dictionary in those
    // cases too.
    if (m_mData.isEmpty() && m_chooseResult) m_chooseResult({});
    PVBaseViewController::back(sender);
}

// A path outside the current groups gives an empty map, so callers have to cope with an address
// that has no fields.
QVariantMap O2O_addressListViewController::recordAt(const IndexPath& indexPath) const {
    return addressesOf(m_mData.value(indexPath.section)).value(indexPath.row).toMap();
}

IndexPath O2O_addressListViewController::findAddress(const QString& id) const {
    // Without this test an empty id would match the first record that lacks one, and the wrong row
    // would be changed.
    if (id.isEmpty()) return {};
    for (int section = 0; section < m_mData.size(); ++section) {
        const QVariantList addresses = addressesOf(m_mData.at(section));
        // The first match wins. With groups of two and three addresses, the id of the second
        // group's first address gives section 1, row 0.
        for (int row = 0; row < addresses.size(); ++row)
            if (DeliveryAddress::idOf(addresses.at(row).toMap()) == id) return {section, row};
    }
    return {};
}

// Handles both a tap on the row and its two swipe actions, told apart by touchTag: kDefaultTag
// sets the default, any other non-zero tag deletes, and 0 is the row itself. The non-zero tags are
// tested first, so the actions work the same in either mode.
void O2O_addressListViewController::didSelectRow(const IndexPath& indexPath, int touchTag) {
    const QVariantMap address = recordAt(indexPath);
    if (touchTag == addressListCell::kDefaultTag) {
        setAsDefault(address);
    } else if (touchTag != 0) {
        const QString id = DeliveryAddress::idOf(address);
        // A record without an id cannot be named to the server, so no delete is sent.
        if (!id.isEmpty()) deleteAddressWithAddressId(id);
    } else if (m_chooseMode && !m_isEditState) {
        // With no callback to take the choice, the tap does nothing and the page stays open.
        if (!m_chooseResult) return;
        m_chooseResult(address);
        if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
    } else {
        openEditor(address);
    }
}

void O2O_addressListViewController::setAsDefault(const QVariantMap& address) {
    // Sends only the default flag and the fields that identify the address. A field whose text is
    // null is left out of the request, so the server never gets it as a blank value.
    QVariantMap fields{{DeliveryAddress::IsDefault, DeliveryAddress::Default}};
    for (const QString& key : {DeliveryAddress::Id, DeliveryAddress::UserId, DeliveryAddress::VillageId}) {
        const QString value = Foundation::textOf(address.value(key));
        if (!value.isNull()) fields.insert(key, value);
    }
    postRowCall(AppHTTPClient::sharePravoCookie(), kUpdatePath, fields, DeliveryAddress::idOf(address),
                kDefaultDone, kDefaultFailed, &O2O_addressListViewController::markDefault);
}

void O2O_addressListViewController::deleteAddressWithAddressId(const QString& addressId) {
    postRowCall(AppHTTPClient::sharePravo(), kDeletePath, QVariantMap{{DeliveryAddress::Id, addressId}},
                addressId, kDeleteDone, kDeleteFailed, &O2O_addressListViewController::removeAddress);
}

// Runs set-as-default and delete alike. Once begin() has succeeded, each outcome has to reach the
// gate, as accepted or unsettled, or later row calls stay blocked. The list is changed only after
// success, so a failure needs no undo here; the gate's read brings the rows in line.
void O2O_addressListViewController::postRowCall(AppHTTPClient* client, const QString& path,
                                                const QVariantMap& fields, const QString& id,
                                                const QString& doneText, const QString& failedText,
                                                RowChange change) {
    // One row call at a time, and none while the addresses are read again after one went wrong.
    if (!m_gate || m_gate->runningActs() > 0 || !m_gate->begin()) return;
    const QPointer<O2O_addressListViewController> self(this);
    const QPointer<ActGate> gate(m_gate);
    // What the server holds after a call that was not answered as done: the page reads it.
    const auto unsettled = [gate](double afterSeconds) {
        if (gate) gate->unsettled(ActGate::ReadAgain::Now, afterSeconds);
    };
    HttpTask* request = client->postMethod(
        path, fields,
        [self, gate, id, doneText, failedText, change, unsettled](const QVariant& reply) {
            const int code = ReplyEnvelope::code(reply);
            if (code == ReplyEnvelope::LoginTakenOver) {
                ProgressHUD::dismiss(self);
                // The read is put off until the next act here, while the other failures ask for it
                // at once, as the login has to be dealt with first.
                if (gate) gate->unsettled(ActGate::ReadAgain::AtNextAct);
                if (self) UIAlertTool::showLoginOutAlertView(self, {}, {}, false);
                return;
            }
            if (code != ReplyEnvelope::Success) {
                ProgressHUD::showError(failedText, kFailureSeconds);
                // The read waits the same 1.0 second as the failure text, because loadData brings
                // up the busy indicator and would cut the text short.
                unsettled(kFailureSeconds);
                return;
            }
            ProgressHUD::showSuccess(doneText);
            // The gate is told before the row is looked up: the call is settled even when its
            // address has left the list.
            if (gate) gate->accepted();
            // The rows may have moved while the call ran: the address is looked up again.
            if (!self) return;
            const IndexPath found = self->findAddress(id);
            // change is a pointer to markDefault or removeAddress. Both index m_mData directly and
            // need the valid, current path checked here.
            if (found.isValid()) (self->*change)(found);
        },
        [failedText, unsettled](const QString& failure) {
            // A cancel by the resident has no failure text (a null one) and shows nothing.
            ProgressHUD::showError(failedText, kFailureSeconds);
            // A cancel starts the read after 0 seconds as there is no text to wait for; a network
            // failure waits 1.0.
            unsettled(failure.isNull() ? 0 : kFailureSeconds);
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// Makes one address the default and clears the flag on the others of its group: with three rows
// and found.row 1, the flags become NotDefault, Default, NotDefault. Other villages' groups keep
// their own default.
void O2O_addressListViewController::markDefault(const IndexPath& found) {
    QVariantMap group = m_mData.at(found.section).toMap();
    QVariantList addresses = group.value(DeliveryAddress::GroupData).toList();
    for (int row = 0; row < addresses.size(); ++row) {
        QVariantMap record = addresses.at(row).toMap();
        record.insert(DeliveryAddress::IsDefault,
                      row == found.row ? DeliveryAddress::Default : DeliveryAddress::NotDefault);
        addresses[row] = record;
    }
    // Maps and lists taken out of a QVariant are copies, so the changed list goes back into the
    // group and the group into m_mData; without both steps the edit is lost.
    group.insert(DeliveryAddress::GroupData, addresses);
    m_mData[found.section] = group;
    m_mTableView->reloadSections({found.section});
}

void O2O_addressListViewController::removeAddress(const IndexPath& found) {
    QVariantMap group = m_mData.at(found.section).toMap();
    QVariantList addresses = group.value(DeliveryAddress::GroupData).toList();
    addresses.removeAt(found.row);
    // A group goes with its last address, otherwise its village header would stay above no rows.
    // Deleting the only address of section 0 moves section 1 up to 0.
    if (addresses.isEmpty()) {
        m_mData.removeAt(found.section);
    } else {
        group.insert(DeliveryAddress::GroupData, addresses);
        m_mData[found.section] = group;
    }
    // The table is reloaded whole because row and section numbers behind the deleted address have
    // shifted, and the cells carry their index paths.
    if (m_mData.isEmpty())
        showEmpty();
    else
        m_mTableView->reloadData();
}

void O2O_addressListViewController::openEditor(const QVariantMap& address) {
    auto* editor =
        qobject_cast<O2O_editAddressViewController*>(Storyboard::instantiate(MallMemberScenes::kEditAddress));
    if (!editor) return;
    editor->setAddressDic(address);
    // The id is remembered rather than the index path, since the list may be reloaded or reordered
    // while the editor is open.
    const QString id = DeliveryAddress::idOf(address);
    const QPointer<O2O_addressListViewController> self(this);
    editor->setCompleteBlock([self, id](const QVariantMap& saved) {
        if (self) self->replaceAddress(id, saved);
    });
    if (NavigationController* nav = navigationController()) nav->pushViewController(editor, true);
}

// Puts the editor's record in place of the old one without asking the server again. The whole map
// is swapped, not merged, so saved has to carry all the fields the list needs, its id included. If
// the address is gone by then, nothing changes.
void O2O_addressListViewController::replaceAddress(const QString& id, const QVariantMap& saved) {
    const IndexPath found = findAddress(id);
    if (!found.isValid()) return;
    QVariantMap group = m_mData.at(found.section).toMap();
    QVariantList addresses = group.value(DeliveryAddress::GroupData).toList();
    addresses[found.row] = saved;
    group.insert(DeliveryAddress::GroupData, addresses);
    m_mData[found.section] = group;
    // Row and section counts stay the same, so redrawing the one row is enough.
    m_mTableView->reloadRowsAtIndexPaths({found});
}

int O2O_addressListViewController::numberOfSections(TableView*) {
    return int(m_mData.size());
}

int O2O_addressListViewController::numberOfRowsInSection(TableView*, int section) {
    return int(addressesOf(m_mData.value(section)).size());
}

TableViewCell* O2O_addressListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                    const IndexPath& indexPath) {
    auto* cell = static_cast<addressListCell*>(
        tableView->dequeueReusableCellWithIdentifier(addressListCell::kIdentifier, indexPath));
    // The cell reports taps and actions to this page by path, so path and delegate are set anew
    // each time a reused cell takes another row.
    cell->setIndexPath(indexPath);
    cell->setDelegate(this);
    // A reused cell may still be swiped open from its former row; it is closed without animation
    // before the new address shows.
    cell->baseScrollView()->close(false);
    // Rows swipe in manage mode at all times, in choose mode only while editing.
    cell->baseScrollView()->setSwipeEnabled(m_isEditState || !m_chooseMode);
    cell->setAddress(recordAt(indexPath));
    return cell;
}

std::optional<qreal> O2O_addressListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return addressListCell::kRowHeight;
}

std::optional<qreal> O2O_addressListViewController::heightForHeaderInSection(TableView*, int) {
    return kHeaderHeight;
}

QWidget* O2O_addressListViewController::viewForHeaderInSection(TableView*, int section) {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("addressHeader"));
    header->setAttribute(Qt::WA_StyledBackground, true);
    header->setStyleSheet(QStringLiteral("background: white;"));
    header->resize(Screen::width(), kHeaderHeight);
    auto* icon = new QLabel(header);
    icon->setPixmap(Image::named(QStringLiteral("address_dizhi")));
    icon->setScaledContents(true);
    icon->setGeometry(15, 10, 15, 15);
    auto* name = new QLabel(header);
    name->setObjectName(QStringLiteral("villageNameLabel"));
    name->setFont(Font::systemFontOfSize(14));
    name->setText(Values::textOrEmpty(m_mData.value(section).toMap(), DeliveryAddress::VillageName));
    // The name starts at 38, right of the icon, and ends 15 short of the edge: on a screen 375
    // wide it is 322 wide and ends at 360.
    name->setGeometry(38, 0, Screen::width() - 53, kHeaderHeight);
    return header;
}

void O2O_addressListViewController::openForOrder(NavigationController* navigation, bool hasAddresses,
                                                 const QString& villageId, ChooseResult chosen,
                                                 std::function<void()> returned) {
    if (!navigation) return;
    // The opener is read before the push, while the order page is still on top.
    ViewController* opener = navigation->topViewController();
    ViewController* page = nullptr;
    if (hasAddresses) {
        auto* list =
            qobject_cast<O2O_addressListViewController*>(Storyboard::instantiate(SharedScenes::kAddressList));
        if (!list) return;
        // Mode, village and callback are set before the push, as the first load already uses the
        // mode and the village.
        list->setIsFromOrder(true);
        list->setVillageId(villageId);
        list->setChooseResult(std::move(chosen));
        page = list;
    } else {
        // The editor gets no chosen callback, so on this path the order page learns of a new
        // address only through returned.
        auto* editor = qobject_cast<O2O_editAddressViewController*>(
            Storyboard::instantiate(MallMemberScenes::kEditAddress));
        if (!editor) return;
        editor->setAddressDic({});
        editor->setAddNewAddress(true);
        editor->setIsFromOrder(true);
        page = editor;
    }
    navigation->pushViewController(page, true);
    if (!opener || !returned) return;
    // Back on the order page: once, when the page pushed here is no longer on the stack.
    auto connection = std::make_shared<QMetaObject::Connection>();
    const QPointer<ViewController> pushed(page);
    *connection = connect(navigation, &NavigationController::stackChanged, opener,
                          [navigation, opener, pushed, connection, returned = std::move(returned)] {
                              // Pushing the list on top of the order page fires this too, but the
                              // list is then on top and nothing runs; the same goes for an editor
                              // opened from the list.
                              if (navigation->topViewController() != opener) return;
                              if (pushed && navigation->viewControllers().contains(pushed)) return;
                              // Disconnected before the callback, so a stack change made by
                              // returned cannot run it a second time.
                              QObject::disconnect(*connection);
                              returned();
                          });
}
