#pragma once

#include "NLMainTableViewController.h"
#include "ProductActivityStrip.h"
#include "ProductBuyBar.h"
#include "ProductPicturePager.h"
#include "SelectTypeDetailPage.h"
#include "mall/order/CartListPage.h"
#include "mall/order/LSCartButton.h"
#include "platform/foundation/LatestRequest.h"
#include "ui/DownSheetDelegate.h"
#include "ui/Item.h"
#include "ui/PicAndTextActionSheet.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class CartChangeGate;
class ProductCartGate;
class ProductDetailRows;
class HttpTask;
struct FailedRequest;
class StrikeThroughLabel;
class QAbstractButton;
class QLineEdit;

// The product page: made directly (or as the scene "LSShopViewController" of "MainStoryboard" by
// pages below the catalogue, which set its product, activity and SKU as properties), given the
// product to load, then pushed. Each appearance loads the product ("products/productId") under
// "请稍后..." and fills the page: the picture pager with its "1/3" indicator, name, price, market
// price, monthly sales, viewers, good reviews, the low-stock line, the choice row; below them the
// "guess you like" grid of products of the same type. Activity times count from the reply's
// "serverTime", never the phone's clock. A failed load says "加载失败" (or the server's message)
// and keeps the bottom bar from taking touches until a load succeeds. Back pops to the nearest
// list, promotion, cart or mall home page below, handing the cart lines added here to the
// opener's refresh callback.
//
// The purchase state (LSShopViewControllerStates.cpp): for products in a platform activity the
// page asks the resident's quota ("activities/quota"), then lays out the bottom bar, the activity
// strip with its countdown, the activity-over overlay and the badges by shop type, shelf state,
// activity state, stock and quota. A countdown that runs to its end reloads the product 1 s later
// (held weakly), so the bar follows the server when an activity opens or closes. The actions
// (LSShopViewControllerActions.cpp): similar goods, the call menu, the pictures page and the
// reviews; the choice row, add to cart and buy now go to the bottom bar.
//
// Its parts: the header pictures (ProductPicturePager), the activity look over them
// (ProductActivityStrip: the sale's badge, countdown, overlay and discount), the rows of the detail
// pictures and the reviews (ProductDetailRows), the bottom bar with the purchases it starts
// (ProductBuyBar: the choice sheet, the count, add to cart, buy now) and the act gate of its cart
// adds (ProductCartGate); the views they are made of are ShopDetailViews'.
//
// Object names for tests: "scrollView", "scrollerView", "showPageView", "pageLabel",
// "labelGoodsName", "saleValue", "oldValue", "saleNumber", "labelFindPoints", "commentNum",
// "remainLab", "remainCountLab", "classView", "attributeLabel", "tempContentView",
// "footerViewNoare", "addShopCarView", "cartBtn", "goumaiBtnView", "buyButton", "lineCallView",
// "productStatusLab", "goumaiLable", "willBeginImg", "askOnlineBtn", "showTimeView",
// "activityTypeImage", "juEndImg", "willBeginTimeLabel", "activityOverView", "activityOverImg",
// "threeZheImg", "onsaleLab", "detailRow", "commentRow"; the bar items "shopDetailBack" and
// "shopDetailCart".
class LSShopViewController final : public NLMainTableViewController,
                                   public SelectTypeDetailPage,
                                   public DownSheetDelegate,
                                   public ProductDetailPage,
                                   public CartBadgePage {
    Q_OBJECT
    Q_PROPERTY(QVariant productId READ productId WRITE setProductId)
    Q_PROPERTY(QVariant activitiesId READ activitiesId WRITE setActivitiesId)
    Q_PROPERTY(QVariant skuCode READ skuCode WRITE setSkuCode)
public:
    static inline const QString kProductPath = QStringLiteral("products/productId");
    static inline const QString kLoadFailed = QStringLiteral("加载失败");
    static inline const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    static constexpr int kPagerHeight = ProductPicturePager::kPagerHeight;
    static constexpr int kFooterHeight = 49;
    static constexpr double kErrorSeconds = 1.5;

    // The cart button's badge sits one point above the top edge.
    QPoint cartBadgeOffset(QPoint standard) const override { return {standard.x(), -1}; }

    // Shop types: a normal product, the 8 pm sale, group buy.
    static constexpr int kNormalProduct = 0;
    static constexpr int kEightPm = 1;
    static constexpr int kGroupBuy = 2;

    static inline const QString kQuotaPath = QStringLiteral("activities/quota");
    static inline const QString kSameType = QStringLiteral("查看同类商品");
    static inline const QString kBuyNow = QStringLiteral("立即购买");
    static inline const QString kNotStarted = QStringLiteral("即将开始");
    static inline const QString kEnded = QStringLiteral("活动已结束");
    static inline const QString kSoldOut = QStringLiteral("商品已售罄");
    static inline const QString kTakenPart = QStringLiteral("已参与");
    static inline const QString kDone = QStringLiteral("操作成功");
    static inline const QString kNoStock = QStringLiteral("库存不足");
    static inline const QString kDataError = QStringLiteral("数据异常");
    static inline const QString kNetworkError = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kPhoneIcon = QStringLiteral("shopDetail_phone");
    static inline const QColor kAmber = QColor(255, 192, 0);
    static inline const QColor kGrey = QColor(128, 128, 128);
    static constexpr double kDiscountTurn = ProductActivityStrip::kDiscountTurn;
    static constexpr double kToastSeconds = 0.75;
    // After a countdown has run out, the page waits this long before it loads the product again.
    static constexpr double kReloadDelay = 1.0;

    // What the bottom bar shows now, for pages that repeat it (the pictures page): read-only.
    using PurchaseBar = ProductBuyBar::PurchaseBar;
    PurchaseBar purchaseBar() const { return m_bar ? m_bar->purchaseBar() : PurchaseBar(); }

    explicit LSShopViewController(QObject* parent = nullptr);
    ~LSShopViewController() override;

    // The seconds from `serverTime` to the activity's start ("not_start") or end ("has_begun") of
    // an entity in a platform activity; 0 for any other, and for times that do not parse or lie
    // behind.
    static qint64 remainTime(const QVariantMap& entity, const QString& serverTime);
    // The viewers text: the number below 1000, else "999+".
    static QString lookText(const QVariant& lookNumber);
    // The indicator's text "current/total" in rich text, its characters in bold 13, 11 and 9 points.
    static QString pageText(int current, int total);

    int shopType() const { return m_shopType; }
    void setShopType(int shopType) { m_shopType = shopType; }
    // The product, activity and SKU to load, as they came (texts or numbers).
    QVariant productId() const { return m_productId; }
    void setProductId(const QVariant& productId) { m_productId = productId; }
    QVariant activitiesId() const { return m_activitiesId; }
    void setActivitiesId(const QVariant& activitiesId) { m_activitiesId = activitiesId; }
    QVariant skuCode() const { return m_skuCode; }
    void setSkuCode(const QVariant& skuCode) { m_skuCode = skuCode; }
    QString productTypeCode() const { return m_productTypeCode; }
    void setProductTypeCode(const QString& code) { m_productTypeCode = code; }
    // The exercise tiles' flag: kept, never read.
    bool isSports() const { return m_isSports; }
    void setIsSports(bool isSports) { m_isSports = isSports; }
    // Told the cart lines added during the visit when the page is left.
    ReflushMallDataBlock reflushMallDataBlock() const { return m_reflushMallDataBlock; }
    void setReflushMallDataBlock(ReflushMallDataBlock block) { m_reflushMallDataBlock = std::move(block); }
    // A preselected choice (its code, and its names joined by ","): while the code is set, every
    // appearance shows "已选: " and the names in the specification row. Nothing sets them.
    QString specificationCode() const { return m_specificationCode; }
    void setSpecificationCode(const QString& code) { m_specificationCode = code; }
    QString specificationName() const { return m_specificationName; }
    void setSpecificationName(const QString& name) { m_specificationName = name; }

    // Loaded state.
    QVariantMap dataDic() const { return m_dataDic; }
    QVariantMap productSpecificationsDic() const { return m_productSpecificationsDic; }
    QString isSingle() const { return m_isSingle; }
    QString phoneStr() const { return m_phoneStr; }
    QStringList imageArray() const { return m_imageArray; }
    QStringList titleImgArray() const { return m_titleImgArray; }
    // The cart lines added on this page, handed back on leaving.
    QVariantList selectMutArr() const { return m_selectMutArr; }
    void setSelectMutArr(const QVariantList& lines) { m_selectMutArr = lines; }

    QVariantMap attribute() const override { return m_attribute; }
    void setAttribute(const QVariantMap& attribute) override { m_attribute = attribute; }
    QLabel* saleValue() const override { return m_saleValue; }
    QLabel* attributeLabel() const override { return m_attributeLabel; }
    QLabel* oldValue() const override;
    QString cartId() const override { return m_cartId; }
    // The cart line an add updates; nothing sets it.
    void setCartId(const QString& cartId) { m_cartId = cartId; }

    // (Re)loads the product.
    void getSportsDescription();
    // Fills the page from the product record (with "remainTime").
    void reloadViewDatas(const QVariantMap& record);
    void getNeedData();
    // The pager indicator's "current/total".
    void pageConfig(int current, int total);
    // On every appearance: the bottom bar to the front, and a preselected choice shown.
    void initViews();
    // The back button.
    void popAction();

    // --- the purchase state ---
    // Asks the resident's quota of the activity; lays the bar out when it answers.
    void getProductLimitCount(const QString& skuCode, const QString& activitiesId);
    // Lays out the bar, strip, overlay and badges of the record ("limitCount" from dataDic).
    void layoutProductView(const QVariantMap& record);
    // The buy button offers similar goods: sold out, or off the shelf (add to cart pale and off).
    void reloadSell();
    void reloadDown();
    // The discount badge's text (ProductActivityStrip::discountText).
    static QString discountText(const QString& discount) {
        return ProductActivityStrip::discountText(discount);
    }
    // Whether "limitCount" means the quota is used up (a missing one counts as used up).
    static bool quotaUsedUp(const QVariant& limitCount);

    // --- the actions ---
    void clickToSelectType();
    void addToCart(QAbstractButton* sender = nullptr);
    // Buy now.
    void click(QAbstractButton* sender = nullptr);
    void showOtherProducts(QAbstractButton* sender = nullptr);
    void askOnlineClick();
    void didSelectIndex(qint64 index) override;
    void showDetailView();
    // The cart gate of an add asked now (ProductCartGate::gate()).
    CartChangeGate* cartGate();
    void clickComment();
    // The quantity field: a replacement is refused while the field holds 2 characters (deleting
    // always passes); when editing ends, 1 or less reads "1" and 99 or more "99".
    bool textField(QLineEdit* field, int location, int length, const QString& replacementString);
    void textFieldDidEndEditing(QLineEdit* field);
    // "yyyy-MM-dd HH:mm:ss" as "MM月dd日 HH点" ("" for a text that does not parse).
    static QString dateFormMatChange(const QString& time);
    // The text with its last 3 characters in dark grey (rich text).
    static QString configWithAttributeStr(const QString& text);
    // A hairline: grey (0.925), 0.5 high, moved down by 0.5.
    static void configLineView(QWidget* line);
    PicAndTextActionSheet* sheet() const { return m_sheet; }

    ScrollView* scrollView() const { return m_scrollView; }
    // The header pictures.
    ProductPicturePager* pictures() const { return m_pictures; }
    ScrollView* scrollerView() const { return m_pictures ? m_pictures->scrollerView() : nullptr; }
    QWidget* scrollerContentView() const { return m_pictures ? m_pictures->scrollerContentView() : nullptr; }
    QWidget* showPageView() const { return m_pictures ? m_pictures->showPageView() : nullptr; }
    QLabel* pageLabel() const { return m_pictures ? m_pictures->pageLabel() : nullptr; }
    QLabel* labelGoodsName() const { return m_labelGoodsName; }
    QLabel* saleNumber() const { return m_saleNumber; }
    QLabel* labelFindPoints() const { return m_labelFindPoints; }
    QLabel* commentNum() const { return m_commentNum; }
    QLabel* remainLab() const { return m_remainLab; }
    QLabel* remainCountLab() const { return m_remainCountLab; }
    QWidget* classView() const { return m_classView; }
    LayoutConstraint* classViewHeight() const { return m_classViewHeight; }
    QWidget* tempContentView() const { return m_tempContentView; }
    LayoutConstraint* heightConstraint() const { return m_heightConstraint; }
    // The bottom bar and the purchases it starts.
    QWidget* footerViewNoare() const { return m_bar ? m_bar->footerViewNoare() : nullptr; }
    QWidget* addShopCarView() const { return m_bar ? m_bar->addShopCarView() : nullptr; }
    QPushButton* cartBtn() const { return m_bar ? m_bar->cartBtn() : nullptr; }
    QWidget* goumaiBtnView() const { return m_bar ? m_bar->goumaiBtnView() : nullptr; }
    QPushButton* buyButton() const { return m_bar ? m_bar->buyButton() : nullptr; }
    QWidget* lineCallView() const { return m_bar ? m_bar->lineCallView() : nullptr; }
    QLabel* productStatusLab() const { return m_bar ? m_bar->productStatusLab() : nullptr; }
    QLabel* goumaiLable() const { return m_bar ? m_bar->goumaiLable() : nullptr; }
    QLabel* addShopCarLable() const { return m_bar ? m_bar->addShopCarLable() : nullptr; }
    QLabel* willBeginImg() const { return m_bar ? m_bar->willBeginImg() : nullptr; }
    // The activity look over the pictures.
    QWidget* showTimeView() const { return m_strip ? m_strip->showTimeView() : nullptr; }
    QLabel* activityTypeImage() const { return m_strip ? m_strip->activityTypeImage() : nullptr; }
    QLabel* juEndImg() const { return m_strip ? m_strip->juEndImg() : nullptr; }
    LSTimeLabelWithDay* willBeginTimeLabel() const {
        return m_strip ? m_strip->willBeginTimeLabel() : nullptr;
    }
    QWidget* activityOverView() const { return m_strip ? m_strip->activityOverView() : nullptr; }
    QLabel* activityOverImg() const { return m_strip ? m_strip->activityOverImg() : nullptr; }
    QLabel* threeZheImg() const { return m_strip ? m_strip->threeZheImg() : nullptr; }
    QLabel* onsaleLab() const { return m_strip ? m_strip->onsaleLab() : nullptr; }
    LSCartButton* shopCartButton() const { return m_shopCartButton; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void placePageIndicator();
    // The width of one picture page: the window's.
    int picturePageWidth();
    // A countdown with time to count ran out: the product is loaded again kReloadDelay later
    // (held weakly), so the bar follows the server when an activity opens or closes.
    void countdownRanOut();
    void layoutEightPm(const QVariantMap& record, const QString& state, qint64 stock, bool usedUp);
    void layoutGroupBuy(const QVariantMap& record, const QString& state, qint64 stock, bool usedUp);
    void buildContent();
    void buildBarItems();
    void layoutContent();
    void loadFailed(const QString& message);
    void productReply(const QVariant& reply, const FailedRequest& failure);

    int m_shopType = kNormalProduct;
    QVariant m_productId;
    QVariant m_activitiesId;
    QVariant m_skuCode;
    QString m_productTypeCode;
    bool m_isSports = false;
    ReflushMallDataBlock m_reflushMallDataBlock;
    QString m_specificationCode;
    QString m_specificationName;
    QString m_cartId;

    QVariantMap m_dataDic;
    QVariantMap m_productSpecificationsDic;
    QString m_isSingle;
    QString m_phoneStr;
    QStringList m_imageArray;
    QStringList m_titleImgArray;
    QVariantMap m_attribute;
    QVariantList m_selectMutArr;
    QPointer<HttpTask> m_loading;
    // The newest load; a reply of an abandoned load (the page left while it ran) is dropped.
    LatestRequest m_productLoad;

    QPointer<ScrollView> m_scrollView;
    QPointer<QWidget> m_content;
    QPointer<ProductPicturePager> m_pictures;
    QPointer<QWidget> m_infoView;
    QPointer<QLabel> m_labelGoodsName;
    QPointer<QLabel> m_saleValue;
    QPointer<StrikeThroughLabel> m_oldValue;
    QPointer<QLabel> m_saleNumber;
    QPointer<QLabel> m_labelFindPoints;
    QPointer<QLabel> m_commentNum;
    QPointer<QLabel> m_remainLab;
    QPointer<QLabel> m_remainCountLab;
    QPointer<QWidget> m_classView;
    QPointer<LayoutConstraint> m_classViewHeight;
    QPointer<QLabel> m_attributeLabel;
    QPointer<QWidget> m_tempContentView;
    QPointer<LayoutConstraint> m_heightConstraint;
    QPointer<ProductBuyBar> m_bar;
    QPointer<LSCartButton> m_shopCartButton;
    QPointer<ProductActivityStrip> m_strip;
    QPointer<ProductDetailRows> m_detailRows;
    QPointer<ProductCartGate> m_cartGate;
    QPointer<PicAndTextActionSheet> m_sheet;
    QList<Item> m_listData;
};
