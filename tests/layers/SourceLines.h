#pragma once

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

// "file:line: text" of every line of the .h and .cpp files under `root` that `pattern` matches,
// sorted, with the file's path relative to `root`; files under a folder of `leftOut` (relative to
// `root`, ending with "/") are not read.
inline QStringList sourceLinesMatching(const QString& root, const QRegularExpression& pattern,
                                       const QStringList& leftOut = {}) {
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        if (std::any_of(leftOut.cbegin(), leftOut.cend(),
                        [&relative](const QString& folder) { return relative.startsWith(folder); }))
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
