#pragma once

#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/ViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;

// The row of one custom service order (reuse identifier "Mall_customizeCell", 187 points): order
// code, merchant, picture, status, the request time and, by the status, a second time line; a
// finished or closed order (status 3, 4) has the delete button, which deletes it on the server
// after "确认删除此订单？" and reports {"index": the row's tag, "useStatus": "deleted"}.
//
// Object names for tests: "orderNumLable", "procutNameLable", "productImageView",
// "orderStatusLable", "creatTimeLable", "secondTimeNameLabel", "endTimeLable", "deletedBtn".
class Mall_customizeCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Mall_customizeCell");
    using ChangeResult = std::function<void(const QVariantMap& result)>;

    explicit Mall_customizeCell(QWidget* parent = nullptr);

    void setOrderDic(const QVariantMap& order);
    QVariantMap orderDic() const { return m_order; }
    // The status text; for statuses 1 to 4 also sets the time lines and the delete button.
    QString getOrderStatusWithType(qint64 type);
    void deletedOrderAction();
    void deleteOrderRequest();

    void setPresentViewController(ViewController* page) { m_presentViewController = page; }
    void setChangeResult(ChangeResult changeResult) { m_changeResult = std::move(changeResult); }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

private:
    QVariantMap m_order;
    int m_tag = 0;
    QPointer<ViewController> m_presentViewController;
    ChangeResult m_changeResult;
    QLabel* m_orderNumLable;
    QLabel* m_procutNameLable;
    QLabel* m_productImageView;
    QLabel* m_orderStatusLable;
    QLabel* m_firstTimeNameLabel;
    QLabel* m_creatTimeLable;
    QLabel* m_secondTimeNameLabel;
    QLabel* m_endTimeLable;
    QPushButton* m_deletedBtn;
};
