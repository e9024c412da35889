#pragma once

#include <QImage>
#include <QString>

// QR codes of a text, as the phone's QR generator and its non-interpolating scaling make them:
// the text's UTF-8 bytes at an error-correction level, one pixel per module with a one-module
// white margin, then scaled by the smaller of size / width and size / height without
// interpolation (so the modules stay sharp) into a grey-scale picture.
class QRCode final {
public:
    enum class Level { L, M, Q, H };

    // The code's picture, `size` pixels square; null for an empty text or one too long to encode.
    static QImage image(const QString& text, Level level, int size);
    // The code itself: one pixel per module with the margin, black on white; null as above.
    static QImage modules(const QString& text, Level level);
};
