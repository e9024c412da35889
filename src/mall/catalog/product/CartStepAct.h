#pragma once

#include "mall/order/CartChangeGate.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class LSBaseViewController;

// A product row's plus and minus on the server, for the product lists' cart bar: one more or one
// less of the row's product ("shoppingCart/addProdcutIncrement"), or, at a count of 1, the removal
// of its line ("shoppingCart/delShoppingCart"), each through the page's cart gate
// (CartChangeGate) under the busy indicator. Code 200 is taken (plus "操作成功"); 300 shows its
// "msg", 400 the re-login alert, anything else "数据异常", a lost answer "网络异常，请稍后再试" (a
// cancelled one nothing): a change not taken has the cart read again before the next one goes. A
// removal never goes without a line id: the cart is read again instead. What the server took is
// told (stepped(), removed()); the bar applies it to its mirror, rows and total.
class CartStepAct final : public QObject {
    Q_OBJECT
public:
    static inline const QString kDeletePath = QStringLiteral("shoppingCart/delShoppingCart");
    static inline const QString kDone = QStringLiteral("操作成功");
    static constexpr double kToastSeconds = 0.75;

    // The act of `page`'s rows, which owns it; `reread` reads the cart again for its gate.
    CartStepAct(LSBaseViewController* page, ActGate::Reread reread);

    // Steps the row's product by `delta` (1 or -1) unless the gate holds it back; a step to 0 or
    // below removes the line `lineId` ("" when none is known).
    void step(const QVariantMap& row, qint64 delta, const QString& lineId);
    CartChangeGate* gate() const { return m_gate; }

Q_SIGNALS:
    // The server took a step of the row; `lineId` is the line its answer named ("" none).
    void stepped(const QVariantMap& row, qint64 delta, const QString& lineId);
    // The server removed the row's line `lineId`.
    void removed(const QVariantMap& row, const QString& lineId);

private:
    void increment(const QVariantMap& row, qint64 delta);
    void remove(const QVariantMap& row, const QString& lineId);
    // How a change that was not taken ends: the cart is read again (after a lost login, at the
    // next change).
    void unsettled(const QVariant& reply);

    QPointer<LSBaseViewController> m_page;
    QPointer<CartChangeGate> m_gate;
};
