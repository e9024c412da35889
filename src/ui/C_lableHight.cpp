#include "C_lableHight.h"

#include <QFontMetricsF>

qreal C_lableHight::textHightWithFont(const QFont& font, const QString& string, const QSizeF& toSize) {
    return sizeWith(font, string, toSize).height();
}

qreal C_lableHight::textWidthWithFont(const QFont& font, const QString& string, const QSizeF& toSize) {
    return sizeWith(font, string, toSize).width();
}

QSizeF C_lableHight::sizeWith(const QFont& font, const QString& string, const QSizeF& toSize) {
    return QFontMetricsF(font).boundingRect(QRectF(QPointF(0, 0), toSize), Qt::TextWordWrap, string).size();
}
