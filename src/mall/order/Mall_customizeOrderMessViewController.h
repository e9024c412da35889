#pragma once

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
//
// Object names: the labels "orderNumLable", "storeNameLable", "qusetionLable",
// "severUserNameLable", "workerPhone", "orderStatusLable", "creatTimeLable", "endTimeLable",
// "secondTimeNameLabel"; the time block "timeView"; the buttons "useBtn", "phoneBtn" (call the
// merchant) and "workerPhoneBtn" (call the worker).
class Mall_customizeOrderMessViewController final : public PVBaseViewController {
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

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void setViewInfos();

    int m_index = 0;
    QVariantMap m_orderDic;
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
