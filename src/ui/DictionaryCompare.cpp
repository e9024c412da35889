/*
 * Orders two dictionaries by smallest key alone; "B" sorts before "a".
 */
#include "DictionaryCompare.h"

bool DictionaryCompare::compare(const QVariantMap& a, const QVariantMap& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return QString::compare(a.firstKey(), b.firstKey(), Qt::CaseSensitive) < 0;
}
