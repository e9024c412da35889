/*
 * Builds JSON text by appending: the head and the parameter steps leave a trailing comma for the
 * next member, and the tail removes the last one. Nothing checks the order, so the head must come
 * first and the tail last.
 */
#include "PVStringMethodCombiner.h"

#include "platform/foundation/Foundation.h"

QString PVStringMethodCombiner::pvMethodName(const QString& name) {
    return QStringLiteral("{\"method\":") + Foundation::jsonQuoted(name) + QLatin1Char(',');
}

QString PVStringMethodCombiner::pvApendParaKey(const QString& text, const QString& key,
                                               const QVariantMap& dic) {
    // A key appended twice is written twice, as earlier text is not searched.
    return text + Foundation::jsonQuoted(key) + QLatin1Char(':') +
           Foundation::jsonQuoted(Foundation::describe(dic.value(key))) + QLatin1Char(',');
}

QString PVStringMethodCombiner::pvApendTail(const QString& text) {
    QString out = text;
    if (out.endsWith(QLatin1Char(','))) out.chop(1);
    return out + QLatin1Char('}');
}
