#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The message list file ("firstPageNotificationMsg.plist" in Documents: a property list holding
// an array of {"msg", "type"} entries, oldest first) and the list it holds, kept in memory.
//
// The list keeps the latest entries: at most kMaxEntries, in a file of at most kMaxFileBytes (an
// entry longer than that alone is kept alone); the oldest go first.
//
// The file is read once and then kept as it is written, so that a new entry costs no reading of
// the entries already known, and no writing of them as XML again: each entry's lines of the file
// are kept too, and an appended entry is written as XML alone. The file is always written whole
// and atomically (and each write waits for the disk). A write goes out at once, and so does an
// appended entry unless an entry was written less than kSaveInterval seconds before: then the
// entries that arrive meanwhile go out together at the interval's end, in one write (a flood of
// messages costs a few writes a second, not one each). flush() writes them at once; the app does
// at its end, and so does the list going away. It is read again only when it is no longer the file last read or written
// (another data root, or a file put in its place from outside the app), as its path, size and
// time of change tell.
class MessageListFile final {
public:
    static constexpr qsizetype kMaxEntries = 1000;
    static constexpr qsizetype kMaxFileBytes = 1024 * 1024;

    static constexpr double kSaveInterval = 0.25;

    MessageListFile();
    ~MessageListFile();
    MessageListFile(const MessageListFile&) = delete;
    MessageListFile& operator=(const MessageListFile&) = delete;

    static QString path();

    // The stored list; nothing when the file is missing or holds no list.
    std::optional<QVariantList> read();
    // Writes the list in place of the stored one; false, with the previous file kept, when it
    // could not be written.
    bool write(const QVariantList& messages);
    // Adds one entry at the end of the stored list (a new list when there is none).
    bool append(const QVariantMap& entry);
    // Writes the entries appended since the last write, if any.
    bool flush();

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
    // The entry whose lines in the file (PropertyList::arrayItemXml()) are `lines`, as a read of the
    // file gives it (a null text comes back empty, a hash as a dictionary, ...).
    static QVariant asStored(const QByteArray& lines);

    // Reads the file when it is not the one last read or written.
    void refresh();
    // Keeps `entries`, whose lines are `lines`, as the list (nothing: no list), the latest of them
    // within the bounds.
    void keep(std::optional<QVariantList> entries, QList<QByteArray> lines);
    // Writes the kept list; the stamp follows a write that succeeded, and the next read goes back
    // to the file after one that failed.
    bool save(const QString& path);

    // An entry was written less than kSaveInterval before: the list goes out at its end.
    bool m_pending = false;
    QElapsedTimer m_sinceSave; // since the last write of appended entries
    QTimer m_saveTimer;

    bool m_known = false;
    Stamp m_stamp;
    std::optional<QVariantList> m_list;
    // The lines of each entry of m_list as the file holds them, and their size.
    QList<QByteArray> m_lines;
    qsizetype m_linesBytes = 0;
};
