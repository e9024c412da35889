#pragma once

#include <QString>

// A product with the field names of the mall's product replies; every text as the reply writes it.
class LSProductList final {
public:
    qint64 _id = 0;
    QString activitiesId;
    QString activitiesPrice;
    QString activitiesProductName;
    QString activitiesType;
    QString cityId;
    QString cityName;
    QString keyword;
    QString label;
    QString limitClause;
    QString lookNumber;
    QString marketPrice;
    QString monthlySales;
    QString orderByClause;
    QString productId;
    QString productName;
    QString productPrice;
    QString productStatus;
    QString productSubtitle;
    QString indexmobileUrl_tumb;
    QString productTypeCode;
    QString productTypeName;
    QString rowAddTime;
    QString rowUpdateTime;
    QString indextouchUrl_tumb;
    QString cardPrice;
};
