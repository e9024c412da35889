#pragma once

#include "OrderRereader.h"
#include "account/VillagePickerReturnPage.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantMap>
#include <functional>

class ScrollView;

// "订单详情" of one standard service order: loads the order once ("ci/order/standard/view"),
// shows the receiver, the merchant, the goods (one Mall_orderMessGoodsView of 84 points each),
// the amounts, number and time, and a bar of at most two buttons by the order's status: delete
// and cancel (after a question), pay, confirm as done, refund request and status, comment, buy
// again. A goods item opens its service product, buying again the merchant; both only in the
// order's own village (otherwise the page asks whether to switch villages).
//
// What changed is handed back through `changeResult`: the order record when the resident leaves
// with the back button after a status changed here, or {"section", "useStatus": "deleted"} after a
// deletion (the page then closes). Until an order record is shown the bar stays hidden and does
// nothing, so an order of unknown status is never cancelled, paid or deleted. A cancel, delete or
// confirmation whose outcome is in doubt (its wait cancelled, refused, its reply lost) has the
// order read again; the record read is then what the back button hands back.
//
// Object names for tests: "userNameLable", "phoneLable", "addressLable", "merchantLable",
// "orderStatusLable", "allBuyCountLable", "orderAmountLable", "realOrderAmountLable",
// "orderNumLable", "orderStarTimeLable", "goodsView", "downLeftBtn", "downRightBtn".
class Mall_orderMessViewController final : public PVBaseViewController,
                                           public OrderRereader,
                                           public VillagePickerReturnPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("订单详情");
    static inline const QString kViewPath = QStringLiteral("ci/order/standard/view");
    static inline const QString kConfirmPath = QStringLiteral("ci/order/standard/confirm");
    static inline const QString kCancelPath = QStringLiteral("ci/order/standard/cancel");
    static inline const QString kDeletePath = QStringLiteral("ci/order/standard/delete");
    static inline const QString kUpdating = QStringLiteral("业务更新中");
    static inline const QString kDeleteQuestion = QStringLiteral("确认删除此订单?");
    static inline const QString kCancelQuestion = QStringLiteral("确认取消此订单?");
    static constexpr int kLeftTag = 5;
    static constexpr int kRightTag = 6;
    static constexpr int kBarHeight = 43;
    using ChangeResult = std::function<void(const QVariantMap& result)>;

    // What a status shows: its text and the bar's buttons (image and title; an empty title: the
    // button is hidden). An unknown status is not `known`: the bar stays as it was.
    enum class Action {
        None,
        Delete,
        BuyAgain,
        Cancel,
        Pay,
        RefundRequest,
        RefundStatus,
        ConfirmDone,
        Comment
    };
    struct StatusLook {
        bool known = false;
        QString text;
        QString leftImage;
        QString leftTitle;
        Action left = Action::None;
        QString rightImage;
        QString rightTitle;
        Action right = Action::None;
    };
    static StatusLook statusLook(qint64 status);

    explicit Mall_orderMessViewController(QObject* parent = nullptr);

    QString orderId() const { return m_orderId; }
    void setOrderId(const QString& orderId) { m_orderId = orderId; }
    int section() const { return m_section; }
    void setSection(int section) { m_section = section; }
    ChangeResult changeResult() const { return m_changeResult; }
    void setChangeResult(ChangeResult changeResult) { m_changeResult = std::move(changeResult); }
    // Kept for the opener; the merchant comes from the order record.
    QString merchantId() const { return m_merchantId; }
    void setMerchantId(const QString& merchantId) { m_merchantId = merchantId; }

    QVariantMap orderMessDic() const { return m_orderMessDic; }
    qint64 orderStatus() const { return m_orderStatus; }
    QVariantMap resultDic() const { return m_resultDic; }
    int goodsViewHight() const { return m_goodsViewHight; }

    QLabel* userNameLable() const { return m_userNameLable; }
    QLabel* phoneLable() const { return m_phoneLable; }
    QLabel* addressLable() const { return m_addressLable; }
    QLabel* merchantLable() const { return m_merchantLable; }
    QLabel* merchantTypeLable() const { return m_merchantTypeLable; }
    QLabel* orderStatusLable() const { return m_orderStatusLable; }
    QLabel* allBuyCountLable() const { return m_allBuyCountLable; }
    QLabel* orderAmountLable() const { return m_orderAmountLable; }
    QLabel* realOrderAmountLable() const { return m_realOrderAmountLable; }
    QLabel* orderNumLable() const { return m_orderNumLable; }
    QLabel* orderStarTimeLable() const { return m_orderStarTimeLable; }
    QWidget* goodsView() const { return m_goodsView; }
    QPushButton* downLeftBtn() const { return m_downLeftBtn; }
    QPushButton* downRightBtn() const { return m_downRightBtn; }
    QPushButton* tuikunButton() const { return m_tuikunButton; }

    void loadOrderData();
    // Loads the order again; the record read becomes the result handed back.
    void rereadOrders() override;
    void loadDataForView(const QVariantMap& record);
    void loadGoodsViewForm(const QVariantList& items);
    void fromOrderStatus(qint64 status);
    void setDownBtnDisplayWithOrderStatus(qint64 status);
    // The bar's buttons: tag 5 left, 6 right, by the current status.
    void changeOrderAction(QPushButton* sender);
    void sureServerEnd();
    void cancelledOrder();
    void deleteOrderAction();
    void toShopAction();
    // A goods view's tap, with its index in the order's "items".
    void selectedGoods(int index);
    void chooseVillage();

    void back(QAbstractButton* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void handleLoad(const QVariant& reply);
    void runAction(Action action);
    // A status changed here: written into the record, which becomes the result to hand back.
    void setStatus(qint64 status, bool refill);
    void layoutContent();

    QString m_orderId;
    int m_section = 0;
    ChangeResult m_changeResult;
    QString m_merchantId;
    QVariantMap m_orderMessDic;
    qint64 m_orderStatus = -2;
    QVariantMap m_resultDic;
    bool m_shown = false;     // an order record is on the page
    bool m_rereading = false; // the next record read is handed back
    StatusLook m_look;        // what the bar offers now
    int m_goodsViewHight = 0;

    QPointer<ScrollView> m_scrollView;
    QPointer<QWidget> m_lowerPart;
    QPointer<QLabel> m_userNameLable;
    QPointer<QLabel> m_phoneLable;
    QPointer<QLabel> m_addressLable;
    QPointer<QLabel> m_merchantLable;
    QPointer<QLabel> m_merchantTypeLable;
    QPointer<QLabel> m_orderStatusLable;
    QPointer<QLabel> m_allBuyCountLable;
    QPointer<QLabel> m_orderAmountLable;
    QPointer<QLabel> m_realOrderAmountLable;
    QPointer<QLabel> m_orderNumLable;
    QPointer<QLabel> m_orderStarTimeLable;
    QPointer<QWidget> m_goodsView;
    QPointer<QWidget> m_bar;
    QPointer<QPushButton> m_downLeftBtn;
    QPointer<QPushButton> m_downRightBtn;
    QPointer<QPushButton> m_tuikunButton;
};
