#include "DataRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString& overridePath() {
    static QString path;
    return path;
}

QString ensured(const QString& path) {
    QDir().mkpath(path);
    return path;
}

// Whether the root has exactly its rights (kRootPermissions). Asked right by right:
// QFileInfo::permissions() would also work out the running user's rights, a look at the disk each.
bool hasRootRights(const QFileInfo& root) {
    for (const QFileDevice::Permission right :
         {QFileDevice::ReadOwner, QFileDevice::WriteOwner, QFileDevice::ExeOwner, QFileDevice::ReadGroup,
          QFileDevice::WriteGroup, QFileDevice::ExeGroup, QFileDevice::ReadOther, QFileDevice::WriteOther,
          QFileDevice::ExeOther})
        if (root.permission(right) != DataRoot::kRootPermissions.testFlag(right)) return false;
    return true;
}

// The root, made when missing, open to its owner only: it holds the session and the login.
// A root found with other rights (made by an earlier version, or under a wide umask) is
// tightened.
QString ownersOnly(const QString& path) {
    QFileInfo root(path); // one look at the disk when the root is there, as it mostly is
    if (!root.exists()) {
        QDir().mkpath(root.absolutePath());
        QDir().mkdir(path, DataRoot::kRootPermissions);
        root.refresh();
    }
    if (!hasRootRights(root)) QFile::setPermissions(path, DataRoot::kRootPermissions);
    return path;
}
} // namespace

QString DataRoot::path() {
    if (!overridePath().isEmpty()) return ownersOnly(overridePath());
    const QString env = qEnvironmentVariable("NESTWICK_HOME");
    if (!env.isEmpty()) return ownersOnly(env);
    return ownersOnly(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString DataRoot::documents() {
    return ensured(path() + QStringLiteral("/Documents"));
}

QString DataRoot::caches() {
    return ensured(path() + QStringLiteral("/Library/Caches"));
}

QString DataRoot::filePath(const QString& relative) {
    return path() + QLatin1Char('/') + relative;
}

void DataRoot::setPath(const QString& path) {
    overridePath() = path;
}

void DataRoot::reset() {
    overridePath().clear();
}
