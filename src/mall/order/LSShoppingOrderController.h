#pragma once

#include "OrderRereader.h"
#include "platform/foundation/Money.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/LSBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class Mall_orderListViewController;
class QLabel;
class QPushButton;
struct Notification;

// "订单详情" of one product order. The order list hands it `orderId`, `infoDic` (a copy of the
// listed order), the two flags it decides (kept, not used here) and `mallVC`, the list itself.
//
// The status and the buttons follow `infoDic` "appStatus" (initView()), which only this page's own
// actions change ("AR" after a refund request, "S" after the receipt, "C" once every item is
// reviewed). The order itself ("productOrders/id" through LSOrderNetHelper) is loaded on every
// appearance and fills the receiver, address, times, amounts and the goods table; a failed load
// leaves the page as it was. Cancel and delete ask first, then pop the page; confirming the
// receipt keeps it. The order list hears of cancel, delete and receipt by notification, of the
// last review through commitSuccessWithOrderId(). A cancel, delete or receipt whose outcome is in
// doubt (its wait cancelled, refused, its reply lost) has the order read again, its status and
// buttons too, and the list read again when it shows.
//
// Object names for tests: "tableview", "headerView", "footerView", "ordernobg", "addressView",
// the labels "orderIdLabel", "statusLabel", "personLabel", "phoneLabel", "addressInfo",
// "orderTimeLabel", "payTimeLabel", "receiveTimeLabel", "finalAmountLabel", "transportValue",
// "kaQuanValueLabel", "allAmountLabel", "totalCountLabel"; the bars "btnBackview" ("cancelBtn",
// "payBtn"), "bottomViewBg" ("deleteBtn", "moreBtn"), "commentView" ("commentBtn"); the buttons
// "sendTuiKuanBtn" and "contactBtn".
class LSShoppingOrderController final : public LSBaseViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate,
                                        public OrderRereader {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("订单详情");
    static inline const QString kCancelPath = QStringLiteral("orders/cancel");
    static inline const QString kDeletePath = QStringLiteral("orders/id");
    static inline const QString kReceiptPath = QStringLiteral("common/order/o2o/comfirm");
    static inline const QString kRefundTitle = QStringLiteral("申请退款");
    static inline const QString kReceiptTitle = QStringLiteral("确认收货");
    static inline const QString kRefundStatusTitle = QStringLiteral("退款状态");
    static inline const QString kDeleteTitle = QStringLiteral("删除订单");
    static inline const QString kBuyAgainTitle = QStringLiteral("再次购买");
    static inline const QString kAskCancel = QStringLiteral("确认取消此订单？");
    static inline const QString kAskDelete = QStringLiteral("确认删除此订单？");
    static inline const QString kAskReceipt = QStringLiteral("是否确认收货？");
    static inline const QString kCancelled = QStringLiteral("取消订单成功");
    static inline const QString kDeleted = QStringLiteral("删除订单成功");
    static inline const QString kLoadFailed = QStringLiteral("网络异常");
    static inline const QString kUpdating = QStringLiteral("业务更新中");
    static inline const QString kNoPhone = QStringLiteral("暂无商家电话");
    static inline const QString kReviewType = QStringLiteral("商品类");
    static constexpr double kErrorSeconds = 1.5;
    static constexpr int kBarHeight = 44;

    explicit LSShoppingOrderController(QObject* parent = nullptr);
    ~LSShoppingOrderController() override;

    QString orderId() const { return m_orderId; }
    void setOrderId(const QString& orderId) { m_orderId = orderId; }
    QVariantMap infoDic() const { return m_infoDic; }
    void setInfoDic(const QVariantMap& infoDic) { m_infoDic = infoDic; }
    bool shouldShowCommentBtn() const { return m_shouldShowCommentBtn; }
    void setShouldShowCommentBtn(bool shows) { m_shouldShowCommentBtn = shows; }
    bool shouldShowPayAndCancelBtn() const { return m_shouldShowPayAndCancelBtn; }
    void setShouldShowPayAndCancelBtn(bool shows) { m_shouldShowPayAndCancelBtn = shows; }
    Mall_orderListViewController* mallVC() const;
    void setMallVC(Mall_orderListViewController* list);
    // When set, the next appearance only clears it and loads nothing (nothing sets it).
    bool isOpenAddress() const { return m_isOpenAddress; }
    void setIsOpenAddress(bool open) { m_isOpenAddress = open; }

    QVariantMap dataDic() const { return m_dataDic; }
    QVariantList productArray() const { return m_productArray; }
    Money payAmount() const { return m_payAmount; }

    // Shows the status and the buttons of `infoDic` "appStatus".
    void initView();
    // Loads the order (not without internet).
    void getProductOrder();
    // Loads the order and shows its status as the server holds it; the list follows.
    void rereadOrders() override;

    // The buttons' actions; the ones that read their button's title take it as `sender`.
    void cancel();
    void pay();
    void sendTuiKuanBtn(QPushButton* sender);
    void deleteOrder(QPushButton* sender);
    void onceMorePay(QPushButton* sender);
    void comment();
    void callAction();

    void cacelOrderA();
    void deletedOrderA();
    void sureOrderAcion();
    void applyRefund();
    void toRefundStatusVC();
    void buyMore();
    // The records buyMore() hands the order confirmation, their total in fen, and their count of
    // goods (the lines' quantities added, held at qint64's limits).
    static QVariantList buyAgainRecords(const QVariantList& lines);
    static Money linesTotal(const QVariantList& lines);
    static qint64 linesCount(const QVariantList& lines);
    // Every goods line of the order was reviewed: the list hears of it, the order becomes "C".
    void commitSuccessWithOrderId(const QString& orderId);
    // One item reviewed (a notification with "orderItemId"; nothing registers it): its line is
    // marked reviewed; once every line is, the order becomes "appraisalStatus" "Y" and "appStatus"
    // "C", the pay-and-cancel bar goes and the table grows by 50 points.
    void commentSuccedd(const Notification& notification);
    // Button 1 of an alert opens the pay sheet; the page shows no such alert.
    void alertViewClickedButtonAtIndex(int buttonIndex);
    // Both do nothing.
    void updateOrder() {}
    void segAddress(QObject*) {}

    TableView* tableview() const { return m_tableview; }
    QLabel* labelNamed(const QString& name);
    QPushButton* cancelBtn() const { return m_cancelBtn; }
    QPushButton* payBtn() const { return m_payBtn; }
    QPushButton* sendTuiKuanButton() const { return m_sendTuiKuanBtn; }
    QPushButton* deleteBtn() const { return m_deleteBtn; }
    QPushButton* moreBtn() const { return m_moreBtn; }
    QPushButton* commentBtn() const { return m_commentBtn; }
    QPushButton* contactBtn() const { return m_contactBtn; }
    QWidget* btnBackview() const { return m_btnBackview; }
    QWidget* bottomViewBg() const { return m_bottomViewBg; }
    QWidget* commentView() const { return m_commentView; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void handleOrder(const QVariant& reply);
    void fillOrder(const QVariantMap& data);
    // `infoDic` with "appStatus" and "status" set to `status`.
    void setInfoStatus(const QString& status);
    void pushPage(ViewController* page);

    QString m_orderId;
    QVariantMap m_infoDic;
    bool m_shouldShowCommentBtn = false;
    bool m_shouldShowPayAndCancelBtn = false;
    QPointer<Mall_orderListViewController> m_mallVC;
    // The next loaded order's status replaces the one the page shows (after a re-read).
    bool m_statusFromServer = false;
    QVariantMap m_dataDic;
    QVariantList m_productArray;
    Money m_payAmount;
    bool m_isOpenAddress = false;
    bool m_pushedIntoModify = false;
    // Kept as the order's address fields; nothing fills them.
    QString m_provinceId, m_province, m_cityId, m_city, m_countyId, m_county, m_deliveryAddress;

    QPointer<TableView> m_tableview;
    QPointer<QWidget> m_headerView;
    QPointer<QWidget> m_footerView;
    QPointer<QWidget> m_btnBackview;
    QPointer<QWidget> m_bottomViewBg;
    QPointer<QWidget> m_commentView;
    QPointer<QPushButton> m_cancelBtn;
    QPointer<QPushButton> m_payBtn;
    QPointer<QPushButton> m_sendTuiKuanBtn;
    QPointer<QPushButton> m_deleteBtn;
    QPointer<QPushButton> m_moreBtn;
    QPointer<QPushButton> m_commentBtn;
    QPointer<QPushButton> m_contactBtn;
};
