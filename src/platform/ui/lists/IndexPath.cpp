/*
 * Gives an index path its text, hash and debug output; the hash combines the same two fields that
 * operator== compares, so equal paths hash alike.
 */
#include "platform/ui/lists/IndexPath.h"

#include <QDebug>

QString IndexPath::toString() const {
    return QStringLiteral("{%1, %2}").arg(section).arg(row);
}

size_t qHash(const IndexPath& indexPath, size_t seed) noexcept {
    return qHashMulti(seed, indexPath.section, indexPath.row);
}

QDebug operator<<(QDebug debug, const IndexPath& indexPath) {
    // Restores the caller's spacing after nospace() below.
    QDebugStateSaver saver(debug);
    debug.nospace() << "IndexPath" << indexPath.toString();
    return debug;
}
