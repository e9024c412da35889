#pragma once

#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/ViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;

// The title row of a standard service order (45 points): its order code and, for a cancelled or
// finished order (status -1, 12, 13), the delete button, which deletes the order on the server
// after "确认删除此订单?" and reports {"index": the row's tag (its section)}.
//
// Object names for tests: "orderNumLable", "deleteOrderBtn".
class Mall_orderTitleCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Mall_orderTitleCell");
    using ChangeResult = std::function<void(const QVariantMap& result)>;

    explicit Mall_orderTitleCell(QWidget* parent = nullptr);

    void setTitleMessDic(const QVariantMap& order);
    QVariantMap titleMessDic() const { return m_order; }
    void deleteOrderAction();
    // The alert's answer: 1 ("删除") deletes.
    void alertViewClickedButtonAtIndex(int index);

    void setPresentViewController(ViewController* page) { m_presentViewController = page; }
    void setChangeResult(ChangeResult changeResult) { m_changeResult = std::move(changeResult); }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    QPushButton* deleteOrderBtn() const { return m_deleteOrderBtn; }

private:
    QVariantMap m_order;
    int m_tag = 0;
    QPointer<ViewController> m_presentViewController;
    ChangeResult m_changeResult;
    QLabel* m_orderNumLable;
    QPushButton* m_deleteOrderBtn;
};
