#pragma once

#include "GoodsModel.h"
#include "SingleSubmission.h"
#include "SubmittedOrderSearch.h"
#include "VillageAddressRead.h"
#include "net/VillageReads.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariantList>
#include <QVariantMap>

// "确定订单": turns a basket of one life-service merchant's standard services into a service
// order. The opener hands over the goods lines, the merchant ({"storeId", "storeName"}) and the
// total in fen; the page shows the service address (the default, else the first of the village),
// the merchant, the goods, a remark and the amount. "提交订单" asks whether the merchant is open
// ("merchant/agent", order type 2), checks the remark and the address, creates the order
// ("ci/order/standard/add") and opens the pay sheet, or the service order list when nothing is to
// be paid. Shown again after another village was chosen, it drops the old village's address
// (and a reply still due for it) and reads the new village's.
//
// Submitting runs once from the tap to the final reply, across the hours check and its alert;
// once an order was created the page sends nothing more. The order is the page's act (ActGate).
// Nothing in it as sent names it, so before the first order the page reads the resident's service
// orders in progress ("ci/order/standard/app/list"); when an order call's outcome is unknown (its
// wait cancelled, its answer lost) it reads them again: a new order of the merchant, lines, amount,
// village and remark sent is the one it made, and the page goes on as after its success; without
// one no order was made, and the next 提交 submits again. No submission goes until that read has
// ended.
//
// Object names for tests: "tableView", "shiFuLable", "submitBtn".
class newSubmitOrderViewController final : public PVBaseViewController,
                                           public TableViewDataSource,
                                           public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("确定订单");
    static inline const QString kSubmitTitle = QStringLiteral("提交订单");
    static inline const QString kAddressPath = VillageAddressRead::kPath;
    static inline const QString kHoursPath = QStringLiteral("merchant/agent");
    static inline const QString kSubmitPath = QStringLiteral("ci/order/standard/add");
    static inline const QString kOrdersPath = QStringLiteral("ci/order/standard/app/list");
    static inline const QString kBusy = QStringLiteral("请稍后...");
    static inline const QString kNetworkError = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kWeakNetwork = QStringLiteral("网络不给力");
    static inline const QString kNoAddress = QStringLiteral("暂无收货地址");
    static inline const QString kUpdating = QStringLiteral("业务更新中");
    static inline const QString kFillAddress = QStringLiteral("请填写收货地址");
    static inline const QString kRemarkTooLong = QStringLiteral("留言信息过多");
    static inline const QString kDataError = QStringLiteral("数据异常");
    static inline const QString kTipTitle = QStringLiteral("温馨提示");
    static inline const QString kResting =
        QStringLiteral("当前商户处于休息中，你购买的服务产品将在恢复营业后立即上门为您服务！");
    static inline const QString kClosed = QStringLiteral("当前商户处于停业修整中，暂不能进行服务购买！");
    static inline const QString kCancelTitle = QStringLiteral("取消");
    static inline const QString kConfirmTitle = QStringLiteral("确认");
    static constexpr int kRemarkLength = 50;
    static constexpr int kAddressRowHeight = 70;
    static constexpr int kShopTitleRowHeight = 44;
    static constexpr int kGoodsRowHeight = 100;
    static constexpr int kRemarkRowHeight = 132;
    static constexpr int kTotalRowHeight = 48;

    explicit newSubmitOrderViewController(QObject* parent = nullptr);
    ~newSubmitOrderViewController() override;

    GoodsModelList orderArray() const { return m_orderArray; }
    void setOrderArray(const GoodsModelList& orderArray) { m_orderArray = orderArray; }
    // {"storeId": the merchant id, "storeName"}.
    QVariantMap storeDic() const { return m_storeDic; }
    void setStoreDic(const QVariantMap& storeDic) { m_storeDic = storeDic; }
    // The order total in fen, as the opener computed it.
    Money orderPrice() const { return m_orderPrice; }
    void setOrderPrice(Money orderPrice) { m_orderPrice = orderPrice; }

    QVariantMap addressMessDic() const { return m_addressMessDic; }
    QVariantList allDressArr() const { return m_allDressArr; }
    // The remark as the page keeps it.
    QString remark() const { return m_remark; }

    TableView* mTableView() const { return m_mTableView; }
    QLabel* shiFuLable() const { return m_shiFuLable; }
    QPushButton* submitBtn() const { return m_submitBtn; }
    QLineEdit* beiZhuTextField() const { return m_beiZhuTextField; }

    // What the page does with the merchant's hours (read by CheckoutReplies::hoursIn): go on with
    // the order, ask first (resting), offer to leave (closed for refitting), say the business is
    // being updated, or end the submission with `error` (never empty for a refusal; "" ends it
    // quietly).
    struct HoursStep {
        enum class Kind { GoOn, AskResting, AskClosure, Updating, End };
        Kind kind = Kind::End;
        QString error;
    };
    static HoursStep hoursStep(const QVariant& reply);
    // The error a refused order is told with: the server's message, or kDataError without one.
    static QString refusalText(const QString& message);
    // Whether `order`, a record of the service order list, is the order of `sent` (the order
    // call's fields) with `lines` for `price`: its merchant, village, remark, amount and lines
    // (each product's count).
    static bool isOrderOf(const QVariantMap& order, const QVariantMap& sent, const GoodsModelList& lines,
                          Money price);

    void getAddressList();
    // "提交订单": the merchant's hours, the checks, then the order.
    void submitAction();
    // Only closes the keyboard.
    void chooseFaPiao();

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
    void handleAddresses(const QVariant& reply);
    void openAddressPage();
    void remarkEdited(const QString& text);
    void handleHours(const QVariant& reply);
    // The checks, then the order, waited for with the busy indicator (its cancel cancels the
    // order's request).
    void goOnWithOrder();
    // Opens the service order list (type 1), which reads the orders from the server.
    void showServiceOrders();
    // The orders before the first order call, then the call.
    void submitOrder();
    void sendOrder();
    void handleSubmit(const QVariant& reply);
    // A submission that ended without an order made: `error` (if any) is told, the next may go.
    void endSubmission(const QString& error = QString());
    // The gate's read: the service orders again; the order in doubt that they hold was made.
    void rereadOrders(ActGate::Settled settled);

    GoodsModelList m_orderArray;
    QVariantMap m_storeDic;
    Money m_orderPrice;
    QVariantMap m_addressMessDic;
    QVariantList m_allDressArr;
    QString m_remark;
    // The address reads: the village they were for, and the newest one's ticket.
    VillageReads m_addressReads;
    SingleSubmission m_submission;
    QPointer<ActGate> m_gate;
    SubmittedOrderSearch m_orders{kOrdersPath, {{QStringLiteral("listType"), 1}}};
    QPointer<TableView> m_mTableView;
    QPointer<QLabel> m_shiFuLable;
    QPointer<QPushButton> m_submitBtn;
    QPointer<QLineEdit> m_beiZhuTextField;
};
