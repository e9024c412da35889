#pragma once

#include "CS_storeDetailViewController.h"
#include "DetailListCell.h"
#include "MenuItemCell.h"
#include "ShopCartView.h"
#include "mall/order/CartChangeGate.h"
#include "mall/order/CartListPage.h"
#include "mall/order/GoodsCategory.h"
#include "platform/foundation/LatestRequest.h"
#include "platform/foundation/Pager.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/navigation/StoryboardSegue.h"
#include "shell/PVBaseViewController.h"
#include "ui/CycleNotificationView.h"
#include "ui/ThrowLineTool.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// A life-service merchant of the selected village ("CS_containerViewController" of
// "CommunityService", titled "商品列表"): its service products twenty a page with plus and minus
// into the merchant's cart on the server, the basket bar (count, total, 立即购买 to the service
// checkout, 定制服务 to the custom request, the basket button to the cart page), and a tab with
// the merchant itself (CS_storeDetailViewController, embedded through the segue "toStoreDetail"),
// whose notices rotate in the strip above the products. A merchant closed for refitting
// ("CLOSURE") refuses plus, buying and the custom request.
//
// Each appearance reads the merchant's cart lines ("ci/shopcart/cart/standard/list/merchant"),
// then page 1 of the products ("ci/standard/service/product/category/merchant"). The chosen goods
// (orderArray) are the cart lines as last read plus the goods changed here: only a product load
// that follows a cart read starts them anew, so a later page or a reload keeps what was added.
// A plus or minus that was refused, failed or lost its answer has the cart lines read again (the
// rows and the basket then show what the server holds) before the next one, or 立即购买, goes
// (CartChangeGate).
//
// Openers set the inputs as properties (pages below the catalogue cannot include it).
//
// Object names for tests: "topView", "goodsBtn", "storeDetailBtn" (tag 6), "markLabel",
// "noticeView", "noticicationView", "rightTableView", "storeDesView", the footer's button
// "dingZhiFooterButton"; the bar's parts as ShopCartView names them.
class CS_containerViewController final : public PVBaseViewController,
                                         public MerchantPage,
                                         public TableViewDataSource,
                                         public TableViewDelegate,
                                         public MenuItemCellDelegate,
                                         public DetailListCellDelegate,
                                         public ThrowLineToolDelegate,
                                         public StoryboardSegue::Source {
    Q_OBJECT
    Q_PROPERTY(QVariant storeId READ storeId WRITE setStoreId)
    Q_PROPERTY(QString titleStr READ titleStr WRITE setTitleStr)
    Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId)
    Q_PROPERTY(QString villageId READ villageId WRITE setVillageId)
    Q_PROPERTY(QVariant storeStatus READ storeStatus WRITE setStoreStatus)
public:
    static inline const QString kTitle = QStringLiteral("商品列表");
    static inline const QString kCartPath = QStringLiteral("ci/shopcart/cart/standard/list/merchant");
    static inline const QString kProductsPath =
        QStringLiteral("ci/standard/service/product/category/merchant");
    static inline const QString kSegue = QStringLiteral("toStoreDetail");
    static inline const QString kFooterTitle = QStringLiteral("没有找到合适的服务，你可以尝试定制服务");
    static inline const QString kClosureCustomMessage =
        QStringLiteral("当前商户处于停业修整中，暂不能提交定制化服务需求！");
    // The message of a cart load that failed.
    static inline const QString kCartFailed = QStringLiteral("购物获取失败");
    static constexpr int kPageSize = 20;
    static constexpr int kStoreTag = 6;
    static constexpr int kTopBarHeight = 40;
    static constexpr int kNoticeHeight = 60;
    static constexpr int kBannerHeight = 32;
    static constexpr int kFooterHeight = 104;
    static constexpr double kMarkSeconds = 0.35;

    explicit CS_containerViewController(QObject* parent = nullptr);
    ~CS_containerViewController() override;

    // The merchant id, as the opener has it (text or number); sent as its text.
    // Another merchant set on a page that has loaded shows that one in every part: nothing of the
    // last one's products, basket, notices, status or merchant tab stays, and the merchant tab
    // loads the new one (the products and the basket load as the page appears).
    QVariant storeId() const { return m_storeId; }
    void setStoreId(const QVariant& storeId);
    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString& titleStr) { m_titleStr = titleStr; }
    QString categoryId() const { return m_categoryId; }
    void setCategoryId(const QString& categoryId) { m_categoryId = categoryId; }
    // Accepted and not used: every request carries the selected village.
    QString villageId() const { return m_villageId; }
    void setVillageId(const QString& villageId) { m_villageId = villageId; }
    // As received: only "CLOSURE" changes what the page does.
    QVariant storeStatus() const { return m_storeStatus; }
    void setStoreStatus(const QVariant& storeStatus) { m_storeStatus = storeStatus; }

    std::optional<QVariantList> allShopCarArr() const { return m_allShopCarArr; }
    QVariantList noviArr() const { return m_noviArr; }
    QList<GoodsCategoryPtr> dataArray() const { return m_dataArray; }
    GoodsModelList orderArray() const { return m_orderArray; }
    qint64 totalOrders() const { return m_totalOrders; }
    Money totalPrice() const { return m_totalPrice; }
    QVariantMap storeDic() const { return m_storeDic; }
    qint64 pageNum() const { return m_pageNum; }
    bool hasNext() const { return m_pager.hasNext(); }
    bool loadDataSuccess() const { return m_loadDataSuccess; }

    ShopCartView* shopCartView() const { return m_shopCartView; }
    CS_storeDetailViewController* storeDetaiVC() const { return m_storeDetaiVC; }
    TableView* rightTableView() const { return m_rightTableView; }
    QPushButton* goodsBtn() const { return m_goodsBtn; }
    QPushButton* storeDetailBtn() const { return m_storeDetailBtn; }
    QPushButton* lastBtn() const { return m_lastBtn; }
    QLabel* markLabel() const { return m_markLabel; }
    QWidget* noticeView() const { return m_noticeView; }
    int noticeViewHeight() const { return m_noticeViewHeight; }
    CycleNotificationView* noticicationView() const { return m_noticicationView; }
    QWidget* storeDesView() const { return m_storeDesView; }
    QWidget* tableViewYesFooter() const { return m_tableViewYesFooter; }

    // Two ids name the same product when their whole-number values agree; ids that are no numbers
    // are compared as texts (every such id would otherwise read as 0 and match any other).
    static bool sameId(const QVariant& a, const QVariant& b);
    // A cart line's "selected": true, or the whole number 1.
    static bool isChosen(const QVariant& selected);
    // The merchant page made from its scene with these inputs, pushed on `navigation`, animated
    // (nothing without a navigation stack). The storeId goes as its text.
    static void pushMerchant(NavigationController* navigation, const QString& villageId,
                             const QString& categoryId, const QVariant& storeId, const QVariant& storeStatus,
                             const QVariant& titleStr);

    // The totals of the selected cart lines: units (held at qint64's limits) and sale price × units
    // (in Money: every fen of a basket of any size counts).
    static std::pair<qint64, Money> selectedTotals(const QVariantList& lines);

    void judgeIsSelectOrNoSelectWith(const QVariantList& lines);
    void loadDataWithPageNum(const QString& page);
    void goodsAction(QPushButton* sender);
    void shopCartClicked();
    void submitActionList();
    void dingZhiAction();
    void setUpNotificationViewWithHeigh(int height, const QStringList& notices);
    void reloadData(QAbstractButton* sender) override;

    void menuItemCellDidClickPlusButton(MenuItemCell* cell) override;
    void menuItemCellDidClickMinusButton(MenuItemCell* cell) override;
    void orderDetailCellPlusButtonClicked(DetailListCell* cell) override;
    void orderDetailCellMinusButtonClicked(DetailListCell* cell) override;
    void animationDidFinishWithView(QWidget* view) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QString storeIdText() const;
    bool isClosure() const;
    void showClosureAlert(const QString& message);
    // Reads the basket (the merchant's cart lines) through the cart gate, then page 1 of the
    // products when `withProducts`.
    void readBasket(bool withProducts);
    void loadShopCart(bool withProducts, const CartChangeGate::Settled& settled);
    void cartReply(const QVariant& reply, bool withProducts, const CartChangeGate::Settled& settled);
    void countsFromCartLines();
    void loadProducts(const QString& page, bool afterCartRead);
    void productsReply(const QVariant& reply, bool afterCartRead, int page);
    void showOtherMerchant();
    void productsFailed();
    GoodsModelPtr goodsRecord(const QVariantMap& item) const;
    std::optional<QVariantMap> cartLineFor(const QVariant& productId) const;
    void appendSelectedCartLines(const QString& iconKey);
    void deleteShopCarGoodsWithGoods(const GoodsModelPtr& goods);
    void showTotals();
    void endRefreshing();
    void loadMore();
    void layoutBelowNotices();
    QWidget* makeFooter();
    void flyToBasket(MenuItemCell* cell);

    QVariant m_storeId;
    QString m_titleStr;
    QString m_categoryId;
    QVariant m_storeStatus;
    QString m_villageId;

    std::optional<QVariantList> m_allShopCarArr;
    QVariantList m_noviArr;
    QList<GoodsCategoryPtr> m_dataArray;
    GoodsCategoryPtr m_goodsCategory;
    GoodsModelList m_orderArray;
    qint64 m_totalOrders = 0;
    Money m_totalPrice;
    QVariantMap m_storeDic;
    qint64 m_pageNum = 1;            // the page asked for last
    Pager m_pager;                   // the pages shown: a load-more asks for the one after the last
    LatestRequest m_productsRequest; // the newest page request: older replies are dropped
    QPointer<CartChangeGate> m_cartGate;
    bool m_productsAfterCart = false; // the next basket read also loads page 1 of the products
    bool m_loadDataSuccess = false;
    int m_noticeViewHeight = 0;

    QPointer<ShopCartView> m_shopCartView;
    QPointer<CS_storeDetailViewController> m_storeDetaiVC;
    QPointer<QWidget> m_topView;
    QPointer<QPushButton> m_goodsBtn;
    QPointer<QPushButton> m_storeDetailBtn;
    QPointer<QPushButton> m_lastBtn;
    QPointer<QLabel> m_markLabel;
    QPointer<QWidget> m_noticeView;
    QPointer<CycleNotificationView> m_noticicationView;
    QPointer<TableView> m_rightTableView;
    QPointer<QWidget> m_storeDesView;
    QPointer<QWidget> m_tableViewYesFooter;
    QRect m_basketFrame;
};
