/*
 * Builds parentless red dots through one function, makeDot(). The kinds differ only in position,
 * which counts from the top left corner of the view the caller puts the dot on.
 */
#include "LSLightTopView.h"

#include "platform/foundation/Singleton.h"
#include "platform/ui/views/Layer.h"

#include <QWidget>

namespace {
QWidget* makeDot(int x, int y) {
    auto* dot = new QWidget;
    dot->setObjectName(QStringLiteral("LSLightTopViewDot"));
    dot->setGeometry(x, y, 10, 10);
    Layer* layer = Layer::of(dot);
    layer->setBackgroundColor(Qt::red);
    // Half the side of 10, so the square becomes a circle.
    layer->setCornerRadius(5);
    layer->setMasksToBounds(true);
    return dot;
}
} // namespace

LSLightTopView* LSLightTopView::defaultHelper() {
    return Singleton<LSLightTopView>::instance();
}

QWidget* LSLightTopView::shareView() const {
    return makeDot(45, 5);
}

QWidget* LSLightTopView::shareMessage() const {
    return makeDot(32, 0);
}

QWidget* LSLightTopView::sharebadge() const {
    return makeDot(35, -3);
}
