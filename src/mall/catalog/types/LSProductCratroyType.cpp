/*
 * Maps the loosely typed entries of a category list to records: the texts through one field table,
 * the numeric id on its own.
 */
#include "LSProductCratroyType.h"

#include "gateway/RecordFields.h"
#include "platform/foundation/Numbers.h"

namespace {
// Pairs each text member with its entry key for readFields(). A text field added to the type needs
// a row here, or the mapper leaves it empty.
const FieldTable<LSProductCratroyType> kTexts{
    {&LSProductCratroyType::productTypeCode, "productTypeCode"},
    {&LSProductCratroyType::oldProductTypeCode, "oldProductTypeCode"},
    {&LSProductCratroyType::productTypeParentsCode, "productTypeParentsCode"},
    {&LSProductCratroyType::productTypeName, "productTypeName"},
    {&LSProductCratroyType::rawAddTime, "rawAddTime"},
    {&LSProductCratroyType::rawUpdateTime, "rawUpdateTime"},
    {&LSProductCratroyType::productTypeSort, "productTypeSort"},
    {&LSProductCratroyType::productTypeDescription, "productTypeDescription"},
};
} // namespace

QList<LSProductCratroyType> LSProductCratroyType::arrayFromTypeList(const QVariantList& typeList) {
    QList<LSProductCratroyType> records;
    for (const QVariant& element : typeList) {
        const QVariantMap entry = element.toMap();
        LSProductCratroyType record;
        // Kept out of the table, which holds text members, because the id is an integer.
        record._id = Numbers::saturatedInteger(entry.value(QStringLiteral("_id")));
        readFields(record, entry, kTexts);
        records.append(record);
    }
    return records;
}
