/*
 * Keeps the list in memory twice, as decoded entries and as each entry's XML, so that saving only
 * joins ready pieces. read() and append() go through refresh() first, which reloads the file when
 * its stamp differs; write() skips that because it replaces everything. New contents pass through
 * keep(), which trims both forms together, and reach the disk through save(). While m_pending is
 * set, memory is ahead of the file and refresh() leaves it alone.
 */
#include "MessageListFile.h"

#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

MessageListFile::MessageListFile() {
    m_saveTimer.setSingleShot(true);
    m_saveTimer.callOnTimeout([this] { flush(); });
    // The app's end writes what is still to go (the timer is the connection's context: it goes
    // with the list).
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, &m_saveTimer, [this] { flush(); });
}

MessageListFile::~MessageListFile() {
    flush();
}

QString MessageListFile::path() {
    return QDir(DataRoot::documents()).filePath(QStringLiteral("firstPageNotificationMsg.plist"));
}

MessageListFile::Stamp MessageListFile::stampOf(const QString& path) {
    const QFileInfo info(path);
    // A missing file gets a fixed stamp, so its continued absence compares equal and causes no new
    // read.
    if (!info.exists()) return {path, false, 0, {}};
    return {path, true, info.size(), info.lastModified()};
}

QVariant MessageListFile::asStored(const QByteArray& lines) {
    return Values::list(PropertyList::fromXml(PropertyList::arrayXml({lines}))).value(0);
}

std::optional<QVariantList> MessageListFile::read() {
    refresh();
    return m_list;
}

bool MessageListFile::write(const QVariantList& messages) {
    QVariantList entries;
    QList<QByteArray> lines;
    for (const QVariant& message : messages) {
        // Nothing is kept until every entry has converted, so one bad entry leaves the list in
        // memory untouched too.
        bool ok = false;
        QByteArray entryLines = PropertyList::arrayItemXml(message, &ok);
        if (!ok) {
            Log::write(QStringLiteral("message list: the entries cannot be written; the previous file stays"));
            return false;
        }
        entries.append(asStored(entryLines));
        lines.append(std::move(entryLines));
    }
    keep(std::move(entries), std::move(lines));
    return save(path());
}

bool MessageListFile::append(const QVariantMap& entry) {
    refresh();
    bool ok = false;
    QByteArray entryLines = PropertyList::arrayItemXml(entry, &ok);
    if (!ok) {
        Log::write(QStringLiteral("message list: the entry cannot be written; the previous file stays"));
        return false;
    }
    QVariantList entries = m_list.value_or(QVariantList());
    QList<QByteArray> lines = m_lines;
    entries.append(asStored(entryLines));
    lines.append(std::move(entryLines));
    keep(std::move(entries), std::move(lines));
    const int interval = Timer::milliseconds(kSaveInterval);
    // With a 250 ms interval, an entry 100 ms after a save starts the timer for 150 ms; another at
    // 200 ms finds it running and joins the same write. True here means accepted, not yet on disk.
    if (m_sinceSave.isValid() && m_sinceSave.elapsed() < interval) {
        m_pending = true;
        if (!m_saveTimer.isActive()) m_saveTimer.start(int(interval - m_sinceSave.elapsed()));
        return true;
    }
    m_sinceSave.start();
    return save(m_stamp.path);
}

bool MessageListFile::flush() {
    if (!m_pending) return true;
    // Restarts the interval, so entries arriving just after a delayed write are gathered again.
    m_sinceSave.start();
    return save(m_stamp.path);
}

void MessageListFile::keep(std::optional<QVariantList> entries, QList<QByteArray> lines) {
    m_list = std::move(entries);
    m_lines = std::move(lines);
    m_linesBytes = 0;
    for (const QByteArray& entryLines : std::as_const(m_lines))
        m_linesBytes += entryLines.size();
    if (!m_list) return;
    const qsizetype frameBytes = PropertyList::arrayXml({QByteArray()}).size();
    qsizetype dropped = 0;
    // Counts first and removes once afterwards: 1003 small entries give dropped = 3. Stopping at
    // one entry keeps the newest even when it alone exceeds the byte limit.
    while (m_lines.size() - dropped > 1 &&
           (m_lines.size() - dropped > kMaxEntries || frameBytes + m_linesBytes > kMaxFileBytes))
        m_linesBytes -= m_lines.at(dropped++).size();
    if (dropped == 0) return;
    m_lines.remove(0, dropped);
    m_list->remove(0, dropped);
}

void MessageListFile::refresh() {
    if (m_pending) return; // the list is newer than the file, which it is about to replace
    const Stamp now = stampOf(path());
    if (m_known && now == m_stamp) return;
    // Stamped before it is read: a file that changes meanwhile is read again next time.
    const QVariant stored = PropertyList::readFile(now.path);
    m_known = true;
    m_stamp = now;
    if (stored.typeId() != QMetaType::QVariantList) {
        keep(std::nullopt, {});
        return;
    }
    QVariantList entries = stored.toList();
    QList<QByteArray> lines;
    for (const QVariant& entry : std::as_const(entries))
        lines.append(PropertyList::arrayItemXml(entry));
    keep(std::move(entries), std::move(lines));
}

bool MessageListFile::save(const QString& path) {
    // Cleared before the write, so that after a failure refresh() is free to reload the file.
    m_pending = false;
    m_saveTimer.stop();
    if (PropertyList::writeXmlFile(path, PropertyList::arrayXml(m_lines))) {
        m_known = true;
        m_stamp = stampOf(path);
        return true;
    }
    Log::write(QStringLiteral("message list: could not write %1").arg(path));
    m_known = false; // the previous file stays, and is what the list is read from again
    return false;
}
