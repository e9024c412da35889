#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The files the demo estate's base server keeps and serves by path ("user/img/dl?path=<path>"):
// each kind under a path prefix of its own. Files put here while the server runs (the photos of
// new repair requests, "repair/<id>-<n>.jpg", and new head pictures, "heads/<user name>-<n>.jpg")
// come first; the accounts' head pictures are always there as "heads/<name>.png" (drawn from
// sim/heads/<name>.svg), and our own sample pictures as "samples/<name>.png" (the files of
// sim/samples, compiled in), the pictures the demo repair requests show and the sandbox's photo
// library offers. A path that climbs out of its kind's
// folder ("..") or names no file finds nothing.
class DemoStoredFiles final {
public:
    struct File {
        QByteArray data;
        QByteArray contentType;
    };

    static inline const QString kSamplesPrefix = QStringLiteral("samples/");
    static inline const QString kRepairPrefix = QStringLiteral("repair/");
    static inline const QString kHeadsPrefix = QStringLiteral("heads/");

    // Keeps the file under `path` (replacing one kept there before).
    void put(const QString& path, const File& file);
    std::optional<File> file(const QString& path) const;

    // The sample pictures' paths, in name order.
    static QStringList samplePictures();
    // The content type for a file name, by its suffix (PNG, JPEG; else application/octet-stream).
    static QByteArray contentTypeFor(const QString& path);
    // The PNG bytes of an SVG drawing (a compiled-in resource); empty when there is none.
    static QByteArray pngOfSvg(const QString& resource);

private:
    QHash<QString, File> m_files;
};
