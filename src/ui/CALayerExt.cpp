/*
 * Stores a border colour on the widget as a dynamic property and passes it on to the widget's
 * layer; reading it back uses the property, not the layer.
 */
#include "CALayerExt.h"

#include "platform/ui/views/Layer.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr char kBorderColorProperty[] = "borderColorFromUIColor";
}

void CALayerExt::setBorderColorFromUIColor(QWidget* widget, const QColor& color) {
    if (!widget) return;
    widget->setProperty(kBorderColorProperty, color);
    Layer::of(widget)->setBorderColor(color);
}

QColor CALayerExt::borderColorFromUIColor(const QWidget* widget) {
    return widget ? widget->property(kBorderColorProperty).value<QColor>() : QColor();
}
