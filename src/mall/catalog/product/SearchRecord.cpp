/*
 * Keeps the mall's search keywords in a property list that is read and replaced as a whole. The
 * two list functions return a changed copy and touch no file, so a new order lasts only once the
 * caller passes the result to write.
 */
#include "SearchRecord.h"

#include "platform/foundation/DataRoot.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QVariantList>

QString SearchRecord::path() {
    return QDir(DataRoot::documents()).filePath(kFileName);
}

QStringList SearchRecord::read() {
    const QVariant root = PropertyList::readFile(path());
    QStringList records;
    // Checked before the loop so that a root of another type gives an empty history instead of a
    // converted one.
    if (root.typeId() != QMetaType::QVariantList) return records;
    for (const QVariant& entry : root.toList())
        if (entry.typeId() == QMetaType::QString) records << entry.toString();
    return records;
}

void SearchRecord::write(const QStringList& records) {
    // The result is not checked: a history that cannot be written is only a shorter one next time.
    PropertyList::writeFile(path(), QVariantList(records.cbegin(), records.cend()));
}

QStringList SearchRecord::movedToFront(const QStringList& records, const QString& keyword) {
    QStringList moved = records;
    moved.removeAll(keyword);
    moved.prepend(keyword);
    return moved;
}

QStringList SearchRecord::withNewest(const QStringList& records, const QString& keyword) {
    QStringList newest = records;
    newest.prepend(keyword);
    return newest.mid(0, kMaxEntries);
}
