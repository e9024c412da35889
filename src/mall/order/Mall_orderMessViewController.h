#pragma once

#include "shell/PVBaseViewController.h"

#include <QString>
#include <QVariantMap>
#include <functional>

// "订单详情" of one standard service order, so far only its title and what the order list hands
// it: `orderId` (the order's "id"), `section` (the list section that holds it) and `changeResult`,
// the list's callback for what changed.
class Mall_orderMessViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("订单详情");
    using ChangeResult = std::function<void(const QVariantMap& result)>;

    explicit Mall_orderMessViewController(QObject* parent = nullptr);

    QString orderId() const { return m_orderId; }
    void setOrderId(const QString& orderId) { m_orderId = orderId; }
    int section() const { return m_section; }
    void setSection(int section) { m_section = section; }
    ChangeResult changeResult() const { return m_changeResult; }
    void setChangeResult(ChangeResult changeResult) { m_changeResult = std::move(changeResult); }

protected:
    void viewDidLoad() override;

private:
    QString m_orderId;
    int m_section = 0;
    ChangeResult m_changeResult;
};
