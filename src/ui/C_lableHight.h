#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

// The size a text takes when drawn in a font within a bounding size, wrapped at word boundaries;
// cells and labels size themselves with it.
class C_lableHight final {
public:
    static qreal textHightWithFont(const QFont& font, const QString& string, const QSizeF& toSize);
    static qreal textWidthWithFont(const QFont& font, const QString& string, const QSizeF& toSize);
    static QSizeF sizeWith(const QFont& font, const QString& string, const QSizeF& toSize);
    // The size of the text in the system font of that size at that width, each side rounded up.
    static QSizeF getHeight(const QString& text, qreal width, qreal fontSize);
};
