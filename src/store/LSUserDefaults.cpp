/*
 * Both savers build a cleaned copy, leaving the caller's container as it was, then hand it to the
 * standard user defaults under the given key and synchronize before returning.
 */
#include "LSUserDefaults.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/UserDefaults.h"

namespace {
QVariant emptyForNull(const QVariant& value) {
    return Foundation::isNull(value) ? QVariant(QString()) : value;
}
} // namespace

LSUserDefaults* LSUserDefaults::defaultHelper() {
    return Singleton<LSUserDefaults>::instance();
}

void LSUserDefaults::saveArray(const QVariantList& array, const QString& key) {
    QVariantList cleaned;
    cleaned.reserve(array.size());
    // Nulls are replaced, not dropped, so positions hold: [a, null, b] stays three items with b at
    // index 2.
    for (const QVariant& item : array)
        cleaned.append(emptyForNull(item));
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(cleaned, key);
    defaults->synchronize();
}

void LSUserDefaults::saveObject(const QVariantMap& dictionary, const QString& key) {
    QVariantMap cleaned;
    // A null value keeps its key: {"a": null} is stored with "a" present.
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        cleaned.insert(it.key(), emptyForNull(it.value()));
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(cleaned, key);
    defaults->synchronize();
}
