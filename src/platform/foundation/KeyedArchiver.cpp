#include "KeyedArchiver.h"

#include "PropertyList.h"

// An archive is a property list whose root dictionary holds the tree under "root", next to a
// marker that tells an archive from any other property list.
namespace {
const QString kMarker = QStringLiteral("$archiver");
const QString kMarkerValue = QStringLiteral("NWKeyedArchiver");
const QString kRoot = QStringLiteral("root");
} // namespace

QByteArray KeyedArchiver::archivedDataWithRootObject(const QVariant& root) {
    return PropertyList::toXml(QVariantMap{{kMarker, kMarkerValue}, {kRoot, root}});
}

QVariant KeyedArchiver::unarchiveObjectWithData(const QByteArray& data) {
    bool ok = false;
    const QVariantMap archive = PropertyList::fromXml(data, &ok).toMap();
    if (!ok || archive.value(kMarker).toString() != kMarkerValue) return {};
    return archive.value(kRoot);
}
