#include "MessageListFile.h"

#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Values.h"

#include <QDir>
#include <QFileInfo>

QString MessageListFile::path() {
    return QDir(DataRoot::documents()).filePath(QStringLiteral("firstPageNotificationMsg.plist"));
}

MessageListFile::Stamp MessageListFile::stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {path, false, 0, {}};
    return {path, true, info.size(), info.lastModified()};
}

QVariantList MessageListFile::asStored(const QByteArray& xml) {
    return Values::list(PropertyList::fromXml(xml));
}

std::optional<QVariantList> MessageListFile::read() {
    refresh();
    return m_list;
}

bool MessageListFile::write(const QVariantList& messages) {
    bool ok = false;
    QByteArray xml = PropertyList::toXml(messages, &ok);
    if (!ok) {
        Log::write(QStringLiteral("message list: the entries cannot be written; the previous file stays"));
        return false;
    }
    m_list = asStored(xml);
    m_xml = std::move(xml);
    return save(path());
}

bool MessageListFile::append(const QVariantMap& entry) {
    refresh();
    if (!m_list) m_xml = PropertyList::toXml(QVariantList());
    if (!PropertyList::appendToArrayXml(m_xml, entry)) {
        Log::write(QStringLiteral("message list: the entry cannot be written; the previous file stays"));
        m_known = false;
        return false;
    }
    if (!m_list) m_list.emplace();
    m_list->append(asStored(PropertyList::toXml(QVariantList{entry})).value(0));
    return save(m_stamp.path);
}

void MessageListFile::refresh() {
    const Stamp now = stampOf(path());
    if (m_known && now == m_stamp) return;
    // Stamped before it is read: a file that changes meanwhile is read again next time.
    const QVariant stored = PropertyList::readFile(now.path);
    m_known = true;
    m_stamp = now;
    if (stored.typeId() == QMetaType::QVariantList) {
        m_list = stored.toList();
        m_xml = PropertyList::toXml(*m_list);
    } else {
        m_list.reset();
        m_xml.clear();
    }
}

bool MessageListFile::save(const QString& path) {
    if (PropertyList::writeXmlFile(path, m_xml)) {
        m_known = true;
        m_stamp = stampOf(path);
        return true;
    }
    Log::write(QStringLiteral("message list: could not write %1").arg(path));
    m_known = false; // the previous file stays, and is what the list is read from again
    return false;
}
