#pragma once

#include "shell/PVBaseViewController.h"

#include <QString>
#include <QVariantMap>
#include <functional>

// "订单详情" of one custom service order, so far only its title and what the order list hands it:
// `index` (the order's row), `orderDic` (the order as listed) and `changeResult`, the list's
// callback for what changed.
class Mall_customizeOrderMessViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("订单详情");
    using ChangeResult = std::function<void(const QVariantMap& result)>;

    explicit Mall_customizeOrderMessViewController(QObject* parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    QVariantMap orderDic() const { return m_orderDic; }
    void setOrderDic(const QVariantMap& orderDic) { m_orderDic = orderDic; }
    ChangeResult changeResult() const { return m_changeResult; }
    void setChangeResult(ChangeResult changeResult) { m_changeResult = std::move(changeResult); }

protected:
    void viewDidLoad() override;

private:
    int m_index = 0;
    QVariantMap m_orderDic;
    ChangeResult m_changeResult;
};
