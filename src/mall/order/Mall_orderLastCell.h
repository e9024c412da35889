#pragma once

#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/ViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;

// The footer row of a standard service order (114 points): time, item count, amount, status and
// up to two buttons by the status. The left button of an unpaid order (status 0) cancels it on the
// server after "确认取消此订单?"; every other press is reported right away as {"section": the
// row's tag, "tag": 5 left or 6 right, "status"}, and so is a cancel that succeeded.
//
// Object names for tests: "orderTimeLable", "orderGoodsCountLable", "orderAmountLable",
// "orderStateLable", "btn1", "btn2".
class Mall_orderLastCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Mall_orderLastCell");
    static constexpr int kLeftTag = 5;
    static constexpr int kRightTag = 6;
    using ChangeResult = std::function<void(const QVariantMap& result)>;

    explicit Mall_orderLastCell(QWidget* parent = nullptr);

    void setOrederMessDic(const QVariantMap& order);
    QVariantMap orederMessDic() const { return m_order; }
    static QString getOrderStatu(qint64 status);
    void loadBtn(qint64 status);
    void touchAction(QPushButton* button);
    void cancelledOrder(int tag);

    void setPresentViewController(ViewController* page) { m_presentViewController = page; }
    void setChangeResult(ChangeResult changeResult) { m_changeResult = std::move(changeResult); }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    QPushButton* btn1() const { return m_btn1; }
    QPushButton* btn2() const { return m_btn2; }

private:
    qint64 currentStatus() const;
    void report(int tag, qint64 status);

    QVariantMap m_order;
    int m_tag = 0;
    QPointer<ViewController> m_presentViewController;
    ChangeResult m_changeResult;
    QLabel* m_orderTimeLable;
    QLabel* m_orderGoodsCountLable;
    QLabel* m_orderAmountLable;
    QLabel* m_orderStateLable;
    QPushButton* m_btn1;
    QPushButton* m_btn2;
};
