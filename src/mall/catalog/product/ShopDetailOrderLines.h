#pragma once

#include "platform/foundation/Money.h"

#include <QString>
#include <QVariantMap>

// The order line the product page hands to the checkout page when a resident buys at once, free
// of any view: one for a normal product (the record with the choice made on the choice sheet) and
// one for an activity product (the reply's product as received, always one piece of its first
// kind), with the unit price and order price in fen.
class ShopDetailOrderLines final {
public:
    // `choice` is the sheet's stored choice: "productSpecificationsGroupList" the matched entry,
    // "productCount" the quantity.
    static QVariantMap normalLine(const QVariantMap& record, const QVariantMap& choice,
                                  const QString& isSingle);
    // The chosen entry's "sellingPrice" + the base price with an entry; else "sellingPrice" + the
    // base price of one kind; else the base price (SpecificationChoice: the activity's price where
    // the record gives it, else "productPrice"). The line sells in the activity only with its price.
    static Money unitPrice(const QVariantMap& record, const QVariantMap& choice, const QString& isSingle);
    // The unit price of one kind; else the unit price × the chosen quantity.
    static Money orderPrice(const QVariantMap& record, const QVariantMap& choice, const QString& isSingle);
    static QVariantMap activityLine(const QVariantMap& product, const QVariantMap& record);
    // The first stock-keeping entry of a product record; an empty map when the list is empty or
    // missing.
    static QVariantMap firstEntry(const QVariantMap& product);
    // "Y" for the "zx" and "zxqc" activities, else "N".
    static QString isZXActivitie(const QString& activitiesType);
};
