/*
 * Lists the villages the user can switch to: those of bound houses in the first section and
 * recently visited ones in the second. Each appearance reads the user and the selected village,
 * then loads the binds; the reply fills m_bound and m_recent, and the table methods draw from
 * these two lists. rowKind maps an index to a header, a village or the spacer for cells, heights
 * and choosing, so it has to agree with numberOfRowsInSection. A tap on a village ends in choose,
 * which saves it, calls the page's block, leaves the page and posts the change.
 */
#include "PVMyResidentialViewController.h"

#include "AccountLook.h"
#include "AccountReply.h"
#include "AccountScenes.h"
#include "AccountSupport.h"
#include "ListPage.h"
#include "PVchangeResidentialViewController.h"
#include "TaggedCell.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "store/House.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/NibFontRule.h"
#include "ui/RequestIndicator.h"

#include <QEvent>
#include <QLabel>
#include <QRegularExpression>

using AccountSupport::kBadData;
using AccountSupport::kNoData;
using AccountSupport::kNoNetwork;

namespace {
const QColor kSectionRowColor(0xF4, 0xF4, 0xF4);
constexpr int kButtonArea = 56; // below the list: the change button
constexpr int kChangeButtonHeight = 36;

// The village id of a row: a bound house's village, or a recent village's "id"; as text.
QString villageIdOf(const QVariantMap& row, bool bound) {
    return bound ? House::fromServer(row).villageId() : Values::textOrEmpty(row, "id");
}

// The phone's integerValue of a value's text: its leading whole number, 0 when there is none.
qint64 integerValue(const QVariant& value) {
    // For the text 42x the match is 42; x42 does not start with a number and gives 0. Digits too
    // many for a qint64 give 0 as well, since toLongLong returns 0 when it fails.
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?\\d+"));
    const QRegularExpressionMatch match = leading.match(Values::textOrEmpty(value));
    return match.hasMatch() ? match.captured().trimmed().toLongLong() : 0;
}

// A header strip with its text ("bindSectionCell", "scanSectionCell"), or the spacer ("nullCell").
TableViewCell* makeStripCell(const QString& identifier, bool withText, const QString& text = QString()) {
    auto* cell = new TaggedCell(identifier);
    cell->setBackgroundColor(kSectionRowColor);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // The spacer gets no label. The strip for bound villages starts with an empty text, because
    // its count is known only when cellForRowAtIndexPath fills it.
    if (withText)
        cell->addLabel(PVMyResidentialViewController::kNameTag,
                       TaggedCell::stretched(15, TaggedCell::kCentred, 15, 20), 13, AccountLook::kGreyText)
            ->setText(text);
    cell->finish();
    return cell;
}

// "bindCell": a village's name over its position, the mark of the selected village at the right.
TableViewCell* makeVillageCell() {
    auto* cell = new TaggedCell(PVMyResidentialViewController::kBindCell);
    // The labels stay blank here: a cell is reused for many rows, and cellForRowAtIndexPath finds
    // the parts again by these tags.
    cell->addLabel(PVMyResidentialViewController::kNameTag, TaggedCell::stretched(15, 10, 50, 20), 15,
                   AccountLook::kNameColor);
    cell->addLabel(PVMyResidentialViewController::kPositionTag, TaggedCell::stretched(15, 33, 50, 16), 12,
                   AccountLook::kGreyText);
    auto* mark = new QLabel;
    mark->setPixmap(Image::named(QStringLiteral("villageChange_current")));
    mark->setScaledContents(true);
    cell->addView(mark, PVMyResidentialViewController::kMarkTag,
                  TaggedCell::atRight(15, TaggedCell::kCentred, 20, 20));
    cell->addBottomLine(AccountLook::kLineColor, 15);
    cell->finish();
    return cell;
}

} // namespace

PVMyResidentialViewController::PVMyResidentialViewController(QObject* parent)
    : PVBaseViewController(parent) {}

PVMyResidentialViewController::~PVMyResidentialViewController() {
    // The table was given this page as data source and delegate, so the tie is cut before the page
    // is gone.
    ListPage::detach(m_mTableView);
}

void PVMyResidentialViewController::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, Qt::white);
    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    m_mTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // cellForRowAtIndexPath casts the strips and village cells it fills to TaggedCell, so their
    // factories have to make one.
    m_mTableView->registerCellFactory(kBindSectionCell, [] { return makeStripCell(kBindSectionCell, true); });
    m_mTableView->registerCellFactory(kNullCell, [] { return makeStripCell(kNullCell, false); });
    m_mTableView->registerCellFactory(kScanSectionCell, [] {
        return makeStripCell(kScanSectionCell, true, QStringLiteral("最近访问的小区"));
    });
    m_mTableView->registerCellFactory(kBindCell, makeVillageCell);

    m_changeVillageBtn = new QPushButton(QStringLiteral("选择其他小区"), view);
    m_changeVillageBtn->setObjectName(QStringLiteral("changeVillageBtn"));
    m_changeVillageBtn->setFocusPolicy(Qt::NoFocus);
    m_changeVillageBtn->setFont(Font::systemFontOfSize(16));
    QPalette palette = m_changeVillageBtn->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    m_changeVillageBtn->setPalette(palette);
    Layer::of(m_changeVillageBtn)->setBackgroundColor(AccountLook::kAccent);
    setView(view);
    layoutContent();
}

void PVMyResidentialViewController::layoutContent() {
    QWidget* page = viewIfLoaded();
    if (!page || !m_mTableView) return;
    const int width = page->width();
    const int height = page->height();
    m_mTableView->setGeometry(0, 0, width, qMax(0, height - kButtonArea));
    // The button sits in the middle of its strip: (56 - 36) / 2 leaves 10 above and below, so on a
    // page 600 high it starts at 554.
    m_changeVillageBtn->setGeometry(20, height - kButtonArea + (kButtonArea - kChangeButtonHeight) / 2,
                                    width - 40, kChangeButtonHeight);
}

bool PVMyResidentialViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

void PVMyResidentialViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();

    auto* clean = new QPushButton;
    clean->setObjectName(QStringLiteral("cleanBtn"));
    clean->setFixedSize(40, 44);
    clean->setFlat(true);
    clean->setFocusPolicy(Qt::NoFocus);
    clean->setIcon(QIcon(Image::named(QStringLiteral("villageChange_deleteCache"))));
    clean->setIconSize(QSize(20, 20));
    clean->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(clean, &QPushButton::clicked, this, [this, clean] { cleanCommVillage(clean); });
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(clean));

    m_mTableView->setTableFooterView(new QWidget);
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    Bootstrap::addDefaultStyleWithHighlighted(m_changeVillageBtn, true, 18);
    connect(m_changeVillageBtn, &QPushButton::clicked, this, [this] { chageResAction(m_changeVillageBtn); });
    setTitle(QStringLiteral("小区切换"));
    view()->installEventFilter(this);
}

void PVMyResidentialViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // The villages and the selected one as they are now, on each appearance.
    m_userId = UserInfoHelper::share()->getUserId();
    // Kept from this appearance on; isSelected compares rows with this copy, and choose does not
    // change it.
    m_selectVillage = UserInfoHelper::share()->getSelectVillageInfo();
    // Comes last, since the request is sent for the m_userId read above.
    loadData();
}

void PVMyResidentialViewController::showLoadFailure(double height, int status, const QString& tips) {
    addloadfaildViewWithYPoint(0, Screen::width(), height, status, tips);
}

void PVMyResidentialViewController::loadData() {
    getUserBindInfoWithUserId(m_userId);
}

void PVMyResidentialViewController::reloadData(QAbstractButton*) {
    loadData();
}

void PVMyResidentialViewController::getUserBindInfoWithUserId(const QString& userId) {
    AccountReply::Steps steps;
    // Captures nothing of the page, so storing the reply does not depend on the page being there.
    steps.stored = [](const QVariantMap& envelope) {
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(envelope.value(ReplyEnvelope::Result),
                                                              QStringLiteral("bind"));
    };
    steps.done = [this](const QVariantMap& envelope) {
        ProgressHUD::dismiss(this);
        // A failure view left from an earlier load would otherwise stay over the list.
        if (LoadFailView* fail = loadFaildView()) fail->hide();
        m_bound = AccountSupport::lastHousePerVillage(Values::list(envelope, ReplyEnvelope::Result));
        QStringList boundIds;
        for (const QVariant& entry : std::as_const(m_bound))
            boundIds.append(House::fromServer(entry.toMap()).villageId());
        // The list is built anew on each load; without the clear, a second appearance would add
        // the same records again. With villages 3 and 8 bound and 8 and 5 stored, only 5 goes in,
        // so a bound village is not listed a second time as recent.
        m_recent.clear();
        for (const QVariant& record :
             UserDefaults::standardUserDefaults()->arrayForKey(UserDefaultsKeys::UserCommonInfo))
            if (!boundIds.contains(Values::textOrEmpty(record.toMap(), "id"))) m_recent.append(record);
        // Only when both lists are empty does the page show its no-data view; one filled list is
        // enough for the table.
        if (m_bound.isEmpty() && m_recent.isEmpty())
            showLoadFailure(Screen::height() - 131, 0, kNoData);
        else
            m_mTableView->reloadData();
    };
    steps.failed = [this] { showLoadFailure(Screen::height() - 120, 1, kNoNetwork); };
    steps.refused = [this](const QVariantMap&) { showLoadFailure(Screen::height() - 120, 0, kBadData); };
    RequestIndicator::show(UserAPI::getBindsWithUserId(
        userId, AccountReply::completion(this, AccountReply::listLoad(), std::move(steps))));
}

// --- the bar's and the page's buttons ---

void PVMyResidentialViewController::chageResAction(QAbstractButton*) {
    ViewController* next = Storyboard::instantiate(AccountScenes::kChangeResidential);
    // The target is set before the push, so the picker has it when it is shown. A page of another
    // type is pushed without it.
    if (auto* picker = qobject_cast<PVchangeResidentialViewController*>(next))
        picker->setToVc(PVchangeResidentialViewController::kFirstVC);
    if (next && navigationController()) navigationController()->pushViewController(next, true);
}

void PVMyResidentialViewController::cleanCommVillage(QAbstractButton*) {
    QVariantList kept;
    // The selected village keeps its row if it is among the recent ones; the others go. With 5, 7
    // and 9 listed and 7 selected, 7 remains.
    for (const QVariant& record : std::as_const(m_recent))
        if (isSelected(record.toMap().value(QStringLiteral("id")))) kept.append(record);
    m_recent = kept;
    m_mTableView->reloadData();
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    // The store gets exactly the kept rows. Records that loading left out of m_recent because
    // their village is bound therefore leave the store too.
    defaults->setObject(kept, UserDefaultsKeys::UserCommonInfo);
    defaults->synchronize();
}

// --- choosing ---

void PVMyResidentialViewController::saveSelectVillage(const QString& name, const QString& villageId,
                                                      const QString& lat, const QString& lng) {
    UserInfoHelper::share()->saveVillage(Village(villageId, name, lat, lng));
}

void PVMyResidentialViewController::saveVillage(const QVariantMap& entry) {
    AccountSupport::addRecentVillage(AccountSupport::recentVillageOf(entry));
}

bool PVMyResidentialViewController::isSelected(const QVariant& villageId) const {
    // Both sides go through integerValue, so an id sent as the number 7 matches a stored text 7.
    return integerValue(villageId) == integerValue(Village::fromStored(m_selectVillage).id());
}

// With two bound villages section 0 has the header at 0, villages at 1 and 2 and the spacer at 3;
// section 1 has its header at 0 and no spacer. An empty list gives None for its whole section.
PVMyResidentialViewController::Row PVMyResidentialViewController::rowKind(const IndexPath& indexPath) const {
    const int row = indexPath.row;
    if (indexPath.section == 0 && !m_bound.isEmpty()) {
        if (row == 0) return Row::BoundHeader;
        if (row <= m_bound.size()) return Row::Bound;
        if (row == m_bound.size() + 1) return Row::Spacer;
    } else if (indexPath.section == 1 && !m_recent.isEmpty()) {
        if (row == 0) return Row::RecentHeader;
        if (row <= m_recent.size()) return Row::Recent;
    }
    return Row::None;
}

void PVMyResidentialViewController::choose(const IndexPath& indexPath) {
    const Row kind = rowKind(indexPath);
    if (kind != Row::Bound && kind != Row::Recent) return;
    const bool bound = kind == Row::Bound;
    // Row 0 is the header, so row 1 is entry 0. at() needs a valid index, which the check on the
    // kind has ensured.
    const QVariantMap village = (bound ? m_bound : m_recent).at(indexPath.row - 1).toMap();
    AccountSupport::resetLocalDoorMsg();

    const QString name = Values::textOrEmpty(village, "des");
    const QString villageId = villageIdOf(village, bound);
    saveSelectVillage(name, villageId, Values::textOrEmpty(village, "lat"),
                      Values::textOrEmpty(village, "lng"));
    // A recent row comes from the stored list already; a bound one is added here.
    if (bound) saveVillage(village);
    // The callback may take the page away: what follows uses copies.
    const QPointer<PVMyResidentialViewController> self(this);
    // The block is copied first: if the call destroys the page, the member goes with it while the
    // copy is still running.
    const Block block = m_block;
    if (block) block(name, villageId);
    if (self && self->navigationController()) self->navigationController()->popViewControllerAnimated(true);

    PVDoorShortKeyAPI::share()->deleteManageCenterData(villageId);
    // Posted last, after the new village has been saved, so an observer that reads the selected
    // village gets the new one.
    NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
}

// --- table ---

int PVMyResidentialViewController::numberOfSections(TableView*) {
    return 2;
}

int PVMyResidentialViewController::numberOfRowsInSection(TableView*, int section) {
    // Two bound villages make 2 + 2 = 4 rows with header and spacer; the recent section adds just
    // its header. An empty list has no rows, so its header is not shown either.
    if (section == 0) return m_bound.isEmpty() ? 0 : int(m_bound.size()) + 2;
    return m_recent.isEmpty() ? 0 : int(m_recent.size()) + 1;
}

TableViewCell* PVMyResidentialViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                    const IndexPath& indexPath) {
    switch (rowKind(indexPath)) {
    case Row::BoundHeader: {
        auto* cell = static_cast<TaggedCell*>(
            tableView->dequeueReusableCellWithIdentifier(kBindSectionCell, indexPath));
        if (auto* label = cell->tagged<QLabel>(kNameTag))
            label->setText(QStringLiteral("目前已绑定%1个小区").arg(m_bound.size()));
        return cell;
    }
    case Row::Spacer:
        return tableView->dequeueReusableCellWithIdentifier(kNullCell, indexPath);
    case Row::RecentHeader:
        return tableView->dequeueReusableCellWithIdentifier(kScanSectionCell, indexPath);
    case Row::Bound:
    case Row::Recent:
    case Row::None:
        break;
    }
    const bool bound = rowKind(indexPath) == Row::Bound;
    // None ends up here too and is looked up in m_recent. value() returns an empty entry for an
    // index outside the list, where at() would not allow it, and the texts are then blank.
    const QVariantMap village = (bound ? m_bound : m_recent).value(indexPath.row - 1).toMap();
    auto* cell = static_cast<TaggedCell*>(tableView->dequeueReusableCellWithIdentifier(kBindCell, indexPath));
    if (auto* name = cell->tagged<QLabel>(kNameTag)) name->setText(Values::textOrEmpty(village, "des"));
    if (auto* position = cell->tagged<QLabel>(kPositionTag))
        position->setText(Values::textOrEmpty(village, "pos"));
    // Set for each row, because a reused cell may still show the mark of the row it had before.
    if (QWidget* mark = cell->tagged<QWidget>(kMarkTag))
        mark->setVisible(isSelected(villageIdOf(village, bound)));
    return cell;
}

std::optional<qreal> PVMyResidentialViewController::heightForRowAtIndexPath(TableView*,
                                                                            const IndexPath& indexPath) {
    switch (rowKind(indexPath)) {
    case Row::BoundHeader:
    case Row::RecentHeader:
        return NibFontRule::scaled(kHeaderRowHeight);
    case Row::Spacer:
        return NibFontRule::scaled(kSpacerRowHeight);
    default:
        return NibFontRule::scaled(kVillageRowHeight);
    }
}

std::optional<qreal> PVMyResidentialViewController::heightForHeaderInSection(TableView*, int) {
    // The section titles are ordinary rows of their own, so the table's header and footer take no
    // height.
    return 0;
}

std::optional<qreal> PVMyResidentialViewController::heightForFooterInSection(TableView*, int) {
    return 0;
}

void PVMyResidentialViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    // Comes before choose, because choosing may take the page and its table away.
    tableView->deselectRowAtIndexPath(indexPath, true);
    choose(indexPath);
}
