#pragma once

#include "store/ObjectStore.h"
#include "store/PVDoorShortKeyAPI.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

// What the store tests share: the stores under test and the values read from their rows.
namespace StoreTest {

inline PVDoorShortKeyAPI* api() {
    return PVDoorShortKeyAPI::share();
}

inline ObjectStore* store() {
    return ObjectStore::defaultStore();
}

// The value of `key` in each row, as text, in the rows' order.
inline QStringList values(const QList<QVariantMap>& rows, const QString& key) {
    QStringList out;
    for (const QVariantMap& row : rows)
        out << row.value(key).toString();
    return out;
}

} // namespace StoreTest
