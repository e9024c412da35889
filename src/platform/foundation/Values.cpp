#include "Values.h"

#include "Foundation.h"
#include "Numbers.h"

#include <QLatin1String>

namespace Values {

QString text(const QVariantMap& record, const QString& key) {
    return Foundation::textOf(record.value(key));
}

QString text(const QVariantMap& record, const char* key) {
    return text(record, QString(QLatin1String(key)));
}

QString textOnly(const QVariantMap& record, const QString& key) {
    const QVariant value = record.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString textOnly(const QVariantMap& record, const char* key) {
    return textOnly(record, QString(QLatin1String(key)));
}

QString textOrEmpty(const QVariant& value) {
    const QString shown = Foundation::textOf(value);
    return shown.isNull() ? QString(QLatin1String("")) : shown;
}

QString textOrEmpty(const QVariantMap& record, const QString& key) {
    return textOrEmpty(record.value(key));
}

QString textOrEmpty(const QVariantMap& record, const char* key) {
    return textOrEmpty(record, QString(QLatin1String(key)));
}

qint64 integer(const QVariantMap& record, const QString& key) {
    return Numbers::saturatedInteger(record.value(key));
}

qint64 integer(const QVariantMap& record, const char* key) {
    return integer(record, QString(QLatin1String(key)));
}

int intValue(const QVariantMap& record, const QString& key) {
    return Numbers::saturatedInt(record.value(key));
}

int intValue(const QVariantMap& record, const char* key) {
    return intValue(record, QString(QLatin1String(key)));
}

double decimal(const QVariantMap& record, const QString& key) {
    return Numbers::realValue(record.value(key));
}

double decimal(const QVariantMap& record, const char* key) {
    return decimal(record, QString(QLatin1String(key)));
}

bool boolean(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return value.toBool();
    const QString word = value.toString().trimmed();
    if (word.isEmpty()) return false;
    const QChar first = word.at(0).toLower();
    if (first == QLatin1Char('y') || first == QLatin1Char('t')) return true;
    bool isNumber = false;
    const double number = word.toDouble(&isNumber);
    return isNumber && number != 0;
}

bool boolean(const QVariantMap& record, const QString& key) {
    return boolean(record.value(key));
}

bool boolean(const QVariantMap& record, const char* key) {
    return boolean(record, QString(QLatin1String(key)));
}

QVariantList list(const QVariantMap& record, const QString& key) {
    const QVariant value = record.value(key);
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return value.toList();
    default:
        return {};
    }
}

QVariantList list(const QVariantMap& record, const char* key) {
    return list(record, QString(QLatin1String(key)));
}

QVariantMap map(const QVariantMap& record, const QString& key) {
    const QVariant value = record.value(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantMap map(const QVariantMap& record, const char* key) {
    return map(record, QString(QLatin1String(key)));
}

} // namespace Values
