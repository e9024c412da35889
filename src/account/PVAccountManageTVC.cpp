/*
 * Lists the other members of the user's houses, one section per house, and leads from a member to
 * the unbinding page. loadData asks for the bindings, houseList reshapes the answer into
 * m_houseArry, and the table callbacks read only that list. Row 0 of a section is the house and
 * row n is member n - 1; cells, heights and unBindAction all depend on this numbering. A change of
 * m_houseArry must be followed by the table's reloadData, or a tap would be matched to the wrong
 * record.
 */
#include "PVAccountManageTVC.h"

#include "AccountLook.h"
#include "AccountReply.h"
#include "AccountScenes.h"
#include "AccountSupport.h"
#include "HeadImage.h"
#include "ListPage.h"
#include "PVUnbindVillageVC.h"
#include "TaggedCell.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/CircularProgressImageView.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/NibFontRule.h"
#include "ui/RequestIndicator.h"

#include <QLabel>
#include <QPushButton>

using AccountSupport::kNoNetwork;

namespace {
// Shown both when the server refuses the request and when no house is left after filtering.
const QString kNoAccounts = QStringLiteral("暂无子账户");
const QColor kAccountTableBackground(246, 246, 246);
const QColor kUserNameColor(0x99, 0x99, 0x99);
constexpr int kHeadSize = 50;

// "accountSectionCell": the house ("%@ %@" of village and house).
TableViewCell* makeHouseCell() {
    auto* cell = new TaggedCell(PVAccountManageTVC::kSectionCell);
    cell->addLabel(PVAccountManageTVC::kHouseTag, TaggedCell::stretched(15, TaggedCell::kCentred, 15, 20), 14,
                   AccountLook::kNameColor);
    cell->addBottomLine(AccountLook::kLineColor);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->finish();
    return cell;
}

// "accountCell": a member's head, nickname and user name, and the unbind button.
TaggedCell* makeMemberCell() {
    auto* cell = new TaggedCell(PVAccountManageTVC::kAccountCell);
    // The tags are how cellForRowAtIndexPath and the unbind connection find these views again in a
    // finished cell.
    cell->addView(new CircularProgressImageView, PVAccountManageTVC::kHeadTag,
                  TaggedCell::atLeft(15, TaggedCell::kCentred, kHeadSize, kHeadSize));
    // The insets keep both texts clear of their neighbours: 80 is the head's 15 + 50 plus a gap of
    // 15, and 105 is the button's 15 + 80 plus a gap of 10. A change of either size has to be
    // carried over here.
    cell->addLabel(PVAccountManageTVC::kAliasTag, TaggedCell::stretched(80, 20, 105, 20), 15,
                   AccountLook::kNameColor);
    cell->addLabel(PVAccountManageTVC::kUserNameTag, TaggedCell::stretched(80, 44, 105, 16), 12,
                   kUserNameColor);
    auto* unbind = new QPushButton(QStringLiteral("解除绑定"));
    unbind->setFocusPolicy(Qt::NoFocus);
    unbind->setFont(Font::systemFontOfSize(13));
    QPalette palette = unbind->palette();
    palette.setColor(QPalette::ButtonText, AccountLook::kInk);
    unbind->setPalette(palette);
    cell->addView(unbind, PVAccountManageTVC::kUnbindTag,
                  TaggedCell::atRight(15, TaggedCell::kCentred, 80, 30));
    Bootstrap::addDefaultStyleWithHighlighted(unbind, false, 4, AccountLook::kInk);
    cell->addBottomLine(AccountLook::kLineColor, 15);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->finish();
    return cell;
}
} // namespace

PVAccountManageTVC::PVAccountManageTVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVAccountManageTVC::~PVAccountManageTVC() {
    ListPage::detach(m_accountTableView);
}

// Takes the user out of each house and puts the houses without the user first, keeping the reply's
// order within both groups. For user 1 and houses A [1], B [1, 2], C [2, 3] the result is C [2,
// 3], B [2].
QVariantList PVAccountManageTVC::houseList(const QVariantList& result, const QString& userId) {
    QVariantList others;
    QVariantList withUser;
    for (const QVariant& entry : result) {
        QVariantMap house = entry.toMap();
        const QVariantList users = Values::list(house, "users");
        // A single entry drops the house, whoever it is. An empty list passes and, having no one
        // to remove, lands in `others` as a section without rows.
        if (users.size() == 1) continue;
        QVariantList members;
        for (const QVariant& user : users)
            if (Values::textOrEmpty(user.toMap(), "rid") != userId) members.append(user);
        // Equal sizes mean nobody was removed, so the user is not in this house and the entry goes
        // on unchanged.
        if (members.size() == users.size()) {
            others.append(entry);
            continue;
        }
        // `house` is a copy, so the shortened list does not reach back into the reply.
        house.insert(QStringLiteral("users"), members);
        withUser.append(house);
    }
    return others + withUser;
}

int PVAccountManageTVC::rowsOf(const QVariantMap& house) {
    const qsizetype members = Values::list(house, "users").size();
    // Three members give four rows, the house's title being the first. Without members the title
    // row goes too.
    return members == 0 ? 0 : int(members + 1);
}

QString PVAccountManageTVC::houseTitle(const QVariantMap& house) {
    // The two-argument arg fills both places in one pass, so a "%2" inside the village's text
    // stays as it is.
    return QStringLiteral("%1 %2").arg(Values::textOrEmpty(house, "des"), Values::textOrEmpty(house, "det"));
}

QVariantMap PVAccountManageTVC::unbindInfoOf(const QVariantMap& house, const QVariantMap& member) {
    QVariantMap info;
    // `bid` and `alias` come from the member, `des`, `det` and `hid` from the house around it.
    const std::pair<QString, QVariant> fields[] = {
        {QStringLiteral("bid"), member.value(QStringLiteral("bid"))},
        {QStringLiteral("des"), house.value(QStringLiteral("des"))},
        {QStringLiteral("det"), house.value(QStringLiteral("det"))},
        {QStringLiteral("alias"), member.value(QStringLiteral("alias"))},
        {QStringLiteral("hid"), house.value(QStringLiteral("hid"))}};
    for (const auto& [key, value] : fields)
        if (value.isValid()) info.insert(key, value);
    return info;
}

void PVAccountManageTVC::loadView() {
    m_accountTableView = ListPage::makeView(this, QStringLiteral("accountTableView"));
    m_accountTableView->registerCellFactory(kSectionCell, makeHouseCell);
    // The factory and the button's connection hold this guard in place of `this`, so a tap that
    // comes after the page is gone does nothing.
    const QPointer<PVAccountManageTVC> self(this);
    m_accountTableView->registerCellFactory(kAccountCell, [self]() -> TableViewCell* {
        TaggedCell* cell = makeMemberCell();
        auto* unbind = cell->tagged<QPushButton>(kUnbindTag);
        // Connected once when the cell is made, not each time it is filled, so reuse adds no
        // second call. The row is therefore not fixed here; unBindAction works it out at the tap.
        QObject::connect(unbind, &QPushButton::clicked, cell, [self, unbind] {
            if (self) self->unBindAction(unbind);
        });
        return cell;
    });
}

void PVAccountManageTVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    // The table is linked to the page before the load starts; until the answer comes m_houseArry
    // is empty and there are no sections.
    m_accountTableView->setDataSource(this);
    m_accountTableView->setDelegate(this);
    loadUI();
    loadData();
}

void PVAccountManageTVC::loadUI() {
    m_accountTableView->setBackgroundColor(kAccountTableBackground);
    setBackBarButton(QSize(11, 20));
    setTitle(QStringLiteral("家庭账户管理"));
    m_accountTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_accountTableView->setTableFooterView(new QWidget);
}

void PVAccountManageTVC::showLoadFailure(int status, const QString& tips) {
    // `status` is 1 for a failed connection and 0 when there is nothing to list.
    addloadfaildViewWithYPoint(0, Screen::width(), Screen::height() - 64, status, tips);
}

void PVAccountManageTVC::loadData() {
    // Read anew on each load, then used both in the request and to take the user out of the houses
    // in its answer.
    m_userId = UserInfoHelper::share()->getUserId();
    AccountReply::Steps steps;
    steps.done = [this](const QVariantMap& envelope) {
        ProgressHUD::dismiss(this);
        m_houseArry = houseList(Values::list(envelope, ReplyEnvelope::Result), m_userId);
        // Tests the filtered list, so a user who is alone in every house also sees the notice.
        // Otherwise the notice of an earlier load is hidden.
        if (m_houseArry.isEmpty())
            showLoadFailure(0, kNoAccounts);
        else if (LoadFailView* fail = loadFaildView())
            fail->hide();
        // Runs for an empty list as well, so that rows of the previous load disappear.
        m_accountTableView->reloadData();
    };
    // Neither this step nor the refusal below touches m_houseArry, so the rows of the last good
    // load stay in the table.
    steps.failed = [this] { showLoadFailure(1, kNoNetwork); };
    steps.refused = [this](const QVariantMap&) { showLoadFailure(0, kNoAccounts); };
    RequestIndicator::show(UserAPI::getAccountBindInfomationWithUserId(
        m_userId, QStringLiteral("-1"),
        AccountReply::completion(this, AccountReply::listLoad(), std::move(steps))));
}

void PVAccountManageTVC::reloadData(QAbstractButton*) {
    loadData();
}

void PVAccountManageTVC::addAccount(QAbstractButton*) {
    Log::write(QStringLiteral("AccountManageTVC: the storyboard has no segue \"addAccount\""));
}

// --- table ---

QVariantList PVAccountManageTVC::membersOf(int section) const {
    // value() yields an empty variant for a section out of range, which ends as an empty list.
    return Values::list(m_houseArry.value(section).toMap(), "users");
}

int PVAccountManageTVC::numberOfSections(TableView*) {
    return int(m_houseArry.size());
}

int PVAccountManageTVC::numberOfRowsInSection(TableView*, int section) {
    return rowsOf(m_houseArry.value(section).toMap());
}

TableViewCell* PVAccountManageTVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const QVariantMap house = m_houseArry.value(indexPath.section).toMap();
    if (indexPath.row == 0) {
        // The unchecked cast holds because the factories registered for both identifiers make a
        // TaggedCell; a new factory has to do the same.
        auto* cell =
            static_cast<TaggedCell*>(tableView->dequeueReusableCellWithIdentifier(kSectionCell, indexPath));
        if (auto* label = cell->tagged<QLabel>(kHouseTag)) label->setText(houseTitle(house));
        return cell;
    }
    auto* cell =
        static_cast<TaggedCell*>(tableView->dequeueReusableCellWithIdentifier(kAccountCell, indexPath));
    // Row 0 is the house, so row 3 shows the member at index 2.
    const QVariantMap member = membersOf(indexPath.section).value(indexPath.row - 1).toMap();
    if (auto* alias = cell->tagged<QLabel>(kAliasTag)) alias->setText(Values::textOrEmpty(member, "alias"));
    if (auto* name = cell->tagged<QLabel>(kUserNameTag))
        name->setText(Values::textOrEmpty(member, "username"));
    if (auto* head = cell->tagged<CircularProgressImageView>(kHeadTag)) {
        head->setRingBackgroundColor(Qt::transparent);
        head->setProgressColor(Qt::transparent);
        // A reused cell still holds another member's head, and HeadImage::show changes nothing for
        // a null name, so the default has to be set first.
        head->setImage(Image::named(HeadImage::kDefaultHead)); // until this member's head is in
        HeadImage::show(member.value(QStringLiteral("head")), head);
    }
    return cell;
}

std::optional<qreal> PVAccountManageTVC::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // The house row grows with the font rule, while member rows keep a fixed height to match the
    // fixed positions in makeMemberCell.
    return indexPath.row == 0 ? NibFontRule::scaled(kHouseRowHeight) : kMemberRowHeight;
}

std::optional<qreal> PVAccountManageTVC::heightForHeaderInSection(TableView*, int) {
    return 0;
}

std::optional<qreal> PVAccountManageTVC::heightForFooterInSection(TableView*, int) {
    return kFooterHeight;
}

void PVAccountManageTVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
}

// --- unbinding ---

void PVAccountManageTVC::unBindAction(QAbstractButton* sender) {
    QWidget* widget = sender;
    // Climbs from the button to the cell around it, however deep the button lies; without such a
    // cell it ends at null.
    while (widget && !qobject_cast<TableViewCell*>(widget))
        widget = widget->parentWidget();
    const IndexPath indexPath = m_accountTableView->indexPathForCell(qobject_cast<TableViewCell*>(widget));
    // Row 0 has no member, and row - 1 below would become -1.
    if (!indexPath.isValid() || indexPath.row < 1) return;
    const QVariantMap info = unbindInfoOf(m_houseArry.value(indexPath.section).toMap(),
                                          membersOf(indexPath.section).value(indexPath.row - 1).toMap());

    ViewController* next = Storyboard::instantiate(AccountScenes::kUnbindVillage);
    // The record is handed over before the push, so the page has it when it comes on screen.
    if (auto* unbind = qobject_cast<PVUnbindVillageVC*>(next)) {
        unbind->setVcId(kVcId);
        unbind->setUnBindInfo(info);
    }
    if (next && navigationController()) navigationController()->pushViewController(next, true);
}
