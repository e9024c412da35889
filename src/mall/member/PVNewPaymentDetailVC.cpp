/*
 * Shows wallet records in a table under three filter buttons and loads them page by page. A filter
 * tap, a pull or a load-more leads to getPaymentDetailListWidth, whose reply goes to
 * handleRecords; that updates m_mData, which the table draws from, and the cache of the filter.
 * m_comeTypeStr names the chosen filter and must be set before a load, because loadData and
 * loadMore read it. A separate button fetches a pay code and pushes the page that shows it.
 */
#include "PVNewPaymentDetailVC.h"

#include "MallMemberScenes.h"
#include "PVNewPaymentVC.h"
#include "PVNewPaymnetDetailCell.h"
#include "WalletLook.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/BasePageSupport.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <QPushButton>

namespace {
// The bar's height includes the line: the buttons take 44 - 2 = 42 and the line the last 2.
constexpr int kFilterBarHeight = 44;
constexpr int kFilterLineHeight = 2;
constexpr qreal kRowHeight = 60;
constexpr qreal kNarrowScreen = 375;
constexpr double kLineSlideSeconds = 0.35;

// Starts from the user's identity fields and adds the given ones. QVariantMap::insert replaces the
// value of a key already there, so a given field wins over an identity field of the same name. An
// empty list gives the identity fields alone, as the pay-code request uses it.
QVariantMap fieldsFor(std::initializer_list<std::pair<QString, QVariant>> fields) {
    QVariantMap map = IdentityFields::baseUserNow();
    for (const auto& [key, value] : fields)
        map.insert(key, value);
    return map;
}
} // namespace

PVNewPaymentDetailVC::PVNewPaymentDetailVC(QObject* parent)
    : PVBaseViewController(parent) {}

// The table holds this object as data source and delegate. Both are cleared so that a table still
// alive at this point cannot call into a destroyed controller; the pointer is null if the table
// went first.
PVNewPaymentDetailVC::~PVNewPaymentDetailVC() {
    if (m_tableViewOutlet) {
        m_tableViewOutlet->setDataSource(nullptr);
        m_tableViewOutlet->setDelegate(nullptr);
    }
}

// The "all" button (tag 5) has no case of its own: it takes the default, as does a tag that
// belongs to no filter. Tag 6 gives "0" and tag 7 gives "1".
QString PVNewPaymentDetailVC::statusForTag(int tag) {
    switch (tag) {
    case kOutComeTag:
        return QStringLiteral("0");
    case kInComeTag:
        return QStringLiteral("1");
    default:
        return QStringLiteral("-1");
    }
}

// The red-packet text serves both "all" and income; expenses alone have their own.
QString PVNewPaymentDetailVC::emptyTextForStatus(const QString& status) {
    return status == QLatin1String("0") ? kNoExpenseTip : kNoRedPacketTip;
}

// Returns a reference to the member, so callers write into the cache itself. Bind the result to a
// reference: a copy would lose the changes. A status other than "0" or "1" lands in m_all, in step
// with the default of statusForTag.
PVNewPaymentDetailVC::FilterCache& PVNewPaymentDetailVC::cacheOf(const QString& status) {
    if (status == QLatin1String("0")) return m_outCome;
    if (status == QLatin1String("1")) return m_inCome;
    return m_all;
}

// The scene: the filter bar (three buttons and the line under the chosen one) over the table.
void PVNewPaymentDetailVC::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_titleViewOutlet = new QWidget(view);
    m_titleViewOutlet->setObjectName(QStringLiteral("titleViewOutlet"));
    m_titleViewOutlet->setGeometry(0, 0, view->width(), kFilterBarHeight);
    m_titleViewOutlet->setStyleSheet(QStringLiteral("#titleViewOutlet { background: white; }"));
    m_titleViewOutlet->setAttribute(Qt::WA_StyledBackground);
    // Integer division: a width of 375 gives 125 with nothing over, while 412 gives 137 and leaves
    // one pixel free at the right edge.
    const int third = view->width() / 3;
    // Each entry carries the address of the member that will hold its button, so one loop can
    // create the buttons and fill the members. The order of the entries is the order on screen,
    // left to right.
    const struct {
        QPointer<QPushButton>* slot;
        const char* name;
        const char* caption;
        int tag;
    } filters[] = {{&m_paymentAllBtnOutlet, "paymentAllBtnOutlet", "全部", kAllTag},
                   {&m_paymentOutComeBtnOutlet, "paymentOutComeBtnOutlet", "支出", kOutComeTag},
                   {&m_paymentIncomeBtnOutlet, "paymentIncomeBtnOutlet", "收入", kInComeTag}};
    int x = 0;
    for (const auto& filter : filters) {
        auto* button = new QPushButton(QString::fromUtf8(filter.caption), m_titleViewOutlet);
        button->setObjectName(QString::fromLatin1(filter.name));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, 0, third, kFilterBarHeight - kFilterLineHeight);
        // The tag is how payBtnListern learns which filter was tapped.
        Tag::set(button, filter.tag);
        connect(button, &QPushButton::clicked, this, [this, button] { payBtnListern(button); });
        *filter.slot = button;
        x += third;
    }
    m_paymentLblOutlet = new QWidget(m_titleViewOutlet);
    m_paymentLblOutlet->setObjectName(QStringLiteral("paymentLblOutlet"));
    m_paymentLblOutlet->setStyleSheet(QStringLiteral("background: %1;").arg(WalletLook::amber().name()));
    // Starts under the first button, which matches the "all" filter that viewDidLoad marks as
    // chosen.
    m_paymentLblOutlet->setGeometry(0, kFilterBarHeight - kFilterLineHeight, third, kFilterLineHeight);

    m_tableViewOutlet = new TableView(view);
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    m_tableViewOutlet->setGeometry(0, kFilterBarHeight, view->width(), view->height() - kFilterBarHeight);
    setView(view);
}

void PVNewPaymentDetailVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_paymentBtn = new QPushButton(kPayTitle);
    m_paymentBtn->setObjectName(QStringLiteral("paymentBtn"));
    m_paymentBtn->setFixedSize(65, 25);
    m_paymentBtn->setFlat(true);
    m_paymentBtn->setFocusPolicy(Qt::NoFocus);
    m_paymentBtn->setFont(Font::systemFontOfSize(13));
    m_paymentBtn->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding: 5px; }"));
    connect(m_paymentBtn, &QPushButton::clicked, this, &PVNewPaymentDetailVC::paymentBtnListern);
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(m_paymentBtn, this));
    setTitle(kTitle);

    // With "all" recorded as the last choice, the first tap on another filter has a button to turn
    // back to grey.
    m_lastButton = m_paymentAllBtnOutlet;
    styleFilter(m_paymentAllBtnOutlet, true);
    styleFilter(m_paymentOutComeBtnOutlet, false);
    styleFilter(m_paymentIncomeBtnOutlet, false);
    m_tableViewOutlet->setSeparatorStyle(TableView::SeparatorStyle::None);
    // Registered before the data source is set, so the identifier is known by the time
    // cellForRowAtIndexPath dequeues a cell.
    m_tableViewOutlet->registerCellFactory(PVNewPaymnetDetailCell::kIdentifier,
                                           [] { return new PVNewPaymnetDetailCell; });
    m_tableViewOutlet->setTableFooterView(new QWidget);
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
    m_comeTypeStr = QStringLiteral("-1");
    m_mData.clear();
    m_pageNum = 1;
    m_hasNext = true;
    // The first request starts before the header and footer are attached, which is why
    // endRefreshing tests both for null.
    loadData();
    m_tableViewOutlet->setRefreshHeader(new RefreshHeader([this] { loadData(); }));
    m_tableViewOutlet->setRefreshFooter(new RefreshFooter([this] { loadMore(); }));
    // The line under the chosen filter is a third of the screen wide.
    m_paymentLblOutlet->resize(Screen::width() / 3, kFilterLineHeight);
}

void PVNewPaymentDetailVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // Opened from the drawer over a title-bar tab, whose see-through bar look may still be set:
    // the filter bar sits under an opaque bar.
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
}

void PVNewPaymentDetailVC::loadData() {
    // Every load of page 1 starts the count again, so the next page is 2 whatever came before.
    m_pageNum = 1;
    getPaymentDetailListWidth(m_comeTypeStr, kPageSize, QString::number(m_pageNum));
}

// Ignores its button and starts again at page 1 of the chosen filter, whichever page was asked for
// last.
void PVNewPaymentDetailVC::reloadData(QAbstractButton*) {
    loadData();
}

void PVNewPaymentDetailVC::loadMore() {
    if (!m_hasNext) {
        StatusMessage::show(kNoMoreText);
        // No request goes out on this path, so handleRecords will not run to end the footer's
        // spinner; it has to end here.
        m_tableViewOutlet->refreshFooter()->endRefreshing();
        return;
    }
    // The page comes from the filter's own pager, not from m_pageNum plus one. With pages 1 and 2
    // shown it asks for 3, and asks for 3 again if that load failed, since a failure leaves the
    // pager as it was.
    m_pageNum = cacheOf(m_comeTypeStr).pager.nextPage();
    getPaymentDetailListWidth(m_comeTypeStr, kPageSize, QString::number(m_pageNum));
}

void PVNewPaymentDetailVC::getPaymentDetailListWidth(const QString& status, const QString& pageSize,
                                                     const QString& pageNo) {
    ProgressHUD::show(QString(), RequestIndicator::kBusyStatus);
    // handleRecords writes into m_mData without comparing its status to m_comeTypeStr. That holds
    // because no filter tap can change the filter while the request runs; with the buttons
    // enabled, expenses could end up listed under income.
    setFiltersEnabled(false);
    // The reply can come after the page was destroyed; the guarded pointer is then null and the
    // reply is ignored.
    const QPointer<PVNewPaymentDetailVC> self(this);
    // Text that is not a number parses to 0, which handleRecords treats as a first page.
    const qint64 requestedPage = pageNo.toLongLong();
    // Each request takes a new ticket, which makes the earlier ones stale. If a pull overtakes a
    // load of page 2, the reply for page 2 is dropped and cannot be appended to the fresh page 1.
    // The dropped reply leaves the filter buttons disabled; the newest one enables them.
    const LatestRequest::Ticket ticket = m_listRequest.next();
    UserAPI::getOrPostOpenRedAD(
        1, kRecordPath,
        fieldsFor({{QStringLiteral("status"), status},
                   {QStringLiteral("pageSize"), pageSize},
                   {QStringLiteral("pageNo"), pageNo}}),
        [self, status, requestedPage, ticket](const QVariant& reply, const HttpError& error) {
            // A reply of a request that a later one (a refresh) superseded is dropped.
            if (self && self->m_listRequest.isNewest(ticket))
                self->handleRecords(status, requestedPage, reply, error);
        });
}

void PVNewPaymentDetailVC::handleRecords(const QString& status, qint64 requestedPage, const QVariant& reply,
                                         const HttpError& error) {
    // Done before the outcomes are told apart, because several branches below return early and
    // each must leave the buttons enabled and the spinners stopped.
    setFiltersEnabled(true);
    endRefreshing();
    // Decides how a failure is told: a failed first page puts up the failure view, a failed later
    // page leaves the rows in place and shows a short message.
    const bool firstPage = requestedPage <= 1;
    if (error) {
        if (firstPage) {
            ProgressHUD::dismiss(this);
            showFailure(1, kNetworkTip);
        } else {
            // Takes back the page number that loadMore set. With page 2 shown and page 3 failed,
            // m_pageNum returns from 3 to 2.
            m_pageNum = cacheOf(status).pager.shownPage();
            ProgressHUD::showError(kFailedText);
        }
        return;
    }
    // The server answered, so a failure view left from an earlier load goes; the branches below
    // put up a new one if they need it.
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    ProgressHUD::dismiss(this);
    const QVariantMap map = reply.toMap();
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        Log::write(QStringLiteral("ErrorInfo: ") + Log::describe(map.value(QStringLiteral("ErrorInfo"))));
        if (firstPage) {
            showFailure(0, kBadDataTip);
        } else {
            // On a later page a Message code is told as the end of the list, other codes as a
            // failed load.
            m_pageNum = cacheOf(status).pager.shownPage();
            ProgressHUD::showError(ReplyEnvelope::code(reply) == ReplyEnvelope::Message ? kNoMoreText
                                                                                        : kFailedText);
        }
        return;
    }
    const QVariantMap result = map.value(ReplyEnvelope::Result).toMap();
    const qint64 pageNo = Numbers::saturatedInteger(result.value(QStringLiteral("pageNo")));
    const qint64 totalPage = Numbers::saturatedInteger(result.value(QStringLiteral("totalPage")));
    FilterCache& cache = cacheOf(status);
    // Page 1 of 3 leaves more to load; page 3 of 3 does not.
    cache.hasNext = pageNo < totalPage;
    // Kept twice: loadMore reads the member, and payBtnListern restores it from the cache when
    // this filter is chosen again.
    m_hasNext = cache.hasNext;
    // An empty array is still a list. It passes the test below and, on a first page, gives a table
    // without rows instead of the failure view.
    const QVariant list = result.value(ReplyEnvelope::Result);
    // A null list (or none at all) is the filter's empty state; the records shown stay.
    if (list.typeId() != QMetaType::QVariantList) {
        showFailure(0, emptyTextForStatus(status));
        return;
    }
    // The page asked for decides, not the "pageNo" the server names.
    if (firstPage)
        m_mData = list.toList();
    else
        m_mData += list.toList();
    // Reached after a usable list only, so the pager and the cached rows advance together and
    // failed loads change neither.
    cache.pager.showed(int(requestedPage), cache.hasNext);
    cache.data = m_mData;
    m_tableViewOutlet->reloadData();
}

void PVNewPaymentDetailVC::payBtnListern(QAbstractButton* sender) {
    if (!sender) return;
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    // A placeholder: both ways out of this method set the value of the newly chosen filter.
    m_hasNext = false;
    // The old button is reset before the new one is marked. On a second tap of the same button the
    // two are one, and the reverse order would leave it grey.
    if (m_lastButton) styleFilter(m_lastButton, false);
    styleFilter(sender, true);
    const int third = Screen::width() / 3;
    // The line slides to the left edge of the tapped button: on a screen 375 wide, the third
    // button puts it at x = 250.
    Animation::animate(
        kLineSlideSeconds,
        {Animation::frame(m_paymentLblOutlet, QRect(sender->x(), kFilterBarHeight - kFilterLineHeight, third,
                                                    kFilterLineHeight))});
    m_lastButton = sender;

    m_comeTypeStr = statusForTag(Tag::of(sender));
    FilterCache& cache = cacheOf(m_comeTypeStr);
    // Rows loaded earlier are shown without a request, along with their page and has-next state. A
    // filter whose list came back empty has nothing cached, so it is asked again on each tap.
    if (!cache.data.isEmpty()) {
        m_hasNext = cache.hasNext;
        m_pageNum = cache.pager.shownPage();
        m_mData = cache.data;
        m_tableViewOutlet->reloadData();
        return;
    }
    cache.hasNext = true;
    m_hasNext = true;
    // Another filter's records are not this one's: none of them stays under it, also when its
    // load fails.
    m_mData.clear();
    // The table is told at once that its rows are gone, so its row count agrees with m_mData while
    // the request runs.
    m_tableViewOutlet->reloadData();
    loadData();
}

void PVNewPaymentDetailVC::paymentBtnListern() {
    ProgressHUD::show();
    // Disabled until the reply, so that quick taps cannot fetch two codes and push two pages.
    m_paymentBtn->setEnabled(false);
    const QPointer<PVNewPaymentDetailVC> self(this);
    UserAPI::getOrPostOpenRedAD(
        1, kPayCodePath, fieldsFor({}), [self](const QVariant& reply, const HttpError& error) {
            if (!self) return;
            self->m_paymentBtn->setEnabled(true);
            if (error) {
                ProgressHUD::showError(kNetworkTip);
                return;
            }
            ProgressHUD::dismiss(self);
            if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
                ProgressHUD::showError(kFailedText);
                return;
            }
            auto* payment =
                qobject_cast<PVNewPaymentVC*>(Storyboard::instantiate(MallMemberScenes::kPayment));
            // The cast gives null when the scene yields no controller or one of another class;
            // nothing is pushed then.
            if (!payment) return;
            // Must come before the push: the pay-code page reads "pwd" from this map in its
            // viewDidLoad and does not look at it again.
            payment->setDataDic(reply.toMap().value(ReplyEnvelope::Result).toMap());
            self->navigationController()->pushViewController(payment, true);
        });
}

void PVNewPaymentDetailVC::setFiltersEnabled(bool enabled) {
    for (QPushButton* button :
         {m_paymentAllBtnOutlet.data(), m_paymentOutComeBtnOutlet.data(), m_paymentIncomeBtnOutlet.data()})
        if (button) button->setEnabled(enabled);
}

// Ends both, since a reply does not tell whether a pull, a load-more or a filter tap started it.
void PVNewPaymentDetailVC::endRefreshing() {
    if (RefreshHeader* header = m_tableViewOutlet->refreshHeader()) header->endRefreshing();
    if (RefreshFooter* footer = m_tableViewOutlet->refreshFooter()) footer->endRefreshing();
}

// The load-failure view from 2 below the "all" button down to the bottom of the screen.
void PVNewPaymentDetailVC::showFailure(int status, const QString& tip) {
    // The button is 42 high at the top of the page, so this gives 42 + 2 = 44, the filter bar's
    // height. The failure view thus covers the table and leaves the filters free to tap.
    const int top = m_paymentAllBtnOutlet->mapTo(view(), QPoint(0, m_paymentAllBtnOutlet->height())).y() + 2;
    addloadfaildViewWithYPoint(top, Screen::width(),
                               Screen::height() - NavigationController::kContentTopUnderOpaqueBar - top,
                               status, tip, BasePageSupport::kDefaultReloadTitle);
}

// Uses the button without a null check, so callers must pass a live one; payBtnListern tests
// m_lastButton first for that reason.
void PVNewPaymentDetailVC::styleFilter(QAbstractButton* button, bool chosen) {
    button->setFont(Font::systemFontOfSize(chosen ? 15 : 14));
    const QColor colour = chosen ? WalletLook::amber() : WalletLook::grey();
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                              .arg(colour.name()));
}

int PVNewPaymentDetailVC::numberOfRowsInSection(TableView*, int) {
    return int(m_mData.size());
}

TableViewCell* PVNewPaymentDetailVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // The static cast relies on viewDidLoad having registered a factory for this identifier that
    // makes this very class. Change the two together.
    auto* cell = static_cast<PVNewPaymnetDetailCell*>(
        tableView->dequeueReusableCellWithIdentifier(PVNewPaymnetDetailCell::kIdentifier, indexPath));
    // An index outside the list gives an empty record here instead of a failed access.
    cell->setRecord(m_mData.value(indexPath.row).toMap());
    return cell;
}

std::optional<qreal> PVNewPaymentDetailVC::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // Rows are 60 high up to a width of 375 and grow in proportion above it: 414 gives 414 * 60 /
    // 375 = 66.24.
    const qreal width = Screen::width();
    return width <= kNarrowScreen ? kRowHeight : width * kRowHeight / kNarrowScreen;
}
