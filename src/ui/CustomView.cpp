/*
 * Wraps a content widget in a panel that slides sideways between an open and a closed centre.
 * Dragging moves it directly, and the end of a drag or a tap hands over to snapTo(), which
 * animates it to one of the two. The height of the centre stays that of the open position
 * throughout.
 */
#include "CustomView.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/GestureRecognizer.h"

#include <QAbstractAnimation>

namespace {
constexpr double kSnapSeconds = 0.75;
constexpr double kSnapDelay = 0.01;
// Released within this distance left of open, the panel opens.
constexpr qreal kOpenReach = 70;
} // namespace

CustomView::CustomView(QWidget* contenView, QWidget* parentView, QWidget* parent)
    : QWidget(parent)
    , m_contenView(contenView)
    , m_parentView(parentView) {
    setGeometry(0, 0, contenView->width(), contenView->height());
    contenView->setParent(this);
    contenView->move(0, 0);
    // Changing a widget's parent hides it, so it has to be shown again.
    contenView->show();
    new PanGestureRecognizer(this, [this](GestureRecognizer* recognizer) { handlePan(recognizer); });
    new TapGestureRecognizer(this, [this](GestureRecognizer* recognizer) { handleTap(recognizer); });
    const QPoint parentCentre = Animation::currentCenter(parentView);
    m_openPointCenter = QPointF(parentCentre.x() + kOpenOffset, parentCentre.y());
}

QPointF CustomView::closedCenter() const {
    return {m_openPointCenter.x() - kOpenOffset, m_openPointCenter.y()};
}

// Follows the finger, then settles on release: with the open centre at x = 500, letting go at 431
// opens the panel and at 430 closes it.
void CustomView::handlePan(GestureRecognizer* recognizer) {
    auto* pan = static_cast<PanGestureRecognizer*>(recognizer);
    if (pan->state() == GestureRecognizer::Began && m_snap) m_snap->stop(); // the finger takes over
    const float parentCentreX = float(Animation::currentCenter(m_parentView).x());
    float x = float(Animation::currentCenter(this).x() + pan->translationInView(m_parentView).x());
    // The panel cannot be dragged left of its parent's centre.
    if (x < parentCentreX) x = parentCentreX;
    Animation::setCenter(this, QPointF(x, m_openPointCenter.y()).toPoint());
    // A drag cut off (the view hidden, say) settles like one that ended, never half open.
    if (pan->state() == GestureRecognizer::Ended || pan->state() == GestureRecognizer::Cancelled)
        snapTo(x > m_openPointCenter.x() - kOpenReach ? m_openPointCenter : closedCenter());
    // Zeroing the translation makes the next event report only new movement; otherwise steps of 10
    // and then 15 would add 10 + 25.
    pan->setTranslation(QPointF(), m_parentView);
}

void CustomView::handleTap(GestureRecognizer*) {
    snapTo(closedCenter());
}

void CustomView::snapTo(QPointF centre) {
    // The animation is kept so that a new drag can stop it.
    m_snap = Animation::animate(kSnapSeconds, kSnapDelay, {Animation::center(this, centre.toPoint())});
}
