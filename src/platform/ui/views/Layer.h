#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <functional>
#include <memory>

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

    // The shadow under the view's painting: drawn while the opacity is above 0, offset and blurred
    // by the radius (points), in the colour at that opacity. It follows the painted shape (the
    // rounded background); a path, when set, is kept as the shape the caller gave for it. It is a
    // graphics effect of the layer's own, like the rotation: a turned view, or one with an effect
    // of another kind, shows no shadow.
    void setShadowColor(const QColor& color);
    void setShadowOpacity(qreal opacity);
    void setShadowOffset(QPointF offset);
    void setShadowRadius(qreal radius);
    QPainterPath shadowPath() const;
    void setShadowPath(const QPainterPath& path);

    // Radians, kept within one turn [0, 2π): a turn by 2π reads back as 0.
    qreal rotation() const { return m_rotation; }
    void setRotation(qreal radians);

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
    QColor m_shadowColor = Qt::black;
    qreal m_shadowOpacity = 0;
    QPointF m_shadowOffset{0, -3};
    qreal m_shadowRadius = 3;
    std::shared_ptr<QPainterPath> m_shadowPath;
    ContentPainter m_contentPainter;
    bool m_inWidgetPaint = false;
};
