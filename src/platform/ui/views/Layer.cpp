/*
 * Gives a plain widget a background, border, shadow and rotation without subclassing it. The layer
 * is a child of the widget and filters its events: a paint event is taken over and replaced by
 * background, content and border in that order. Shadow and rotation instead share the widget's
 * single graphics effect slot, where rotation displaces the shadow, and the stored shadow values
 * bring it back when the turn ends.
 */
#include "platform/ui/views/Layer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QWidget>
#include <QtMath>
#include <cmath>

namespace {

// Draws the view it is set on turned about the view's centre. Qt draws a widget's effect over its
// parent, outside the widget's frame as far as the effect's bounding rectangle reaches.
class TurnEffect final : public QGraphicsEffect {
public:
    explicit TurnEffect(QObject* parent)
        : QGraphicsEffect(parent) {}

    // Qt caches an effect's bounds, so updateBoundingRect() must follow each change of angle, or
    // the turned picture would be clipped to the old area.
    void setRadians(qreal radians) {
        m_radians = radians;
        updateBoundingRect();
        update();
    }

    // The upright box around the turned one: a 100 by 100 view at π/4 needs about 141 by 141 about
    // the same centre.
    QRectF boundingRectFor(const QRectF& rect) const override { return turn(rect).mapRect(rect); }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        // Without padding the pixmap covers just the source, and offset tells where its top left
        // corner belongs.
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setRenderHint(QPainter::Antialiasing);
        // Combined with the painter's current transform (true), which already places the view
        // within its parent.
        painter->setTransform(turn(sourceBoundingRect(Qt::LogicalCoordinates)), true);
        painter->drawPixmap(offset, picture);
        painter->restore();
    }

private:
    QTransform turn(const QRectF& bounds) const {
        const QPointF centre = bounds.center();
        QTransform transform;
        // QTransform applies the last call to a point first: the centre moves to the origin, the
        // turn happens there, and the centre moves back.
        transform.translate(centre.x(), centre.y());
        transform.rotateRadians(m_radians);
        transform.translate(-centre.x(), -centre.y());
        return transform;
    }

    qreal m_radians = 0;
};

} // namespace

Layer::Layer(QWidget* widget)
    : QObject(widget)
    , m_widget(widget) {
    widget->installEventFilter(this);
}

Layer* Layer::of(QWidget* widget) {
    if (!widget) return nullptr;
    if (Layer* layer = existing(widget)) return layer;
    return new Layer(widget);
}

Layer* Layer::existing(const QWidget* widget) {
    if (!widget) return nullptr;
    // Direct children only, otherwise a container would be given the layer of one of its child
    // widgets.
    return widget->findChild<Layer*>(QString(), Qt::FindDirectChildrenOnly);
}

void Layer::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    changed();
}

void Layer::setCornerRadius(qreal radius) {
    m_cornerRadius = qMax<qreal>(0, radius);
    changed();
}

void Layer::setBorderWidth(qreal width) {
    m_borderWidth = qMax<qreal>(0, width);
    changed();
}

void Layer::setBorderColor(const QColor& color) {
    m_borderColor = color;
    changed();
}

void Layer::setMasksToBounds(bool masks) {
    m_masksToBounds = masks;
    changed();
}

void Layer::setShadowColor(const QColor& color) {
    m_shadowColor = color;
    updateShadow();
}

void Layer::setShadowOpacity(qreal opacity) {
    m_shadowOpacity = qBound<qreal>(0, opacity, 1);
    updateShadow();
}

void Layer::setShadowOffset(QPointF offset) {
    m_shadowOffset = offset;
    updateShadow();
}

void Layer::setShadowRadius(qreal radius) {
    m_shadowRadius = qMax<qreal>(0, radius);
    updateShadow();
}

QPainterPath Layer::shadowPath() const {
    return m_shadowPath ? *m_shadowPath : QPainterPath();
}

void Layer::setShadowPath(const QPainterPath& path) {
    m_shadowPath = std::make_shared<QPainterPath>(path);
}

// Brings the widget's effect in line with the shadow fields. It leaves early when another kind of
// effect holds the slot, so setters called on a turned view just store their values until
// setRotation() calls this again.
void Layer::updateShadow() {
    QGraphicsEffect* existing = m_widget->graphicsEffect();
    auto* shadow = dynamic_cast<QGraphicsDropShadowEffect*>(existing);
    if (existing && !shadow) return; // turned, or an effect of the page's own
    if (m_shadowOpacity <= 0) {
        if (shadow) m_widget->setGraphicsEffect(nullptr); // deletes it
        return;
    }
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect(m_widget);
        m_widget->setGraphicsEffect(shadow);
    }
    QColor color = m_shadowColor;
    // The colour's own alpha counts too: alpha 0.5 at opacity 0.4 draws at 0.2.
    color.setAlphaF(color.alphaF() * m_shadowOpacity);
    shadow->setColor(color);
    shadow->setOffset(m_shadowOffset);
    // The phone's radius is a blur's standard deviation; Qt's blur radius spans about twice that.
    shadow->setBlurRadius(2 * m_shadowRadius);
}

void Layer::setRotation(qreal radians) {
    constexpr qreal kTurn = 2 * M_PI;
    // fmod keeps the sign, so a negative angle needs one turn added: -π/2 becomes 3π/2, while 5π
    // becomes π.
    radians = std::fmod(radians, kTurn);
    if (radians < 0) radians += kTurn;
    // A hair short of a whole turn is no turn (rounding after several whole turns).
    if (qFuzzyIsNull(radians) || qFuzzyCompare(radians, kTurn)) radians = 0;
    // Stored before the effect is checked, so rotation() returns this angle even when another
    // effect keeps the view from turning.
    m_rotation = radians;
    QGraphicsEffect* existing = m_widget->graphicsEffect();
    auto* effect = dynamic_cast<TurnEffect*>(existing);
    if (existing && !effect && !dynamic_cast<QGraphicsDropShadowEffect*>(existing))
        return; // another effect of the page's own: leave it
    if (radians == 0) {
        if (effect) {
            m_widget->setGraphicsEffect(nullptr); // deletes it
            // The turn had taken the shadow's place, so the shadow is rebuilt from its fields once
            // the slot is free.
            updateShadow();
        }
        return;
    }
    if (!effect) {
        effect = new TurnEffect(m_widget);
        // setGraphicsEffect() deletes the effect it replaces, here possibly the shadow.
        m_widget->setGraphicsEffect(effect);
    }
    effect->setRadians(radians);
}

void Layer::setContentPainter(ContentPainter painter) {
    m_contentPainter = std::move(painter);
    changed();
}

void Layer::changed() {
    m_widget->update();
}

QPainterPath Layer::boundsPath() const {
    QPainterPath path;
    const QRectF bounds(m_widget->rect());
    // Limited to half the shorter side: a radius of 30 on a 100 by 40 view becomes 20, giving
    // round ends.
    const qreal radius = qMin(m_cornerRadius, qMin(bounds.width(), bounds.height()) / 2);
    if (radius > 0)
        path.addRoundedRect(bounds, radius, radius);
    else
        path.addRect(bounds);
    return path;
}

void Layer::paintBackground() {
    if (!m_backgroundColor.isValid() || m_backgroundColor.alpha() == 0) return;
    QPainter painter(m_widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(boundsPath(), m_backgroundColor);
}

void Layer::paintBorder() {
    if (m_borderWidth <= 0 || !m_borderColor.isValid() || m_borderColor.alpha() == 0) return;
    QPainter painter(m_widget);
    painter.setRenderHint(QPainter::Antialiasing);
    // The phone draws the border inside the bounds, following the rounded corners.
    const qreal inset = m_borderWidth / 2;
    // A pen is centred on its path, so the path moves in by half the width. For a border of 4 and
    // a corner radius of 10, the path is inset by 2 with radius 8, and the outer edge still
    // follows the bounds at 10.
    const QRectF rect = QRectF(m_widget->rect()).adjusted(inset, inset, -inset, -inset);
    const qreal radius =
        qMax<qreal>(0, qMin(m_cornerRadius, qMin<qreal>(m_widget->width(), m_widget->height()) / 2) - inset);
    painter.setPen(QPen(m_borderColor, m_borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, radius, radius);
}

// Handles the widget's paint events. Each painter here is closed before the next one opens, as Qt
// allows one active painter per device.
bool Layer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget || event->type() != QEvent::Paint || m_inWidgetPaint) return false;
    paintBackground();
    if (m_contentPainter) {
        QPainter painter(m_widget);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_masksToBounds) painter.setClipPath(boundsPath());
        m_contentPainter(painter);
    } else {
        // Let the widget paint itself in between, then draw the border over what it drew.
        m_inWidgetPaint = true;
        // The event sent again passes through this filter too; m_inWidgetPaint lets it go on to
        // the widget instead of recursing.
        QCoreApplication::sendEvent(m_widget, event);
        m_inWidgetPaint = false;
    }
    paintBorder();
    // The widget has been painted by now, so the original event stops here; letting it through
    // would paint the widget again over the border.
    return true;
}
