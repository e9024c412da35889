/*
 * Keeps files in memory by path and reads sample pictures from the program's resources. A lookup
 * tries the stored files first, so one put under a sample's path hides the sample.
 */
#include "DemoStoredFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kSampleFolder = QStringLiteral(":/sim/samples/");

// One file name: no folder, no way up.
bool isPlainName(const QString& name) {
    // Without this check, a name such as "../x.png" from the requested path could lead out of the
    // sample folder.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".") &&
           name != QLatin1String("..");
}
} // namespace

void DemoStoredFiles::put(const QString& path, const File& file) {
    m_files.insert(path, file);
}

std::optional<DemoStoredFiles::File> DemoStoredFiles::file(const QString& path) const {
    const auto stored = m_files.constFind(path);
    if (stored != m_files.constEnd()) return *stored;
    if (!path.startsWith(kSamplesPrefix)) return std::nullopt;
    const QString name = path.mid(kSamplesPrefix.size());
    if (!isPlainName(name)) return std::nullopt;
    QFile sample(kSampleFolder + name);
    if (!sample.open(QIODevice::ReadOnly)) return std::nullopt;
    return File{sample.readAll(), contentTypeFor(name)};
}

QStringList DemoStoredFiles::samplePictures() {
    QStringList paths;
    // Sorted by name, so that the pictures keep the same order from call to call.
    for (const QString& name : QDir(kSampleFolder).entryList(QDir::Files, QDir::Name))
        paths.append(kSamplesPrefix + name);
    return paths;
}

QByteArray DemoStoredFiles::contentTypeFor(const QString& path) {
    // Lower case makes "A.JPG" an image/jpeg too; a name without a suffix falls to the general
    // type.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) return QByteArrayLiteral("image/png");
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return QByteArrayLiteral("image/jpeg");
    return QByteArrayLiteral("application/octet-stream");
}
