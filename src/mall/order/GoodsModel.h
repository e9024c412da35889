#pragma once

#include "platform/foundation/Money.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <memory>

// One goods line: a line of the server cart, of a life-service merchant's basket or of a service
// order being confirmed. Pages share a line (the cart page and its row edit the same one), so it
// is passed as a GoodsModelPtr.
//
// fromDictionary() is the mapper: each field from the dictionary key in the table below, texts as
// their "%@" text ("" when missing or null), the prices as fen (Money::fromFen: whole fen, a
// fraction cut), other numbers from numbers or numeric text and "selected" from a number, a
// numeric text or true/false; a missing, empty or unreadable value leaves the field at 0 or false.
class GoodsModel final {
public:
    // The mapper's keys, by field.
    static inline const QString kIdKey = QStringLiteral("id");                       // goodsID
    static inline const QString kCartIdKey = QStringLiteral("cartID");               // cartID
    static inline const QString kIconKey = QStringLiteral("icon");                   // goodsIcon
    static inline const QString kNameKey = QStringLiteral("name");                   // goodsName
    static inline const QString kOriginalPriceKey = QStringLiteral("originalPrice"); // goodsOriginalPrice
    static inline const QString kSalePriceKey = QStringLiteral("salePrice");         // goodsSalePrice
    static inline const QString kStockKey = QStringLiteral("stock");                 // goodsStock
    static inline const QString kOrderCountKey = QStringLiteral("orderCount");       // orderCount
    static inline const QString kDescKey = QStringLiteral("desc");                   // goodsDesc
    static inline const QString kUnitKey = QStringLiteral("unit");                   // goodsUnit
    static inline const QString kSelectedKey = QStringLiteral("selected");           // isSelected
    static inline const QString kProductCodeKey = QStringLiteral("productCode");     // productCode
    static inline const QString kProductTypeKey = QStringLiteral("productType");     // productType
    static inline const QString kSpecificationsCodeKey = QStringLiteral("specificationsCode");
    static inline const QString kActivitiesIdKey = QStringLiteral("activitiesId");
    // productType of e-business goods; any other value is service goods.
    static inline const QString kEBusinessType = QStringLiteral("Y");
    static inline const QString kServiceType = QStringLiteral("N");

    QString goodsID;
    QString cartID;
    QString goodsIcon;
    QString goodsName;
    Money goodsOriginalPrice;
    Money goodsSalePrice; // one unit; every total uses it
    qint32 goodsStock = 0;
    qint32 orderCount = 0;
    QString goodsDesc;
    QString goodsUnit;
    bool isSelected = false;
    QString productCode;
    QString productType;
    QString specificationsCode;
    QString activitiesId;

    bool isEBusiness() const { return productType == kEBusinessType; }

    static GoodsModel fromDictionary(const QVariantMap& dictionary);
    static std::shared_ptr<GoodsModel> shared(const QVariantMap& dictionary);
    // A model per dictionary of the list, in order (an element that is no dictionary maps as an
    // empty one).
    static QList<std::shared_ptr<GoodsModel>> listFromArray(const QVariantList& dictionaries);
};

using GoodsModelPtr = std::shared_ptr<GoodsModel>;
using GoodsModelList = QList<GoodsModelPtr>;

Q_DECLARE_METATYPE(GoodsModelPtr)
