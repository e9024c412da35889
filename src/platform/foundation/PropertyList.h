#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// XML property lists, the file format of the app's .plist files and of user defaults.
// Types: dict <-> QVariantMap, array <-> QVariantList, string <-> QString, integer <-> qlonglong,
// real <-> double, true/false <-> bool, date <-> QDateTime (UTC, milliseconds kept),
// data <-> QByteArray (base64). A JSON null is kept as the element <null/>, so that decoded
// server replies round-trip unchanged. Other values are written as their text.
class PropertyList final {
public:
    static QByteArray toXml(const QVariant& root);
    // An invalid QVariant, and *ok false, when the bytes are not a well-formed property list.
    static QVariant fromXml(const QByteArray& xml, bool* ok = nullptr);

    // A missing file reads as an invalid QVariant; a malformed one too, with a log line.
    static QVariant readFile(const QString& path);
    // Writes atomically: a crash during the write leaves the previous file.
    static bool writeFile(const QString& path, const QVariant& root);
};
