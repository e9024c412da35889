#pragma once

#include <QImage>
#include <QString>

// Pictures the app keeps under a name of its own (a head image by its server path, a repair
// photo's thumbnail): one PNG file per name in the remote-image loader's disk-cache folder, so the
// settings page counts and clears them with the downloaded images.
class NamedImageCache final {
public:
    // Writes the picture as a PNG file; a null picture or an empty name writes no file.
    static void cacheImageIntoFileWithName(const QString& name, const QImage& image);
    // The picture kept under that name; a null image when there is none (or the name is empty).
    static QImage getImageFromCacheWithName(const QString& name);
    // The file of that name, always one file inside the folder, whatever "/" or ".." it holds.
    static QString getCacheImagePathWithName(const QString& name);
    // The folder of the image cache: the remote-image loader's disk cache folder.
    static QString imageCacheFolder();
};
