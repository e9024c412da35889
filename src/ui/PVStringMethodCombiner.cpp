#include "PVStringMethodCombiner.h"

#include "platform/foundation/Foundation.h"

namespace {
// The text as a JSON string literal: quotes, backslashes and control characters escaped.
QString quoted(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}
} // namespace

QString PVStringMethodCombiner::pvMethodName(const QString& name) {
    return QStringLiteral("{\"method\":") + quoted(name) + QLatin1Char(',');
}

QString PVStringMethodCombiner::pvApendParaKey(const QString& text, const QString& key,
                                               const QVariantMap& dic) {
    return text + quoted(key) + QLatin1Char(':') + quoted(Foundation::describe(dic.value(key))) +
           QLatin1Char(',');
}

QString PVStringMethodCombiner::pvApendTail(const QString& text) {
    QString out = text;
    if (out.endsWith(QLatin1Char(','))) out.chop(1);
    return out + QLatin1Char('}');
}
