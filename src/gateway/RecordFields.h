#pragma once

#include "platform/foundation/Foundation.h"

#include <QString>
#include <QVariantMap>
#include <utility>
#include <vector>

// The text fields of a record read from, and written to, a dictionary by a table of {field, key}.
template <class Record> using FieldTable = std::vector<std::pair<QString Record::*, const char*>>;

// Each field takes the "%@" text of its key's value; a missing or null value leaves it without
// one.
template <class Record>
void readFields(Record& record, const QVariantMap& dic, const FieldTable<Record>& table) {
    for (const auto& [field, key] : table)
        record.*field = Foundation::textOf(dic.value(QLatin1String(key)));
}

// Each field with a value is written under its key; the others are left out.
template <class Record>
void writeFields(const Record& record, QVariantMap& dic, const FieldTable<Record>& table) {
    for (const auto& [field, key] : table)
        if (!(record.*field).isNull()) dic.insert(QLatin1String(key), record.*field);
}
