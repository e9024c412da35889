#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The goods lines of a checkout (checkout line dictionaries: "productId", "productName",
// "mobileUrl", "productPrice" in fen, "productQuantity", "activitiesId",
// "productSpecificationsCode", "productSpecificationsGroupName", ...), in the opener's order: what
// a direct purchase sends with its order, what an order made of them takes out of the cart, and
// how an order of the list is told to be of them. They are the checkout's own copies (a
// QVariantList is a value): nothing the opener keeps changes them. It knows no page and sends
// nothing.
class CheckoutLines final {
public:
    const QVariantList& lines() const { return m_lines; }
    void setLines(const QVariantList& lines) { m_lines = lines; }
    int count() const { return int(m_lines.size()); }
    QVariantMap lineAt(int index) const { return m_lines.value(index).toMap(); }

    // The units of goods lines ("productQuantity"), held at qint64's limits: what an order made from
    // the cart takes out of it.
    static qint64 orderedUnits(const QVariantList& lines);
    // Whether a product order record of the list ("productOrders") is one of these goods lines:
    // its "sumNumber" is their units and its items ("arrAPPProductOrderItem") name their products
    // ("productId"), no more and no fewer.
    static bool isOrderOf(const QVariantMap& order, const QVariantList& lines);

    // What a direct purchase sends as "products": a {"productId", "activitiesId",
    // "productSpecificationsCode", "quantity"} a line, its values as the opener stored them (a
    // number stays a number; "" for one the line lacks).
    QVariantList submitted() const;

    // What product or promotion records merge into the lines, in order: a record with
    // "activities" merges that promotion record, any other itself as a product; anything but a
    // list merges nothing.
    struct Merge {
        QVariantMap record;
        bool activity = false;
    };
    static QList<Merge> mergesIn(const QVariant& records);
    // Merges a product or promotion record into the lines of its "productId" and "skuCode". A key
    // the record lacks leaves the line's.
    void merge(const QVariantMap& record, bool activity);

private:
    QVariantList m_lines;
};
