/*
 * Measures plain text with font metrics, wrapping at words inside a given box; the other methods
 * all go through sizeWith().
 */
#include "C_lableHight.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>

qreal C_lableHight::textHightWithFont(const QFont& font, const QString& string, const QSizeF& toSize) {
    return sizeWith(font, string, toSize).height();
}

qreal C_lableHight::textWidthWithFont(const QFont& font, const QString& string, const QSizeF& toSize) {
    return sizeWith(font, string, toSize).width();
}

QSizeF C_lableHight::sizeWith(const QFont& font, const QString& string, const QSizeF& toSize) {
    return QFontMetricsF(font).boundingRect(QRectF(QPointF(0, 0), toSize), Qt::TextWordWrap, string).size();
}

QSizeF C_lableHight::getHeight(const QString& text, qreal width, qreal fontSize) {
    QFont font = QGuiApplication::font();
    // Qt accepts only pixel sizes above 0, so a size of 0.3, which rounds to 0, becomes 1.
    font.setPixelSize(qMax(1, qRound(fontSize)));
    // The huge height leaves the width as the only real limit.
    const QSizeF size = sizeWith(font, text, QSizeF(width, 1e7));
    return QSizeF(std::ceil(size.width()), std::ceil(size.height()));
}
