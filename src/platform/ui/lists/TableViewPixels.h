#pragma once

#include <QRect>
#include <QtMath>

// Where TableView places its rows and section views: on whole pixels, each edge rounded on its
// own, so that a row ends exactly where the next one begins.
namespace TableViewPixels {
inline QRect pixelRect(qreal x, qreal top, qreal width, qreal bottom) {
    const int y = qRound(top);
    return QRect(qRound(x), y, qRound(width), qRound(bottom) - y);
}
} // namespace TableViewPixels
