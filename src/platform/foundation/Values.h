#pragma once

#include <QAnyStringView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Reading the members of a dictionary that a server or the gateway sent. A member may hold a
// value, a JSON null (Foundation::null()) or be missing (an invalid QVariant); each reader says
// what the last two give. Texts are the values' "%@" texts (Foundation::describe): 12 -> "12",
// 12.0 -> "12", 12.5 -> "12.5", true -> "1". Keys are QStrings or plain "literals".
namespace Values {

// The member's text, or nothing (a null text) when it is missing or null.
QString text(const QVariantMap& record, QAnyStringView key);

// The member only when the server sent a text; nothing (a null text) for a number, a boolean or
// anything else, as for a missing or null member.
QString textOnly(const QVariantMap& record, QAnyStringView key);

// The member's text, or "" when it is missing or null: never a null text, so that a request
// field built from it is sent as "key=" and not as a bare "key".
QString textOrEmpty(const QVariantMap& record, QAnyStringView key);
QString textOrEmpty(const QVariant& value);

// The member as a whole number (Numbers::saturatedInteger: numeric texts by their value, booleans
// 1 and 0, anything else 0), in qint64 or stopped at int's limits.
qint64 integer(const QVariantMap& record, QAnyStringView key);
int intValue(const QVariantMap& record, QAnyStringView key);

// The member as a real number (Numbers::realValue: numbers and numeric texts, anything else 0).
double decimal(const QVariantMap& record, QAnyStringView key);

// The phone's reading of a boolean member: numbers and booleans by their value; a text that
// begins (after spaces) with Y, y, T or t, or that is a number other than 0; false for anything
// else, null and a missing member included.
bool boolean(const QVariantMap& record, QAnyStringView key);
bool boolean(const QVariant& value);

// The member when it is a list (or a map), else an empty one. A list is a QVariantList or a
// QStringList; a text or bytes are no list (QVariant::toList would give one item per character).
QVariantList list(const QVariantMap& record, QAnyStringView key);
QVariantList list(const QVariant& value);
QVariantMap map(const QVariantMap& record, QAnyStringView key);

} // namespace Values
