#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

class CartChangeGate;
class ViewController;

// The act gate of the product page's cart adds: an add goes once, and after one that was refused,
// failed or lost its answer the cart's count is read again before the next add may go. While the
// pictures page of the same product is in front, its adds (asked from there, made by the product
// page) wait at the pictures page's gate, so its busy indicator and re-read stay with the page a
// resident sees.
class ProductCartGate final : public QObject {
    Q_OBJECT
public:
    // The gate of the adds of `page`, which becomes its parent.
    explicit ProductCartGate(ViewController* page);

    // The gate of an add asked now: the pictures page's while it is in front (its adds are this
    // page's, asked from there), else the page's.
    CartChangeGate* gate() const;
    // Begins an add at gate(): the gate, or nullptr while the add may not go (the count is read
    // again first).
    QPointer<CartChangeGate> begin() const;
    // Ends the add begun at `gate` with its reply: accepted for 200; a 400 where `relogin` reads at
    // the next add (a read now would be refused again); any other answer leaves the cart unknown.
    static void replied(CartChangeGate* gate, const QVariant& reply, bool relogin);
    // Ends the add begun at `gate` that failed or was cancelled: it may have been made.
    static void failed(CartChangeGate* gate);

private:
    QPointer<ViewController> m_page;
};
