/*
 * Keeps an ordered list of order records and edits it as orders are removed, reviewed, refunded or
 * given another status. Edits made by id first find a place through placeOf(). Those that alter a
 * record then take it out with toMap(), which yields a copy, so the changed map has to be written
 * back to m_orders. The kind selects the id key used when pages are merged and the table's
 * sections, while the filter decides whether a changed order stays.
 */
#include "OrderListModel.h"

#include "OrderFields.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "platform/foundation/Values.h"

#include <QSet>

QString OrderListModel::titleOfKind(int kind) {
    switch (kind) {
    case Product:
        return QStringLiteral("商品类");
    case Standard:
        return QStringLiteral("标准服务类");
    case Custom:
        return QStringLiteral("定制服务类");
    default:
        return QString();
    }
}

void OrderListModel::chooseFilter(int index) {
    m_filter = index;
    if (m_kind == Custom && m_filter == 0) m_filter = 1;
}

bool OrderListModel::switchKind(int kind) {
    if (kind == m_kind || kind < Product || kind > Custom) return false;
    m_kind = kind;
    // The orders of the kind shown before are not rows of this kind.
    m_orders.clear();
    if (kind == Standard && m_filter == -1) m_filter = 1;
    // The replaced index is not remembered: Product with filter 0 becomes Custom with 1, and
    // switching back to Product keeps 1.
    if (kind == Custom && m_filter == 0) m_filter = 1;
    return true;
}

// Returns the additions without appending them. With ids 7 and 8 held, a page of 8 and 9 gives
// just 9.
QVariantList OrderListModel::newOrders(const QVariantList& orders) const {
    const QString idKey = m_kind == Product ? kOrderId : kId;
    QSet<QString> held;
    for (const QVariant& order : m_orders)
        held.insert(Values::textOrEmpty(order.toMap(), idKey));
    QVariantList added;
    for (const QVariant& order : orders) {
        const QString id = Values::textOrEmpty(order.toMap(), idKey);
        if (id.isEmpty() || !held.contains(id)) added << order;
    }
    return added;
}

int OrderListModel::placeOf(int index, const QString& idKey, const QString& id) const {
    if (index >= 0 && index < m_orders.size() && Values::textOrEmpty(m_orders.at(index).toMap(), idKey) == id)
        return index;
    // Without this check an empty id would match the first order that lacks one.
    if (id.isEmpty()) return -1;
    for (int i = 0; i < m_orders.size(); ++i)
        if (Values::textOrEmpty(m_orders.at(i).toMap(), idKey) == id) return i;
    return -1;
}

bool OrderListModel::removeAt(int index) {
    if (index < 0 || index >= m_orders.size()) return false;
    m_orders.removeAt(index);
    return true;
}

bool OrderListModel::removeOrderId(const QString& orderId) {
    return !orderId.isEmpty() && removeAt(placeOf(-1, kOrderId, orderId));
}

bool OrderListModel::change(int place, const QVariant& changed, bool leaves) {
    if (place < 0 || place >= m_orders.size()) return false;
    // Removal is tested first, so a leaving order goes even when `changed` is no map. If it stays
    // and `changed` is no map, the record is untouched but the answer is still true.
    if (leaves && inProgress())
        m_orders.removeAt(place);
    else if (changed.typeId() == QMetaType::QVariantMap)
        m_orders[place] = changed;
    return true;
}

bool OrderListModel::changeServiceStatus(int index, const QString& id, int status, bool leaves) {
    const int place = placeOf(index, kId, id);
    if (place < 0) return false;
    QVariantMap order = m_orders.at(place).toMap();
    order.insert(OrderFields::kStatus, status);
    return change(place, order, leaves);
}

int OrderListModel::markReviewed(const QString& orderId) {
    const int place = placeOf(-1, kOrderId, orderId);
    if (place < 0) return -1;
    QVariantMap order = m_orders.at(place).toMap();
    order.insert(QStringLiteral("appraisalStatus"), QStringLiteral("Y"));
    order.insert(QStringLiteral("appStatus"), QStringLiteral("C"));
    QVariantList items = Values::list(order, OrderFields::kProductItems);
    for (QVariant& item : items) {
        QVariantMap reviewed = item.toMap();
        reviewed.insert(QStringLiteral("productAppraisalStatus"), QStringLiteral("Y"));
        item = reviewed;
    }
    // An order that came without the items key must not gain an empty list.
    if (order.contains(OrderFields::kProductItems)) order.insert(OrderFields::kProductItems, items);
    m_orders[place] = order;
    return place;
}

void OrderListModel::markItemReviewed(const QString& orderId, const QString& itemId) {
    if (m_kind != Product) return;
    const int place = placeOf(-1, kOrderId, orderId);
    if (place < 0) return;
    m_orders[place] = LSEvaluateDetailControllor::withItemReviewed(m_orders.at(place).toMap(), itemId);
}

// Does not go through change(), so the order keeps its place even under the in-progress filter.
bool OrderListModel::markRefunding(const QString& orderId) {
    const int place = placeOf(-1, kOrderId, orderId);
    if (place < 0) return false;
    QVariantMap order = m_orders.at(place).toMap();
    order.insert(QStringLiteral("appStatus"), QStringLiteral("AR"));
    order.insert(OrderFields::kStatus, QStringLiteral("AR"));
    m_orders[place] = order;
    return true;
}

int OrderListModel::sections() const {
    return m_kind == Standard ? count() : 1;
}

int OrderListModel::rowsIn(int section) const {
    if (m_kind != Standard) return count();
    // The 2 are the title and footer rows: an order with three goods lines has 5 rows, one with
    // none has 2.
    return int(itemsOf(section).size()) + 2;
}

QVariantList OrderListModel::itemsOf(int section) const {
    return Values::list(orderAt(section), "items");
}
