#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QVariant>
#include <optional>

// XML property lists, the file format of the app's .plist files and of user defaults.
// Types: dict <-> QVariantMap, array <-> QVariantList, string <-> QString, integer <-> qlonglong,
// real <-> double, true/false <-> bool, date <-> QDateTime (UTC, milliseconds kept),
// data <-> QByteArray (base64). A JSON null is kept as the element <null/>, so that decoded
// server replies round-trip unchanged. Other values are written as their text.
//
// Every text comes back exactly as it was written: a text that XML 1.0 cannot carry as it is
// (control characters, "\r", lone surrogates, U+FFFE, U+FFFF) is written with an escape of our
// own that the reader undoes. A tree nested deeper than MaxDepth levels is neither written nor
// read (a reader would run out of stack on a damaged file that nests thousands of levels).
class PropertyList final {
public:
    static constexpr int MaxDepth = 256;

    // Empty bytes, and *ok false, when the tree cannot be written as a property list that reads
    // back (nested too deep, a date outside the years 0-9999).
    static QByteArray toXml(const QVariant& root, bool* ok = nullptr);
    // An invalid QVariant, and *ok false, when the bytes are not a well-formed property list.
    static QVariant fromXml(const QByteArray& xml, bool* ok = nullptr);

    // Appends `item` to `arrayXml`, the bytes toXml() made of a list, writing only the new item:
    // afterwards they equal toXml() of the list with the item at its end. False, with the bytes
    // unchanged, when the item cannot be written or the bytes are not toXml() of a list.
    static bool appendToArrayXml(QByteArray& arrayXml, const QVariant& item);
    // The lines toXml() writes for `item` as an item of a list, the same wherever it stands in the
    // list; empty, and *ok false, when the item cannot be written.
    static QByteArray arrayItemXml(const QVariant& item, bool* ok = nullptr);
    // toXml() of the list whose items' lines (arrayItemXml()) are `items`, in order.
    static QByteArray arrayXml(const QList<QByteArray>& items);

    // A missing file reads as an invalid QVariant; a malformed one too, with a log line.
    static QVariant readFile(const QString& path);
    // Writes atomically: a crash during the write leaves the previous file. A tree that toXml()
    // refuses is not written (false, with a log line), so the previous file stays as it was.
    // With `permissions` the file gets exactly those, whatever the umask; without, a new file
    // gets the umask's and a replaced one keeps its own.
    static bool writeFile(const QString& path, const QVariant& root,
                          std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    // Writes bytes that toXml() made, atomically, as writeFile() does.
    static bool writeXmlFile(const QString& path, const QByteArray& xml,
                             std::optional<QFileDevice::Permissions> permissions = std::nullopt);
};
