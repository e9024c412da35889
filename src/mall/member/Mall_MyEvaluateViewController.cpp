/*
 * Runs a two-tab list of orders to review, where each order is one table section: a header row,
 * its item rows and a state row. Loads go through requestDataFromNetIfNew, which reads m_currPage
 * and m_isShangPin, so callers set both first. The reply passes through handleReply to the current
 * tab's handler, which updates m_dataArray and m_pager and reloads the table. The state row's
 * button leads through goToEvaluate to a pushed page, whose callbacks find the order again by id
 * and redraw just its section.
 */
#include "Mall_MyEvaluateViewController.h"

#include "LSEvaluateDetailControllor.h"
#include "LSEvaluateForProductCell.h"
#include "MallPageSupport.h"
#include "Mall_SubmitCommentViewController.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "ui/PopCancel.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kTabLineHeight = 2;
constexpr qreal kStripHeight = 5;
constexpr qreal kOrderRowHeight = 37;
constexpr qreal kStateRowHeight = 50;
// Header and state rows need separate reuse identifiers: each kind looks up its own child widgets
// by name after reuse, and would not find them in a cell of the other kind.
const QString kHeaderId = QStringLiteral("cellIdForHeader");
const QString kFooterId = QStringLiteral("cellIdForFooter");
// The two tabs' orders keep their items under different keys; itemsOf chooses between them.
const QString kProductItems = QStringLiteral("arrAPPProductOrderItem");
const QString kServiceItems = QStringLiteral("items");
const QColor kStrip = QColor::fromRgbF(0.925f, 0.925f, 0.925f);
const QColor kChosenOrange = QColor::fromRgbF(1.0f, 0.757f, 0.0f);
const QColor kTabNormal(102, 102, 102);
constexpr int kWaitingStatus = 5;

void styleStateTab(QPushButton* button) {
    button->setFlat(true);
    // A click on a checkable button flips its state by itself, so a tap on the chosen tab would
    // uncheck it. changeBtn sets both tabs' states explicitly after each click to keep exactly one
    // checked.
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(15));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                         "QPushButton:checked { color: %2; }")
                              .arg(kTabNormal.name(), kChosenOrange.name()));
}

QLabel* rowLabel(QWidget* parent, const char* name, qreal size) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Font::systemFontOfSize(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(68, 68, 68));
    label->setPalette(palette);
    return label;
}

void borderRow(TableViewCell* cell) {
    Layer* layer = Layer::of(cell);
    layer->setBorderWidth(0.5);
    layer->setBorderColor(kStrip);
}
} // namespace

Mall_MyEvaluateViewController::Mall_MyEvaluateViewController(QObject* parent)
    : PVBaseViewController(parent) {}

Mall_MyEvaluateViewController::~Mall_MyEvaluateViewController() {
    // The table holds this object as data source and delegate, so both links are cut before it
    // goes. The QPointer is null if the view was destroyed earlier.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

bool Mall_MyEvaluateViewController::isReviewed(const QVariantMap& order, bool productTab) {
    if (!productTab)
        return Numbers::saturatedInteger(order.value(QStringLiteral("orderStatus"))) != kWaitingStatus;
    // One item without the flag is enough to keep the order open: items flagged "Y" and "N" give
    // false, "Y" and "Y" give true.
    for (const QVariant& item : Values::list(order, kProductItems))
        if (Values::text(item.toMap(), "productAppraisalStatus") != MallPageSupport::kYes) return false;
    return true;
}

// The two tabs with the line under the chosen one, over the list.
void Mall_MyEvaluateViewController::loadView() {
    auto* view = new QWidget;
    const int width = Screen::width();
    view->resize(width, Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    auto* tabs = new QWidget(view);
    tabs->setGeometry(0, 0, width, kTabHeight);
    Layer::of(tabs)->setBackgroundColor(Qt::white);
    m_shangpinBtn = new QPushButton(QStringLiteral("商品评价"), tabs);
    m_shangpinBtn->setObjectName(QStringLiteral("shangpinBtn"));
    m_shangpinBtn->setGeometry(0, 0, width / 2, kTabHeight - kTabLineHeight);
    Tag::set(m_shangpinBtn, kProductTag);
    m_biaozhunBtn = new QPushButton(QStringLiteral("服务评价"), tabs);
    m_biaozhunBtn->setObjectName(QStringLiteral("biaozhunBtn"));
    // The second tab takes what the integer division leaves, so an odd width has no gap: 375 gives
    // 187 for the first tab and 188 for this one.
    m_biaozhunBtn->setGeometry(width / 2, 0, width - width / 2, kTabHeight - kTabLineHeight);
    Tag::set(m_biaozhunBtn, kServiceTag);
    for (QPushButton* tab : {m_shangpinBtn.data(), m_biaozhunBtn.data()}) {
        styleStateTab(tab);
        connect(tab, &QPushButton::clicked, this, [this, tab] { changeBtn(tab); });
    }
    m_lineLable = new QWidget(tabs);
    m_lineLable->setObjectName(QStringLiteral("lineLable"));
    m_lineLable->setGeometry(0, kTabHeight - kTabLineHeight, width / 2, kTabLineHeight);
    Layer::of(m_lineLable)->setBackgroundColor(kChosenOrange);
    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(0, kTabHeight, width, view->height() - kTabHeight);
    setView(view);
}

void Mall_MyEvaluateViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_currPage = 1;
    PopCancel::initPopToViewcontroller(this, false);
    setTitle(kTitle);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setAllowsSelection(false);
    m_tableView->registerCellFactory(LSEvaluateForProductCell::kIdentifier,
                                     [] { return new LSEvaluateForProductCell; });
    // The table calls back into this object from here on, and the first request at the end of this
    // method relies on the table, the tab flag and the page number being set.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_isShangPin = true;
    m_shangpinBtn->setChecked(true);
    m_biaozhunBtn->setChecked(false);
    // A pull starts over at page 1 and replaces the rows, while the footer adds a further page to
    // them.
    m_tableView->setRefreshHeader(new RefreshHeader([this] {
        m_currPage = 1;
        requestDataFromNetIfNew(true);
    }));
    m_tableView->setRefreshFooter(new RefreshFooter([this] { loadMore(); }));
    requestDataFromNetIfNew(true);
}

void Mall_MyEvaluateViewController::loadMore() {
    // The next page is counted from the pages shown, not from m_currPage, so a further page that
    // failed is asked for again instead of being skipped.
    m_currPage = m_pager.nextPage();
    requestDataFromNetIfNew(false);
}

// Switches to the tapped tab and loads its first page. A tap on the tab already chosen keeps its
// rows on screen and only loads page 1 again.
void Mall_MyEvaluateViewController::changeBtn(QPushButton* button) {
    if (!button) return;
    const bool productTab = Tag::of(button) == kProductTag;
    // The other tab's orders are not this tab's: none of them stays under the new tab, also when
    // its load is cancelled or fails.
    if (productTab != m_isShangPin) {
        m_dataArray.clear();
        m_pager.clear();
        m_tableView->reloadData();
        if (LoadFailView* failure = loadFaildView()) failure->hide();
    }
    // This must come after the comparison above, which needs the old tab, and before the request
    // below, which picks its path by this flag.
    m_isShangPin = productTab;
    QPushButton* other = m_isShangPin ? m_biaozhunBtn : m_shangpinBtn;
    button->setChecked(true);
    other->setChecked(false);
    QRect line = m_lineLable->geometry();
    // The line is centred under the button horizontally; its vertical place is then set by its top
    // edge. The tabs start at y 0, so the button's height, 44 - 2 = 42, is where the line begins.
    line.moveCenter(QPoint(button->geometry().center().x(), line.center().y()));
    line.moveTop(button->height());
    m_lineLable->setGeometry(line);
    m_currPage = 1;
    requestDataFromNetIfNew(true);
}

void Mall_MyEvaluateViewController::reloadData(QAbstractButton*) {
    m_currPage = 1;
    requestDataFromNetIfNew(true);
}

// `fresh` is not sent to the server. It only tells the reply handlers whether to replace the list
// or add to it, so the caller has to set m_currPage to match: 1 for a fresh load, the next page
// otherwise.
void Mall_MyEvaluateViewController::requestDataFromNetIfNew(bool fresh) {
    AppHTTPClient* client = AppHTTPClient::sharePravo();
    const QVariantMap fields = IdentityFields::mallUserNow(
        {{QStringLiteral("pageNo"), m_currPage}, {QStringLiteral("pageSize"), kPageSize}});
    const LatestRequest::Ticket ticket = m_listRequest.next();
    // The page is captured with the request because m_currPage may have moved on by the time the
    // reply comes.
    const int page = m_currPage;
    // The reply can arrive after this page was closed, so the callback holds a guarded pointer and
    // checks it before touching members.
    const QPointer<Mall_MyEvaluateViewController> self(this);
    HttpTask* request =
        client->POST(m_isShangPin ? kProductPath : kServicePath, fields,
                     [self, fresh, page, ticket](const QVariant& reply, const HttpError& error) {
                         if (!self) {
                             ProgressHUD::dismiss(self);
                             return;
                         }
                         // A reply to a request that a newer one (another tab, a pull) replaced.
                         if (!self->m_listRequest.isNewest(ticket)) return;
                         if (error.isError())
                             self->handleFailure(fresh);
                         else
                             self->handleReply(reply, page, fresh);
                     });
    ProgressHUD::showWaitFor({request}, kBusy);
}

void Mall_MyEvaluateViewController::handleReply(const QVariant& reply, int page, bool fresh) {
    // This runs before the code is examined, so the refresh controls stop on each of the paths
    // below, refusals included.
    endRefreshing();
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    const QVariantMap envelope = reply.toMap();
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) {
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    }
    if (code != ReplyEnvelope::Success) {
        // A refused first page shows the failure view below the tabs. A refused further page
        // leaves the rows in place, shows a brief error and takes the page number back.
        if (fresh) {
            ProgressHUD::dismiss(this);
            showFailure(kTabHeight, Screen::height() - 108, 0, kBadData);
        } else {
            furtherPageNotShown();
            ProgressHUD::showError(kNoMore);
        }
        return;
    }
    // The flag still names the tab this reply was asked for: changeBtn, which changes it, also
    // starts a new request, and that makes older replies stale before they get here.
    if (m_isShangPin)
        handleProductReply(envelope, page, fresh);
    else
        handleServiceReply(envelope, page, fresh);
}

void Mall_MyEvaluateViewController::handleProductReply(const QVariantMap& envelope, int page, bool fresh) {
    const QVariant data = envelope.value(ReplyEnvelope::Data);
    const QVariant list = data.toMap().value(QStringLiteral("resultList"));
    const bool isList = list.typeId() == QMetaType::QVariantList;
    // A further page is added to the rows already there. No page total is read on this tab; the
    // page is recorded as shown and the table reloaded.
    if (!fresh) {
        ProgressHUD::dismiss(this);
        if (isList) m_dataArray.append(list.toList());
        m_pager.showed(page, true);
        m_tableView->reloadData();
        return;
    }
    // The old rows go before the data is judged, so a nil or empty reply does not leave them
    // behind. Each branch below then reloads the table, which keeps its section count in step with
    // m_dataArray.
    m_dataArray.clear();
    m_pager.showed(page, true);
    // Missing data in a successful reply counts as the business being updated and gets a message;
    // data that is there but has no usable rows gets the failure view instead.
    if (Foundation::isNil(data)) {
        m_tableView->reloadData();
        StatusMessage::show(kUpdating);
        return;
    }
    ProgressHUD::dismiss(this);
    if (isList && !list.toList().isEmpty()) {
        m_dataArray = list.toList();
        m_tableView->reloadData();
        return;
    }
    m_tableView->reloadData();
    showFailure(kTabHeight, Screen::height() - 108, 0, kNoData);
}

void Mall_MyEvaluateViewController::handleServiceReply(const QVariantMap& envelope, int page, bool fresh) {
    const QVariantMap data = envelope.value(ReplyEnvelope::Data).toMap();
    const QVariant list = data.value(QStringLiteral("result"));
    const bool isList = list.typeId() == QMetaType::QVariantList;
    // Only a fresh load empties the list first. After that, both kinds of load share the page
    // check and the append below.
    if (fresh) {
        m_dataArray.clear();
        m_pager.clear();
        if (!isList || list.toList().isEmpty()) {
            ProgressHUD::dismiss(this);
            m_tableView->reloadData();
            showFailure(kTabHeight, Screen::height() - 108, 0, kNoData);
            return;
        }
    }
    // Asking for page 3 when "totalPage" is 2 ends here: the rows stay, the "no more" text shows
    // and m_currPage returns to the page shown. A fresh load has already emptied m_dataArray, so
    // it alone must reload the table.
    if (page > Numbers::saturatedInteger(data.value(QStringLiteral("totalPage")))) {
        ProgressHUD::showError(kNoMore);
        furtherPageNotShown();
        if (fresh) m_tableView->reloadData();
        return;
    }
    ProgressHUD::dismiss(this);
    if (isList) m_dataArray.append(list.toList());
    m_pager.showed(page, true);
    m_tableView->reloadData();
}

// Handles a request that failed in transport. A first page gets the failure view from y 0 down,
// with status 1 where refused or empty replies pass 0; a further page gets just a brief error, so
// the loaded rows stay readable.
void Mall_MyEvaluateViewController::handleFailure(bool fresh) {
    endRefreshing();
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    if (fresh) {
        ProgressHUD::dismiss(this);
        showFailure(0, Screen::height() - NavigationController::kContentTopUnderOpaqueBar, 1, kNetworkTip);
    } else {
        furtherPageNotShown();
        ProgressHUD::showError(kNetworkTip);
    }
}

void Mall_MyEvaluateViewController::furtherPageNotShown() {
    // If page 3 fails after page 2 was shown, this takes m_currPage from 3 back to 2.
    m_currPage = m_pager.shownPage();
}

void Mall_MyEvaluateViewController::showFailure(double y, double height, int status, const QString& tip) {
    addloadfaildViewWithYPoint(y, Screen::width(), height, status, tip);
}

void Mall_MyEvaluateViewController::endRefreshing() {
    // A reply does not say which control started its load, so both are ended; either may be
    // absent.
    if (RefreshHeader* header = m_tableView->refreshHeader()) header->endRefreshing();
    if (RefreshFooter* footer = m_tableView->refreshFooter()) footer->endRefreshing();
}

QVariantList Mall_MyEvaluateViewController::itemsOf(const QVariantMap& order) const {
    // The key follows the current tab, so an order from the other tab would be read under the
    // wrong one. changeBtn prevents that by emptying the list before it switches the flag.
    return Values::list(order, m_isShangPin ? kProductItems : kServiceItems);
}

int Mall_MyEvaluateViewController::numberOfSections(TableView*) {
    return int(m_dataArray.size());
}

int Mall_MyEvaluateViewController::numberOfRowsInSection(TableView*, int section) {
    // The two extra rows are the order number above the items and the state below them. An order
    // with 3 items has 5 rows: 0 is the header, 1 to 3 the items, 4 the state.
    return int(itemsOf(m_dataArray.value(section).toMap()).size()) + 2;
}

std::optional<qreal> Mall_MyEvaluateViewController::heightForRowAtIndexPath(TableView*,
                                                                            const IndexPath& indexPath) {
    if (indexPath.row == 0) return kOrderRowHeight;
    // This has to agree with the row choice in cellForRowAtIndexPath. With 3 items the last row is
    // 5 - 1 = 4, the same row that test finds as 4 > 3.
    if (indexPath.row == numberOfRowsInSection(nullptr, indexPath.section) - 1) return kStateRowHeight;
    return LSEvaluateForProductCell::kHeight;
}

std::optional<qreal> Mall_MyEvaluateViewController::heightForHeaderInSection(TableView*, int) {
    return kStripHeight;
}

QWidget* Mall_MyEvaluateViewController::viewForHeaderInSection(TableView*, int) {
    auto* strip = new QWidget;
    Layer::of(strip)->setBackgroundColor(kStrip);
    return strip;
}

TableViewCell* Mall_MyEvaluateViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                    const IndexPath& indexPath) {
    const QVariantMap order = m_dataArray.value(indexPath.section).toMap();
    const QVariantList items = itemsOf(order);
    if (indexPath.row == 0) return headerRow(tableView, order);
    if (indexPath.row > items.size()) return footerRow(tableView, indexPath, order);
    // The cast holds because viewDidLoad registered a factory for this identifier that makes
    // exactly this cell class.
    auto* cell = static_cast<LSEvaluateForProductCell*>(
        tableView->dequeueReusableCellWithIdentifier(LSEvaluateForProductCell::kIdentifier, indexPath));
    // Row 0 is the header, so row 1 shows item 0.
    const QVariantMap item = items.value(indexPath.row - 1).toMap();
    if (m_isShangPin) {
        // On the product tab the type and time come from the order and are shared by its items; on
        // the service tab the type is fixed and each item brings its own time.
        const bool goods = Values::text(order, "orderType") == QLatin1String("01");
        cell->setcontentDic(
            item, goods ? LSEvaluateForProductCell::kGoodsType : LSEvaluateForProductCell::kServiceType,
            Values::text(order, "rowAddTime"));
    } else {
        cell->setcontentDic(item, LSEvaluateForProductCell::kServiceType, Values::text(item, "rawTime"));
    }
    return cell;
}

TableViewCell* Mall_MyEvaluateViewController::headerRow(TableView* tableView, const QVariantMap& order) {
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kHeaderId);
    // The label is built once per cell and found by its object name on reuse; only its text
    // changes from order to order.
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, kHeaderId);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        borderRow(cell);
        QLabel* label = rowLabel(cell->contentView(), "orderNoLabel", 12);
        label->setGeometry(10, 0, Screen::width() - 20, int(kOrderRowHeight));
    }
    // The number shown differs by tab, but sectionOfOrder is called with "orderId" on both, so
    // "orderCode" is for display only.
    const QString number = Values::text(order, m_isShangPin ? "orderId" : "orderCode");
    cell->findChild<QLabel*>(QStringLiteral("orderNoLabel"))
        ->setText(Foundation::formatted(QStringLiteral("订单编号:%@"), {number}));
    return cell;
}

TableViewCell* Mall_MyEvaluateViewController::footerRow(TableView* tableView, const IndexPath& indexPath,
                                                        const QVariantMap& order) {
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kFooterId);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, kFooterId);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        borderRow(cell);
        QLabel* label = rowLabel(cell->contentView(), "stateLabel", 14);
        label->setGeometry(10, 0, 120, int(kStateRowHeight));
        auto* button = new QPushButton(kEvaluate, cell->contentView());
        button->setObjectName(QStringLiteral("evaluateBtn"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Font::systemFontOfSize(12));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 5px; background: %1;"
                                             " color: white; }")
                                  .arg(kChosenOrange.name()));
        // The position is written as centre minus half the size: the centre lies 43 from the right
        // edge and 22 down. On a screen 375 wide the button runs from x 300 to 364 and from y 10
        // to 34.
        button->setGeometry(Screen::width() - 43 - 32, 22 - 12, 64, 24);
        const QPointer<Mall_MyEvaluateViewController> self(this);
        // The click is connected once, when the cell is made, yet the cell later serves other
        // orders. The section is therefore read from the button's tag at the time of the click,
        // not captured here.
        connect(button, &QPushButton::clicked, this, [self, button] {
            if (self && button->isVisible()) self->goToEvaluate(Tag::of(button));
        });
    }
    const bool reviewed = isReviewed(order, m_isShangPin);
    cell->findChild<QLabel*>(QStringLiteral("stateLabel"))->setText(reviewed ? kReviewed : kWaiting);
    auto* button = cell->findChild<QPushButton*>(QStringLiteral("evaluateBtn"));
    // Visibility and tag are set on each pass, as a reused cell still carries those of the order
    // it showed before.
    button->setVisible(!reviewed);
    Tag::set(button, indexPath.section);
    return cell;
}

// Opens the review page for the order in that section. The range and the state are checked again
// here because the tag is only an index, and the list may have changed since the row was drawn.
void Mall_MyEvaluateViewController::goToEvaluate(int section) {
    if (section < 0 || section >= m_dataArray.size()) return;
    const QVariantMap order = m_dataArray.at(section).toMap();
    if (isReviewed(order, m_isShangPin)) return;
    NavigationController* nav = navigationController();
    // Leaving here, before a page is created, means no page is built that nothing would show.
    if (!nav) return;
    const QPointer<Mall_MyEvaluateViewController> self(this);
    if (m_isShangPin) {
        const bool goods = Values::text(order, "orderType") == QLatin1String("01");
        auto* writer = LSEvaluateDetailControllor::controllerWithData(
            Values::list(order, kProductItems), Values::text(order, "orderId"),
            goods ? LSEvaluateForProductCell::kGoodsType : LSEvaluateForProductCell::kServiceType);
        writer->setEvaluteALL([self](const QString& orderId) {
            if (self) self->commitSuccessWithOrderId(orderId);
        });
        // Each item the server holds reviewed: the next writer of this order starts from it.
        const QString orderId = Values::text(order, "orderId");
        writer->setItemReviewed([self, orderId](const QString& itemId) {
            if (!self || !self->m_isShangPin) return;
            // The order is looked up by id because the list may be reloaded while the writer is
            // open, which can move the order to another section or drop it. A tab change in the
            // meantime ends the callback one step earlier.
            const int at = self->sectionOfOrder(QStringLiteral("orderId"), orderId);
            if (at < 0) return;
            self->m_dataArray[at] =
                LSEvaluateDetailControllor::withItemReviewed(self->m_dataArray.at(at).toMap(), itemId);
            self->m_tableView->reloadSections({at});
        });
        nav->pushViewController(writer, true);
        return;
    }
    auto* comment = new Mall_SubmitCommentViewController;
    comment->setOrderDic(order);
    comment->setIsFromEvaluate(true);
    const QString orderId = Values::text(order, "orderId");
    comment->setChangeResult([self, orderId](const QVariantMap& changed) {
        if (!self || self->m_isShangPin) return;
        const int at = self->sectionOfOrder(QStringLiteral("orderId"), orderId);
        if (at < 0) return;
        // The comment page hands back the whole order, which replaces the old entry; the product
        // writer above reports single item ids instead.
        self->m_dataArray[at] = changed;
        self->m_tableView->reloadSections({at});
    });
    nav->pushViewController(comment, true);
}

int Mall_MyEvaluateViewController::sectionOfOrder(const QString& key, const QString& id) const {
    // The first match wins, and -1 tells callers that the order is no longer listed. Ids are
    // compared in their text form.
    for (int i = 0; i < m_dataArray.size(); ++i)
        if (Foundation::textOf(m_dataArray.at(i).toMap().value(key)) == id) return i;
    return -1;
}

// Marks a product order as fully reviewed in the local list, so its state row changes without a
// request.
void Mall_MyEvaluateViewController::commitSuccessWithOrderId(const QString& orderId) {
    if (!m_isShangPin) return;
    const int at = sectionOfOrder(QStringLiteral("orderId"), orderId);
    if (at < 0) return;
    QVariantMap order = m_dataArray.at(at).toMap();
    order.insert(QStringLiteral("appraisalStatus"), MallPageSupport::kYes);
    QVariantList items;
    // isReviewed looks at the items and not at the order's "appraisalStatus", so each item needs
    // the flag too. Items "Y" and "N" become "Y" and "Y", after which the row shows kReviewed and
    // hides its button.
    for (const QVariant& value : Values::list(order, kProductItems)) {
        QVariantMap item = value.toMap();
        item.insert(QStringLiteral("productAppraisalStatus"), MallPageSupport::kYes);
        items << item;
    }
    order.insert(kProductItems, items);
    // The maps and lists taken out above are copies, so the changed order has to be stored back
    // before the section is redrawn from m_dataArray.
    m_dataArray[at] = order;
    m_tableView->reloadSections({at});
}
