/*
 * Renames the attributes of a stored device row to the gateway's keys through a fixed table.
 */
#include "StoredRows.h"

#include "platform/foundation/Foundation.h"

namespace StoredRows {

QVariantMap deviceDictionary(const QVariantMap& row) {
    static const std::pair<const char*, const char*> keys[] = {
        {"CT", "ct"}, {"DI", "di"},      {"DN", "dn"},      {"DS", "ds"},      {"DT", "dt"}, {"II", "ii"},
        {"MC", "mc"}, {"O1", "other01"}, {"O2", "other02"}, {"O3", "other03"}, {"RI", "ri"}, {"ht", "ht"}};
    QVariantMap dic;
    for (const auto& [key, attribute] : keys) {
        const QVariant value = row.value(QLatin1String(attribute));
        // A row with other01 "5" and a null ds gives O1 "5" and no DS key at all.
        if (!Foundation::isNil(value)) dic.insert(QLatin1String(key), value);
    }
    return dic;
}

} // namespace StoredRows
