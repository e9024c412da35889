#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The small views the product page's parts are made of, styled as its layout file gives them.
namespace ShopDetailViews {
// A label in the system font of `size`, of `colour`, on a clear background; unnamed for nullptr.
QLabel* styledLabel(QWidget* parent, const char* name, qreal size, const QString& colour);
// A named panel painted with `background` (a style sheet background, borders allowed).
QWidget* namedPanel(QWidget* parent, const char* name, const QString& background);
// A flat, borderless button that takes no focus.
QPushButton* clearButton(QWidget* parent, const char* name);
// A picture label that scales its pixmap to `frame`.
QLabel* picture(QWidget* parent, const char* name, const QRect& frame);
// A hairline: grey (0.925), 0.5 high, moved down by 0.5.
void hairline(QWidget* line);
} // namespace ShopDetailViews
