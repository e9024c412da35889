#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The message list file ("firstPageNotificationMsg.plist" in Documents: a property list holding
// an array of {"msg", "type"} entries, oldest first) and the list it holds, kept in memory.
//
// The file is read once and then kept as it is written, so that a new entry costs no reading of
// the entries already known, and no writing of them as XML again: the file's bytes are kept too,
// and an appended entry is written as XML alone. The file is still written whole and atomically
// on every change. It is read again only when it is no longer the file last read or written
// (another data root, or a file put in its place from outside the app), as its path, size and
// time of change tell.
class MessageListFile final {
public:
    static QString path();

    // The stored list; nothing when the file is missing or holds no list.
    std::optional<QVariantList> read();
    // Writes the list in place of the stored one; false, with the previous file kept, when it
    // could not be written.
    bool write(const QVariantList& messages);
    // Adds one entry at the end of the stored list (a new list when there is none).
    bool append(const QVariantMap& entry);

private:
    // What tells one version of the file from another.
    struct Stamp {
        QString path;
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);
    // The list that XML written by toXml() reads back as: what is kept is what a read of the file
    // would give (a null text comes back empty, a hash as a dictionary, ...).
    static QVariantList asStored(const QByteArray& xml);

    // Reads the file when it is not the one last read or written.
    void refresh();
    // Writes the kept bytes; the list and the stamp follow a write that succeeded, and the next
    // read goes back to the file after one that failed.
    bool save(const QString& path);

    bool m_known = false;
    Stamp m_stamp;
    std::optional<QVariantList> m_list;
    // The XML of m_list as the file holds it (kept only while there is a list).
    QByteArray m_xml;
};
