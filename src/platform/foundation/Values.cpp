/*
 * Turns loosely typed dictionary members into fixed C++ types. The record readers all fetch
 * through one lookup, where a missing key gives an invalid QVariant, and then convert: texts
 * through Foundation, numbers through Numbers, while booleans, lists and maps are decided here by
 * the stored type. No state is kept, so the calls need no order.
 */
#include "Values.h"

#include "Foundation.h"
#include "Numbers.h"

namespace Values {

namespace {
QVariant member(const QVariantMap& record, QAnyStringView key) {
    return record.value(key.toString());
}
} // namespace

QString text(const QVariantMap& record, QAnyStringView key) {
    return Foundation::textOf(member(record, key));
}

QString textOnly(const QVariantMap& record, QAnyStringView key) {
    const QVariant value = member(record, key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString textOrEmpty(const QVariant& value) {
    const QString shown = Foundation::textOf(value);
    return shown.isNull() ? QString(QLatin1String("")) : shown;
}

QString textOrEmpty(const QVariantMap& record, QAnyStringView key) {
    return textOrEmpty(member(record, key));
}

qint64 integer(const QVariantMap& record, QAnyStringView key) {
    return Numbers::saturatedInteger(member(record, key));
}

int intValue(const QVariantMap& record, QAnyStringView key) {
    return Numbers::saturatedInt(member(record, key));
}

double decimal(const QVariantMap& record, QAnyStringView key) {
    return Numbers::realValue(member(record, key));
}

bool boolean(const QVariant& value) {
    // Texts need rules of their own: QVariant::toBool() takes a text as true unless it is empty,
    // "0" or "false", so "no" would read as true.
    if (value.typeId() != QMetaType::QString) return value.toBool();
    const QString word = value.toString().trimmed();
    if (word.isEmpty()) return false;
    const QChar first = word.at(0).toLower();
    if (first == QLatin1Char('y') || first == QLatin1Char('t')) return true;
    bool isNumber = false;
    // "0.0" parses to 0 and gives false, "-1" gives true, and "no" is no number and gives false.
    const double number = word.toDouble(&isNumber);
    return isNumber && number != 0;
}

bool boolean(const QVariantMap& record, QAnyStringView key) {
    return boolean(member(record, key));
}

QVariantList list(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return value.toList();
    default:
        return {};
    }
}

QVariantList list(const QVariantMap& record, QAnyStringView key) {
    return list(member(record, key));
}

QVariantMap map(const QVariantMap& record, QAnyStringView key) {
    const QVariant value = member(record, key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

} // namespace Values
