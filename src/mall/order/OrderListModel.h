#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// What the order list shows: the kind of orders (0 product orders, 1 standard service orders, 2
// custom service orders), the filter index (0 "全部", 1 "进行中", 2 "已完成") and the orders as
// received, in the server's order. It follows what the rows, the pages the list opens and the order
// notifications report, in place: a cancelled, confirmed or deleted order changes or leaves its
// place, and under 进行中 an order that is no longer in progress leaves the list. It knows no page
// and sends nothing.
class OrderListModel final {
public:
    enum Kind { Product = 0, Standard = 1, Custom = 2 };
    static constexpr int kInProgressFilter = 1;
    // The key of a product order's id, and of a service order's.
    static inline const QString kOrderId = QStringLiteral("orderId");
    static inline const QString kId = QStringLiteral("id");

    // The kind's title: "商品类", "标准服务类", "定制服务类" ("" for no kind).
    static QString titleOfKind(int kind);

    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    int filter() const { return m_filter; }
    // The filter of that index; the custom kind has no 全部: index 0 is 1 there.
    void chooseFilter(int index);
    // Another kind, with the filter index kept where the kind has it (standard: -1 is 1; custom: 0
    // is 1), and no orders. False (nothing changes) for the kind shown or no kind.
    bool switchKind(int kind);
    bool inProgress() const { return m_filter == kInProgressFilter; }

    const QVariantList& orders() const { return m_orders; }
    int count() const { return int(m_orders.size()); }
    QVariantMap orderAt(int place) const { return m_orders.value(place).toMap(); }
    void clear() { m_orders.clear(); }
    void append(const QVariantList& orders) { m_orders.append(orders); }
    // The orders of a further page that the list does not hold yet (an order without an id is
    // never taken for another).
    QVariantList newOrders(const QVariantList& orders) const;

    // The place of the order at `index` when it is still the one whose `idKey` is `id` (a reload
    // may have moved it), else of the first with that id; -1 when it is gone.
    int placeOf(int index, const QString& idKey, const QString& id) const;
    // Removes the order at `index`; false when there is none.
    bool removeAt(int index);
    // Removes the product order of that id; false when the list has none.
    bool removeOrderId(const QString& orderId);
    // The order at `place` changed to `changed` (when it is a record): it takes the place, or
    // leaves the list when it `leaves` 进行中 and that filter is chosen. False for no such place.
    bool change(int place, const QVariant& changed, bool leaves);
    // The service order at `index` (or, moved, its id) is now of `status`: a copy with it takes
    // its place, or it leaves as change() says. False when it is gone.
    bool changeServiceStatus(int index, const QString& id, int status, bool leaves);
    // Every item of the product order was reviewed: it reads "appraisalStatus" "Y", "appStatus"
    // "C" and each item "productAppraisalStatus" "Y". Its place, or -1 when it is not listed.
    int markReviewed(const QString& orderId);
    // One item of the product order is reviewed (product orders only).
    void markItemReviewed(const QString& orderId, const QString& itemId);
    // A refund of the product order was asked: "appStatus" and "status" "AR". False when it is not
    // listed.
    bool markRefunding(const QString& orderId);

    // The table: one section (a row an order), or for standard service orders a section an order
    // with its title row, its goods lines and its footer row.
    int sections() const;
    int rowsIn(int section) const;
    // The goods lines of the standard service order of the section.
    QVariantList itemsOf(int section) const;

private:
    int m_kind = Product;
    int m_filter = 0;
    QVariantList m_orders;
};
