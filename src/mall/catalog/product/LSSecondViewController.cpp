/*
 * Shows a list of products ten at a time, for a category or a search word, with a three-way sort
 * bar above it and the shared cart bar below. The cart is loaded first, and its callback starts
 * the list load. From then on one map of request fields, m_muDic, is changed in place by sorting,
 * refreshing and paging, and sendRequest sends it. The reply handler for the mode checks the
 * answer and passes good products to appendAndShow, which adds the cart fields, reloads the table
 * and decides whether load-more stays. m_pageIndex is the page asked for, while m_pager remembers
 * what is really on screen, so a failed load can be undone.
 */
#include "LSSecondViewController.h"

#include "LSShopViewController.h"
#include "MallSearchBox.h"
#include "components/LSCellsHelper.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/LSCartCount.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "shell/LSClassIfication.h"
#include "shell/LSRequestObj.h"
#include "store/NotificationNames.h"
#include "ui/PopCancel.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Title colour of the sort buttons that are not chosen; the chosen one gets the accent colour.
const QColor kPlainTitle = QColor::fromRgbF(0.204f, 0.204f, 0.204f);
const QString kPriceImageUnselected = QStringLiteral("sort_down_unselect");

// The factor that the fixed sizes grow by on screens wider than 375 points.
double widthFactor() {
    // At 375 points or less the factor is 1.0. At 414 points it is 1.104, so the 40-point sort bar
    // becomes 44.16, which the geometry calls cut to 44.
    return Screen::width() > 375 ? Screen::width() / 375.0 : 1.0;
}
} // namespace

LSSecondViewController::LSSecondViewController(QObject* parent)
    : LSBaseViewController(parent)
    , m_cartBar(new ListCartBar(this, this, {QPoint(18, -2), true})) {}

// The table holds plain pointers to this page and to m_helper, both of which are going away, so
// they are taken back first in case the table outlives them. m_tableView is a QPointer and reads
// null if the table went earlier.
LSSecondViewController::~LSSecondViewController() {
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

double LSSecondViewController::rowHeight() {
    return LSShopCell::rowHeight();
}

// The height leaves out the part of the screen under an opaque navigation bar. viewDidLoad places
// the table and the cart bar from this height, so the view must have its size before then.
void LSSecondViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(QColor::fromRgbF(0.973f, 0.973f, 0.973f)));
    setView(view);
}

// The order matters. m_barHeight is needed by the sort bar and the table, and the cart bar starts
// last because its callback may run at once and needs the table and the sort buttons to exist.
void LSSecondViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    m_barHeight = kSortBarHeight * widthFactor();
    // A login changes whose cart counts, so the cart is loaded again. No lines are handed over,
    // which leaves nothing to merge if that load fails.
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::LoginOk,
                                                     [this](const Notification&) { ReflushMallData({}); });
    m_pageIndex = 0;
    buildSortBar();
    m_tableView = new TableView(view());
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // The table fills the space between the sort bar and the cart bar. It has no data source yet:
    // reloadTableView sets one together with the first rows.
    m_tableView->setGeometry(0, int(m_barHeight), view()->width(),
                             view()->height() - int(m_barHeight) - kCartBarHeight);
    m_tableView->setBackgroundColor(QColor::fromRgbF(0.973f, 0.973f, 0.973f));
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->registerCellFactory(QLatin1String(LSCellsHelper::kCellIdentifier), [] {
        return static_cast<TableViewCell*>(Nib::load<LSShopCell>(QLatin1String(LSShopCell::kNibName)));
    });
    m_tableView->setDelegate(this);
    PopCancel::initPopToViewcontroller(this, false);
    m_cartBar->build(view(), QRect(0, view()->height() - kCartBarHeight, view()->width(), kCartBarHeight));
    // The title stays under the search field; an opener's own title wins over the mall state's.
    if (title().isEmpty()) setTitle(LSRequestObj::defaultHelper()->productTypeName());
    // Without a login the cart is empty and the list loads at once.
    const QPointer<LSSecondViewController> self(this);
    // The cart answer can arrive after the page is gone, so the callback holds a guarded pointer
    // and does nothing then.
    m_cartBar->start([self] {
        if (self) self->loadList();
    });
}

void LSSecondViewController::loadList() {
    // An empty field map means that no request has been prepared yet, so the whole first load
    // runs, search field included. Once getProducts has filled the map, later calls take the
    // shorter way below.
    if (m_muDic.isEmpty()) {
        initDatas();
        return;
    }
    // Started again (another village or account): the first page in the order chosen.
    m_pageIndex = 0;
    // Only the position is reset. "type" and "sort" stay in the map, which is how the chosen order
    // survives a change of village or account.
    m_pager.clear();
    m_muDic.insert(QStringLiteral("start"), 0);
    sendRequest();
}

void LSSecondViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    StatusBar::shared()->setStyle(StatusBar::Style::Default);
    // The view's height was worked out for an opaque bar. With a translucent one the content would
    // no longer fit the space it was sized for.
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    // Whichever page was over this one (the product page, the cart, the search page), the bar and
    // the rows show the cart as it is.
    m_cartBar->appear();
    makeRefreshControls();
}

void LSSecondViewController::viewWillDisappear(bool animated) {
    LSBaseViewController::viewWillDisappear(animated);
    m_cartBar->disappear();
}

// --- the sort bar and the search field ---

void LSSecondViewController::buildSortBar() {
    const int width = view()->width();
    m_titleBackView = new QWidget(view());
    m_titleBackView->setObjectName(QStringLiteral("titleBackView"));
    m_titleBackView->setAttribute(Qt::WA_StyledBackground, true);
    m_titleBackView->setStyleSheet(QStringLiteral("#titleBackView { background: white; }"));
    m_titleBackView->setGeometry(0, 0, width, int(m_barHeight));
    // Whole-number division can leave a remainder, which the last button takes. A width of 320
    // gives 106, 106 and 108.
    const int third = width / 3;
    const auto button = [&](const char* name, const QString& title, int index,
                            void (LSSecondViewController::*action)(QPushButton*)) {
        auto* made = new QPushButton(title, m_titleBackView);
        made->setObjectName(QLatin1String(name));
        made->setCheckable(true);
        made->setFocusPolicy(Qt::NoFocus);
        made->setFont(Font::systemFontOfSize(14));
        // The buttons end 2 points above the bar's lower edge, leaving that strip to the slider.
        made->setGeometry(index * third, 0, index == 2 ? width - 2 * third : third, int(m_barHeight) - 2);
        MallPageSupport::setTitleColour(made, kPlainTitle);
        // The selected state is the page's to set, not the click's.
        connect(made, &QPushButton::clicked, this, [this, made, action] {
            // Qt has already flipped a checkable button when clicked is emitted. Flipping it back
            // lets the action see the state from before the tap, which jiageBtn reads to find the
            // next price direction.
            made->setChecked(!made->isChecked());
            (this->*action)(made);
        });
        return made;
    };
    m_morenBtn = button("morenBtn", QStringLiteral("默认"), 0, &LSSecondViewController::defaultBtn);
    m_xiaoliangBtn = button("xiaoliangBtn", QStringLiteral("销量"), 1, &LSSecondViewController::xiaoliangBtn);
    m_jiageBtn = button("jiageBtn", QStringLiteral("价格"), 2, &LSSecondViewController::jiageBtn);
    m_jiageBtn->setLayoutDirection(Qt::RightToLeft); // the arrow after the title
    MallPageSupport::setButtonImage(m_jiageBtn, kPriceImageUnselected);
    m_sliderLabel = new QLabel(m_titleBackView);
    m_sliderLabel->setObjectName(QStringLiteral("sliderLabel"));
    m_sliderLabel->setAutoFillBackground(true);
    m_sliderLabel->setPalette(QPalette(MallPageSupport::kAccent));
    // The slider starts under the first button, matching the default order. In a 40-point bar it
    // covers y 38 and 39, and the grey line made after it lies over its lower point.
    m_sliderLabel->setGeometry(0, int(m_barHeight) - 2, width / 3, 2);
    m_lineView = new QWidget(m_titleBackView);
    m_lineView->setObjectName(QStringLiteral("lineView"));
    m_lineView->setAttribute(Qt::WA_StyledBackground, true);
    m_lineView->setStyleSheet(QStringLiteral("background: rgb(236, 236, 236);"));
    m_lineView->setGeometry(0, int(m_barHeight) - 1, width, 1);
}

void LSSecondViewController::buildSearchField() {
    QWidget* box = MallSearchBox::make(this);
    m_searchField = MallSearchBox::field(box);
    m_searchField->setText(m_isSearchResult ? m_keyWord : QString());
    navigationItem()->setTitleView(box);
}

// Changes the look of the sort bar and sends nothing. The price button's checked state stands for
// its direction, so it is left alone when price is chosen and is set by jiageBtn afterwards.
// Choosing another order unchecks it, so the next price tap starts from ascending again.
void LSSecondViewController::chooseSortButton(QPushButton* button) {
    for (QPushButton* each : {m_morenBtn.data(), m_xiaoliangBtn.data(), m_jiageBtn.data()})
        if (each != button) each->setChecked(false);
    if (button != m_jiageBtn) {
        button->setChecked(true);
        MallPageSupport::setTitleColour(button, MallPageSupport::kAccent);
        MallPageSupport::setButtonImage(m_jiageBtn, kPriceImageUnselected);
    }
    for (QPushButton* each : {m_morenBtn.data(), m_xiaoliangBtn.data(), m_jiageBtn.data()})
        if (each != button) MallPageSupport::setTitleColour(each, kPlainTitle);
    // Only x follows the chosen button; y is the slider's own, so it moves sideways along the
    // bar's lower edge.
    const QPoint centre(button->geometry().center().x(), Animation::currentCenter(m_sliderLabel).y());
    Animation::animate(kSliderSeconds, {Animation::center(m_sliderLabel, centre)}, {}, {.context = this});
}

// Shared by the three sort buttons. The keyword or product type already in the map is kept, so the
// new order applies to the same set of products.
void LSSecondViewController::restartWith(const QString& type, const QString& sort) {
    m_pageIndex = 0;
    m_pager.clear(); // no page of this order shows yet
    m_muDic.insert(QStringLiteral("start"), 0);
    m_muDic.insert(QStringLiteral("type"), type);
    m_muDic.insert(QStringLiteral("sort"), sort);
    sendRequest();
}

void LSSecondViewController::defaultBtn(QPushButton* sender) {
    Q_UNUSED(sender);
    chooseSortButton(m_morenBtn);
    // The product type is read again from the shared state, which may have changed since the first
    // load. When it is empty, a code already in the map stays as it was.
    const QString productType = LSRequestObj::defaultHelper()->productType();
    if (!m_isSearchResult && !productType.isEmpty())
        m_muDic.insert(QStringLiteral("productTypeCode"), productType);
    restartWith(QStringLiteral("default"), QStringLiteral("desc"));
}

void LSSecondViewController::xiaoliangBtn(QPushButton* sender) {
    Q_UNUSED(sender);
    chooseSortButton(m_xiaoliangBtn);
    restartWith(QStringLiteral("sales"), QStringLiteral("desc"));
}

void LSSecondViewController::jiageBtn(QPushButton* sender) {
    Q_UNUSED(sender);
    chooseSortButton(m_jiageBtn);
    // The direction is the opposite of the state before the tap. The first tap finds the button
    // unchecked and asks for "asc", the second finds it checked and asks for "desc", and a tap
    // after another order begins with "asc" again.
    const bool ascending = !m_jiageBtn->isChecked();
    m_jiageBtn->setChecked(ascending);
    MallPageSupport::setTitleColour(m_jiageBtn, MallPageSupport::kAccent);
    MallPageSupport::setButtonImage(m_jiageBtn, ascending ? QStringLiteral("sort_up_select")
                                                          : QStringLiteral("sort_down_select"));
    restartWith(QStringLiteral("price"), ascending ? QStringLiteral("asc") : QStringLiteral("desc"));
}

// --- loading ---

void LSSecondViewController::initDatas() {
    // Runs while the field map is still empty. Products set beforehand are shown without a
    // request; otherwise the first page is asked for. Marking the default button at the end only
    // sets the look, in line with the "default" and "desc" fields that getProducts sends.
    buildSearchField();
    if (m_products) {
        reloadTableView(*m_products);
    } else {
        getProducts();
    }
    chooseSortButton(m_morenBtn);
}

// Fills in the complete set of fields once. Later loads change just "start", "type" and "sort" and
// rely on the rest, such as "count" and the keyword, being there from this call.
void LSSecondViewController::getProducts() {
    m_muDic = IdentityFields::mallVillageNow(m_muDic);
    m_muDic.insert(QStringLiteral("start"), m_pageIndex * kPageSize);
    m_muDic.insert(QStringLiteral("count"), QString::number(kPageSize));
    m_muDic.insert(QStringLiteral("type"), QStringLiteral("default"));
    m_muDic.insert(QStringLiteral("sort"), QStringLiteral("desc"));
    if (m_isSearchResult) {
        m_muDic.insert(QStringLiteral("keyword"), MallRequest::text(m_keyWord));
        m_muDic = IdentityFields::mallUserNow(m_muDic);
    } else {
        LSRequestObj* state = LSRequestObj::defaultHelper();
        m_muDic.insert(QStringLiteral("activitiesId"), MallRequest::text(state->activitiesId()));
        // Without a product type the key is left out altogether instead of being sent empty.
        if (!state->productType().isEmpty())
            m_muDic.insert(QStringLiteral("productTypeCode"), state->productType());
        m_url = kCategoryPath;
    }
    sendRequest();
}

void LSSecondViewController::sendRequest() {
    // Every request is for the village (and the searching account) chosen now.
    m_muDic = IdentityFields::mallVillageNow(m_muDic);
    if (m_isSearchResult) m_muDic = IdentityFields::mallUserNow(m_muDic);
    // Taking a ticket makes this the newest request, so replies still on their way for earlier
    // ones fail the check in the callback. A quick tap on sales and then price thus shows the
    // price list, whichever answer comes first.
    const LatestRequest::Ticket ticket = m_listLoad.next();
    // The mode is fixed when the request is sent, so the reply goes to the handler that knows its
    // format even if the page's mode is set anew meanwhile.
    const bool category = !m_isSearchResult;
    const QPointer<LSSecondViewController> self(this);
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    auto done = [self, ticket, category](const QVariant& reply, const FailedRequest& failure) {
        // Only the newest request's answer is shown: an older one may be of another order or page.
        if (!self || !self->m_listLoad.isNewest(ticket)) return;
        if (category)
            self->categoryReply(reply, failure);
        else
            self->searchReply(reply, failure);
    };
    // A cancelled load ends its refresh control as a failed one does.
    HttpTask* request = category
                            ? LSClassIfication::getCategory(kCategoryPath, m_muDic, done)
                            : MallRequest::send(client, QStringLiteral("POST"), kSearchPath, m_muDic, done);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void LSSecondViewController::reloadData(QAbstractButton* sender) {
    Q_UNUSED(sender);
    // After a failed cart load the cart comes first, and the list never had its first load: it
    // has no fields to send yet.
    const QPointer<LSSecondViewController> self(this);
    m_cartBar->retry([self] {
        if (!self) return;
        if (self->m_muDic.isEmpty()) {
            // Hidden here because products set beforehand are shown by reloadTableView, which does
            // not touch the failure view. On the other path the view stays up until appendAndShow
            // has products to show.
            if (self->loadFaildView()) self->loadFaildView()->hide();
            self->initDatas();
            return;
        }
        self->m_pageIndex = 0;
        self->m_muDic.insert(QStringLiteral("start"), 0);
        self->sendRequest();
    });
}

// --- the refresh controls ---

void LSSecondViewController::makeRefreshControls() {
    // The table may be missing or already destroyed, and then there is nothing to attach the
    // controls to.
    if (!m_tableView) return;
    m_tableView->setRefreshHeader(new RefreshHeader([this] { pullToRefresh(); }));
    // Load-more is made anew only where the list has more to load: a page back on top shows
    // what the last reply installed, nothing under a short list or above a first load.
    if (mayLoadMore())
        installLoadMore();
    else
        removeLoadMore();
}

bool LSSecondViewController::mayLoadMore() const {
    const qsizetype rows = m_mArray.size();
    // With 10 rows of 25 there is more to load; with 10 of 10 there is not. A list of 7 never
    // offers more, whatever the total says, because it does not fill one page.
    return rows >= kPageSize && rows < m_totalElements;
}

void LSSecondViewController::installLoadMore() {
    m_tableView->setRefreshFooter(new RefreshFooter([this] { loadMore(); }));
}

void LSSecondViewController::removeLoadMore() {
    m_tableView->setRefreshFooter(nullptr);
}

void LSSecondViewController::endRefreshing() {
    LSRequestObj::defaultHelper()->endRef(m_tableView, m_pageIndex);
}

// Unlike a change of order, this leaves m_pager alone, since the old rows stay on screen until the
// reply. If the refresh fails with pages 0 to 2 shown, load-more still goes on with page 3.
void LSSecondViewController::pullToRefresh() {
    m_pageIndex = 0;
    m_muDic.insert(QStringLiteral("start"), 0);
    sendRequest();
}

// The page after the last one shown: one that was cancelled, failed or refused is asked for again.
void LSSecondViewController::loadMore() {
    // With pages 0 and 1 shown the next page is 2, so "start" becomes 20. Counting from the pages
    // shown, and not from m_pageIndex, keeps a failed load from leaving a gap in the list.
    m_pageIndex = m_pager.nextPage();
    m_muDic.insert(QStringLiteral("start"), m_pageIndex * kPageSize);
    sendRequest();
}

// Undoes the page number of a load that brought nothing: if page 3 fails after 0 to 2 were shown,
// the index returns to 2. The lower limit of 0 covers the case that no page has been shown.
void LSSecondViewController::stepBack() {
    m_pageIndex = qMax(0, m_pager.shownPage());
}

// --- the replies ---

void LSSecondViewController::categoryReply(const QVariant& reply, const FailedRequest& failure) {
    // A bad answer to the first page is covered by the failure view, while a refused or empty
    // later page keeps the rows and shows a short message. Good products go on to appendAndShow.
    ProgressHUD::dismiss(this);
    const int width = view()->width();
    const int pageHeight = Screen::height() - NavigationController::kContentTopUnderOpaqueBar;
    if (failure.isFailure()) {
        endRefreshing();
        // The failure view begins below the sort bar, so the order buttons stay uncovered. The
        // refusal case further down starts at 0 and covers them too.
        addloadfaildViewWithYPoint(m_barHeight, width, pageHeight - m_barHeight, 1,
                                   MallPageSupport::kNetworkError);
        return;
    }
    const QVariantMap envelope = reply.toMap();
    const QVariant data = envelope.value(ReplyEnvelope::Data);
    const QVariant result = data.toMap().value(QStringLiteral("resultMapList"));
    // A success without its dictionaries is as unusable as a refusal: the load ends either way.
    if (Foundation::textOf(envelope.value(ReplyEnvelope::Code)) != QLatin1String("200") ||
        !MallPageSupport::isMap(data) || !MallPageSupport::isMap(result)) {
        endRefreshing();
        if (m_pageIndex > 0) {
            stepBack();
            ProgressHUD::showError(MallPageSupport::refusalText(envelope), MallPageSupport::kErrorSeconds);
        } else {
            addloadfaildViewWithYPoint(0, width, pageHeight, 0, MallPageSupport::kDataError);
        }
        return;
    }
    const QVariant content = result.toMap().value(QStringLiteral("content"));
    if (!MallPageSupport::isList(content) || content.toList().isEmpty()) {
        // An answer without products means there is nothing further to ask for, so load-more goes
        // before the refresh is ended.
        removeLoadMore();
        endRefreshing();
        if (m_pageIndex > 0) {
            stepBack();
            ProgressHUD::showError(MallPageSupport::kNoMoreData, MallPageSupport::kErrorSeconds);
            return;
        }
        // An empty list is a real answer, so the old rows and their total are cleared. Content
        // that is not a list says nothing about the products, and the old rows stay beneath the
        // failure view.
        if (MallPageSupport::isList(content)) {
            m_cartBar->setAllPrice(Money());
            reloadTableView({});
        }
        addloadfaildViewWithYPoint(m_barHeight, width, pageHeight - m_barHeight, 0,
                                   MallPageSupport::kNothingFound);
        return;
    }
    appendAndShow(content.toList(),
                  Numbers::saturatedInteger(result.toMap().value(QStringLiteral("totalElements"))));
}

// Unlike the category handler, this one reports trouble by messages and leaves the rows in place.
// The failure, missing-data and refusal cases also step the page number back, so the next
// load-more asks for the same page again.
void LSSecondViewController::searchReply(const QVariant& reply, const FailedRequest& failure) {
    if (failure.isFailure()) {
        ProgressHUD::showError(MallPageSupport::kNetworkError, MallPageSupport::kErrorSeconds);
        endRefreshing();
        stepBack();
        return;
    }
    const QVariantMap envelope = reply.toMap();
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::Success) {
        ProgressHUD::dismiss(this);
        const QVariant data = envelope.value(ReplyEnvelope::Data);
        if (!MallPageSupport::isMap(data)) {
            StatusMessage::show(MallPageSupport::kUpdating);
            endRefreshing();
            stepBack();
            return;
        }
        const QVariantMap page = data.toMap().value(QStringLiteral("pageResultList")).toMap();
        const QVariant content = page.value(QStringLiteral("content"));
        // An empty result takes this way as well: on the first page it clears the rows and removes
        // load-more.
        appendAndShow(Values::list(content),
                      Numbers::saturatedInteger(page.value(QStringLiteral("totalElements"))));
        return;
    }
    // A login taken over elsewhere has its own alert in place of the refusal message, so the
    // waiting display and the refresh are ended first.
    if (code == ReplyEnvelope::LoginTakenOver) {
        ProgressHUD::dismiss(this);
        endRefreshing();
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    }
    ProgressHUD::showError(MallPageSupport::refusalText(envelope), MallPageSupport::kErrorSeconds);
    endRefreshing();
    stepBack();
}

// Adds one page of products and settles everything that depends on the rows. The first page
// replaces the list and starts the total from zero; later pages are added to both. For 25 products
// the list grows to 10, 20 and 25 rows, and load-more goes after the third page because 25 is not
// below 25.
void LSSecondViewController::appendAndShow(const QVariantList& products, qint64 totalElements) {
    if (m_pageIndex == 0) {
        m_mArray.clear();
        m_cartBar->setAllPrice(Money());
    }
    QVariantList records;
    // Entries that are not dictionaries are dropped, as rows are read by key later on.
    for (const QVariant& product : products)
        if (MallPageSupport::isMap(product)) records << product;
    ShoppingListAndShoppingCartData(records);
    // Must follow the call above, which adds the new rows to m_mArray and recomputes the total
    // passed here.
    calculateFreight(m_cartBar->allPrice());
    if (loadFaildView()) loadFaildView()->hide();
    reloadTableView(m_mArray);
    // Stored before m_pager and the footer are updated, because mayLoadMore compares the rows with
    // this total.
    m_totalElements = totalElements;
    m_pager.showed(m_pageIndex, mayLoadMore());
    if (mayLoadMore())
        installLoadMore();
    else
        removeLoadMore();
}

void LSSecondViewController::reloadTableView(const QVariantList& rows) {
    endRefreshing();
    // appendAndShow passes m_mArray itself, which makes this a harmless self-assignment. The
    // helper below points at the member, so the rows have to be in it before the table reloads.
    m_mArray = rows;
    const QPointer<LSSecondViewController> self(this);
    auto helper = std::make_unique<LSCellsHelper>(
        &m_mArray,
        [self](TableViewCell* cell, const QVariant& entry) {
            if (self) self->configureCell(cell, entry);
        },
        LSCellsHelper::DeleteBlock());
    // The table gets the new helper before the move below destroys the old one, so it never points
    // at a data source that is gone.
    m_tableView->setDataSource(helper.get());
    m_helper = std::move(helper);
    if (!LSRequestObj::defaultHelper()->IsEnableIntent() && m_tableView->refreshHeader())
        m_tableView->refreshHeader()->endRefreshing();
    m_tableView->reloadData();
}

void LSSecondViewController::configureCell(TableViewCell* cell, const QVariant& entry) {
    if (auto* row = qobject_cast<LSShopCell*>(cell)) {
        // Cells serve one row after another, so the buttons are connected and the row's contents
        // filled in again on each call. The entry already carries the cart fields added in
        // ShoppingListAndShoppingCartData.
        m_cartBar->wireRow(row->moreAddBtn(), row->oneAddShopCallBtn(), row->oneSubShopCallBtn());
        row->showMore(entry.toMap(), false);
    }
}

// --- the rows ---

std::optional<qreal> LSSecondViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return rowHeight();
}

TableViewCell::EditingStyle LSSecondViewController::editingStyleForRowAtIndexPath(TableView*,
                                                                                  const IndexPath&) {
    // Rows offer no editing or deleting, in keeping with the empty delete block given to the
    // helper.
    return TableViewCell::EditingStyle::None;
}

void LSSecondViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Guards the lookup below against an index outside the current rows.
    if (indexPath.row < 0 || indexPath.row >= m_mArray.size()) return;
    const QVariantMap row = m_mArray.at(indexPath.row).toMap();
    auto* page = new LSShopViewController;
    page->setShopType(LSShopViewController::kNormalProduct);
    // Each value is passed on only if the row has its key, so the product page otherwise keeps its
    // own initial value.
    if (row.contains(QStringLiteral("productId"))) page->setProductId(row.value(QStringLiteral("productId")));
    if (row.contains(QStringLiteral("activitiesId")))
        page->setActivitiesId(row.value(QStringLiteral("activitiesId")));
    if (row.contains(QStringLiteral("skuCode"))) page->setSkuCode(row.value(QStringLiteral("skuCode")));
    LSRequestObj::defaultHelper()->setShopUrl(
        MallRequest::text(Foundation::textOf(row.value(QStringLiteral("listImg")))));
    page->setHidesBottomBarWhenPushed(true);
    const QPointer<LSSecondViewController> self(this);
    // The product page may hand lines back after this list is gone, hence the guarded pointer. If
    // the list is still there, the lines go the same way as after a login and the cart is
    // reloaded.
    page->setReflushMallDataBlock([self](const QVariantList& lines) {
        if (self) self->ReflushMallData(lines);
    });
    // The new page has no parent, so without a navigation controller to take it, it must be
    // deleted here or it would leak.
    if (NavigationController* nav = navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}
