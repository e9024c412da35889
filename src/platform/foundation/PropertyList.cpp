#include "PropertyList.h"

#include "Foundation.h"
#include "Log.h"
#include "Numbers.h"
#include "StoredFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
// Texts that XML 1.0 cannot carry as they are (most C0 controls, lone surrogates, U+FFFE and
// U+FFFF) or that a reader would change ("\r" comes back as "\n") are written with an escape of
// our own, marked by this attribute on their <string> or <key>: "\\" stands for a backslash and
// "\uXXXX" for one UTF-16 unit. Every other text is written as it is.
const QString kEscapedAttribute = QStringLiteral("escaped");
const QString kEscapedValue = QStringLiteral("1");

// Whether the UTF-16 unit at `i` can stand in XML 1.0 text and come back unchanged; a surrogate
// pair counts as carried (and *pair is set so that the caller steps over both units).
bool carried(const QString& text, qsizetype i, bool* pair) {
    *pair = false;
    const char16_t unit = text.at(i).unicode();
    if (unit < 0x20) return unit == u'\t' || unit == u'\n';
    if (unit == 0xFFFE || unit == 0xFFFF) return false;
    if (QChar::isHighSurrogate(unit)) {
        *pair = i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        return *pair;
    }
    return !QChar::isLowSurrogate(unit);
}

bool needsEscape(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool pair = false;
        if (!carried(text, i, &pair)) return true;
        if (pair) ++i;
    }
    return false;
}

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool pair = false;
        if (text.at(i) == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (carried(text, i, &pair)) {
            out += text.at(i);
            if (pair) out += text.at(++i);
        } else {
            out += QStringLiteral("\\u%1").arg(int(text.at(i).unicode()), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

// The text an escaped element stands for; false when an escape is malformed.
bool unescaped(const QString& text, QString* out) {
    out->clear();
    out->reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\\') {
            *out += text.at(i);
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == u'\\') {
            *out += u'\\';
            ++i;
            continue;
        }
        if (i + 5 >= text.size() || text.at(i + 1) != u'u') return false;
        char16_t unit = 0;
        for (const QChar c : QStringView(text).sliced(i + 2, 4)) {
            const char16_t digit = c.unicode();
            int value = -1;
            if (digit >= u'0' && digit <= u'9')
                value = digit - u'0';
            else if (digit >= u'a' && digit <= u'f')
                value = digit - u'a' + 10;
            else if (digit >= u'A' && digit <= u'F')
                value = digit - u'A' + 10;
            if (value < 0) return false;
            unit = char16_t(unit * 16 + value);
        }
        *out += QChar(unit);
        i += 5;
    }
    return true;
}

void writeText(QXmlStreamWriter& w, const QString& element, const QString& text) {
    if (!needsEscape(text)) {
        w.writeTextElement(element, text);
        return;
    }
    w.writeStartElement(element);
    w.writeAttribute(kEscapedAttribute, kEscapedValue);
    w.writeCharacters(escaped(text));
    w.writeEndElement();
}

// The text of the <string> or <key> element the reader stands on, its escape undone; leaves the
// reader on its end element. False when the element is malformed.
bool readText(QXmlStreamReader& r, QString* out) {
    const QXmlStreamAttributes attributes = r.attributes();
    const bool isEscaped = attributes.hasAttribute(kEscapedAttribute);
    if (isEscaped && attributes.value(kEscapedAttribute) != kEscapedValue) return false;
    const QString text = r.readElementText();
    if (r.hasError()) return false;
    if (!isEscaped) {
        *out = text;
        return true;
    }
    return unescaped(text, out);
}

// The one nesting rule of writer and reader: the root is at depth 1, and a value deeper than
// MaxDepth is neither written nor read.
bool tooDeep(int depth) {
    return depth > PropertyList::MaxDepth;
}

// The text a date is written as: UTC, milliseconds kept. Empty for a date outside the years the
// format holds (0-9999), which can be neither written nor read.
QString dateText(const QDateTime& date) {
    const QString text = date.toUTC().toString(Qt::ISODateWithMs);
    return QDateTime::fromString(text, Qt::ISODateWithMs).isValid() ? text : QString();
}

// Writes one value at the given nesting depth (the root is at 1); false when the tree is deeper
// than a reader would take, or holds a date that cannot be written.
bool writeValue(QXmlStreamWriter& w, const QVariant& v, int depth) {
    if (tooDeep(depth)) return false;
    if (Foundation::isNull(v) || !v.isValid()) {
        w.writeEmptyElement(QStringLiteral("null"));
        return true;
    }
    switch (Numbers::kindOf(v)) {
    case Numbers::Kind::Signed:
        w.writeTextElement(QStringLiteral("integer"), QString::number(v.toLongLong()));
        return true;
    case Numbers::Kind::Unsigned:
        w.writeTextElement(QStringLiteral("integer"), QString::number(v.toULongLong()));
        return true;
    case Numbers::Kind::Real:
        w.writeTextElement(QStringLiteral("real"), QString::number(v.toDouble(), 'g', 17));
        return true;
    case Numbers::Kind::None:
        break;
    }
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        w.writeStartElement(QStringLiteral("dict"));
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeText(w, QStringLiteral("key"), it.key());
            if (!writeValue(w, it.value(), depth + 1)) return false;
        }
        w.writeEndElement();
        return true;
    }
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = v.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return writeValue(w, map, depth);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        w.writeStartElement(QStringLiteral("array"));
        for (const QVariant& item : v.toList())
            if (!writeValue(w, item, depth + 1)) return false;
        w.writeEndElement();
        return true;
    }
    case QMetaType::Bool:
        w.writeEmptyElement(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return true;
    case QMetaType::QDateTime: {
        // An invalid date is written as an empty <date/>, which reads back as an invalid date.
        const QDateTime date = v.toDateTime();
        if (!date.isValid()) {
            w.writeEmptyElement(QStringLiteral("date"));
            return true;
        }
        const QString text = dateText(date);
        if (text.isEmpty()) return false;
        w.writeTextElement(QStringLiteral("date"), text);
        return true;
    }
    case QMetaType::QByteArray:
        w.writeTextElement(QStringLiteral("data"), QString::fromLatin1(v.toByteArray().toBase64()));
        return true;
    default:
        writeText(w, QStringLiteral("string"), v.toString());
        return true;
    }
}

// Reads the value whose start element the reader stands on, at the given nesting depth (the root
// is at 1); leaves the reader on its end element. A file nested deeper than MaxDepth is taken as
// damaged: reading it on would only run the stack out.
bool readValue(QXmlStreamReader& r, QVariant* out, int depth) {
    if (tooDeep(depth)) return false;
    const QStringView name = r.name();
    if (name == u"dict") {
        QVariantMap map;
        QString key;
        bool haveKey = false;
        while (r.readNextStartElement()) {
            if (r.name() == u"key") {
                if (haveKey || !readText(r, &key)) return false;
                haveKey = true;
                continue;
            }
            if (!haveKey) return false;
            QVariant value;
            if (!readValue(r, &value, depth + 1)) return false;
            map.insert(key, value);
            haveKey = false;
        }
        if (haveKey || r.hasError()) return false;
        *out = map;
        return true;
    }
    if (name == u"array") {
        QVariantList list;
        while (r.readNextStartElement()) {
            QVariant value;
            if (!readValue(r, &value, depth + 1)) return false;
            list.append(value);
        }
        if (r.hasError()) return false;
        *out = list;
        return true;
    }
    if (name == u"true" || name == u"false") {
        *out = (name == u"true");
        r.skipCurrentElement();
        return !r.hasError();
    }
    if (name == u"null") {
        *out = Foundation::null();
        r.skipCurrentElement();
        return !r.hasError();
    }
    if (name == u"string") {
        QString text;
        if (!readText(r, &text)) return false;
        // An empty element is the empty text, never a null string, which the records would read
        // as a missing value.
        *out = text.isNull() ? QStringLiteral("") : text;
        return true;
    }
    const QString kind = name.toString();
    const QString text = r.readElementText();
    if (r.hasError()) return false;
    bool ok = true;
    if (kind == QLatin1String("integer")) {
        const qlonglong i = text.trimmed().toLongLong(&ok);
        if (ok) {
            *out = i;
        } else {
            const qulonglong u = text.trimmed().toULongLong(&ok);
            *out = u;
        }
    } else if (kind == QLatin1String("real")) {
        *out = text.trimmed().toDouble(&ok);
    } else if (kind == QLatin1String("date")) {
        const QString trimmed = text.trimmed();
        // A date whose UTC time falls outside the years the format holds could not be written
        // again; it is read as damage, like any other date that is not one.
        QDateTime dt = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
        ok = trimmed.isEmpty() || !dateText(dt).isEmpty();
        *out = dt;
    } else if (kind == QLatin1String("data")) {
        QByteArray::FromBase64Result res =
            QByteArray::fromBase64Encoding(text.simplified().remove(QLatin1Char(' ')).toLatin1());
        ok = bool(res);
        *out = *res;
    } else {
        ok = false;
    }
    return ok;
}
} // namespace

QByteArray PropertyList::toXml(const QVariant& root, bool* ok) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1);
    w.writeStartDocument();
    w.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    w.writeStartElement(QStringLiteral("plist"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    const bool written = writeValue(w, root, 1);
    w.writeEndElement();
    w.writeEndDocument();
    // The XML writer flags a character it could not write; what it wrote then is no XML.
    const bool good = written && !w.hasError();
    if (ok) *ok = good;
    return good ? bytes : QByteArray();
}

QVariant PropertyList::fromXml(const QByteArray& xml, bool* ok) {
    QXmlStreamReader r(xml);
    QVariant result;
    bool good = r.readNextStartElement() && r.name() == u"plist" && r.readNextStartElement() &&
                readValue(r, &result, 1);
    if (good) {
        // Nothing but the end of <plist> may follow.
        good = !r.readNextStartElement() && !r.hasError();
        if (good) {
            while (!r.atEnd() && !r.hasError())
                r.readNext();
            good = !r.hasError();
        }
    }
    if (ok) *ok = good;
    return good ? result : QVariant();
}

namespace {
// What toXml() writes around the items of a list that has some.
struct ArrayFrame {
    QByteArray head;
    QByteArray tail;
};

const ArrayFrame& arrayFrame() {
    static const ArrayFrame frame = [] {
        const QByteArray single = PropertyList::toXml(QVariantList{QString()});
        const QByteArray start = QByteArrayLiteral("<array>");
        const qsizetype itemStart = single.indexOf(start) + start.size();
        const qsizetype itemEnd = single.lastIndexOf('\n', single.lastIndexOf("</array>"));
        return ArrayFrame{single.first(itemStart), single.sliced(itemEnd)};
    }();
    return frame;
}
} // namespace

QByteArray PropertyList::arrayItemXml(const QVariant& item, bool* ok) {
    bool written = false;
    const QByteArray single = toXml(QVariantList{item}, &written);
    const ArrayFrame& frame = arrayFrame();
    written = written && single.startsWith(frame.head) && single.endsWith(frame.tail);
    if (ok) *ok = written;
    if (!written) return {};
    return single.sliced(frame.head.size(), single.size() - frame.head.size() - frame.tail.size());
}

QByteArray PropertyList::arrayXml(const QList<QByteArray>& items) {
    if (items.isEmpty()) {
        static const QByteArray empty = toXml(QVariantList());
        return empty;
    }
    const ArrayFrame& frame = arrayFrame();
    qsizetype size = frame.head.size() + frame.tail.size();
    for (const QByteArray& item : items)
        size += item.size();
    QByteArray xml;
    xml.reserve(size);
    xml += frame.head;
    for (const QByteArray& item : items)
        xml += item;
    xml += frame.tail;
    return xml;
}

bool PropertyList::appendToArrayXml(QByteArray& arrayXml, const QVariant& item) {
    static const QByteArray emptyList = toXml(QVariantList());
    bool ok = false;
    const QByteArray lines = arrayItemXml(item, &ok);
    if (!ok) return false;
    if (arrayXml == emptyList) {
        arrayXml = PropertyList::arrayXml({lines});
        return true;
    }
    const ArrayFrame& frame = arrayFrame();
    if (!arrayXml.startsWith(frame.head) || !arrayXml.endsWith(frame.tail)) return false;
    arrayXml.insert(arrayXml.size() - frame.tail.size(), lines);
    return true;
}

QVariant PropertyList::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    bool ok = false;
    QVariant value = fromXml(file.readAll(), &ok);
    if (!ok) Log::write(QStringLiteral("property list %1 is malformed; read as empty").arg(path));
    return value;
}

bool PropertyList::writeFile(const QString& path, const QVariant& root,
                             std::optional<QFileDevice::Permissions> permissions) {
    bool ok = false;
    const QByteArray xml = toXml(root, &ok);
    if (!ok) {
        Log::write(QStringLiteral("property list %1 not written: the values cannot be written as a property "
                                  "list; the previous file stays")
                       .arg(path));
        return false;
    }
    return writeXmlFile(path, xml, permissions);
}

bool PropertyList::writeXmlFile(const QString& path, const QByteArray& xml,
                                std::optional<QFileDevice::Permissions> permissions) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return StoredFile::write(path, xml, permissions);
}
