#pragma once

#include <QVariantMap>

class DictionaryCompare final {
public:
    // Whether the first key of `a` sorts before the first key of `b` (a flag, not an ordering).
    // The first key of a QVariantMap is its smallest; an empty dictionary gives false.
    static bool compare(const QVariantMap& a, const QVariantMap& b);
};
