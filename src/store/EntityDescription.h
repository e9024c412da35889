#pragma once

#include <QString>
#include <QStringList>

// One entity of the object store: its table and the attributes every row may hold. Every attribute
// is text: the writers format numbers as text and the readers read text back, so one column type
// serves them all. A row may leave any attribute without a value.
struct EntityDescription {
    QString name;           // entity and table name
    QStringList attributes; // in table column order
    QStringList scope;      // the attributes that tell rows of different villages or houses apart
    QString key;            // the attribute that names a row within its scope (not unique)

    bool hasAttribute(const QString& attribute) const { return attributes.contains(attribute); }
};
