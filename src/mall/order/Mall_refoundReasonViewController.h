#pragma once

#include "platform/ui/controls/ActGate.h"
#include "shell/PVBaseViewController.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantMap>
#include <functional>

// "申请退款": the resident asks for the refund of a paid order with a free-text reason, for a
// product order (`isFromMall` true: "common/order/o2o/refund" with "remark") or a standard service
// order ("ci/service/refund/apply" with "buyerMsg"). Once the server accepts it, a product order's
// refund is announced ("OrderSendTuiKuanSucessNotification", userInfo {"orderId"}), the opener's
// `refundBlock` hears an empty dictionary and the refund status page follows, over this page. A
// refused or failed request leaves the reason on the page to be sent again; one request at a time.
// A request whose outcome is unknown (its wait cancelled, its answer lost, refused or failed) has
// the page read the order's refund (the refund status paths) before anything else is sent: a
// refund the server holds is taken as the request accepted; none leaves the page to send again.
//
// Object names for tests: "mTextView", "sumbitBtn".
class Mall_refoundReasonViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("申请退款");
    static inline const QString kProductPath = QStringLiteral("common/order/o2o/refund");
    static inline const QString kServicePath = QStringLiteral("ci/service/refund/apply");
    static inline const QString kAccepted = QStringLiteral("申请退款成功");
    static inline const QString kProductRefundPath = QStringLiteral("common/order/view/refund");
    static inline const QString kServiceRefundPath = QStringLiteral("ci/service/refund/view");
    using RefundBlock = std::function<void(const QVariantMap& result)>;

    explicit Mall_refoundReasonViewController(QObject* parent = nullptr);

    QString orderId() const { return m_orderId; }
    void setOrderId(const QString& orderId) { m_orderId = orderId; }
    bool isFromMall() const { return m_isFromMall; }
    void setIsFromMall(bool isFromMall) { m_isFromMall = isFromMall; }
    RefundBlock refundBlock() const { return m_refundBlock; }
    void setRefundBlock(RefundBlock block) { m_refundBlock = std::move(block); }

    void submitAction();
    // The product order's request ("remark") and the service order's ("buyerMsg").
    void confirmRefundWithReason(const QString& reason, const QString& orderId);
    void serviceRefundWithReason(const QString& reason, const QString& orderId);

    QPlainTextEdit* mTextView() const { return m_mTextView; }
    QPushButton* sumbitBtn() const { return m_sumbitBtn; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void send(const QString& path, const QVariantMap& fields);
    void accepted();
    // Reads whether the server holds a refund of the order (the act gate's read).
    void readRefund(ActGate::Settled settled);

    QString m_orderId;
    bool m_isFromMall = false;
    bool m_accepted = false; // the server took the request: the page sends nothing more
    RefundBlock m_refundBlock;
    QPointer<QPlainTextEdit> m_mTextView;
    QPointer<QPushButton> m_sumbitBtn;
    QPointer<ActGate> m_gate;
};
