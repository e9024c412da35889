#pragma once

#include "shell/PVBaseViewController.h"

#include <QString>

// "退款状态": the refund status page of an order, so far only its title and the order it is for: `orderId`
// (the product order's "orderId" or the service order's "id") and `isFromMall` (YES for a product order), set
// before it is pushed.
class Mall_refundStatusViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("退款状态");

    explicit Mall_refundStatusViewController(QObject* parent = nullptr);

    QString orderId() const { return m_orderId; }
    void setOrderId(const QString& orderId) { m_orderId = orderId; }
    bool isFromMall() const { return m_isFromMall; }
    void setIsFromMall(bool isFromMall) { m_isFromMall = isFromMall; }

protected:
    void viewDidLoad() override;

private:
    QString m_orderId;
    bool m_isFromMall = false;
};
