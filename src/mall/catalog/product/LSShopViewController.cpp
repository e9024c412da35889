/*
 * Loads one mall product each time the page appears and fills the page's labels, prices, pictures
 * and purchase bar from the reply. Control runs from viewWillAppear through getSportsDescription
 * and productReply to reloadViewDatas, which also requests the recommended products and settles
 * the purchase limit. The navigation bar's look is changed on appearing and put back on
 * disappearing, so those two methods must stay in step. A product reply counts only while its
 * ticket is the newest, and m_dataDic carries the current record between the steps.
 */
#include "LSShopViewController.h"
#include "net/IdentityFields.h"
#include "net/MallProductFields.h"

#include "LSSearchNoResultController.h"
#include "ProductCartGate.h"
#include "ProductReturnPage.h"
#include "ShopDetailOrderLines.h"
#include "SpecificationChoice.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/CartListPage.h"
#include "mall/order/LSCartButton.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "net/ServerAddress.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpTask.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/StatusBar.h"
#include "platform/ui/views/Window.h"
#include "shell/LSClassIfication.h"
#include "shell/LSGetHotClass.h"
#include "shell/LSRequestObj.h"
#include "store/UserInfoHelper.h"
#include "ui/PageOnStack.h"
#include "ui/PicAndTextActionSheet.h"
#include "ui/StrikeThroughLabel.h"

#include <QDateTime>
#include <QUrl>

namespace {
const QString kChosenPrefix = QStringLiteral("已选: ");
// White at 12 percent opacity: 0.12 * 255 + 0.5 is 31.1, which the cast cuts to an alpha of 31.
// Adding 0.5 makes the cast round to the nearest value.
const QColor kShopBarOverlay = QColor(255, 255, 255, int(0.12 * 255 + 0.5));

// The parts of a comma-separated list of paths; none for an empty text.
QStringList paths(const QString& joined) {
    // Splitting an empty text would give a list with one empty path, which would count as a
    // picture; hence the test first.
    return joined.isEmpty() ? QStringList() : joined.split(QLatin1Char(','));
}
} // namespace

LSShopViewController::LSShopViewController(QObject* parent)
    : NLMainTableViewController(parent)
    , m_cartGate(new ProductCartGate(this)) {
    // The page lays out below the navigation bar, translucent or not.
    setProperty("extendsUnderTopBar", false);
}

LSShopViewController::~LSShopViewController() = default;

QLabel* LSShopViewController::oldValue() const {
    return m_oldValue;
}

// Seconds until the activity's next change, measured from the server's time so that a wrong device
// clock does not shift the countdown. A running activity counts to its end, one not yet started to
// its start; other states give 0. With a server time of 10:00:00 and an end at 10:30:00 the result
// is 1800.
qint64 LSShopViewController::remainTime(const QVariantMap& entity, const QString& serverTime) {
    if (Values::text(entity, "ifPlatformActivities") != QLatin1String("Y")) return 0;
    const QString state = Values::text(entity, "activitiesState");
    const char* until = state == QLatin1String("has_begun")   ? "activitiesEndTime"
                        : state == QLatin1String("not_start") ? "activitiesStartTime"
                                                              : nullptr;
    if (!until) return 0;
    const QDateTime now = DateFormatter::parse(serverTime, kTimeFormat);
    const QDateTime then = DateFormatter::parse(Values::text(entity, until), kTimeFormat);
    // A missing or malformed time on either side gives 0, the same result as for a product without
    // a running countdown.
    if (!now.isValid() || !then.isValid()) return 0;
    // A moment already past would give negative seconds; it is held at 0.
    return qMax<qint64>(0, now.secsTo(then));
}

// Numbers from 1000 up are shortened: 999 stays "999", 1000 becomes "999+". Below that the value's
// own text is shown.
QString LSShopViewController::lookText(const QVariant& lookNumber) {
    if (Numbers::saturatedInteger(lookNumber) >= 1000) return QStringLiteral("999+");
    return Foundation::textOf(lookNumber);
}

QString LSShopViewController::pageText(int current, int total) {
    return ProductPicturePager::pageText(current, total);
}

void LSShopViewController::viewDidLoad() {
    NLMainTableViewController::viewDidLoad();
    m_selectMutArr.clear();
    buildBarItems();
    setIsShopCtrl(true);
    setScrollView1(m_scrollView);
    setLikeVew(m_tempContentView);
    setLikeHeightConstraint(m_heightConstraint);
    setScrollContentSize(0);
}

// Runs on each return to the page as well as on the first showing, so the product is fetched anew
// every time. The bar belongs to the navigation controller and is shared with the other pages on
// its stack; whatever is set on it here needs its counterpart in viewWillDisappear.
void LSShopViewController::viewWillAppear(bool animated) {
    NLMainTableViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController()) {
        NavigationBar* bar = nav->navigationBar();
        bar->setTranslucent(true);
        bar->setProperty("shadowHidden", true);
        bar->setOverlayColor(kShopBarOverlay);
    }
    setReflushMallDataNeedBlock(m_reflushMallDataBlock);
    getSportsDescription();
    initViews();
}

void LSShopViewController::viewWillDisappear(bool animated) {
    NLMainTableViewController::viewWillDisappear(animated);
    // Left while the product loads: the load is dropped (the page loads again when it shows) and
    // its busy indicator does not stay over the next page.
    if (m_loading && m_loading->isRunning()) {
        // The tickets are dropped before the cancel, so that a callback still delivered for the
        // cancelled task no longer passes the isNewest test and cannot fill a page that is
        // leaving.
        m_productLoad.dropAll();
        m_loading->cancel();
        ProgressHUD::dismissShownOver(this);
    }
    StatusBar::shared()->setStyle(StatusBar::Style::Default);
    // The discount badge is turned again by the next layout.
    if (m_strip) m_strip->unturnDiscount();
    if (NavigationController* nav = navigationController()) {
        NavigationBar* bar = nav->navigationBar();
        bar->setTranslucent(false);
        bar->setProperty("shadowHidden", QVariant());
        bar->resetOverlay();
    }
}

void LSShopViewController::viewDidDisappear(bool animated) {
    NLMainTableViewController::viewDidDisappear(animated);
    // The call menu does not outlive the page on screen.
    if (m_sheet) m_sheet->deleteLater();
}

// Shows the choice already known to the page without waiting for the load. Each comma-separated
// name is appended after a space, so "A,B" adds " A B" to the prefix. Without a specification code
// the label is left as it is.
void LSShopViewController::initViews() {
    if (footerViewNoare()) footerViewNoare()->raise();
    if (m_specificationCode.isEmpty() || !m_attributeLabel) return;
    QString chosen = kChosenPrefix;
    for (const QString& name : m_specificationName.split(QLatin1Char(',')))
        chosen += QStringLiteral(" ") + name;
    m_attributeLabel->setText(chosen);
}

// --- loading ---

void LSShopViewController::getSportsDescription() {
    const QString productId = Foundation::textOf(m_productId);
    if (productId.isEmpty()) {
        // Nothing to ask for (the exercise tiles open the page without a product).
        loadFailed(kLoadFailed);
        return;
    }
    const QVariantMap fields{{QStringLiteral("productId"), productId},
                             {QStringLiteral("activitiesId"), Foundation::textOf(m_activitiesId)},
                             {QStringLiteral("skuCode"), Foundation::textOf(m_skuCode)}};
    // A load still running gives way to this one.
    const LatestRequest::Ticket ticket = m_productLoad.next();
    // The new ticket is taken before the old task is cancelled, so a late callback of the old task
    // already counts as outdated.
    if (m_loading) m_loading->cancel();
    // The reply may come after the page is destroyed; the guarded pointer is then null and the
    // handler does nothing.
    const QPointer<LSShopViewController> self(this);
    m_loading = LSClassIfication::getSportsDescription(
        kProductPath, fields, [self, ticket](const QVariant& reply, const FailedRequest& failure) {
            if (self && self->m_productLoad.isNewest(ticket)) self->productReply(reply, failure);
        });
    ProgressHUD::showWaitFor({m_loading}, MallPageSupport::kBusy);
}

void LSShopViewController::loadFailed(const QString& message) {
    // The bar takes no touches until a load succeeds.
    if (footerViewNoare()) footerViewNoare()->setEnabled(false);
    ProgressHUD::showError(message, kErrorSeconds);
}

// The reply passes three checks in turn: transport failure, the envelope's code, and a product
// record that is a map. Each failure ends in loadFailed, which leaves the purchase bar disabled;
// the page's fields keep their earlier values.
void LSShopViewController::productReply(const QVariant& reply, const FailedRequest& failure) {
    if (failure.isFailure()) {
        loadFailed(kLoadFailed);
        return;
    }
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        const QString message = ReplyEnvelope::message(reply);
        loadFailed(message.isEmpty() ? kLoadFailed : message);
        return;
    }
    // A missing level of the reply turns into an empty map, so an incomplete reply reaches the
    // isMap check below as an invalid value and is reported there.
    const QVariantMap result =
        reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("resultMapList")).toMap();
    const QVariant entity = result.value(QStringLiteral("productInfoEntity"));
    if (!MallPageSupport::isMap(entity)) {
        loadFailed(kLoadFailed);
        return;
    }
    footerViewNoare()->setEnabled(true);
    QVariantMap record = entity.toMap();
    m_isSingle = Values::text(record, "isSingle");
    m_phoneStr = Values::text(result, "phone");
    // Only the copy in record gets the computed remainTime; m_productSpecificationsDic below keeps
    // the entity as the server sent it.
    record.insert(QStringLiteral("remainTime"), remainTime(record, Values::text(result, "serverTime")));
    m_productSpecificationsDic = entity.toMap();
    reloadViewDatas(record);
}

// Fills the page from one record, in numbered steps whose order partly matters: the choice row is
// settled first, m_dataDic is stored before anything reads it, and m_shopType is set before the
// choice text that depends on it.
void LSShopViewController::reloadViewDatas(const QVariantMap& record) {
    // 1. The choice row: only for a product of several kinds.
    m_classView->hide();
    if (m_isSingle == QLatin1String("Y")) {
        m_classViewHeight->setConstant(0);
    } else {
        m_classViewHeight->setConstant(31);
        m_classView->show();
    }
    // 2.
    m_dataDic = record;
    // Must follow the assignment of m_dataDic, from which it reads productTypeCode for the
    // request.
    getNeedData();
    // 3.
    m_labelFindPoints->setText(lookText(record.value(QStringLiteral("lookNumber"))));
    // 4.
    const QString activity = Values::text(record, "activitiesType");
    m_shopType = activity == QLatin1String("ht")    ? kGroupBuy
                 : activity == QLatin1String("wbd") ? kEightPm
                                                    : kNormalProduct;
    // 5.
    m_bar->setCartAllowed(Values::text(record, "ifAddShoppingCart") == QLatin1String("Y"));
    // 6. The purchase state: without an activity quota to ask, the first kind's platform number.
    const QVariantMap first = ShopDetailOrderLines::firstEntry(record);
    // The quota is asked for only when a user id is present and the product belongs to a platform
    // activity; otherwise the limit comes from the record itself.
    const bool quotaApplies = !UserInfoHelper::share()->getUserId().isEmpty() &&
                              Values::text(record, "ifPlatformActivities") == QLatin1String("Y");
    if (quotaApplies) {
        getProductLimitCount(Values::text(first, "skuCode"), Values::text(record, "activitiesId"));
    } else {
        // Goes into m_dataDic only; the record handed to layoutProductView does not contain
        // limitCount. Layout and dismissal of the busy indicator happen here just for this branch,
        // not for the quota request above.
        m_dataDic.insert(QStringLiteral("limitCount"), first.value(QStringLiteral("defaultPlatformNumber")));
        layoutProductView(record);
        ProgressHUD::dismiss(this);
    }
    // 7.
    LSRequestObj::defaultHelper()->setShopUrl(Values::text(record, "listImg"));
    // 8.
    m_commentNum->setText(QStringLiteral("(%1%)").arg(Values::integer(record, "productAvg")));
    // 9.
    m_labelGoodsName->setText(Values::text(record, "productName"));
    // 10. and 12.
    const QVariantMap chosen = m_attribute.value(MallProductFields::kEntries).toMap();
    // In m_attribute the kEntries key holds the single chosen entry as a map, while in the product
    // record the same key holds a list. Without a choice nothing is added.
    const Money chosenExtra =
        chosen.isEmpty() ? Money() : Money::fromFen(chosen, "sellingPrice");
    // The price is built from parts: a base of 1000 fen and a chosen entry of 200 give 1200 fen.
    // For a product with isSingle "Y" the record's own sellingPrice is added too, so 300 more
    // makes 1500.
    Money price = SpecificationChoice::basePrice(record) + chosenExtra;
    if (m_isSingle == QLatin1String("Y")) price += Money::fromFen(record, "sellingPrice");
    m_saleValue->setText(price.text());
    // 11.
    if (m_shopType == kEightPm || m_shopType == kGroupBuy) {
        // The activity sells one entry, the one the page was opened with: its choice is the one
        // shown (not every entry the product has); without such an entry, every entry's.
        const QVariantList entries = Values::list(m_productSpecificationsDic, MallProductFields::kEntries);
        const QString sku = Foundation::textOf(m_skuCode);
        QVariantList shown;
        for (const QVariant& entry : entries)
            if (!sku.isEmpty() && Values::text(entry.toMap(), "skuCode") == sku) shown << entry;
        if (shown.isEmpty()) shown = entries;
        QString names = kChosenPrefix;
        for (const QVariant& entry : shown)
            names += QStringLiteral(" ") + Values::text(entry.toMap(), "groupName");
        m_attributeLabel->setText(names);
    }
    const QVariant market = record.value(QStringLiteral("marketPrice"));
    // A missing, null or zero market price shows "--" without the strike-through, since a
    // struck-out zero would say nothing.
    if (Foundation::isNull(market) || !market.isValid() || Numbers::saturatedInteger(market) == 0) {
        m_oldValue->setStrikeThroughEnabled(false);
        m_oldValue->setText(QStringLiteral("--"));
    } else {
        m_oldValue->setStrikeThroughEnabled(true);
        // The same extras go on top of the market price: 1500 fen with a sellingPrice of 300 and a
        // chosen extra of 200 shows as 2000 fen.
        const Money old = Money::fromFen(market) + Money::fromFen(record, "sellingPrice") + chosenExtra;
        m_oldValue->setText(QStringLiteral("超市价:") + old.text());
    }
    // 13.
    m_imageArray = paths(Values::text(record, "detailImg"));
    m_titleImgArray = paths(Values::text(record, "displayImg"));
    // 14.
    const qint64 stock = Values::integer(record, "stock");
    // The remaining count appears only for low stock: 9 shows both labels, 10 hides them.
    m_remainLab->setVisible(stock <= 9);
    m_remainCountLab->setVisible(stock <= 9);
    if (stock <= 9) m_remainCountLab->setText(Values::text(record, "stock"));
    // 15.
    const QString sales = Values::text(record, "monthlySales");
    m_saleNumber->setText(sales.isEmpty() ? QStringLiteral("0") : sales);
    // 16.
    m_pictures->showPictures(m_titleImgArray, picturePageWidth());
}

// --- the pictures ---

void LSShopViewController::pageConfig(int current, int total) {
    m_pictures->pageConfig(current, total);
}

int LSShopViewController::picturePageWidth() {
    // The window's width is preferred; the view's own width serves while the window has none.
    const QWidget* window = view()->window();
    return window && window->width() > 0 ? window->width() : view()->width();
}

// --- guess you like ---

void LSShopViewController::getNeedData() {
    const QVariantMap fields = IdentityFields::mallVillageNow(
        {{QStringLiteral("recommendType"), QStringLiteral("interested")},
         {QStringLiteral("productType"), Values::text(m_dataDic, "productTypeCode")}});
    const QPointer<LSShopViewController> self(this);
    LSGetHotClass::getAllActivity(fields, [self](const QVariant& reply, const FailedRequest& failure) {
        if (!self) return;
        // Starts as an empty list, so a failed request clears the recommendations. A successful
        // reply whose resultList is not a list leaves the earlier ones in place; the layout is
        // redone in either case.
        QVariant products = QVariantList();
        if (!failure.isFailure() && ReplyEnvelope::code(reply) == ReplyEnvelope::Success)
            products = reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("resultList"));
        if (products.typeId() == QMetaType::QVariantList) {
            self->setDatas(products.toList());
            self->scrollView2()->reloadData();
        }
        self->reLayoutViews();
    });
}

// --- back ---

void LSShopViewController::popAction() {
    // Called before the page is popped, and even when there is no navigation controller to pop
    // from.
    if (m_reflushMallDataBlock) m_reflushMallDataBlock(m_selectMutArr);
    if (m_sheet) m_sheet->deleteLater();
    NavigationController* nav = navigationController();
    if (!nav) return;
    // Back to the nearest page that opens products: a product list, the search's empty result,
    // the cart, the advert page or the mall home.
    if (ViewController* page =
            PageOnStack::nearest<ProductListPage, LSSearchNoResultController, Mall_ShopCarViewController,
                                 ProductReturnPage>(nav, this)) {
        // Drops the pages in between as well; with no such page on the stack, the line below goes
        // back a single step.
        nav->popToViewController(page, true);
        return;
    }
    nav->popViewControllerAnimated(true);
}
