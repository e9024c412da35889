#pragma once

#include "mall/order/CartChangeGate.h"
#include "mall/order/CartListPage.h"
#include "mall/order/GoodsModel.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/views/ImageBrowser.h"
#include "shell/PVBaseViewController.h"
#include "ui/ThrowLineTool.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class PageControl;
class QLabel;
class QPushButton;
class ScrollView;
class ShopCartView;

// A life-service merchant's service product ("CS_productDetViewController" of "CommunityService";
// made plainly by the merchant page, and by scene name by the pages below the catalogue, which
// set its inputs as properties). From the top: the product's pictures (a sideways pager with
// dots, full screen when tapped), its name and sales, its price with minus, count and plus into
// the merchant's cart on the server, its remark, one row per description picture (each as high
// as its picture at the window's width, 370 for a picture that did not load or is not known
// yet), and the merchant's basket bar (checkout, custom request, the cart page).
//
// The page hides the navigation bar while it shows and puts a see-through bar with its own back
// button over the app window instead; whenever it is about to disappear (popped, covered or under
// the login page) it takes that bar away, shows the navigation bar again and hands the basket's
// count and total back to its opener.
//
// The basket's chosen lines (orderArray) hold the page's own goods line for this product. Each time
// the page shows, whichever way it came back (the cart page's back button or the drag, a covering
// page gone), it reads the merchant's cart lines ("ci/shopcart/cart/standard/list/merchant") and
// takes the basket from them: the chosen lines, this product's count and choice, the count and the
// total. A plus or minus that was refused, failed or lost its answer has them read again before the
// next one, or 立即购买, goes (CartChangeGate). `fromStr` "orderMess" (buying an earlier order
// again) also reads them after a plus that newly puts the product among the chosen lines.
//
// Object names for tests: "shangTable", "headView", "scroView", "pageControl", "navView" (on the
// window) with its back button "navBackButton", the flying picture "shopAnimationView", the
// remark row's reuse identifier "remarkCell"; the bar's parts as ShopCartView names them.
class CS_productDetViewController final : public PVBaseViewController,
                                          public ServiceProductPage,
                                          public TableViewDataSource,
                                          public TableViewDelegate,
                                          public ImageBrowserDelegate,
                                          public ThrowLineToolDelegate {
    Q_OBJECT
    Q_PROPERTY(QString pidStr READ pidStr WRITE setPidStr)
    Q_PROPERTY(QString pNameStr READ pNameStr WRITE setPNameStr)
    Q_PROPERTY(QString mNameStr READ mNameStr WRITE setMNameStr)
    Q_PROPERTY(GoodsModelPtr goods READ goods WRITE setGoods)
    Q_PROPERTY(GoodsModelList orderArray READ orderArray WRITE setOrderArray)
    Q_PROPERTY(QString merchID READ merchID WRITE setMerchID)
    Q_PROPERTY(QString fromStr READ fromStr WRITE setFromStr)
    Q_PROPERTY(Money totalPrice READ totalPrice WRITE setTotalPrice)
    Q_PROPERTY(qint64 totalOrders READ totalOrders WRITE setTotalOrders)
    Q_PROPERTY(QString storeStatus READ storeStatus WRITE setStoreStatus)
public:
    static inline const QString kDetailPath = QStringLiteral("ci/standard/service/product/load/one");
    static inline const QString kBuyAgain = QStringLiteral("orderMess");
    static inline const QString kRemarkIdentifier = QStringLiteral("remarkCell");
    static constexpr int kHeaderHeight = 242;
    static constexpr int kViewerPictureHeight = 275;
    static constexpr int kOverlayHeight = 64;
    static constexpr qreal kFailedPictureHeight = 370;
    static constexpr int kRowHeight = 40;

    // What the page reads from its replies, as functions of the reply alone (the page calls them;
    // so do the tests and the fuzz target of the merchant's replies).
    // The details ("ci/standard/service/product/load/one"): refused (a code other than 200),
    // unread (no dictionary as "data"), or read: the record, its pictures' addresses (one per piece
    // of "detailImgs" between commas, empty pieces too; none unless a text) and its description
    // entries ("description", none unless a list).
    struct Detail {
        enum class Outcome { Refused, Unread, Read };
        Outcome outcome = Outcome::Refused;
        QVariantMap record;
        QStringList pictures;
        QVariantList descriptions;
    };
    static Detail detailIn(const QVariant& reply);
    // The record's "remark" when it is a text with something in it, else "".
    static QString remarkOf(const QVariantMap& record);
    // The name row's sales ("已售%1份") and the price row's texts of a record.
    static QString salesText(const QVariantMap& record);
    struct PriceTexts {
        QString price;    // "¥" and "price" in yuan
        QString perUnit;  // "/" and "unit"
        QString original; // "￥" and "marketPrice" in yuan, "/" and "unit"
    };
    static PriceTexts priceTexts(const QVariantMap& record);
    // The picture address of a description entry ({"title", "image"}).
    static QUrl descriptionPicture(const QVariantMap& entry);
    // The basket's chosen lines from the merchant's cart lines, in their order, one per product:
    // this product's line is `own`, which takes its cart line's id, count and choice (count 0 and
    // not chosen without one).
    static GoodsModelList chosenLines(const QVariantList& items, const GoodsModelPtr& own);

    explicit CS_productDetViewController(QObject* parent = nullptr);
    ~CS_productDetViewController() override;

    QString pidStr() const { return m_pidStr; }
    void setPidStr(const QString& pidStr) { m_pidStr = pidStr; }
    QString pNameStr() const { return m_pNameStr; }
    void setPNameStr(const QString& pNameStr) { m_pNameStr = pNameStr; }
    QString mNameStr() const { return m_mNameStr; }
    void setMNameStr(const QString& mNameStr) { m_mNameStr = mNameStr; }
    QString merchID() const { return m_merchID; }
    void setMerchID(const QString& merchID) { m_merchID = merchID; }
    // "orderMess" when opened to buy a line of an earlier order again.
    QString fromStr() const { return m_fromStr; }
    void setFromStr(const QString& fromStr) { m_fromStr = fromStr; }
    // The merchant's status: "CLOSURE" (closed for refitting) refuses plus, checkout and the
    // custom request.
    QString storeStatus() const { return m_storeStatus; }
    void setStoreStatus(const QString& storeStatus) { m_storeStatus = storeStatus; }
    // This product's goods line; its count is the quantity shown.
    GoodsModelPtr goods() const { return m_goods; }
    void setGoods(const GoodsModelPtr& goods) { m_goods = goods; }
    // The basket's chosen lines.
    GoodsModelList orderArray() const { return m_orderArray; }
    void setOrderArray(const GoodsModelList& orderArray) { m_orderArray = orderArray; }
    // The basket's count and total in fen.
    qint64 totalOrders() const { return m_totalOrders; }
    void setTotalOrders(qint64 totalOrders) { m_totalOrders = totalOrders; }
    Money totalPrice() const { return m_totalPrice; }
    void setTotalPrice(Money totalPrice) { m_totalPrice = totalPrice; }
    // Called with the basket's count and total (fen) whenever the page is about to disappear.
    using ReturnTotals = std::function<void(qint64 totalOrders, Money totalPrice)>;
    ReturnTotals returnTotalOrdersAndTotalPrice() const { return m_returnOrderAndPrice; }
    void setReturnTotalOrdersAndTotalPrice(ReturnTotals block) { m_returnOrderAndPrice = std::move(block); }

    // What the details gave: nothing until they arrive.
    QVariantMap storeDic() const { return m_storeDic; }
    QStringList productImageList() const { return m_productImageList; }
    QVariantList descArr() const { return m_descArr; }
    QList<qreal> imageViewHeights() const { return m_imageViewHeights; }

    TableView* shangTable() const { return m_shangTable; }
    QWidget* headView() const { return m_headView; }
    ScrollView* scroView() const { return m_scroView; }
    PageControl* pageControl() const { return m_pageControl; }
    ShopCartView* shopCartView() const { return m_shopCartView; }
    QWidget* navView() const { return m_navView; }
    int navHeight() const { return m_navHeight; }
    // The quantity row's controls, as the row was built last.
    QPushButton* custBtn() const { return m_custBtn; }
    QPushButton* addBtn() const { return m_addBtn; }
    QLabel* buyNumLable() const { return m_buyNumLable; }
    QWidget* productNameView() const { return m_productNameView; }

    // Plus and minus: one unit more or less of the product in the merchant's cart.
    void addInShopingCar();
    void custFromShopingCar();
    // The basket bar's buttons.
    void shopCartClicked();
    void dingZhiAction();
    void submitAction();
    // The pictures full screen, from the one the dots show.
    void didSelect();

    void renovateContent(qreal x, qreal y) override;
    void animationDidFinishWithView(QWidget* view) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    bool isBuyAgain() const { return m_fromStr == kBuyAgain; }
    bool isClosure() const;
    void showClosureAlert(const QString& message);
    QString remark() const { return remarkOf(m_storeDic); }
    void loadDetail();
    void detailReply(const QVariant& reply);
    void buildHeader();
    void loadDescriptionHeights();
    void loadShopCart(const CartChangeGate::Settled& settled);
    void cartLinesReply(const QVariant& reply, const CartChangeGate::Settled& settled);
    void loadOrderArray(const QVariantList& items);
    void judgeIsSelectOrNoSelectWith(const QVariantList& items);
    void changeCart(int step);
    void cartChanged(int step);
    void showTotals();
    void flyToBasket();
    void goBack();
    QWidget* makeNavView();
    QString detailText(const char* key, const QString& fallback) const;

    QString m_pidStr;
    QString m_pNameStr;
    QString m_mNameStr;
    QString m_merchID;
    QString m_fromStr;
    QString m_storeStatus;
    GoodsModelPtr m_goods;
    GoodsModelList m_orderArray;
    qint64 m_totalOrders = 0;
    Money m_totalPrice;
    ReturnTotals m_returnOrderAndPrice;

    QVariantMap m_storeDic;
    bool m_hasDetail = false;
    QStringList m_productImageList;
    QVariantList m_descArr;
    QList<qreal> m_imageViewHeights;
    bool m_cartRequestRunning = false;
    QPointer<CartChangeGate> m_cartGate;
    int m_navHeight = 0;

    QPointer<TableView> m_shangTable;
    QPointer<QWidget> m_headView;
    QPointer<ScrollView> m_scroView;
    QPointer<PageControl> m_pageControl;
    QPointer<ShopCartView> m_shopCartView;
    QPointer<QWidget> m_navView;
    QPointer<QPushButton> m_custBtn;
    QPointer<QPushButton> m_addBtn;
    QPointer<QLabel> m_buyNumLable;
    QPointer<QWidget> m_productNameView;
};
