#pragma once

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

// "file:line: text" of every line of the sources under `root` (*.h, *.cpp) that `pattern` finds,
// sorted; files whose base name is in `skipped` are not read. A file that cannot be read is
// named too.
inline QStringList sourceLinesMatching(const QString& root, const QRegularExpression& pattern,
                                       const QStringList& skipped = {}) {
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (skipped.contains(QFileInfo(path).baseName())) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found << path + QStringLiteral(": unreadable");
            continue;
        }
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (pattern.match(line).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(path.mid(root.size() + 1)).arg(number).arg(line);
        }
    }
    found.sort();
    return found;
}
