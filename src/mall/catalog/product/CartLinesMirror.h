#pragma once

#include "platform/foundation/Money.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The product lists' copy of the resident's e-business cart lines for the selected village: each
// line exactly {"productId", "productQuantity", "productPrice", "shoppingCartId"}, priced as a
// checkout charges it. A line the cart gave unchosen counts for its product's row but not for the
// total. The mirror knows no page and sends nothing: the cart bar applies to it what the server
// answered.
class CartLinesMirror {
public:
    // A cart-line record, its price in fen as the cart's lines give it.
    static QVariantMap line(const QVariant& productId, const QVariant& quantity, Money price,
                            const QVariant& cartId);
    // A line id the server named, or "" for none ("0" is a row's "no line").
    static QString namedLineId(const QVariant& id);

    // The lines of a cart reply become the mirror; answers the pieces they hold.
    qint64 take(const QVariantList& cartlist);
    void clear();
    const QVariantList& lines() const { return m_lines; }

    // What a checkout of the cart's chosen lines charges for the goods.
    Money total() const;
    // Whether the mirror holds pieces, chosen or not.
    bool hasPieces() const;
    // A product record with its cart fields: "productMallNum", the sum of the product's lines, and
    // "shoppingCartId", its last line's id ("0" when none).
    QVariantMap enriched(const QVariantMap& product) const;
    // The id of a row's line: the row's own, else that of the product's line in the mirror; ""
    // when none is known.
    QString lineIdFor(const QVariantMap& row) const;

    // A step of `delta` (plus or minus one) the server took for `row`, whose product now counts
    // `count`; `cartId` is the line the reply named ("" for none). The line it names changes; one
    // it names that the mirror does not hold is new (at the row's price); without a name, the
    // product's first line changes; else a line is new.
    void stepped(const QVariantMap& row, qint64 delta, qint64 count, const QString& cartId);
    // The line of that id goes.
    void removeLine(const QString& cartId);
    // The specification sheet added `added` pieces of the product at `price` fen to the line
    // `cartId`: that line grows, or a line of its own is new.
    void added(const QVariant& productId, qint64 added, Money price, const QString& cartId);
    // Lines handed back by another page replace the product's line, or are new.
    void merge(const QVariantList& handedBack);

private:
    QVariantList m_lines;
    // The "shoppingCartId"s of the lines the cart gave unchosen.
    QSet<QString> m_unchosen;
};
