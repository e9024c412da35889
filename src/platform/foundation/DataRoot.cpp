#include "DataRoot.h"

#include <QDir>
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
} // namespace

QString DataRoot::path() {
    if (!overridePath().isEmpty()) return ensured(overridePath());
    const QString env = qEnvironmentVariable("NESTWICK_HOME");
    if (!env.isEmpty()) return ensured(env);
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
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
