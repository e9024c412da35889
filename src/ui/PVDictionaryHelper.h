#pragma once

#include <QString>
#include <QVariantMap>

class PVDictionaryHelper final {
public:
    // Whether the key is among the dictionary's keys (also when its value is null).
    static bool checkHasKey(const QVariantMap& dic, const QString& key);
};
