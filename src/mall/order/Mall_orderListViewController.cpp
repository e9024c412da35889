#include "Mall_orderListViewController.h"

#include "LSProductOrderCell.h"
#include "Mall_customizeCell.h"
#include "Mall_orderGoodsCell.h"
#include "Mall_orderLastCell.h"
#include "Mall_orderTitleCell.h"
#include "OrderFields.h"
#include "OrderRowSupport.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "net/VillageReads.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/NotificationNames.h"
#include "store/UserInfoHelper.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>

namespace {
const QColor kFilterTitle = QColor::fromRgbF(0.188f, 0.125f, 0.11f);
const QColor kChosenTitle = QColor::fromRgbF(1, 0.753f, 0);
const char* const kFilterTitles[] = {"全部", "进行中", "已完成"};
// The check mark's line in the kind panel, by kind.
constexpr int kCheckMarkY[] = {22, 67, 112};
constexpr int kTypeRowHeight = 45;

AppHTTPClient* clientOfKind(int kind) {
    return kind == Mall_orderListViewController::Product ? AppHTTPClient::sharePravoCookie()
                                                         : AppHTTPClient::sharePravo();
}
} // namespace

Mall_orderListViewController::Mall_orderListViewController(QObject* parent)
    : PVBaseViewController(parent) {}

Mall_orderListViewController::~Mall_orderListViewController() {
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    // The kind panel lives on the navigation controller's view.
    delete m_typeView;
}

QString Mall_orderListViewController::titleOfKind(int kind) {
    switch (kind) {
    case Product:
        return QStringLiteral("商品类");
    case Standard:
        return QStringLiteral("标准服务类");
    case Custom:
        return QStringLiteral("定制服务类");
    default:
        return QString();
    }
}

void Mall_orderListViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(QColor(242, 242, 242)));
    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("mTableView"));
    m_tableView->setGeometry(0, kFilterBarHeight, view->width(), view->height() - kFilterBarHeight);
    setView(view);
}

void Mall_orderListViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    buildTitleView();
    buildFilterBar();
    m_titleLabel->setText(titleOfKind(Product));
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::LoginOk,
                                                     [this](const Notification&) { reloadData(nullptr); });
    observeOrderNotifications();
    m_orderList.clear();
    m_tableView->setRefreshFooter(new RefreshFooter([this] { loadMore(); }));
    m_tableView->registerCellFactory(Mall_orderTitleCell::kIdentifier,
                                     [] { return new Mall_orderTitleCell; });
    m_tableView->registerCellFactory(Mall_orderGoodsCell::kIdentifier,
                                     [] { return new Mall_orderGoodsCell; });
    m_tableView->registerCellFactory(Mall_orderLastCell::kIdentifier, [] { return new Mall_orderLastCell; });
    m_tableView->registerCellFactory(LSProductOrderCell::kIdentifier, [] { return new LSProductOrderCell; });
    m_tableView->registerCellFactory(Mall_customizeCell::kIdentifier, [] { return new Mall_customizeCell; });
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setBackgroundColor(QColor(242, 242, 242));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    chooseTypeAction(ingTypeBtn());
    m_tableView->setRefreshHeader(new RefreshHeader([this] { pullDown(); }));
    // At another village the old village's orders leave the list, and the new one's are read.
    new ShownFor(
        this, ShownFor::Scope::Village,
        [this] {
            m_rereadWhenShown = false;
            m_orderList.clear();
            m_tableView->reloadData();
        },
        [this] { reloadData(nullptr); });
}

void Mall_orderListViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    placeUnderline();
}

void Mall_orderListViewController::viewDidAppear(bool animated) {
    PVBaseViewController::viewDidAppear(animated);
    if (m_rereadWhenShown) rereadOrders();
}

void Mall_orderListViewController::viewWillDisappear(bool animated) {
    removeTypeView();
    PVBaseViewController::viewWillDisappear(animated);
}

// --- title, kind panel and filter bar ---

void Mall_orderListViewController::buildTitleView() {
    m_customTitleView = new QWidget;
    m_customTitleView->setFixedSize(140, 44);
    m_titleLabel = new QLabel(m_customTitleView);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont = Font::systemFontOfSize(17);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setGeometry(0, 0, 124, 44);
    auto* arrow = new QLabel(QStringLiteral("▾"), m_customTitleView);
    arrow->setGeometry(124, 0, 16, 44);
    m_titleBtn = new QPushButton(m_customTitleView);
    m_titleBtn->setObjectName(QStringLiteral("titleBtn"));
    m_titleBtn->setCheckable(true);
    m_titleBtn->setFlat(true);
    m_titleBtn->setFocusPolicy(Qt::NoFocus);
    m_titleBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_titleBtn->setGeometry(0, 0, 140, 44);
    // The button's selected state follows the panel, not the click.
    connect(m_titleBtn, &QPushButton::clicked, this, [this] {
        m_titleBtn->setChecked(!m_titleBtn->isChecked());
        showOrHideTypeView();
    });
    navigationItem()->setTitleView(m_customTitleView);
}

void Mall_orderListViewController::buildFilterBar() {
    auto* bar = new QWidget(view());
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("background: white;"));
    bar->setGeometry(0, 0, Screen::width(), kFilterBarHeight);
    const int width = Screen::width() / int(std::size(kFilterTitles));
    for (int index = 0; index < int(std::size(kFilterTitles)); ++index) {
        auto* button = new QPushButton(QString::fromUtf8(kFilterTitles[index]), bar);
        const int tag = kFirstFilterTag + index;
        button->setObjectName(QStringLiteral("filterButton%1").arg(tag));
        Tag::set(button, tag);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Font::systemFontOfSize(14));
        button->setGeometry(index * width, 0, width, kFilterBarHeight - 2);
        MallPageSupport::setTitleColour(button, kFilterTitle);
        connect(button, &QPushButton::clicked, this, [this, button] { chooseTypeAction(button); });
        m_filterButtons.append(button);
    }
    m_smbleLable = new QWidget(bar);
    m_smbleLable->setObjectName(QStringLiteral("smbleLable"));
    m_smbleLable->setAttribute(Qt::WA_StyledBackground, true);
    m_smbleLable->setStyleSheet(QStringLiteral("background: %1;").arg(kChosenTitle.name()));
    m_smbleLable->resize(50, 2);
    placeUnderline();
}

void Mall_orderListViewController::placeUnderline() {
    QPushButton* under = m_lastBtn ? m_lastBtn.data() : ingTypeBtn();
    if (!m_smbleLable || !under) return;
    Animation::setCenter(m_smbleLable, QPoint(under->geometry().center().x(), 36));
}

void Mall_orderListViewController::buildTypeView() {
    NavigationController* nav = navigationController();
    if (m_typeView || !nav) return;
    m_typeView = new QWidget(nav->view());
    m_typeView->setObjectName(QStringLiteral("typeView"));
    m_typeView->setGeometry(0, 63, Screen::width(), Screen::height());
    m_typeView->setAttribute(Qt::WA_NoSystemBackground, true);
    // A tap beside the kinds closes the panel.
    auto* outside = new QPushButton(m_typeView);
    outside->setObjectName(QStringLiteral("typeViewBackground"));
    outside->setFlat(true);
    outside->setFocusPolicy(Qt::NoFocus);
    outside->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    outside->setGeometry(m_typeView->rect());
    connect(outside, &QPushButton::clicked, this, &Mall_orderListViewController::removeTypeView);
    const int w = Screen::width();
    for (int kind = Product; kind <= Custom; ++kind) {
        auto* button = new QPushButton(titleOfKind(kind), m_typeView);
        const int tag = kFirstKindTag + kind;
        button->setObjectName(QStringLiteral("typeButton%1").arg(tag));
        Tag::set(button, tag);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Font::systemFontOfSize(15));
        button->setGeometry(0, kind * kTypeRowHeight, w, kTypeRowHeight);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-bottom: 1px solid #e5e5e5; "
                                             "background: white; color: %1; }")
                                  .arg(kFilterTitle.name()));
        connect(button, &QPushButton::clicked, this, [this, button] { switchType(button); });
        m_typeButtons.append(button);
    }
    auto* check = new QLabel(QStringLiteral("✓"), m_typeView);
    check->setObjectName(QStringLiteral("imageViewSeleted"));
    check->setStyleSheet(QStringLiteral("color: %1; font-size: 16px;").arg(kChosenTitle.name()));
    check->setAlignment(Qt::AlignCenter);
    check->resize(20, 20);
    m_imageViewSeleted = check;
    m_typeView->hide();
}

void Mall_orderListViewController::placeCheckMark(int kind) {
    if (!m_imageViewSeleted || kind < Product || kind > Custom) return;
    const QPushButton* button = m_typeButtons.value(kind);
    Animation::setCenter(m_imageViewSeleted, QPoint(button->geometry().center().x() - 58, kCheckMarkY[kind]));
}

void Mall_orderListViewController::showOrHideTypeView() {
    buildTypeView();
    if (!m_typeView) return;
    if (!m_typeView->isVisible()) {
        m_typeView->show();
        m_typeView->raise();
        m_titleBtn->setChecked(true);
        placeCheckMark(m_typeOrder);
    } else {
        removeTypeView();
    }
}

void Mall_orderListViewController::removeTypeView() {
    if (m_typeView) m_typeView->hide();
    if (m_titleBtn) m_titleBtn->setChecked(false);
}

void Mall_orderListViewController::switchType(QPushButton* button) {
    const int kind = Tag::of(button) - kFirstKindTag;
    if (kind != m_typeOrder && kind >= Product && kind <= Custom) {
        m_typeOrder = kind;
        m_titleLabel->setText(titleOfKind(kind));
        placeCheckMark(kind);
        // The orders of the kind shown before are not rows of this kind: they go at once, so no
        // reply (a failure, a missing "data") leaves them drawn as orders of the new kind.
        m_orderList.clear();
        m_tableView->reloadData();
        m_currPage = 1;
        if (kind == Standard && m_currType == -1) m_currType = 1;
        if (kind == Custom && m_currType == 0) m_currType = 1;
        m_rereadPages = 0;
        loadPage();
    }
    removeTypeView();
}

void Mall_orderListViewController::chooseTypeAction(QPushButton* button) {
    if (!button || button == m_lastBtn) return;
    for (QPushButton* filter : std::as_const(m_filterButtons))
        MallPageSupport::setTitleColour(filter, kFilterTitle);
    MallPageSupport::setTitleColour(button, kChosenTitle);
    m_lastBtn = button;
    Animation::animate(kUnderlineDuration,
                       {Animation::center(m_smbleLable, QPoint(button->geometry().center().x(), 36))}, {},
                       {.context = this});
    // The orders of the filter shown before are not this filter's: they go at once, also when its
    // load is cancelled or fails.
    m_orderList.clear();
    m_tableView->reloadData();
    m_currPage = 1;
    m_currType = Tag::of(button) - kFirstFilterTag;
    if (m_typeOrder == Custom && m_currType == 0) m_currType = 1;
    m_titleLabel->setText(titleOfKind(m_typeOrder));
    m_rereadPages = 0;
    loadPage();
}

// --- loading ---

void Mall_orderListViewController::reloadData(QAbstractButton*) {
    m_rereadPages = 0;
    m_currPage = 1;
    loadPage();
}

void Mall_orderListViewController::rereadOrders() {
    if (!PageInFront::shows(this)) {
        m_rereadWhenShown = true;
        return;
    }
    m_rereadWhenShown = false;
    m_rereadPages = qMax(1, m_currPage);
    m_currPage = 1;
    loadPage();
}

void Mall_orderListViewController::back(QAbstractButton*) {
    ProgressHUD::dismiss(this);
    if (NavigationController* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void Mall_orderListViewController::pullDown() {
    m_rereadPages = 0;
    m_currPage = 1;
    loadPage();
    const QPointer<TableView> table(m_tableView);
    Timer::after(kPullDownEnd, this, [table] {
        if (table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
    });
}

void Mall_orderListViewController::loadMore() {
    m_rereadPages = 0;
    loadNextPage();
}

void Mall_orderListViewController::loadNextPage() {
    if (m_typeOrder != Product && m_allPage < m_currPage + 1) {
        // Past the last page: nothing is asked; the page shown stays the current one.
        StatusMessage::show(kNoMoreData);
        m_tableView->refreshFooter()->endRefreshing();
        return;
    }
    loadPage(true);
}

void Mall_orderListViewController::loadPage(bool further) {
    PageRequest request;
    request.kind = m_typeOrder;
    request.further = further;
    request.reachedBefore = m_currPage;
    // A further page starts with the first order the list does not hold: the orders it dropped (a
    // cancel under 进行中, a deletion) have left the server's list too, so counting pages would
    // skip as many. Product orders are asked from that place; service orders come by page number,
    // the page that holds it (the orders of it already held are not added again).
    const int held = further ? int(m_orderList.size()) : 0;
    if (further) m_currPage = request.kind == Product ? m_currPage + 1 : held / kPageSize + 1;
    request.page = m_currPage;
    const VillageReads::Ticket ticket = m_reads.start();
    AppHTTPClient* client = clientOfKind(request.kind);
    const QString userId = UserInfoHelper::share()->getUserId();
    QString path;
    QVariantMap fields;
    if (request.kind == Product) {
        static const char* const isHistory[] = {"", "false", "true"};
        path = QStringLiteral("productOrders");
        fields = IdentityFields::productOrdersBuyer(
            userId,
            IdentityFields::mallVillageNow(
                {{QStringLiteral("isHistory"),
                  QString::fromLatin1(m_currType >= 0 && m_currType <= 2 ? isHistory[m_currType] : "")},
                 {QStringLiteral("start"), held},
                 {QStringLiteral("count"), kPageSize}}));
    } else {
        if (request.kind == Custom && m_currType == 0) m_currType = 1;
        path = request.kind == Standard ? QStringLiteral("ci/order/standard/app/list")
                                        : QStringLiteral("service/custom/order/app");
        fields = IdentityFields::mallUser(
            userId,
            {{request.kind == Standard ? QStringLiteral("listType") : QStringLiteral("type"), m_currType},
             {QStringLiteral("pageNo"), request.page},
             {QStringLiteral("pageSize"), kPageSize}});
    }
    const QPointer<Mall_orderListViewController> self(this);
    HttpTask* read =
        MallRequest::send(client, QStringLiteral("POST"), path, fields,
                          [self, ticket, request](const QVariant& reply, const FailedRequest& failure) {
                              // Only the newest request's answer is shown: an older one may be of another
                              // kind, filter or village.
                              if (!self) return;
                              if (!self->m_reads.counts(ticket)) {
                                  self->endRefreshing();
                                  return;
                              }
                              if (failure.error.isCancelled())
                                  self->loadCancelled(request);
                              else
                                  self->handleReply(request, reply, failure.isFailure());
                              if (self)
                                  self->rereadEnded(!failure.isFailure() &&
                                                    ReplyEnvelope::code(reply) == ReplyEnvelope::Success);
                          });
    ProgressHUD::showWaitFor({read}, MallPageSupport::kBusy);
}

void Mall_orderListViewController::loadCancelled(const PageRequest& request) {
    // A cancel is no failure: the list stays as it was, and nothing is told.
    endRefreshing();
    ProgressHUD::dismiss(this);
    if (request.further)
        m_currPage = request.reachedBefore;
    else if (m_rereadPages > 0)
        m_currPage = m_rereadPages;
    m_rereadPages = 0;
}

void Mall_orderListViewController::endRefreshing() {
    if (m_tableView->refreshHeader()) m_tableView->refreshHeader()->endRefreshing();
    if (m_tableView->refreshFooter()) m_tableView->refreshFooter()->endRefreshing();
}

void Mall_orderListViewController::handleReply(const PageRequest& request, const QVariant& reply,
                                               bool failed) {
    endRefreshing();
    const Orders read = failed ? Orders{} : readOrders(request.kind, reply);
    const bool orders = !failed && read.outcome == Orders::Outcome::Orders;
    if (m_rereadPages > 0 && !orders && read.outcome != Orders::Outcome::LoginTakenOver) {
        // A re-read that fails leaves the list as it was (all of it, or the pages read again).
        m_currPage = request.further ? request.reachedBefore : m_rereadPages;
        m_rereadPages = 0;
        ProgressHUD::dismiss(this);
        return;
    }
    if (failed) {
        ProgressHUD::dismiss(this);
        if (!request.further)
            addloadfaildViewWithYPoint(kFilterBarHeight, Screen::width(), Screen::height() - kFilterBarHeight,
                                       1, MallPageSupport::kNetworkError, QStringLiteral("重新加载"));
        else
            stepBack(request, MallPageSupport::kNetworkError);
        return;
    }
    switch (read.outcome) {
    case Orders::Outcome::LoginTakenOver:
        m_rereadPages = 0;
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    case Orders::Outcome::Refused:
        // As an empty page, except that a later page of product orders shows the server's text.
        if (request.kind == Product && request.further)
            stepBack(request, read.message);
        else
            showOrders(request, {});
        return;
    case Orders::Outcome::WrongShape:
        if (request.kind == Product && request.further) {
            stepBack(request, kNoMoreData);
            return;
        }
        StatusMessage::show(kUpdating);
        if (request.kind == Product) showNoData();
        return;
    case Orders::Outcome::Orders:
        if (read.totalPage) m_allPage = *read.totalPage;
        showOrders(request, read.orders);
        return;
    }
}

Mall_orderListViewController::Orders Mall_orderListViewController::readOrders(int kind,
                                                                              const QVariant& reply) {
    Orders read;
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) {
        read.outcome = Orders::Outcome::LoginTakenOver;
        return read;
    }
    if (code != ReplyEnvelope::Success) {
        read.message = ReplyEnvelope::message(reply);
        return read;
    }
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    const QMetaType::Type shape = kind == Product ? QMetaType::QVariantList : QMetaType::QVariantMap;
    if (data.typeId() != shape) {
        read.outcome = Orders::Outcome::WrongShape;
        return read;
    }
    read.outcome = Orders::Outcome::Orders;
    if (kind == Product) {
        read.orders = data.toList();
        return read;
    }
    // A "result" that is no list reads as an empty page.
    read.orders = Values::list(data.toMap(), "result");
    if (!read.orders.isEmpty())
        read.totalPage =
            Numbers::clampToInt(Numbers::saturatedInteger(data.toMap().value(QStringLiteral("totalPage"))));
    return read;
}

// Orders of a page, or an empty page: page 1 shows the no-data view, a further page steps back.
void Mall_orderListViewController::showOrders(const PageRequest& request, const QVariantList& orders) {
    const QVariantList added = request.further ? newOrders(orders) : orders;
    if (added.isEmpty()) {
        if (!request.further) {
            ProgressHUD::dismiss(this);
            m_rereadPages = 0;
            showNoData();
        } else {
            stepBack(request, kNoMoreData);
        }
        return;
    }
    ProgressHUD::dismiss(this);
    if (!request.further) m_orderList.clear();
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    m_orderList.append(added);
    m_tableView->reloadData();
    continueReread();
}

QVariantList Mall_orderListViewController::newOrders(const QVariantList& orders) const {
    const QString idKey = m_typeOrder == Product ? OrderFields::kOrderId : QStringLiteral("id");
    QSet<QString> held;
    for (const QVariant& order : m_orderList)
        held.insert(Values::textOrEmpty(order.toMap(), idKey));
    QVariantList added;
    for (const QVariant& order : orders) {
        // An order without an id is never taken for another.
        const QString id = Values::textOrEmpty(order.toMap(), idKey);
        if (id.isEmpty() || !held.contains(id)) added << order;
    }
    return added;
}

// A re-read goes on page by page up to the page the list had reached.
void Mall_orderListViewController::continueReread() {
    if (m_rereadPages > m_currPage && (m_typeOrder == Product || m_currPage < m_allPage)) {
        loadNextPage();
        return;
    }
    m_rereadPages = 0;
}

// The no-data view over the list, which it replaces: the orders of another filter or kind that
// it would cover are no longer the page's.
void Mall_orderListViewController::showNoData() {
    m_orderList.clear();
    m_tableView->reloadData();
    addloadfaildViewWithYPoint(kFilterBarHeight, Screen::width(), Screen::height() - kFilterBarHeight, 0,
                               kNoOrders, QString());
}

// A further page that brought nothing: the list stays at the page it had reached.
void Mall_orderListViewController::stepBack(const PageRequest& request, const QString& message) {
    m_currPage = request.reachedBefore;
    // The end of a re-read is no news to the resident.
    if (m_rereadPages > 0)
        m_rereadPages = 0;
    else
        StatusMessage::show(message);
}

// --- the table ---

int Mall_orderListViewController::numberOfSections(TableView*) {
    return m_typeOrder == Standard ? int(m_orderList.size()) : 1;
}

int Mall_orderListViewController::numberOfRowsInSection(TableView*, int section) {
    if (m_typeOrder != Standard) return int(m_orderList.size());
    return int(Values::list(m_orderList.value(section).toMap(), "items").size()) + 2;
}

TableViewCell* Mall_orderListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    if (m_typeOrder == Product) {
        auto* cell = static_cast<LSProductOrderCell*>(
            tableView->dequeueReusableCellWithIdentifier(LSProductOrderCell::kIdentifier, indexPath));
        cell->setTag(indexPath.row);
        cell->setPresentViewController(this);
        cell->setDelegate(this);
        cell->setChangeResult(
            [self = QPointer<Mall_orderListViewController>(this)](const QVariantMap& result) {
                if (!self) return;
                if (result.value(QStringLiteral("useStatus")).toString() == QLatin1String("deleted"))
                    self->deleteOrderResultDic(result);
                else
                    self->mallOrderChangeResultDic(result);
            });
        cell->showWithDic(m_orderList.value(indexPath.row).toMap());
        return cell;
    }
    if (m_typeOrder == Custom) {
        auto* cell = static_cast<Mall_customizeCell*>(
            tableView->dequeueReusableCellWithIdentifier(Mall_customizeCell::kIdentifier, indexPath));
        cell->setTag(indexPath.row);
        cell->setPresentViewController(this);
        cell->setChangeResult(deleteResult());
        cell->setOrderDic(m_orderList.value(indexPath.row).toMap());
        return cell;
    }
    const QVariantMap order = m_orderList.value(indexPath.section).toMap();
    const QVariantList items = Values::list(order, "items");
    if (indexPath.row == 0) {
        auto* cell = static_cast<Mall_orderTitleCell*>(
            tableView->dequeueReusableCellWithIdentifier(Mall_orderTitleCell::kIdentifier, indexPath));
        cell->setTag(indexPath.section);
        cell->setPresentViewController(this);
        cell->setChangeResult(deleteResult());
        cell->setTitleMessDic(order);
        return cell;
    }
    if (indexPath.row <= items.size()) {
        auto* cell = static_cast<Mall_orderGoodsCell*>(
            tableView->dequeueReusableCellWithIdentifier(Mall_orderGoodsCell::kIdentifier, indexPath));
        cell->setGoodsDic(items.value(indexPath.row - 1).toMap());
        return cell;
    }
    auto* cell = static_cast<Mall_orderLastCell*>(
        tableView->dequeueReusableCellWithIdentifier(Mall_orderLastCell::kIdentifier, indexPath));
    cell->setTag(indexPath.section);
    cell->setPresentViewController(this);
    cell->setChangeResult([self = QPointer<Mall_orderListViewController>(this)](const QVariantMap& result) {
        if (self) self->getChangeResultDic(result);
    });
    cell->setOrederMessDic(order);
    return cell;
}

std::optional<qreal> Mall_orderListViewController::heightForRowAtIndexPath(TableView*,
                                                                           const IndexPath& indexPath) {
    if (m_typeOrder == Product) return 204;
    if (m_typeOrder == Custom) return 187;
    const int goods = int(Values::list(m_orderList.value(indexPath.section).toMap(), "items").size());
    if (indexPath.row == 0) return 45;
    return indexPath.row <= goods ? 84 : 114;
}
