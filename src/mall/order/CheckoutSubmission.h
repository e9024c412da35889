#pragma once

#include "SingleSubmission.h"
#include "SubmittedOrderSearch.h"
#include "platform/ui/controls/ActGate.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class ViewController;

// The order confirmation's act, its order. One tap runs once to its final answer (SingleSubmission):
// the mall's hours ("merchant/agent": a tip is asked first, a closed mall sends nothing), the
// resident's product orders in progress (read before the first submission, SubmittedOrderSearch),
// then "orders/submit" on the JSON client; once the server accepted one, none goes again. An
// accepted order opens the pay sheet (an amount to pay) or the product order list; a "checkMsg"
// says why no order came of it (from the cart, its 确认 opens the cart). A submission whose outcome
// is unknown (its wait cancelled, its answer lost) is settled by the orders in progress, read again
// through the page's act gate (ActGate), which holds the next submission until they are: the
// order it made is gone on to as after its answer; with none, noneMade() tells the page.
class CheckoutSubmission final : public QObject {
    Q_OBJECT
public:
    static inline const QString kHoursPath = QStringLiteral("merchant/agent");
    static inline const QString kSubmitPath = QStringLiteral("orders/submit");
    static inline const QString kTipTitle = QStringLiteral("温馨提示");
    static inline const QString kCancelTitle = QStringLiteral("取消");
    static inline const QString kConfirmTitle = QStringLiteral("确认");
    static inline const QString kClosed = QStringLiteral("商户停业修整中");
    static inline const QString kDataError = QStringLiteral("数据异常");

    // What a submission sends: its body, and the goods lines it orders (what tells its order among
    // the orders in progress, and what an order from the cart takes out of it).
    struct Order {
        QVariantMap body;
        QVariantList lines;
        bool fromCart = false;
    };

    // The act of `page`, which `order` tells what to send at each submission; it puts up the
    // page's act gate.
    CheckoutSubmission(ViewController* page, std::function<Order()> order);

    // Whether a tap may submit: none runs and none was accepted.
    bool mayStart() const { return m_submission.mayStart(); }
    bool running() const { return m_submission.running(); }
    // A submission begins (the mall's hours go next); false (nothing goes) while the page's gate
    // waits for the orders to be read again.
    bool start();
    // The mall's hours, then the order.
    void serviceTime();
    // The order, once the orders in progress before it are known.
    void submitOrder();
    // The orders seen were another village's (or account's): the next submission reads them anew.
    void forget() { m_orders.forget(); }

Q_SIGNALS:
    // The server refused the order with `message` (the busy indicator shows it).
    void refused(const QString& message);
    // A submission in doubt made no order: what an order would have changed is the page's to read
    // again.
    void noneMade();

private:
    // A submission that ended with a known outcome (nothing sent, refused, or no order made):
    // `error` (if any) is told, and the next may go.
    void end(const QString& error = QString());
    void handleHours(const QVariant& reply);
    void sendOrder();
    void handleSubmit(const QVariant& reply);
    // The gate's read after a submission in doubt.
    void reread(ActGate::Settled settled);

    QPointer<ViewController> m_page;
    std::function<Order()> m_order;
    // What the submission under way sent.
    Order m_sent;
    SingleSubmission m_submission;
    SubmittedOrderSearch m_orders = SubmittedOrderSearch::productOrders();
    QPointer<ActGate> m_gate;
};
