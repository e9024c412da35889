#pragma once

#include <QColor>
#include <QLabel>

// A line thinner than a point, as the phone draws one: `thickness` points of `color` along the
// top edge of the view, which is as wide as the line and one point high (a widget's height is a
// whole number of points). On a screen of two pixels a point, half a point is one pixel; on one of
// one pixel a point, it is that pixel at the share of its colour the line covers.
class Hairline final : public QLabel {
    Q_OBJECT
public:
    Hairline(qreal thickness, const QColor& color, QWidget* parent = nullptr);

    qreal thickness() const { return m_thickness; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_thickness;
    QColor m_color;
};
