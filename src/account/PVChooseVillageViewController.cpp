/*
 * Fills a table with village or room records and passes the tapped one on; m_toVcName decides the
 * source of the list, the cell, the row height and the effect of a tap. Each appearance refreshes
 * m_userId and runs loadData(), which shows the list set by the caller or starts one of two
 * requests. Both requests end in showList() on success and in showLoadFailure() otherwise. The
 * table callbacks read their rows from m_mData alone. The mode has to be set before the view
 * loads, because viewDidLoad() derives the title from it once.
 */
#include "PVChooseVillageViewController.h"

#include "AccountLook.h"
#include "AccountReply.h"
#include "AccountScenes.h"
#include "AccountSupport.h"
#include "ListPage.h"
#include "PVInviteVC.h"
#include "TaggedCell.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "store/UserInfoHelper.h"
#include "ui/NibFontRule.h"
#include "ui/RequestIndicator.h"

#include <QLabel>
#include <algorithm>
#include <utility>

using AccountSupport::kBadData;
using AccountSupport::kNoData;
using AccountSupport::kNoNetwork;

namespace {
const QColor kDetailColor(0x66, 0x66, 0x66);

// "ChooseVillageCell_com": the village's name over its position.
TableViewCell* makeComCell() {
    auto* cell = new TaggedCell(PVChooseVillageViewController::kComCell);
    cell->addLabel(PVChooseVillageViewController::kDesTag, TaggedCell::stretched(15, 10, 15, 20), 15,
                   AccountLook::kNameColor);
    cell->addLabel(PVChooseVillageViewController::kPosTag, TaggedCell::stretched(15, 35, 15, 16), 12,
                   AccountLook::kGreyText);
    cell->addBottomLine(AccountLook::kLineColor, 15);
    cell->finish();
    return cell;
}

// "ChooseVillageCell": the village's name, the house and the position.
TableViewCell* makeRoomCell() {
    auto* cell = new TaggedCell(PVChooseVillageViewController::kCell);
    cell->addLabel(PVChooseVillageViewController::kDesTag, TaggedCell::stretched(15, 9, 15, 20), 15,
                   AccountLook::kNameColor);
    cell->addLabel(PVChooseVillageViewController::kDetTag, TaggedCell::stretched(15, 32, 15, 18), 14,
                   kDetailColor);
    cell->addLabel(PVChooseVillageViewController::kPosTag, TaggedCell::stretched(15, 53, 15, 16), 12,
                   AccountLook::kGreyText);
    cell->addBottomLine(AccountLook::kLineColor, 15);
    cell->finish();
    return cell;
}

} // namespace

PVChooseVillageViewController::PVChooseVillageViewController(QObject* parent)
    : PVBaseViewController(parent) {}

PVChooseVillageViewController::~PVChooseVillageViewController() {
    // The page is the table's data source and delegate from viewDidLoad() on. The pointer is null
    // here when the view was never loaded or the table has already gone.
    ListPage::detach(m_mTableView);
}

// Houses without the user are left out, so the result can be shorter than the input. Example: for
// user "9", a house whose "users" have the "rid" values "7" and "9" yields a copy of the second
// member record with the house's keys added.
QVariantList PVChooseVillageViewController::ownRooms(const QVariantList& houses, const QString& userId) {
    QVariantList rooms;
    for (const QVariant& entry : houses) {
        const QVariantMap house = entry.toMap();
        const QVariantList users = Values::list(house, "users");
        const auto own = std::find_if(users.cbegin(), users.cend(), [&userId](const QVariant& user) {
            return Values::textOrEmpty(user.toMap(), "rid") == userId;
        });
        if (own == users.cend()) continue;
        QVariantMap room = own->toMap();
        for (const QString& key :
             {QStringLiteral("des"), QStringLiteral("det"), QStringLiteral("pos"), QStringLiteral("hid")}) {
            const QVariant value = house.value(key);
            // A value the house has replaces the member's value under the same key; a nil one is
            // skipped, so whatever the member record holds there stays.
            if (!Foundation::isNil(value)) room.insert(key, value);
        }
        rooms.append(room);
    }
    return rooms;
}

void PVChooseVillageViewController::loadView() {
    m_mTableView = ListPage::makeView(this, QStringLiteral("mTableView"));
    // Both kinds are registered whatever the mode, since cellForRowAtIndexPath() picks the
    // identifier later.
    m_mTableView->registerCellFactory(kComCell, makeComCell);
    m_mTableView->registerCellFactory(kCell, makeRoomCell);
}

void PVChooseVillageViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    m_mTableView->setTableFooterView(new QWidget);
    auto* header = new QWidget;
    header->resize(Screen::width(), 5);
    Animation::setBackgroundColor(header, QColor::fromRgbF(0.973f, 0.973f, 0.973f));
    m_mTableView->setTableHeaderView(header);

    setTitle(m_toVcName == kAddComVC ? QStringLiteral("选择小区") : QStringLiteral("选择房间"));
}

void PVChooseVillageViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // The user's houses as they are now, on each appearance (back from the invite page too).
    m_userId = UserInfoHelper::share()->getUserId();
    loadData();
}

void PVChooseVillageViewController::loadData() {
    // This mode is tested first, so a list set through setVillages() has no effect on it. In the
    // other modes an empty supplied list counts as none and leads to the request.
    if (m_toVcName == kInviteVC) {
        getUser();
        return;
    }
    if (!m_villages.isEmpty()) {
        m_mData = m_villages;
        m_mTableView->reloadData();
        return;
    }
    getUserBindInfoWithUserId(m_userId);
}

void PVChooseVillageViewController::reloadData(QAbstractButton*) {
    // Repeats the load of the current mode, whichever button asked. The bind list is then
    // requested for the user id read at the last appearance, while getUser() reads the id again.
    loadData();
}

// The callers pass status 1 when the request failed, and 0 when the answer was refused or held no
// records.
void PVChooseVillageViewController::showLoadFailure(int status, const QString& tips) {
    addloadfaildViewWithYPoint(0, Screen::width(), Screen::height() - 64, status, tips);
}

void PVChooseVillageViewController::showList(const QVariantList& records) {
    // Stored and reloaded for an empty list as well, so rows of an earlier load do not stay behind
    // the failure view.
    m_mData = records;
    if (records.isEmpty()) {
        showLoadFailure(0, kNoData);
    } else if (LoadFailView* fail = loadFaildView()) {
        fail->hide();
    }
    m_mTableView->reloadData();
}

void PVChooseVillageViewController::getUserBindInfoWithUserId(const QString& userId) {
    AccountReply::Steps steps;
    steps.done = [this](const QVariantMap& envelope) {
        ProgressHUD::dismiss(this);
        QVariantList houses = Values::list(envelope, ReplyEnvelope::Result);
        if (!houses.isEmpty() && m_toVcName == kAddComVC) {
            // The full list is stored before it is reduced for display. Example: two houses in
            // village A and one in B store three entries but show two rows. An empty answer is not
            // stored, so this method leaves the earlier "bind" as it was; the room modes show
            // every house and store nothing.
            UserInfoHelper::share()->changeUserInfoOrBindInfoWith(houses, QStringLiteral("bind"));
            houses = AccountSupport::lastHousePerVillage(houses);
        }
        showList(houses);
    };
    steps.failed = [this] { showLoadFailure(1, kNoNetwork); };
    steps.refused = [this](const QVariantMap&) { showLoadFailure(0, kBadData); };
    RequestIndicator::show(UserAPI::getBindsWithUserId(
        userId, AccountReply::completion(this, AccountReply::listLoad(), std::move(steps))));
}

void PVChooseVillageViewController::getUser() {
    m_userId = UserInfoHelper::share()->getUserId();
    // Emptied before the request goes out, so records of an earlier load, perhaps another user's,
    // cannot be picked while the answer is awaited.
    m_mData.clear();
    AccountReply::Steps steps;
    steps.done = [this](const QVariantMap& envelope) {
        ProgressHUD::dismiss(this);
        showList(ownRooms(Values::list(envelope, ReplyEnvelope::Result), m_userId));
    };
    steps.failed = [this] { showLoadFailure(1, kNoNetwork); };
    steps.refused = [this](const QVariantMap&) { showLoadFailure(0, kBadData); };
    RequestIndicator::show(UserAPI::getAccountBindInfomationWithUserId(
        m_userId, QStringLiteral("-1"),
        AccountReply::completion(this, AccountReply::listLoad(), std::move(steps))));
}

// --- table ---

int PVChooseVillageViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_mData.size());
}

TableViewCell* PVChooseVillageViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                    const IndexPath& indexPath) {
    const bool com = m_toVcName == kAddComVC;
    // The cast holds because both factories registered in loadView() build a TaggedCell. Another
    // factory under these identifiers would have to do the same.
    auto* cell = static_cast<TaggedCell*>(
        tableView->dequeueReusableCellWithIdentifier(com ? kComCell : kCell, indexPath));
    // value() gives an invalid QVariant for a row out of range, which becomes an empty record and
    // so blank labels.
    const QVariantMap record = m_mData.value(indexPath.row).toMap();
    const std::pair<int, QString> shown[] = {
        {kDesTag, QStringLiteral("des")}, {kDetTag, QStringLiteral("det")}, {kPosTag, QStringLiteral("pos")}};
    for (const auto& [tag, key] : shown)
        if (auto* label = cell->tagged<QLabel>(tag)) label->setText(Values::textOrEmpty(record, key));
    return cell;
}

std::optional<qreal> PVChooseVillageViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // Has to follow the same mode test as the cell choice: 62 before scaling for the two-label
    // village cell, 78 for the three-label room cell.
    return NibFontRule::scaled(m_toVcName == kAddComVC ? kComRowHeight : kRowHeight);
}

void PVChooseVillageViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // getUser() empties m_mData without reloading the table, so a tap on a row still on show may
    // have no record behind it.
    if (indexPath.row < 0 || indexPath.row >= m_mData.size()) return;
    const QVariantMap record = m_mData.at(indexPath.row).toMap();
    NavigationController* nav = navigationController();
    if (m_toVcName == kRepairVC || m_toVcName == kAddComVC) {
        // The callback is the caller's code and may destroy this page or set another block. The
        // local copy keeps the running function alive, and self tells afterwards whether there is
        // still a page to pop. Without a block the page pops all the same.
        const QPointer<PVChooseVillageViewController> self(this);
        const Block block = m_block;
        if (block) block(record);
        if (self && nav) nav->popViewControllerAnimated(true);
    } else if (m_toVcName == kInviteVC) {
        ViewController* next = Storyboard::instantiate(AccountScenes::kInvite);
        // The record is set before the push, so the invite page has it by the time it is shown.
        // The cast gives null for a missing scene or one of another type, and then nothing is set.
        if (auto* invite = qobject_cast<PVInviteVC*>(next)) invite->setDic(record);
        if (next && nav) nav->pushViewController(next, true);
    }
}
