/*
 * Shows the owner-verification requests of the user as a table and leads to the page that adds
 * one. Every appearance runs loadData(), which replaces m_list and reloads the table, or puts up
 * the load-failure view. The table then asks back for the row count, heights and cells, all taken
 * from m_list. Cells are built once by makeBindingCell() and filled by tag, so the tags in both
 * places must agree, and the audit state decides both a row's height and whether its reason shows.
 */
#include "PVSendBindingListViewController.h"

#include "AccountLook.h"
#include "AccountReply.h"
#include "AccountScenes.h"
#include "AccountSupport.h"
#include "FormParts.h"
#include "ListPage.h"
#include "PVSendBindingHouseVC.h"
#include "TaggedCell.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "store/UserInfoHelper.h"
#include "ui/C_lableHight.h"
#include "ui/NibFontRule.h"
#include "ui/RequestIndicator.h"

#include <QLabel>

namespace {
// Used for the reason label and for measuring its text in rowHeightOf(); both must use one size or
// the row height no longer fits the text.
constexpr qreal kReasonFontSize = 13;
constexpr int kReasonLeft = 60; // with the right margin of 15: screen width − 75 wide
// Directly below the four caption rows, which start at 34 and are 20 high each: 34 + 4 × 20 = 114.
// A further row has to move this too.
constexpr int kReasonTop = 114;
constexpr int kValueLeft = 85;

// "Cell": the room and the state on top; auditor, owner, phone and time under their captions; the
// reason of a refusal below.
TaggedCell* makeBindingCell() {
    using Page = PVSendBindingListViewController;
    auto* cell = new TaggedCell(Page::kCell);
    // The room keeps 100 free at the right, where the state takes 80 and its margin of 15, so a
    // long room name does not run into it.
    cell->addLabel(Page::kRoomTag, TaggedCell::stretched(15, 10, 100, 20), 15, AccountLook::kNameColor);
    cell->addLabel(Page::kStateTag, TaggedCell::atRight(15, 10, 80, 20), 14, FormParts::kInk)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const std::pair<int, QString> rows[] = {{Page::kAuditorTag, QStringLiteral("审核人:")},
                                            {Page::kOwnerTag, QStringLiteral("业主姓名:")},
                                            {Page::kPhoneTag, QStringLiteral("业主电话:")},
                                            {Page::kTimeTag, QStringLiteral("申请时间:")}};
    int top = 34;
    for (const auto& [tag, caption] : rows) {
        // These captions never change, so they carry tag 0 and are not looked up again. The
        // reason's caption below has a tag of its own because it is hidden with the reason.
        cell->addLabel(0, TaggedCell::atLeft(15, top, kValueLeft - 15, 20), 13, AccountLook::kGreyText)
            ->setText(caption);
        cell->addLabel(tag, TaggedCell::stretched(kValueLeft, top, 15, 20), 13, AccountLook::kNameColor);
        top += 20;
    }
    QLabel* caption =
        cell->addLabel(Page::kReasonTitleTag, TaggedCell::atLeft(15, kReasonTop, kReasonLeft - 15, 20), 13,
                       AccountLook::kGreyText);
    caption->setText(QStringLiteral("原因:"));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The height of 100 is the same limit that rowHeightOf() measures within. Top alignment keeps
    // a short reason level with its caption.
    QLabel* reason = cell->addLabel(Page::kReasonTag, TaggedCell::stretched(kReasonLeft, kReasonTop, 15, 100),
                                    kReasonFontSize, FormParts::kInk);
    reason->setWordWrap(true);
    reason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cell->addBottomLine(AccountLook::kLineColor);
    cell->finish();
    return cell;
}

// The audit state as a number, or -1 when it is missing, null or no number.
int auditOf(const QVariant& audit) {
    // Going through text lets a number and a numeric string give the same state: 1 and "1" both
    // give 1. Missing or empty values fail to convert and give -1, which is treated neither as a
    // known state nor as a rejection.
    bool ok = false;
    const int state = Values::textOrEmpty(audit).toInt(&ok);
    return ok ? state : -1;
}
} // namespace

PVSendBindingListViewController::PVSendBindingListViewController(QObject* parent)
    : PVBaseViewController(parent) {}

// viewDidLoad() makes this page the data source and delegate of the table, so the tie is cut
// before the page goes away.
PVSendBindingListViewController::~PVSendBindingListViewController() {
    ListPage::detach(m_mTableView);
}

QString PVSendBindingListViewController::stateText(const QVariant& audit) {
    // An unknown number, like -1, falls to the default and leaves the state label blank.
    switch (auditOf(audit)) {
    case 0:
        return QStringLiteral("待审核");
    case 1:
        return QStringLiteral("通过审核");
    case kRejected:
        return QStringLiteral("拒绝审核");
    default:
        return QString(QLatin1String(""));
    }
}

// Rows have the fixed height unless the request was rejected; then the measured reason is added to
// the part above it. The text is measured at the label's width, screen width − 75: a screen of 375
// gives 300.
qreal PVSendBindingListViewController::rowHeightOf(const QVariantMap& record) {
    qreal height = kRowHeight;
    if (auditOf(record.value(QStringLiteral("audit"))) == kRejected)
        height = C_lableHight::textHightWithFont(Font::systemFontOfSize(kReasonFontSize),
                                                 Values::textOrEmpty(record, "reason"),
                                                 QSizeF(Screen::width() - 75, 100)) +
                 kRowHeightAboveReason;
    // Scaling comes last and covers the whole sum, the measured text included.
    return NibFontRule::scaled(height);
}

void PVSendBindingListViewController::loadView() {
    m_mTableView = ListPage::makeView(this, QStringLiteral("mTableView"));
    // cellForRowAtIndexPath() casts what it dequeues under kCell to TaggedCell without a check, so
    // this factory has to keep making that type.
    m_mTableView->registerCellFactory(kCell, makeBindingCell);
}

void PVSendBindingListViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("认证列表"));
    m_mTableView->setTableFooterView(new QWidget);
    QPushButton* add =
        FormParts::barTextButton(QStringLiteral("添加"), QStringLiteral("addBtn"), QSize(67, 24));
    connect(add, &QPushButton::clicked, this, [this, add] { inviteAction(add); });
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(add));
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
}

// Loading here rather than in viewDidLoad() fetches the list again when a pushed page is popped,
// so a request just added appears without that page reporting back.
void PVSendBindingListViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    loadData();
}

// Status 1 goes with a request that failed to get through, 0 with an answer from the server that
// gave nothing to list.
void PVSendBindingListViewController::showLoadFailure(int status, const QString& tips) {
    addloadfaildViewWithYPoint(0, Screen::width(), Screen::height() - 64, status, tips);
}

void PVSendBindingListViewController::loadData() {
    // Every answer ends the busy indicator; the login taken over brings the re-login alert, which
    // keeps the page; of the other refusals only code 300 shows the load-failure view.
    using Tell = AccountReply::Tell;
    // The reply handling itself stays silent because the steps below show the outcome in the page.
    static const AccountReply::Rules rules{.failure = Tell::Nothing,
                                           .refusal = Tell::Nothing,
                                           .refusalWithoutMsg = Tell::Nothing,
                                           .loginTakenOver = true};
    AccountReply::Steps steps;
    // Only this step replaces m_list. After a failure or a refusal the records of the last good
    // load stay in it.
    steps.done = [this](const QVariantMap& envelope) {
        ProgressHUD::dismiss(this);
        // A result that is no list lists nothing.
        m_list = Values::list(envelope, ReplyEnvelope::Result);
        // An empty list counts as something to report and brings up the failure view. A list with
        // entries hides the view left by an earlier load; the pointer is null when there is none.
        if (m_list.isEmpty())
            showLoadFailure(0, AccountSupport::kNoData);
        else if (LoadFailView* fail = loadFaildView())
            fail->hide();
        // Also needed for an empty list, so that rows of an earlier load disappear.
        m_mTableView->reloadData();
    };
    steps.failed = [this] { showLoadFailure(1, AccountSupport::kNoNetwork); };
    steps.refused = [this](const QVariantMap& envelope) {
        if (ReplyEnvelope::code(envelope) == ReplyEnvelope::Message)
            showLoadFailure(0, AccountSupport::kBadData);
    };
    RequestIndicator::show(UserAPI::getOrPost(1, QStringLiteral("owner/audit/info"),
                                              IdentityFields::baseUserNow(),
                                              AccountReply::completion(this, rules, std::move(steps))));
}

void PVSendBindingListViewController::reloadData(QAbstractButton*) {
    loadData();
}

void PVSendBindingListViewController::inviteAction(QAbstractButton*) {
    // The village is read at the tap and handed over before the push, so the new page has it by
    // the time it is shown. Without a scene or a navigation controller the tap opens nothing.
    const QString villageId = UserInfoHelper::share()->village().id();
    ViewController* next = Storyboard::instantiate(AccountScenes::kSendBindingHouse);
    if (auto* request = qobject_cast<PVSendBindingHouseVC*>(next)) request->setVillageId(villageId);
    if (next && navigationController()) navigationController()->pushViewController(next, true);
}

// --- table ---

int PVSendBindingListViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_list.size());
}

TableViewCell* PVSendBindingListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                      const IndexPath& indexPath) {
    auto* cell = static_cast<TaggedCell*>(tableView->dequeueReusableCellWithIdentifier(kCell, indexPath));
    // QVariantList::value() gives an invalid QVariant for a row out of range, which becomes an
    // empty record and blank fields instead of a failed access.
    const QVariantMap record = m_list.value(indexPath.row).toMap();
    const auto text = [&record](const char* key) { return Values::textOrEmpty(record, key); };
    // The two-argument arg() fills both places in one pass, so a "%1" inside a village name is not
    // replaced again. Village "East" with building "3", unit "2", floor "5" and house "501" reads
    // "East--325501".
    const std::pair<int, QString> texts[] = {
        {kRoomTag,
         QStringLiteral("%1--%2").arg(text("villageName"), text("buildingName") + text("unitName") +
                                                               text("floorName") + text("houseName"))},
        {kAuditorTag, text("auditorName")},
        {kOwnerTag, text("ownerName")},
        {kPhoneTag, text("phoneOne")},
        {kTimeTag, text("createTime")},
        {kStateTag, stateText(record.value(QStringLiteral("audit")))},
        {kReasonTag, QStringLiteral("(%1)").arg(text("reason"))}};
    // Cells are reused, so each text is set even when it is empty; otherwise the value of another
    // record would remain.
    for (const auto& [tag, value] : texts)
        if (auto* label = cell->tagged<QLabel>(tag)) label->setText(value);
    const bool rejected = auditOf(record.value(QStringLiteral("audit"))) == kRejected;
    // Visibility is set both ways for the same reason. Hiding also covers the "()" that an empty
    // reason produces in a request that was not rejected.
    for (int tag : {kReasonTag, kReasonTitleTag})
        if (auto* label = cell->tagged<QLabel>(tag)) label->setVisible(rejected);
    return cell;
}

std::optional<qreal> PVSendBindingListViewController::heightForRowAtIndexPath(TableView*,
                                                                              const IndexPath& indexPath) {
    // Reads the same record as the cell does, so m_list and the table must change together, as
    // loadData() does.
    return rowHeightOf(m_list.value(indexPath.row).toMap());
}

void PVSendBindingListViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    // A tap on a row opens nothing; the selection is only taken back.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
