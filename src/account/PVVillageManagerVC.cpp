/*
 * Lists a user's houses in two table sections, those waiting to be bound and those bound, and
 * opens the page that binds or unbinds the house whose button is pressed. loadData first prunes
 * the bound rows against the stored record, then fetches both lists; a good reply replaces the
 * rows and reloads the table. rowsOf is the one mapping from section to list, shared by the table
 * callbacks and the button handler, so the house drawn in a row is the house its button opens.
 * m_readWhileAway carries a load begun off screen over to the next appearance.
 */
#include "PVVillageManagerVC.h"

#include "AccountLook.h"
#include "AccountReply.h"
#include "AccountScenes.h"
#include "AccountSupport.h"
#include "FormParts.h"
#include "ListPage.h"
#include "PVBindingVertify.h"
#include "PVUnbindVillageVC.h"
#include "PVchangeResidentialViewController.h"
#include "TaggedCell.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "store/UserInfoHelper.h"
#include "ui/NibFontRule.h"
#include "ui/RequestIndicator.h"

#include <QLabel>

namespace {
const QString kWaitingImage = QStringLiteral("accountManage_bindBtn");
const QString kBoundImage = QStringLiteral("accountManage_unBind");
const QColor kHeaderColor = QColor::fromRgbF(0.973f, 0.973f, 0.973f);
constexpr QSize kButtonSize(70, 28);

// "VillageManagerCell": the village, the house and the address over each other, the row's button
// at the right.
TaggedCell* makeManagedVillageCell() {
    auto* cell = new TaggedCell(PVVillageManagerVC::kCell);
    // Room kept free at the right of the texts: a margin of 15, the button's 70 and a gap of 10,
    // so 95 in all. It keeps a long name or address from running under the button.
    const int textRight = 15 + kButtonSize.width() + 10;
    cell->addLabel(PVVillageManagerVC::kDesTag, TaggedCell::stretched(15, 14, textRight, 22), 16,
                   AccountLook::kNameColor);
    cell->addLabel(PVVillageManagerVC::kDetTag, TaggedCell::stretched(15, 39, textRight, 18), 14,
                   AccountLook::kNameColor);
    cell->addLabel(PVVillageManagerVC::kPosTag, TaggedCell::stretched(15, 61, textRight, 16), 12,
                   AccountLook::kGreyText);
    // The button gets no icon here, because the factory does not know the row's section;
    // cellForRowAtIndexPath sets it.
    auto* button = new QPushButton;
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(kButtonSize);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    cell->addView(button, PVVillageManagerVC::kButtonTag,
                  TaggedCell::atRight(15, TaggedCell::kCentred, kButtonSize.width(), kButtonSize.height()));
    cell->addBottomLine(AccountLook::kLineColor, 15);
    cell->finish();
    return cell;
}
} // namespace

PVVillageManagerVC::PVVillageManagerVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVVillageManagerVC::~PVVillageManagerVC() {
    ListPage::detach(m_villageTableView);
}

void PVVillageManagerVC::loadView() {
    m_villageTableView = ListPage::makeView(this, QStringLiteral("villageTableView"));
    // The factory and the click handler hold the page weakly, so a click that arrives after the
    // page is destroyed does nothing.
    const QPointer<PVVillageManagerVC> self(this);
    m_villageTableView->registerCellFactory(kCell, [self]() -> TableViewCell* {
        TaggedCell* cell = makeManagedVillageCell();
        auto* button = cell->tagged<QPushButton>(kButtonTag);
        // Connected once for each cell made, not for each row shown. A reused cell keeps this one
        // connection, and unBindAction works out the row at the time of the click.
        QObject::connect(button, &QPushButton::clicked, cell, [self, button] {
            if (self) self->unBindAction(button);
        });
        return cell;
    });
}

void PVVillageManagerVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    QPushButton* add =
        FormParts::barTextButton(QStringLiteral("添加"), QStringLiteral("addBtn"), QSize(50, 24));
    connect(add, &QPushButton::clicked, this, &PVVillageManagerVC::bindAction);
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(add));
    setTitle(QStringLiteral("小区管理"));

    m_villageTableView->setSectionHeaderHeight(0);
    m_villageTableView->setSectionFooterHeight(0);
    auto* header = new QWidget;
    header->setFixedSize(Screen::width(), 5);
    Animation::setBackgroundColor(header, kHeaderColor);
    m_villageTableView->setTableHeaderView(header);
    m_villageTableView->setTableFooterView(new QWidget); // 0.1 pt: no room
    m_villageTableView->setDataSource(this);
    m_villageTableView->setDelegate(this);
}

// The flag is read and cleared in one step, so a load begun off screen spares one appearance its
// own load and the appearance after that fetches again.
void PVVillageManagerVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // The houses as the server lists them now, on each appearance; a read that started while the
    // page was away (the one the unbinding or binding page asks for on its way out) serves.
    if (!std::exchange(m_readWhileAway, false)) loadData();
}

// A status of 1 goes with a request that failed, 0 with an answer that was refused or held no
// houses.
void PVVillageManagerVC::showLoadFailure(int status, const QString& tips) {
    addloadfaildViewWithYPoint(0, Screen::width(), Screen::height() - 64, status, tips);
}

void PVVillageManagerVC::loadData() {
    // The stored bind list is the app's word on the bound houses (an unbinding the server has
    // ended leaves it at once): a house it no longer holds leaves the list now, not when the read
    // lands, so that none is offered for unbinding again.
    const QVariantList stored = UserInfoHelper::share()->getBindInfo();
    // removeIf returns how many houses it dropped, so the table is reloaded only when a row really
    // went. That reload must follow the removal, as the table takes its row count from m_bindArry.
    if (m_bindArry.removeIf([&stored](const QVariant& house) {
            return !AccountSupport::holdsBinding(stored, house.toMap());
        }) > 0)
        m_villageTableView->reloadData();
    // Each load sets the flag anew, so a load begun while the page is in front also clears a mark
    // left by an earlier one.
    m_readWhileAway = !PageInFront::shows(this);
    AccountReply::Steps steps;
    steps.done = [this](const QVariantMap& envelope) {
        ProgressHUD::dismiss(this);
        const QVariantMap result = envelope.value(ReplyEnvelope::Result).toMap();
        // Both lists are replaced before the table reloads, so the two sections show the same
        // reply.
        m_bindArry = Values::list(result, "bind");
        m_unbindArry = Values::list(result, "unbind");
        // The bound houses are the server's, an empty list too: a house the server no longer
        // lists is not kept as bound in the app. A reply that holds no bound list says nothing
        // about them, and the stored list (with the current house) stays.
        const QVariant bound = result.value(QStringLiteral("bind"));
        // The raw value's type is tested because an empty list and a missing one must be told
        // apart: an empty "bind" list overwrites the stored one, while an absent key gives an
        // invalid variant and leaves it alone.
        if (bound.typeId() == QMetaType::QVariantList)
            UserInfoHelper::share()->changeUserInfoOrBindInfoWith(bound, QStringLiteral("bind"));
        // Rows in either section are enough to count as data. The failure view of an earlier load
        // has to be hidden then, or it would stay over the new rows.
        if (m_bindArry.isEmpty() && m_unbindArry.isEmpty())
            showLoadFailure(0, AccountSupport::kNoData);
        else if (LoadFailView* fail = loadFaildView())
            fail->hide();
        m_villageTableView->reloadData();
    };
    steps.failed = [this] { showLoadFailure(1, AccountSupport::kNoNetwork); };
    steps.refused = [this](const QVariantMap&) { showLoadFailure(0, AccountSupport::kBadData); };
    RequestIndicator::show(UserAPI::getUserBindingMessageWithUserId(
        UserAPI::getUserId(), QStringLiteral("1"),
        AccountReply::completion(this, AccountReply::listLoad(), std::move(steps))));
}

void PVVillageManagerVC::reloadData(QAbstractButton*) {
    loadData();
}

// --- table ---

QVariantList PVVillageManagerVC::rowsOf(int section) const {
    // Every section other than kWaiting reads as the bound list; with two sections that means
    // section 1. Returning by value is cheap, since Qt lists share their data until one is
    // changed.
    return section == kWaiting ? m_unbindArry : m_bindArry;
}

int PVVillageManagerVC::numberOfSections(TableView*) {
    return 2;
}

int PVVillageManagerVC::numberOfRowsInSection(TableView*, int section) {
    return int(rowsOf(section).size());
}

TableViewCell* PVVillageManagerVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = static_cast<TaggedCell*>(tableView->dequeueReusableCellWithIdentifier(kCell, indexPath));
    // value() gives an invalid variant for a row past the end, so such an index leads to an empty
    // house and blank texts instead of an access out of range.
    const QVariantMap house = rowsOf(indexPath.section).value(indexPath.row).toMap();
    const std::pair<int, QString> texts[] = {
        {kDesTag, QStringLiteral("des")}, {kDetTag, QStringLiteral("det")}, {kPosTag, QStringLiteral("pos")}};
    for (const auto& [tag, key] : texts)
        if (auto* label = cell->tagged<QLabel>(tag)) label->setText(Values::textOrEmpty(house, key));
    // The icon is set on every call, since a reused cell may last have served the other section.
    if (auto* button = cell->tagged<QPushButton>(kButtonTag))
        button->setIcon(QIcon(Image::named(indexPath.section == kWaiting ? kWaitingImage : kBoundImage)));
    return cell;
}

std::optional<qreal> PVVillageManagerVC::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return NibFontRule::scaled(kRowHeight);
}

std::optional<qreal> PVVillageManagerVC::heightForHeaderInSection(TableView*, int) {
    return 0;
}

std::optional<qreal> PVVillageManagerVC::heightForFooterInSection(TableView*, int) {
    return 0;
}

void PVVillageManagerVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // A tap on the row itself opens nothing, so its selection is taken back at once.
    tableView->deselectRowAtIndexPath(indexPath, true);
}

// --- the buttons ---

void PVVillageManagerVC::unBindAction(QAbstractButton* sender) {
    // The row is found from the button's centre, mapped into the table's content, so the button
    // stores no index that a reload could make stale. The ancestor test comes first because mapTo
    // requires its target to be an ancestor of the sender.
    QWidget* content = m_villageTableView ? m_villageTableView->contentView() : nullptr;
    if (!sender || !content || !content->isAncestorOf(sender)) return;
    const IndexPath indexPath =
        m_villageTableView->indexPathForRowAtPoint(sender->mapTo(content, sender->rect().center()));
    if (!indexPath.isValid()) return;
    const QVariantMap house = rowsOf(indexPath.section).value(indexPath.row).toMap();
    ViewController* next = nullptr;
    if (indexPath.section == kBound) {
        next = Storyboard::instantiate(AccountScenes::kUnbindVillage);
        if (auto* unbind = qobject_cast<PVUnbindVillageVC*>(next)) {
            unbind->setVcId(PVUnbindVillageVC::kVillageManage);
            unbind->setUnBindInfo(house);
        }
    } else {
        next = Storyboard::instantiate(AccountScenes::kBindingVerify);
        if (auto* bind = qobject_cast<PVBindingVertify*>(next)) bind->setHouseDic(house);
    }
    if (next && navigationController()) navigationController()->pushViewController(next, true);
}

void PVVillageManagerVC::bindAction() {
    ViewController* next = nullptr;
    if (!UserInfoHelper::share()->getSelectVillageInfo().isEmpty()) {
        // The bind page works on the selected village.
        next = Storyboard::instantiate(SharedScenes::kBindingHouse);
    } else {
        // No village is selected yet, so the picker comes first; its kBindVC mode makes it push
        // the bind page once a village is chosen.
        next = Storyboard::instantiate(AccountScenes::kChangeResidential);
        if (auto* picker = qobject_cast<PVchangeResidentialViewController*>(next))
            picker->setToVc(PVchangeResidentialViewController::kBindVC);
    }
    if (next && navigationController()) navigationController()->pushViewController(next, true);
}
