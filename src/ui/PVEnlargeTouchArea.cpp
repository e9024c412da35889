#include "PVEnlargeTouchArea.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

PVEnlargeTouchArea::PVEnlargeTouchArea(QWidget* parent)
    : QPushButton(parent) {
    watchParent();
}

PVEnlargeTouchArea::~PVEnlargeTouchArea() {
    if (m_watchedParent) m_watchedParent->removeEventFilter(this);
}

void PVEnlargeTouchArea::setEnlargeEdgeWithTop(qreal top, qreal right, qreal bottom, qreal left) {
    m_edges = QMarginsF(left, top, right, bottom);
}

QRectF PVEnlargeTouchArea::enlargedRect() const {
    const QRectF bounds(rect());
    if (!m_edges) return bounds;
    return QRectF(bounds.x() - m_edges->left(), bounds.y() - m_edges->top(),
                  bounds.width() + m_edges->left() + m_edges->right(),
                  bounds.height() + m_edges->top() + m_edges->bottom());
}

bool PVEnlargeTouchArea::isEnlarged() const {
    return enlargedRect() != QRectF(rect());
}

bool PVEnlargeTouchArea::hitTest(const QPointF& point) const {
    if (!isEnlarged()) return QRectF(rect()).contains(point);
    return enlargedRect().contains(point);
}

bool PVEnlargeTouchArea::hitButton(const QPoint& pos) const {
    if (!isEnlarged()) return QPushButton::hitButton(pos);
    return enlargedRect().contains(QPointF(pos));
}

QRect PVEnlargeTouchArea::imageRectForContentRect(const QRect& contentRect) const {
    return QRect(0, 0, contentRect.width(), contentRect.height());
}

void PVEnlargeTouchArea::watchParent() {
    if (m_watchedParent == parentWidget()) return;
    if (m_watchedParent) m_watchedParent->removeEventFilter(this);
    m_watchedParent = parentWidget();
    if (m_watchedParent) m_watchedParent->installEventFilter(this);
}

bool PVEnlargeTouchArea::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) watchParent();
    return QPushButton::event(event);
}

bool PVEnlargeTouchArea::eventFilter(QObject* watched, QEvent* event) {
    // The button passes what it does not take up to its parent: that is no new touch.
    if (watched != m_watchedParent || m_sending) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A press on the parent (or passed up to it) inside the margins starts a touch of the button;
    // the moves and the release of that touch follow it to the button.
    const QPointF local = mapFrom(m_watchedParent, mouse->position());
    const bool starts = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
                        isEnlarged() && isVisible() && isEnabled() && hitTest(local) &&
                        !rect().contains(local.toPoint());
    if (!starts && !m_forwarding) return false;
    if (starts) m_forwarding = true;
    QMouseEvent forwarded(type, local, mouse->scenePosition(), mouse->globalPosition(), mouse->button(),
                          mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
    const bool ends = type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton;
    if (ends) m_forwarding = false;
    QPointer<PVEnlargeTouchArea> self(this); // a click may delete the button
    m_sending = true;
    QCoreApplication::sendEvent(this, &forwarded);
    if (self) m_sending = false;
    return true;
}

void PVEnlargeTouchArea::paintEvent(QPaintEvent* event) {
    if (icon().isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    // The button without its icon, then the icon over the whole content rectangle.
    QStyleOptionButton option;
    initStyleOption(&option);
    option.icon = QIcon();
    QPainter painter(this);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    const QRect imageRect = imageRectForContentRect(rect());
    const QIcon::Mode mode = isEnabled() ? (isDown() ? QIcon::Active : QIcon::Normal) : QIcon::Disabled;
    const QPixmap image =
        icon().pixmap(imageRect.size(), devicePixelRatioF(), mode, isChecked() ? QIcon::On : QIcon::Off);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(imageRect, image); // stretched to fill, as the phone scales a button's image
}
