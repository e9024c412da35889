/*
 * Tests a map for a key by presence alone, without reading its value.
 */
#include "PVDictionaryHelper.h"

bool PVDictionaryHelper::checkHasKey(const QVariantMap& dic, const QString& key) {
    return dic.contains(key);
}
