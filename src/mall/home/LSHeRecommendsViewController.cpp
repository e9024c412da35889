#include "LSHeRecommendsViewController.h"

#include "mall/catalog/LSHeRecommendsTableViewCell.h"
#include "mall/catalog/LSShopViewController.h"
#include "net/AppHTTPClient.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"
#include "shell/LSGetHotClass.h"
#include "shell/LSRequestObj.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/PopCancel.h"

namespace {
constexpr int kNavigationBarHeight = 64;
const QColor kGrey = QColor::fromRgbF(248 / 255.0, 248 / 255.0, 248 / 255.0);
const QString kBusy = QStringLiteral("请稍后...");
const QString kNetworkError = QStringLiteral("网络异常，请稍后再试");
const QString kDataError = QStringLiteral("数据异常");
const QString kNothingFound = QStringLiteral("亲，还没有你要的数据哦");
// The load-failure view's pictures.
constexpr int kNoData = 0;
constexpr int kNoConnection = 1;

bool isMap(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantMap;
}
} // namespace

LSHeRecommendsViewController::LSHeRecommendsViewController(QObject* parent)
    : LSBaseViewController(parent)
    , m_cartBar(new ListCartBar(this, this, {QPoint(16, -4), false})) {}

LSHeRecommendsViewController::~LSHeRecommendsViewController() {
    if (m_tableview) {
        m_tableview->setDataSource(nullptr);
        m_tableview->setDelegate(nullptr);
    }
}

void LSHeRecommendsViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - kNavigationBarHeight);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(kGrey));
    setView(view);
}

void LSHeRecommendsViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PopCancel::initPopToViewcontroller(this, false);
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::LoginOk,
                                                     [this](const Notification&) { loginOk(); });
    setTitle(kTitle);
    const int width = view()->width();
    const int height = view()->height();
    m_tableview = new TableView(view());
    m_tableview->setObjectName(QStringLiteral("tableview"));
    m_tableview->setGeometry(0, 0, width, height - ListCartBar::kHeight);
    m_tableview->registerCellFactory(kCellIdentifier, [] {
        return static_cast<TableViewCell*>(
            Nib::load<LSHeRecommendsTableViewCell>(QLatin1String(LSHeRecommendsTableViewCell::kNibName)));
    });
    m_tableview->setBackgroundColor(kGrey);
    m_tableview->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableview->setDataSource(this);
    m_tableview->setDelegate(this);
    m_cartBar->build(view(), QRect(0, height - ListCartBar::kHeight, width, ListCartBar::kHeight));

    m_cartBar->getFreightWithVillageId(UserInfoHelper::share()->getSelectVillageId());
    m_muArray.clear();
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        const QPointer<LSHeRecommendsViewController> self(this);
        m_cartBar->getMallShopCarData([self] {
            if (self) self->getNeedData();
        });
    } else {
        updateShoppingCartNum(0, true);
        getNeedData();
    }
    auto* footer = new QWidget;
    footer->resize(kFooterWidth, kFooterHeight);
    m_tableview->setTableFooterView(footer);
    const QPointer<LSHeRecommendsViewController> self(this);
    m_tableview->setRefreshHeader(new RefreshHeader([self] {
        if (self) self->getNeedData();
    }));
}

void LSHeRecommendsViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    StatusBar::shared()->setStyle(StatusBar::Style::Default);
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
}

// --- the list ---

void LSHeRecommendsViewController::getNeedData(const std::optional<QVariantMap>& fields) {
    const QVariantMap sent = fields.value_or(QVariantMap{
        {QStringLiteral("villageId"), MallRequest::text(UserInfoHelper::share()->getSelectVillageId())},
        {QStringLiteral("recommendType"), kRecommendType}});
    const QPointer<LSHeRecommendsViewController> self(this);
    m_listClient =
        LSGetHotClass::getAllActivity(sent, [self](const QVariant& reply, const FailedRequest& failure) {
            if (!self) return ProgressHUD::dismiss(); // the page went meanwhile
            self->listReply(reply, failure);
        });
    const QPointer<AppHTTPClient> client = m_listClient;
    ProgressHUD::show(QString(), kBusy, [client] {
        if (client) client->cancelAll();
    });
}

void LSHeRecommendsViewController::reloadData(QAbstractButton*) {
    getNeedData();
}

void LSHeRecommendsViewController::showFailure(int status, const QString& tips) {
    addloadfaildViewWithYPoint(0, Screen::width(), Screen::height() - kNavigationBarHeight, status, tips);
}

void LSHeRecommendsViewController::listReply(const QVariant& reply, const FailedRequest& failure) {
    ProgressHUD::dismiss();
    LSRequestObj::defaultHelper()->endRef(m_tableview, 0);
    if (failure.isFailure()) {
        showFailure(kNoConnection, kNetworkError);
        m_tableview->reloadData();
        return;
    }
    // A refused list is said as the weekly page says it; the rows shown stay underneath.
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return showFailure(kNoData, kDataError);
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    if (!isMap(data)) return showFailure(kNoData, kDataError);
    const QVariant list = data.toMap().value(QStringLiteral("resultList"));
    if (list.typeId() != QMetaType::QVariantList || list.toList().isEmpty())
        return showFailure(kNoData, kNothingFound);
    if (loadFaildView()) loadFaildView()->hide();
    m_muArray.clear();
    ShoppingListAndShoppingCartData(list.toList());
    calculateFreight(m_cartBar->allPrice());
    m_tableview->reloadData();
}

// --- the cart bar ---

void LSHeRecommendsViewController::showCartRows() {
    m_tableview->reloadData();
}

void LSHeRecommendsViewController::ReflushMallData(const QVariantList& lines) {
    m_cartBar->ReflushMallData(lines);
}

void LSHeRecommendsViewController::updateShoppingCartNum(qint64 n, bool isRepeatNum) {
    ListCartBar::updateShoppingCartNum(n, isRepeatNum);
}

void LSHeRecommendsViewController::ShoppingListAndShoppingCartData(const QVariantList& products) {
    m_cartBar->ShoppingListAndShoppingCartData(products);
}

void LSHeRecommendsViewController::calculateFreight(qint64 total) {
    m_cartBar->calculateFreight(total);
}

void LSHeRecommendsViewController::loginOk() {
    ReflushMallData({});
}

// --- the rows ---

int LSHeRecommendsViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_muArray.size());
}

TableViewCell* LSHeRecommendsViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    auto* cell = qobject_cast<LSHeRecommendsTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    if (!cell) return nullptr;
    m_cartBar->wireRow(cell->moreAddBtn(), cell->oneAddShopCallBtn(), cell->oneSubShopCallBtn());
    cell->showMore(m_muArray.value(indexPath.row).toMap());
    return cell;
}

std::optional<qreal> LSHeRecommendsViewController::heightForRowAtIndexPath(TableView*,
                                                                           const IndexPath& indexPath) {
    // A row is 238 points, but never shorter than its card: the card's foot holds the price and
    // the cart buttons, which a shorter row would cut off.
    const QString text =
        Foundation::textOf(m_muArray.value(indexPath.row).toMap().value(QStringLiteral("recommendAccount")));
    return qMax(kRowHeight, LSHeRecommendsTableViewCell::cardBottom(text));
}

void LSHeRecommendsViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_muArray.size()) return;
    const QVariantMap row = m_muArray.at(indexPath.row).toMap();
    auto* page = new LSShopViewController;
    page->setShopType(LSShopViewController::kNormalProduct);
    page->setProductId(row.value(QStringLiteral("productId")));
    page->setActivitiesId(row.value(QStringLiteral("activitiesId")));
    page->setSkuCode(row.value(QStringLiteral("skuCode")));
    LSRequestObj::defaultHelper()->setShopUrl(
        MallRequest::text(Foundation::textOf(row.value(QStringLiteral("listImg")))));
    const QPointer<LSHeRecommendsViewController> self(this);
    page->setReflushMallDataBlock([self](const QVariantList& lines) {
        if (self) self->ReflushMallData(lines);
    });
    if (NavigationController* nav = navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}
