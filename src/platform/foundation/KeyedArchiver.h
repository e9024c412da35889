#pragma once

#include <QByteArray>
#include <QVariant>

// Keyed archiving of a value tree (dictionaries, arrays, texts, numbers, booleans, dates, data and
// nulls) to bytes and back. The tree comes back unchanged; bytes that are not an archive give an
// invalid QVariant. A tree that cannot be archived (see PropertyList::toXml) gives empty bytes.
class KeyedArchiver final {
public:
    static QByteArray archivedDataWithRootObject(const QVariant& root);
    static QVariant unarchiveObjectWithData(const QByteArray& data);
};
