#pragma once

#include <QColor>

class QWidget;

// A border colour that a nib sets on a view's layer as a run-time attribute: the colour is kept on
// the widget and becomes the border colour of its layer (Layer). The border shows once the layer
// has a border width.
class CALayerExt final {
public:
    static void setBorderColorFromUIColor(QWidget* widget, const QColor& color);
    static QColor borderColorFromUIColor(const QWidget* widget);
};
