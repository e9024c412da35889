#pragma once

#include <QImage>
#include <QString>

class DataStorage final {
public:
    // The image stored in the file, at the image's own scale (one pixel per point); a null image
    // when the file is missing or empty ("file at <path> does not contain valid data" in the log)
    // or holds no image ("could not initialize image from data").
    static QImage imageFromFile(const QString& path);
};
