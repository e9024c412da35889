#pragma once

#include <QHash>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

// A horizontal slider as the phone draws and drives it. Its value is fractional, between the
// minimum and the maximum. The track is two images stretched along it: the minimum-track image
// left of the thumb, the maximum-track image right of it; the thumb is an image per state (normal
// 0, highlighted 1 while a finger holds it; a state without its own image shows the normal one).
// Without images it draws a plain track and a round thumb.
//
// A finger that presses the thumb (or within kThumbSlop points of it) drags it: valueChanged while
// it moves when the slider is continuous, else once when the finger lifts. On lifting,
// touchUpInside when the finger is inside the slider's bounds, touchUpOutside otherwise. A press
// elsewhere on the track does nothing, as on the phone. setValue() moves the thumb and sends nothing.
class Slider final : public QWidget {
    Q_OBJECT
public:
    enum State : int { Normal = 0, Highlighted = 1 };
    static constexpr qreal kThumbSlop = 10;
    static constexpr QSize kDefaultThumbSize{28, 28};

    explicit Slider(QWidget* parent = nullptr);

    float value() const { return m_value; }
    // Held between the minimum and the maximum.
    void setValue(float value);
    float minimumValue() const { return m_minimum; }
    float maximumValue() const { return m_maximum; }
    void setMinimumValue(float minimum);
    void setMaximumValue(float maximum);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }
    bool isTracking() const { return m_tracking; }

    void setMinimumTrackImage(const QPixmap& image, int state);
    void setMaximumTrackImage(const QPixmap& image, int state);
    void setThumbImage(const QPixmap& image, int state);
    QPixmap minimumTrackImage(int state) const { return m_minimumTrack.value(state); }
    QPixmap maximumTrackImage(int state) const { return m_maximumTrack.value(state); }
    QPixmap thumbImage(int state) const { return m_thumb.value(state); }

    // Where the thumb is drawn now, in the slider's coordinates.
    QRectF thumbRect() const;

Q_SIGNALS:
    void valueChanged(float value);
    void touchDown();
    void touchUpInside();
    void touchUpOutside();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int state() const { return m_tracking ? Highlighted : Normal; }
    static QPixmap forState(const QHash<int, QPixmap>& images, int state);
    QSizeF thumbSize() const;
    // The value under a thumb centre at x.
    float valueAt(qreal x) const;

    float m_value = 0;
    float m_minimum = 0;
    float m_maximum = 1;
    bool m_continuous = true;
    bool m_tracking = false;
    float m_valueAtPress = 0;
    qreal m_grabOffset = 0; // finger x minus the thumb centre's, at the press
    QHash<int, QPixmap> m_minimumTrack;
    QHash<int, QPixmap> m_maximumTrack;
    QHash<int, QPixmap> m_thumb;
};
