/*
 * Finds a file's bytes by its path, trying three sources in turn: files put in at run time, head
 * pictures drawn from SVG resources, and compiled-in samples. Run-time files belong to one object,
 * whereas the drawn pictures are cached for the whole process behind a mutex.
 */
#include "sim/estate/DemoStoredFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {
const QString kSampleFolder = QStringLiteral(":/sim/samples/");

// One file name: no folder, no way up.
bool isPlainName(const QString& name) {
    // The name is appended to the sample folder, so a separator or ".." would let a path reach
    // other resources.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// The head picture "heads/<name>.png" as PNG bytes, drawn from the compiled-in
// ":/sim/heads/<name>.svg"; empty for any other path.
QByteArray headPicture(const QString& path) {
    // The anchored pattern admits lower-case letters, digits and underscores, so the captured name
    // can be put into the resource path without leading elsewhere.
    static const QRegularExpression pattern(QStringLiteral("^heads/([a-z0-9_]+)\\.png$"));
    const QRegularExpressionMatch match = pattern.match(path);
    if (!match.hasMatch()) return {};
    return DemoStoredFiles::pngOfSvg(QStringLiteral(":/sim/heads/%1.svg").arg(match.captured(1)));
}
} // namespace

void DemoStoredFiles::put(const QString& path, const File& file) {
    m_files.insert(path, file);
}

std::optional<DemoStoredFiles::File> DemoStoredFiles::file(const QString& path) const {
    // This lookup must come first: uploaded heads share the "heads/" prefix but end in "-<n>.jpg",
    // which headPicture() does not match.
    const auto stored = m_files.constFind(path);
    if (stored != m_files.constEnd()) return *stored;
    // A path under this prefix is settled here and does not fall through to the samples.
    if (path.startsWith(kHeadsPrefix)) {
        const QByteArray png = headPicture(path);
        if (png.isEmpty()) return std::nullopt;
        return File{png, QByteArrayLiteral("image/png")};
    }
    if (!path.startsWith(kSamplesPrefix)) return std::nullopt;
    const QString name = path.mid(kSamplesPrefix.size());
    if (!isPlainName(name)) return std::nullopt;
    QFile sample(kSampleFolder + name);
    if (!sample.open(QIODevice::ReadOnly)) return std::nullopt;
    return File{sample.readAll(), contentTypeFor(name)};
}

// Each path returned carries the samples prefix, the form that file() takes.
QStringList DemoStoredFiles::samplePictures() {
    QStringList paths;
    for (const QString& name : QDir(kSampleFolder).entryList(QDir::Files, QDir::Name))
        paths.append(kSamplesPrefix + name);
    return paths;
}

QByteArray DemoStoredFiles::contentTypeFor(const QString& path) {
    // Lower-casing makes "A.JPG" and "a.jpg" the same; of "a.b.png" the part after the last dot
    // counts.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) return QByteArrayLiteral("image/png");
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return QByteArrayLiteral("image/jpeg");
    return QByteArrayLiteral("application/octet-stream");
}

QByteArray DemoStoredFiles::pngOfSvg(const QString& resource) {
    // The pictures are compiled in and never change: each is drawn once per process (every
    // sandbox a test starts serves the same ones).
    static QMutex guard;
    static QHash<QString, QByteArray> drawn;
    // Held while drawing too, so two threads asking for the same picture do not both draw it, and
    // no other insertion can invalidate the reference taken below.
    const QMutexLocker lock(&guard);
    if (const auto known = drawn.constFind(resource); known != drawn.constEnd()) return *known;
    // This inserts an empty entry at once, so a missing or invalid resource is remembered as empty
    // and not tried again.
    QByteArray& png = drawn[resource];
    if (!QFile::exists(resource)) return png;
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) return png;
    QImage picture(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Assigning through the reference fills the cache entry itself.
    png = buffer.data();
    return png;
}
