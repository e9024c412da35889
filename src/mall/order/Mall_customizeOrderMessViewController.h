#pragma once

#include "OrderRereader.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;

// "订单详情" of one custom service order, shown from the order list's record alone (nothing is
// loaded): number, merchant, the resident's description, the worker and phones, the times and
// the status, with one action button — "取消订单" while the order waits (1), "删除订单" once it is
// done (3) or closed (4). A confirmed cancel or delete tells the list through `changeResult`
// (the record at "orderStatus" 4, or {"index", "useStatus": "deleted"}) and leaves the page.
// A cancel or delete whose outcome is unknown (its wait cancelled, its answer lost, refused) has
// the page read the order again from the custom order lists: it shows the order as the server
// holds it, the order lists under it read theirs when shown again, and an order no list holds any
// more was deleted (the list is told so and the page leaves).
//
// Object names: the labels "orderNumLable", "storeNameLable", "qusetionLable",
// "severUserNameLable", "workerPhone", "orderStatusLable", "creatTimeLable", "endTimeLable",
// "secondTimeNameLabel"; the time block "timeView"; the buttons "useBtn", "phoneBtn" (call the
// merchant) and "workerPhoneBtn" (call the worker).
class Mall_customizeOrderMessViewController final : public PVBaseViewController, public OrderRereader {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("订单详情");
    static constexpr int kTimeViewHeight = 62;
    static constexpr int kOneLineTimeViewHeight = 31;
    using ChangeResult = std::function<void(const QVariantMap& result)>;

    explicit Mall_customizeOrderMessViewController(QObject* parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    QVariantMap orderDic() const { return m_orderDic; }
    void setOrderDic(const QVariantMap& orderDic) { m_orderDic = orderDic; }
    ChangeResult changeResult() const { return m_changeResult; }
    void setChangeResult(ChangeResult changeResult) { m_changeResult = std::move(changeResult); }

    // The height the time block has now (one line for a waiting order).
    int timeViewHeight() const;

    // The status text of the code; sets the time lines and the action button to match.
    QString getOrderStatusWithType(qint64 type);
    void tellAction();
    void workerPhoneAction();
    void useAction();
    void cacleOrderRequest();
    void deleteOrderRequest();
    using OrderRereader::rereadOrders;
    void rereadOrders() override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void setViewInfos();
    // Reads page `page` of the custom orders of list type `type` (1 waiting or in service, 2 done
    // or closed) in search of this order.
    void readOrderPage(int type, int page, quint64 read);
    void orderRead(const QVariantMap& order);
    void orderGone();
    // The outcome is in: the order lists under this page read theirs again when shown.
    void rereadListsBelow();

    int m_index = 0;
    QVariantMap m_orderDic;
    quint64 m_read = 0; // the running read of the order
    ChangeResult m_changeResult;

    QPointer<QLabel> m_orderNumLable;
    QPointer<QLabel> m_storeNameLable;
    QPointer<QLabel> m_qusetionLable;
    QPointer<QLabel> m_severUserNameLable;
    QPointer<QLabel> m_workerPhone;
    QPointer<QLabel> m_orderStatusLable;
    QPointer<QLabel> m_creatTimeLable;
    QPointer<QLabel> m_endTimeLable;
    QPointer<QLabel> m_secondTimeNameLabel;
    QPointer<QWidget> m_timeView;
    QPointer<QPushButton> m_useBtn;
    QPointer<QPushButton> m_phoneBtn;
    QPointer<QPushButton> m_workerPhoneBtn;
};
