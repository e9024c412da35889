#include "PropertyList.h"

#include "Foundation.h"
#include "Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
void writeValue(QXmlStreamWriter& w, const QVariant& v) {
    if (Foundation::isNull(v) || !v.isValid()) {
        w.writeEmptyElement(QStringLiteral("null"));
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        w.writeStartElement(QStringLiteral("dict"));
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            w.writeTextElement(QStringLiteral("key"), it.key());
            writeValue(w, it.value());
        }
        w.writeEndElement();
        return;
    }
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = v.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        writeValue(w, map);
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        w.writeStartElement(QStringLiteral("array"));
        for (const QVariant& item : v.toList())
            writeValue(w, item);
        w.writeEndElement();
        return;
    }
    case QMetaType::Bool:
        w.writeEmptyElement(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::Char:
        w.writeTextElement(QStringLiteral("integer"), QString::number(v.toLongLong()));
        return;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        w.writeTextElement(QStringLiteral("integer"), QString::number(v.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        w.writeTextElement(QStringLiteral("real"), QString::number(v.toDouble(), 'g', 17));
        return;
    case QMetaType::QDateTime:
        w.writeTextElement(QStringLiteral("date"), v.toDateTime().toUTC().toString(Qt::ISODateWithMs));
        return;
    case QMetaType::QByteArray:
        w.writeTextElement(QStringLiteral("data"), QString::fromLatin1(v.toByteArray().toBase64()));
        return;
    default:
        w.writeTextElement(QStringLiteral("string"), v.toString());
        return;
    }
}

// Reads the value whose start element the reader stands on; leaves the reader on its end element.
bool readValue(QXmlStreamReader& r, QVariant* out) {
    const QStringView name = r.name();
    if (name == u"dict") {
        QVariantMap map;
        QString key;
        bool haveKey = false;
        while (r.readNextStartElement()) {
            if (r.name() == u"key") {
                if (haveKey) return false;
                key = r.readElementText();
                haveKey = true;
                continue;
            }
            if (!haveKey) return false;
            QVariant value;
            if (!readValue(r, &value)) return false;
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
            if (!readValue(r, &value)) return false;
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
    const QString kind = name.toString();
    const QString text = r.readElementText();
    if (r.hasError()) return false;
    bool ok = true;
    if (kind == QLatin1String("string")) {
        *out = text;
    } else if (kind == QLatin1String("integer")) {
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
        QDateTime dt = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
        ok = dt.isValid();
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

QByteArray PropertyList::toXml(const QVariant& root) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1);
    w.writeStartDocument();
    w.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    w.writeStartElement(QStringLiteral("plist"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeValue(w, root);
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

QVariant PropertyList::fromXml(const QByteArray& xml, bool* ok) {
    QXmlStreamReader r(xml);
    QVariant result;
    bool good =
        r.readNextStartElement() && r.name() == u"plist" && r.readNextStartElement() && readValue(r, &result);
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

QVariant PropertyList::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    bool ok = false;
    QVariant value = fromXml(file.readAll(), &ok);
    if (!ok) Log::write(QStringLiteral("property list %1 is malformed; read as empty").arg(path));
    return value;
}

bool PropertyList::writeFile(const QString& path, const QVariant& root) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(toXml(root));
    return file.commit();
}
