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

constexpr QFileDevice::Permissions kModeBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
    QFileDevice::ExeOther;

// The root, made when missing, open to its owner only: it holds the session and the login.
// A root found with other rights (made by an earlier version, or under a wide umask) is
// tightened.
QString ownersOnly(const QString& path) {
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QDir().mkdir(path, DataRoot::kRootPermissions);
    }
    if ((QFile::permissions(path) & kModeBits) != DataRoot::kRootPermissions)
        QFile::setPermissions(path, DataRoot::kRootPermissions);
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
