#include "platform/services/NamedImageCache.h"

#include "platform/foundation/ImageData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StoredFile.h"
#include "platform/services/RemoteImageLoader.h"

#include <QDir>

namespace {

// A cache name as one file name: "/" (and "%", to keep the mapping one-to-one) are escaped, so a
// server path such as "head/2017/a.jpg" or "../x" stays one file inside the folder.
QString cacheFileName(const QString& name) {
    QString escaped = name;
    escaped.replace(u'%', QStringLiteral("%25"));
    escaped.replace(u'/', QStringLiteral("%2F"));
    escaped.replace(u'\\', QStringLiteral("%5C"));
    return escaped + QStringLiteral(".png");
}

} // namespace

QString NamedImageCache::imageCacheFolder() {
    return RemoteImageLoader::diskCacheFolder();
}

QString NamedImageCache::getCacheImagePathWithName(const QString& name) {
    return imageCacheFolder() + u'/' + cacheFileName(name);
}

void NamedImageCache::cacheImageIntoFileWithName(const QString& name, const QImage& image) {
    if (name.isEmpty()) return; // no picture has no file
    QDir().mkpath(imageCacheFolder());
    const QString path = getCacheImagePathWithName(name);
    Log::write(QStringLiteral("缓存图片地址:") + path);
    if (image.isNull()) return;
    const QByteArray png = ImageData::pngData(image);
    if (png.isEmpty())
        Log::write(QStringLiteral("the image could not be cached at ") + path);
    else
        StoredFile::write(path, png);
}

QImage NamedImageCache::getImageFromCacheWithName(const QString& name) {
    if (name.isEmpty()) return {}; // no picture has no file
    const QString path = getCacheImagePathWithName(name);
    Log::write(QStringLiteral("导入获取") + path);
    return QImage(path);
}
