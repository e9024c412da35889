#pragma once

#include "CartChangeGate.h"
#include "GoodsCategory.h"
#include "platform/foundation/Money.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QPushButton;

// "购物车" (scene "Mall_ShopCarViewController" of "MainStoryboard"): the user's server cart in the
// selected village, one group per seller — each life-service merchant with goods in the cart, and
// the mall's own goods as "社区超市", placed among the merchants by the time of their newest line.
// A group is a header row (seller, village, the delete-mode toggle), a row per line
// (Mall_ShopCarGoodsCell) and a footer row (subtotal, delivery fee, "去结算" or "全部删除").
// Every appearance loads the delivery fee rule ("merchant/freight/view") and the cart
// ("shoppingCarts") again (the lines shown stay until the cart's answer replaces them: a read the
// resident cancels keeps them); a pull down loads both too. At a change of account or village the
// lines and the fee rule go at once and both are loaded for the new choice (ShownFor). Until a fee rule came,
// the footer says the fee is not known (never that there is none). "去结算" opens the product order
// confirmation (mall goods) or the service order confirmation (a merchant's goods); a header or
// line opens its product list, merchant or product, going back to it where it is on the stack.
// Every change of a quantity (a row's step or removal, a group's removal) goes through the page's
// cart gate (CartChangeGate): after one that was refused, failed or lost its answer the cart is
// read again before the next change goes, and "去结算" waits for it too.
//
// Object names for tests: "mTableView".
class Mall_ShopCarViewController final : public PVBaseViewController,
                                         public TableViewDataSource,
                                         public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("购物车");
    static inline const QString kMallName = QStringLiteral("社区超市");
    static inline const QString kDataError = QStringLiteral("数据异常");
    static inline const QString kNoData = QStringLiteral("亲，还没有你要的数据哦");
    static inline const QString kUpdating = QStringLiteral("业务更新中");
    static inline const QString kNetworkError = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kReload = QStringLiteral("重新加载");
    static inline const QString kEmptyCart = QStringLiteral("购物车中没有数据");
    static inline const QString kNothingChosen = QStringLiteral("亲，您还没选择任何商品哦!");
    static inline const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    static constexpr double kPullDownEnd = 1.5;
    static constexpr double kNothingChosenSeconds = 2.0;
    static constexpr int kTitleRowHeight = 38;
    static constexpr int kGoodsRowHeight = 83;
    static constexpr int kLastRowHeight = 40;

    using Block = std::function<void(const GoodsModelList& goods, Money total)>;
    using ReflushMallDataBlock = std::function<void(const QVariantList& summaries)>;

    explicit Mall_ShopCarViewController(QObject* parent = nullptr);
    ~Mall_ShopCarViewController() override;

    // The merchant whose basket the opener shows, and its callback on the way back.
    QString merchID() const { return m_merchID; }
    void setMerchID(const QString& merchID) { m_merchID = merchID; }
    Block block() const { return m_block; }
    void setBlock(Block block) { m_block = std::move(block); }
    // A product list page's refresh with the e-business line summaries, on the way back.
    ReflushMallDataBlock reflushMallDataBlock() const { return m_reflushMallDataBlock; }
    void setReflushMallDataBlock(ReflushMallDataBlock block) { m_reflushMallDataBlock = std::move(block); }

    QList<GoodsCategoryPtr> mallListArray() const { return m_mallListArray; }
    QVariantList selectMutArr() const { return m_selectMutArr; }
    QVariantMap freightDic() const { return m_freightDic; }
    TableView* mTableView() const { return m_tableView; }
    // Whether a group's rows are in delete mode (its header's toggle).
    bool isDeleteState(const QString& merchantId) const { return m_deleteStates.value(merchantId); }

    void loadMallList();
    void reloadData(QAbstractButton* sender) override;
    void getFreightWithVillageId(const QString& villageId);
    // The service groups with the e-business group put before the first group whose "newTime"
    // is earlier than `mallTime`, or at the end.
    static QVariantList timeSequence(const QVariantList& groups, const QVariantMap& mallDic,
                                     const QString& mallTime);
    // The group's total: its selected lines with a count, each at its price times its count.
    static Money getTotalPrice(const GoodsCategory& group) { return group.totalPrice(); }
    void shopCartGoodsCellChange(const QVariantMap& change);
    // A header's toggle: flips its group between the normal and the delete mode.
    void changeOrRemove(QPushButton* button, const QString& merchantId);
    // What a reply to "shoppingCarts" holds for the page: code 200 with a "data" dictionary gives
    // the groups (the e-business group placed among the merchants by time), the e-business line
    // summaries and, when there are e-business lines, the cart count (the sum of their quantities);
    // 400 is the login taken over; anything else is refused, or has no data when "data" is no
    // dictionary. Reads nothing but the reply and the selected village.
    struct Cart {
        enum class Outcome { Groups, LoginTakenOver, Refused, NoData };
        Outcome outcome = Outcome::Refused;
        QList<GoodsCategoryPtr> groups;
        QVariantList summaries;
        std::optional<qint64> count;
    };
    static Cart readCart(const QVariant& reply);
    // The unit price (fen) that a checkout of an e-business line of the cart reply charges:
    // "activitiesPrice" when "isActivities" is "Y" and "activitiesId" is not empty, else
    // "productPrice".
    static Money salePrice(const QVariantMap& line);
    // The reply to "shoppingCarts" as the page shows it (its own request hands it here, after
    // closing the busy indicator it showed): the groups
    // and the stored cart count, the re-login alert for 400, else an empty cart with its failure
    // view.
    void handleCart(const QVariant& reply);
    void back(QAbstractButton* sender) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // Whether a cart request shows the busy indicator (and closes it) or leaves the one on screen.
    enum class Busy { Shown, Kept };
    // The cart from the server, shown; `settled` is told whether it came.
    void requestCart(Busy busy, const CartChangeGate::Settled& settled);
    void cartFailed();
    void showFailure(int status, const QString& tips, const QString& buttonTitle);
    void endRefreshing();
    GoodsCategoryPtr groupOf(const QString& merchantId) const;
    void reloadOrShowEmpty();
    void accountMoney(const QString& merchantId);
    void openMallList();
    void openProduct(const GoodsModel& goods);
    void openMerchant(const GoodsCategory& group);
    void openServiceProduct(const GoodsCategory& group, const GoodsModelPtr& goods);

    QString m_merchID;
    Block m_block;
    ReflushMallDataBlock m_reflushMallDataBlock;
    QList<GoodsCategoryPtr> m_mallListArray;
    QVariantList m_selectMutArr;
    QVariantMap m_freightDic;
    bool m_freightKnown = false; // a fee rule was loaded: until then the fee is not known
    QHash<QString, bool> m_deleteStates;
    QPointer<TableView> m_tableView;
    QPointer<CartChangeGate> m_cartGate;
    bool m_loadShown = false;     // the gate's next read is the page's load, under its busy indicator
    bool m_readForChoice = false; // the cart was asked for a new choice as the page came back
};
