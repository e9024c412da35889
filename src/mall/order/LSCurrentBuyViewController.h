#pragma once

#include "CheckoutAmounts.h"
#include "CheckoutCoupons.h"
#include "CheckoutLines.h"
#include "CheckoutReads.h"
#include "CheckoutSubmission.h"
#include "mall/member/CheckoutCoupon.h"
#include "platform/foundation/Money.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/LSBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// "确认订单": turns e-business goods into a product order. The opener hands over the goods lines
// (checkout line dictionaries: the cart's selected lines, or the lines bought at once) and their
// subtotal in fen, which every amount starts from. The page shows the delivery address, the goods,
// the remark, the applied coupon and the amounts; "提交订单" checks the mall's hours
// ("merchant/agent"), submits "orders/submit" and opens the pay sheet or the product order list.
//
// Its data come in steps: the addresses and the delivery fee rule at once, the usable coupons (and
// the wallet record) after a good fee reply; the first coupon is applied until the resident
// chooses another. The busy indicator of these loads closes once none of them runs. Submitting
// runs once from the tap to the final reply, and after an accepted order sends nothing more. A
// submission whose outcome is unknown (its wait cancelled, its answer lost) is settled by the
// resident's product orders in progress, read before the first submission and again after it: an
// order listed that was not there before, of the lines sent, is the one it made, and the page goes
// on to it as after its answer (the pay sheet or the order list); with none, the coupons and the
// cart's count are read again and the next submission may go. No submission goes before that read
// succeeded.
//
// A fee that is not known (its rule not loaded yet, or its call failed) is never shown as none:
// the fee, the totals and the payable amount say "未知", the coupons (whose offer depends on the
// total) are not asked, and "提交订单" or the coupon line asks for the fee again rather than go on.
//
// Shown again after another village was chosen, it drops what it read for the old one (address,
// fee, coupons, and replies still due for them) and reads the new village's.
//
// Its parts: the goods lines (CheckoutLines), the coupons offered and applied (CheckoutCoupons),
// the amounts (CheckoutAmounts), its reads (CheckoutReads) and its act, the order
// (CheckoutSubmission). The page puts them together and shows them.
//
// Object names for tests: "tableView", "shiFuLable", "normalPayBtn".
class HttpTask;
class LSCurrentBuyViewController final : public LSBaseViewController,
                                         public TableViewDataSource,
                                         public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("确认订单");
    static inline const QString kSubmitTitle = QStringLiteral("提交订单");
    static inline const QString kAddressPath = CheckoutReads::kAddressPath;
    static inline const QString kFreightPath = CheckoutReads::kFreightPath;
    static inline const QString kCouponPath = CheckoutReads::kCouponPath;
    static inline const QString kHoursPath = CheckoutSubmission::kHoursPath;
    static inline const QString kSubmitPath = CheckoutSubmission::kSubmitPath;
    static inline const QString kNetworkError = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kNoAddress = QStringLiteral("暂无收货地址");
    static inline const QString kFillAddress = QStringLiteral("请填写收货地址");
    static inline const QString kNoCoupons = QStringLiteral("暂无优惠券");
    static inline const QString kNotUsingCoupon = QStringLiteral("不使用优惠券");
    // An amount that depends on a delivery fee not known; the fee itself, where the coupons and a
    // held submission say why.
    static inline const QString kUnknownAmount = QStringLiteral("未知");
    static inline const QString kFeeUnknown = QStringLiteral("配送费未知");
    // The server's refusals of the applied coupon at submission.
    static inline const QString kCouponUnusable = QStringLiteral("优惠券不可用");
    static inline const QString kCouponConditionMissed = QStringLiteral("未达到优惠券使用条件");
    static constexpr int kNoCouponRow = CheckoutCoupons::kNoCouponRow;
    static constexpr int kRemarkLength = 50;
    static constexpr int kAddressRowHeight = 70;
    static constexpr int kGoodsRowHeight = 100;
    static constexpr int kSummaryRowHeight = 213;
    static constexpr int kTotalsRowHeight = 138;

    explicit LSCurrentBuyViewController(QObject* parent = nullptr);
    ~LSCurrentBuyViewController() override;

    // The goods lines (checkout line dictionaries), in order.
    QVariantList products() const { return m_products.lines(); }
    void setProducts(const QVariantList& products) { m_products.setLines(products); }
    // The goods subtotal, as the opener computed it.
    Money orderPrice() const { return m_orderPrice; }
    void setOrderPrice(Money orderPrice) { m_orderPrice = orderPrice; }
    // The lines are selected cart lines: the server takes them from the cart itself.
    bool isFromShopCar() const { return m_isFromShopCar; }
    void setIsFromShopCar(bool isFromShopCar) { m_isFromShopCar = isFromShopCar; }
    // A direct purchase: the submission carries the lines.
    bool isZxLimit() const { return m_isZxLimit; }
    void setIsZxLimit(bool isZxLimit) { m_isZxLimit = isZxLimit; }

    QVariantMap addressMessDic() const { return m_addressMessDic; }
    QVariantList allDressArr() const { return m_allDressArr; }
    QVariantMap freightDic() const { return m_freightDic; }
    // Whether the delivery fee rule was loaded.
    bool feeKnown() const { return m_feeKnown; }
    QList<CheckoutCoupon> stampsList() const { return m_coupons.stamps(); }
    // The coupon reply's "wallet" record (empty when it is none); only read for being empty.
    QVariantMap walletDic() const { return m_coupons.wallet(); }
    // The applied coupon's index in stampsList, or kNoCouponRow.
    int selectCardRow() const { return m_coupons.selectedRow(); }

    TableView* tableView() const { return m_tableView; }
    QLabel* shiFuLable() const { return m_shiFuLable; }
    QPushButton* normalPayBtn() const { return m_normalPayBtn; }
    QLineEdit* beiZhuTextField() const { return m_beiZhuTextField; }

    // The fee rule of a fee reply: code 200 with a dictionary as "data"; none otherwise (the fee
    // stays unknown).
    static std::optional<QVariantMap> feeRuleIn(const QVariant& reply);

    // The amounts (CheckoutAmounts of the page's fee rule, subtotal and applied coupon): the
    // delivery fee for a subtotal, the applied coupon's amount and the payable amount (which is
    // also written into the bottom bar).
    Money calculateFreight(Money subtotal) const;
    Money getCardLessPrice() const;
    Money getShiFuPrice();
    // What the coupon request sends as "totalPrice": subtotal and fee in yuan, a plain number.
    QString couponTotalPrice() const;
    // Merges product or promotion records into the lines (matched by product id and SKU code).
    void refreshDatas(const QVariant& records);
    void exchangeProductData(const QVariantMap& record, bool activity);

    // The reads of the addresses and of the fee rule; each returns its request, for the wait the
    // page shows for it (none for a fee read while one runs).
    HttpTask* getAddressList();
    HttpTask* getFreightInfo();
    // The fee asked again for the resident (busy indicator; a failure said as an error); the
    // coupons follow it.
    void askFeeAgain();
    void getStampAndWallet();
    // The coupons again after a submission that the server refused or whose answer was lost,
    // without the busy indicator (the failure's text stays readable). The applied coupon stays
    // applied while the server still offers it; `refused` (a coupon the server refused) goes.
    void reloadCouponsAfterSubmission(const QVariant& refused = QVariant());
    // "提交订单": the address check, the mall's hours, then the order.
    void payAction();
    // The order of a submission begun (CheckoutSubmission's act: once the orders in progress
    // before it are known).
    void submitOrder();
    // The coupon line of the summary row.
    void chooseCardAction();

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    // The addresses and the fee rule of the selected village (the coupons follow the fee); the
    // replies of earlier reads no longer count.
    void readForVillage();
    // What was read for the village shown before goes.
    void forgetVillage();
    void handleAddresses(const QVariant& reply);
    // The fee call's outcome: a rule (the coupons follow), or none (the fee stays unknown).
    void feeAnswered(const QVariant& reply, bool failed);
    void handleCoupons(const QVariant& reply);
    void closeLoadIndicatorWhenIdle();
    void openAddressPage();
    void fillSummary(TableViewCell* cell);
    void fillTotals(TableViewCell* cell);
    void remarkEdited(const QString& text);
    // The mall's hours, then the order (the page's act goes on to it).
    void serviceTime();
    // What a submission sends now.
    CheckoutSubmission::Order order() const;
    // The server refused the order: a refused coupon is read again without it.
    void submissionRefused(const QString& message);

    CheckoutLines m_products;
    Money m_orderPrice;
    bool m_isFromShopCar = false;
    bool m_isZxLimit = false;
    QVariantMap m_addressMessDic;
    QVariantList m_allDressArr;
    QVariantMap m_freightDic;
    bool m_feeKnown = false;
    // The fee is being asked again for the resident: its failure is said.
    bool m_feeAskedAgain = false;
    CheckoutCoupons m_coupons;
    QString m_remark;
    QPointer<CheckoutReads> m_reads;
    QPointer<CheckoutSubmission> m_submission;
    QPointer<TableView> m_tableView;
    QPointer<QLabel> m_shiFuLable;
    QPointer<QPushButton> m_normalPayBtn;
    QPointer<QLineEdit> m_beiZhuTextField;
};
