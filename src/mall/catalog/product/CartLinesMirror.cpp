/*
 * Holds cart lines as maps and keeps them in step with the server's answers. take() replaces
 * everything from a cart reply; stepped(), removeLine(), added() and merge() then edit single
 * lines, and total(), hasPieces(), enriched() and lineIdFor() read the result. Lines are found by
 * product id or line id compared as text, so a number and a text that read the same match. One
 * product may have several lines, and the methods differ in which of them they pick.
 */
#include "CartLinesMirror.h"

#include "mall/order/GoodsModel.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

namespace {
const QString kProductId = QStringLiteral("productId");
const QString kQuantity = QStringLiteral("productQuantity");
const QString kPrice = QStringLiteral("productPrice");
const QString kCartId = QStringLiteral("shoppingCartId");
const QString kMallNum = QStringLiteral("productMallNum");

// Whether a checkout takes a line of the cart reply: unless its "selected" says no (read as the
// cart page's lines read it). A line without one was never unchosen: the server's lines start
// chosen.
bool isChosen(const QVariantMap& line) {
    const QVariant selected = line.value(GoodsModel::kSelectedKey);
    return !line.contains(GoodsModel::kSelectedKey) ||
           GoodsModel::fromDictionary({{GoodsModel::kSelectedKey, selected}}).isSelected;
}

// A row's unit price: "productPrice" + "sellingPrice" (a missing key counts 0).
Money unitPrice(const QVariantMap& row) {
    return Money::fromFen(row, kPrice) + Money::fromFen(row, "sellingPrice");
}
} // namespace

QVariantMap CartLinesMirror::line(const QVariant& productId, const QVariant& quantity, Money price,
                                  const QVariant& cartId) {
    // The price is stored as a fen number under "productPrice", the form in which total() reads it
    // back with Money::fromFen().
    return {{kProductId, productId}, {kQuantity, quantity}, {kPrice, price.inFen()}, {kCartId, cartId}};
}

QString CartLinesMirror::namedLineId(const QVariant& id) {
    const QString text = Foundation::textOf(id);
    // With "0" turned into "", callers need only isEmpty() to know that there is no line.
    return text == QLatin1String("0") ? QString() : text;
}

// The count covers unchosen lines as well: lines of 2 and 3 pieces with the second unchosen answer
// 5, while total() charges for the 2 only.
qint64 CartLinesMirror::take(const QVariantList& cartlist) {
    clear();
    qint64 count = 0;
    for (const QVariant& element : cartlist) {
        const QVariantMap cart = element.toMap();
        // Priced as a checkout charges it: a promotion's line at its activity price.
        m_lines << line(cart.value(kProductId), cart.value(kQuantity),
                        Mall_ShopCarViewController::salePrice(cart), cart.value(kCartId));
        if (!isChosen(cart)) m_unchosen.insert(Values::text(cart, kCartId));
        count = Numbers::saturatedAdd(count, Values::integer(cart, kQuantity));
    }
    return count;
}

void CartLinesMirror::clear() {
    m_lines.clear();
    m_unchosen.clear();
}

Money CartLinesMirror::total() const {
    Money total;
    for (const QVariant& element : m_lines) {
        const QVariantMap cart = element.toMap();
        if (m_unchosen.contains(Values::text(cart, kCartId))) continue;
        total += Money::fromFen(cart, kPrice) * Values::integer(cart, kQuantity);
    }
    return total;
}

// Can be true while total() is zero, when every line with pieces is unchosen. Lines left with a
// quantity of 0 do not count.
bool CartLinesMirror::hasPieces() const {
    for (const QVariant& element : m_lines)
        if (Values::integer(element.toMap(), kQuantity) > 0) return true;
    return false;
}

// Lines of 2 pieces with id "7" and 3 pieces with id "9" give "5" and "9". A product without lines
// gets "0" for both, replacing whatever the record held under these keys.
QVariantMap CartLinesMirror::enriched(const QVariantMap& product) const {
    // Every line of the product counts (one per kind); the last one's id is the row's.
    QVariantMap row = product;
    qint64 count = 0;
    QString cartId = QStringLiteral("0");
    const QString productId = Values::text(product, kProductId);
    for (const QVariant& element : m_lines) {
        const QVariantMap cart = element.toMap();
        if (Values::text(cart, kProductId) != productId) continue;
        count = Numbers::saturatedAdd(count, Values::integer(cart, kQuantity));
        cartId = Values::text(cart, kCartId);
    }
    row.insert(kMallNum, QString::number(count));
    row.insert(kCartId, cartId);
    return row;
}

QString CartLinesMirror::lineIdFor(const QVariantMap& row) const {
    QString cartId = namedLineId(row.value(kCartId));
    // Stops taking ids once one is found, so the product's first line with a usable id wins,
    // whereas enriched() names the last. A line whose id is "0" or empty is passed over.
    for (const QVariant& element : m_lines)
        if (cartId.isEmpty() && Values::text(element.toMap(), kProductId) == Values::text(row, kProductId))
            cartId = namedLineId(element.toMap().value(kCartId));
    return cartId;
}

// Looks for the line to change in two passes, first by the id the reply named and then by product.
// Only when neither finds one is a line appended.
void CartLinesMirror::stepped(const QVariantMap& row, qint64 delta, qint64 count, const QString& cartId) {
    const QString productId = Values::text(row, kProductId);
    qsizetype at = -1;
    bool productHasLine = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QVariantMap cart = m_lines.at(i).toMap();
        if (at < 0 && !cartId.isEmpty() && Values::text(cart, kCartId) == cartId) at = i;
        // Notes a line of the product even when its id is not the named one; the quantity of a new
        // line depends on it.
        productHasLine |= Values::text(cart, kProductId) == productId;
    }
    // Runs only when no id was named. A named id that is not held must not fall back to another
    // line of the product, which would change the wrong kind.
    for (qsizetype i = 0; i < m_lines.size() && at < 0 && cartId.isEmpty(); ++i)
        if (Values::text(m_lines.at(i).toMap(), kProductId) == productId) at = i;
    // A line the cart gave keeps its price (a promotion's is its activity price), and its id when
    // the reply names none.
    if (at >= 0) {
        QVariantMap cart = m_lines.at(at).toMap();
        // The step is added to the line's own quantity, not set from `count`, which covers the
        // product's other lines too. A line that reaches 0 stays in the list until removeLine() or
        // a new take().
        cart.insert(kQuantity, Numbers::saturatedAdd(Values::integer(cart, kQuantity), delta));
        if (!cartId.isEmpty()) cart.insert(kCartId, cartId);
        m_lines[at] = cart;
    } else {
        // When the product has other lines, their pieces are already counted and the new line
        // holds just the step. With none, `count` 3 and `delta` 1 give a line of 3, so that the
        // mirror agrees with the row.
        m_lines << line(row.value(kProductId), productHasLine ? delta : qMax<qint64>(count, delta),
                        unitPrice(row), cartId);
    }
}

void CartLinesMirror::removeLine(const QString& cartId) {
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (Values::text(m_lines.at(i).toMap(), kCartId) != cartId) continue;
        m_lines.removeAt(i);
        // Returns at once because the later indexes have shifted; only the first line with the id
        // goes.
        return;
    }
}

void CartLinesMirror::added(const QVariant& productId, qint64 added, Money price, const QString& cartId) {
    for (QVariant& element : m_lines) {
        QVariantMap cart = element.toMap();
        // An empty id matches nothing, so pieces without a named line always become a new line.
        if (cartId.isEmpty() || Values::text(cart, kCartId) != cartId) continue;
        cart.insert(kQuantity, Numbers::saturatedAdd(Values::integer(cart, kQuantity), added));
        // toMap() gave a copy, so the changed map has to be written back into the list.
        element = cart;
        return;
    }
    m_lines << line(productId, added, price, cartId);
}

void CartLinesMirror::merge(const QVariantList& handedBack) {
    for (const QVariant& handed : handedBack) {
        const QVariantMap given = handed.toMap();
        const QString productId = Values::text(given, kProductId);
        // Rebuilt through line(), which drops any other keys the handed map carries.
        const QVariantMap kept = line(given.value(kProductId), given.value(kQuantity),
                                      Money::fromFen(given, kPrice), given.value(kCartId));
        bool replaced = false;
        for (QVariant& mirrored : m_lines) {
            if (Values::text(mirrored.toMap(), kProductId) != productId) continue;
            // The handed quantity replaces the old one and is not added to it: 2 held and 5 handed
            // back leave 5. Only the product's first line is replaced.
            mirrored = kept;
            replaced = true;
            break;
        }
        if (!replaced) m_lines << kept;
    }
}
