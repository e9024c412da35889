#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>
#include <functional>
#include <optional>

class QPainter;
class QPainterPath;
class QWidget;

// What the phone keeps on a view's layer: a background colour filled under the view's content
// (rounded by the corner radius), a border drawn over it, and whether the layer clips what it
// draws to its rounded bounds. Layer::of() attaches one to a widget on first use; it paints around
// the widget's own painting, so plain Qt widgets (labels, buttons, containers) get the look.
//
// A content painter, when set, paints in place of the widget's own painting, between the
// background and the border (the styled buttons draw their per-state images and title with it);
// with masksToBounds it is clipped to the rounded bounds. Child widgets are never clipped.
//
// A rotation turns the whole view (its painting and its children) about its centre, clockwise for
// a positive angle, as the phone's rotation transform does; the turned view may reach beyond its
// frame. It works through a graphics effect of the layer's own, which the view then carries in
// place of any other (a view that already has an effect of another kind is not turned, and a
// turned view is not faded by Animation's alpha).
class Layer final : public QObject {
    Q_OBJECT
public:
    static Layer* of(QWidget* widget);             // made on first use, owned by the widget
    static Layer* existing(const QWidget* widget); // or nullptr

    QWidget* widget() const { return m_widget; }

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_borderColor; } // black until set, as on the phone
    void setBorderColor(const QColor& color);
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);

    // Radians, kept within one turn [0, 2π): a turn by 2π reads back as 0.
    qreal rotation() const { return m_rotation; }
    void setRotation(qreal radians);

    // The shadow around the view: drawn (offset 0, black) while both the radius and the opacity
    // are above 0, through a drop-shadow effect of the layer's own, so a view that carries another
    // graphics effect shows none. The path is only kept (its bounding box is what callers compare).
    qreal shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(qreal radius);
    qreal shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(qreal opacity);
    std::optional<QRectF> shadowPath() const { return m_shadowPath; }
    void setShadowPath(std::optional<QRectF> path) { m_shadowPath = path; }

    using ContentPainter = std::function<void(QPainter& painter)>;
    void setContentPainter(ContentPainter painter);
    bool hasContentPainter() const { return bool(m_contentPainter); }

    // The widget's bounds rounded by the corner radius.
    QPainterPath boundsPath() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Layer(QWidget* widget);
    void paintBackground();
    void paintBorder();
    void changed();
    void updateShadow();

    QWidget* m_widget;
    QColor m_backgroundColor;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    bool m_masksToBounds = false;
    qreal m_rotation = 0;
    qreal m_shadowRadius = 0;
    qreal m_shadowOpacity = 0;
    std::optional<QRectF> m_shadowPath;
    ContentPainter m_contentPainter;
    bool m_inWidgetPaint = false;
};
