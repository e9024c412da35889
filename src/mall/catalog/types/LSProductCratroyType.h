#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// One product category as the category request ("product/categories") lists it in "typeList".
// arrayFromTypeList() is the mapper: each field from the entry key of the same name ("_id" to _id),
// texts as their "%@" text (none for a missing or null value), _id from a number or a numeric
// text (0 otherwise). The entry's "imageUrl" has no field: the pages read it from the entry itself.
class LSProductCratroyType final {
public:
    qint64 _id = 0;
    QString productTypeCode;
    QString oldProductTypeCode;
    QString productTypeParentsCode;
    QString productTypeName;
    QString rawAddTime;
    QString rawUpdateTime;
    QString productTypeSort;
    QString productTypeDescription;

    // A record per entry of the list, in order (an element that is no dictionary maps as an empty one).
    static QList<LSProductCratroyType> arrayFromTypeList(const QVariantList& typeList);
};
