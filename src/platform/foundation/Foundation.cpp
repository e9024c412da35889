/*
 * Renders loosely typed values as text, and hashes, escapes and quotes text for URLs and JSON. The
 * functions keep no changing state between calls. A value passes through describe(), which settles
 * numbers first and then goes by the stored type; textOf() puts a missing-or-null check in front
 * of it.
 */
#include "Foundation.h"

#include "Numbers.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrl>
#include <chrono>
#include <cmath>

namespace Foundation {

// The variant holds a nullptr, so it is valid; a default-made QVariant is not, and that difference
// is what tells null from missing.
QVariant null() {
    return QVariant::fromValue(nullptr);
}

// Tests the stored type rather than QVariant::isNull(), so a null QString held in a variant does
// not count as null here.
bool isNull(const QVariant& value) {
    return value.typeId() == QMetaType::Nullptr;
}

bool isNil(const QVariant& value) {
    return !value.isValid() || isNull(value);
}

namespace {
// Whole numbers go through qint64 so that no exponent or "-0" appears. The rest get 16 significant
// digits, which hides binary noise: 0.1 + 0.2 reads "0.3", not "0.30000000000000004".
QString describeNumber(double d) {
    // Only a whole number well inside qint64's range is cast; NaN and infinities fail the range
    // test too.
    if (qAbs(d) < 1e15 && std::trunc(d) == d) return QString::number(qint64(d));
    return QString::number(d, 'g', 16);
}
} // namespace

QString describe(const QVariant& value) {
    if (!value.isValid()) return QStringLiteral("(null)");
    switch (Numbers::kindOf(value)) {
    case Numbers::Kind::Signed:
        return QString::number(value.toLongLong());
    case Numbers::Kind::Unsigned:
        return QString::number(value.toULongLong());
    case Numbers::Kind::Real:
        return describeNumber(value.toDouble());
    case Numbers::Kind::None:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::Nullptr:
        return QStringLiteral("<null>");
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        // The "+0000" is literal text in the pattern, so the time has to be converted to UTC
        // first.
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    case QMetaType::QByteArray:
        return QStringLiteral("<") + QString::fromLatin1(value.toByteArray().toHex()) + QStringLiteral(">");
    case QMetaType::QVariantMap:
        return QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Compact));
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QString::fromUtf8(
            QJsonDocument(QJsonArray::fromVariantList(value.toList())).toJson(QJsonDocument::Compact));
    default:
        return value.toString();
    }
}

// Works from left to right; texts beyond the last "%@" are ignored.
QString formatted(const QString& format, const QStringList& texts) {
    QString out = format;
    qsizetype from = 0;
    for (const QString& text : texts) {
        const qsizetype at = out.indexOf(QLatin1String("%@"), from);
        if (at < 0) break;
        out.replace(at, 2, text);
        // Searching resumes behind the inserted text, so a "%@" inside it is not filled: "%@-%@"
        // with "%@" and "b" gives "%@-b".
        from = at + text.size();
    }
    return out;
}

QString textOf(const QVariant& value) {
    return isNil(value) ? QString() : describe(value);
}

QString md5Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString md5Hex(const QString& text) {
    return md5Hex(text.toUtf8());
}

QString sha1Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

QString percentEncode(const QString& text, const QByteArray& alsoEscape) {
    static const QByteArray urlLegal = QByteArrayLiteral("!$&'()*+,/:;=?@#[]");
    QByteArray keep;
    // Only characters of urlLegal can be dropped from the kept set, so listing a letter in
    // alsoEscape changes nothing. With "&" listed, "a&b" becomes "a%26b".
    for (char c : urlLegal)
        if (!alsoEscape.contains(c)) keep.append(c);
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

// Collects raw bytes first and decodes them together, because one character may span several
// escapes ("%C3%A9" is a single letter). A "+" is not turned into a space.
QString percentDecode(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QByteArray decoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Both digits must lie inside the text: "%41" passes (0 + 2 < 3), while "%4" is copied as
        // it stands.
        if (bytes[i] == '%' && i + 2 < bytes.size()) {
            const int high = hexValue(bytes[i + 1]);
            const int low = hexValue(bytes[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded.append(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded.append(bytes[i]);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Storing into a QString is what runs the decoding; hasError() is meaningful only after that.
    const QString result = utf8.decode(decoded);
    return utf8.hasError() ? text : result;
}

void appendJsonQuoted(QString& out, const QString& text) {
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
}

QString jsonQuoted(const QString& text) {
    QString out;
    // Room for the two quotes; escapes may still make the text grow.
    out.reserve(text.size() + 2);
    appendJsonQuoted(out, text);
    return out;
}

QString microsecondTimestamp() {
    using namespace std::chrono;
    // The clock is read once, so the seconds and the fraction belong to the same moment. The
    // fraction is padded to six digits: 5000042 microseconds give second 5 and "000042".
    const auto now = system_clock::now();
    const qint64 micros = duration_cast<microseconds>(now.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(micros / 1000000);
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.")) +
           QStringLiteral("%1").arg(micros % 1000000, 6, 10, QLatin1Char('0'));
}

} // namespace Foundation
