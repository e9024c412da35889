/*
 * Keeps the app's information dictionary in memory and finds compiled-in resource files by walking
 * the resource tree anew on each lookup.
 */
#include "Bundle.h"

#include "platform/foundation/Singleton.h"

#include <QDirIterator>
#include <QFileInfo>

Bundle* Bundle::mainBundle() {
    return Singleton<Bundle>::instance();
}

void Bundle::setInfoDictionaryValue(const QString& key, const QVariant& value) {
    if (value.isValid())
        m_info.insert(key, value);
    else
        m_info.remove(key);
}

QString Bundle::shortVersionString() const {
    return m_info.value(QLatin1String(ShortVersionStringKey)).toString();
}

QString Bundle::version() const {
    return m_info.value(QLatin1String(VersionKey)).toString();
}

QString Bundle::pathForResource(const QString& name, const QString& type) const {
    if (name.isEmpty()) return {};
    const QString fileName = type.isEmpty() ? name : name + u'.' + type;
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The comparison is exact and case-sensitive, and the first match wins: with the same file
        // name in two folders, the iteration order decides.
        if (QFileInfo(path).fileName() == fileName) return path;
    }
    return {};
}
