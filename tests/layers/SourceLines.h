#pragma once

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

// "file:line: text" of every line of the .h and .cpp files under `root` that `pattern` matches,
// sorted, with the file's path relative to `root`. `leftOut` names what is not read: a folder
// (relative to `root`, ending with "/"), or a file by its base name. A file that cannot be read is
// named too.
inline QStringList sourceLinesMatching(const QString& root, const QRegularExpression& pattern,
                                       const QStringList& leftOut = {}) {
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        const QString baseName = QFileInfo(path).baseName();
        if (std::any_of(leftOut.cbegin(), leftOut.cend(), [&](const QString& out) {
                return out.endsWith(u'/') ? relative.startsWith(out) : baseName == out;
            }))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found << relative + QStringLiteral(": unreadable");
            continue;
        }
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (pattern.match(line).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(number).arg(line);
        }
    }
    found.sort();
    return found;
}
