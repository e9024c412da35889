#pragma once

#include <QColor>
#include <QWidget>

// An on/off switch as the phone draws it: a rounded track, filled with the on colour while on,
// and a round knob at the right (on) or the left (off). Its natural size is 51 x 31 points; a
// scale shrinks or grows it (the phone's transform), keeping the top-left corner.
//
// A click flips it and sends valueChanged with the new state; a disabled switch takes no click.
// setOn() moves it and sends nothing, as on the phone.
class Switch final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kNaturalSize{51, 31};

    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor& colour);
    // Resizes the switch to its natural size times sx and sy.
    void setScale(qreal sx, qreal sy);

    QSize sizeHint() const override { return size(); }

Q_SIGNALS:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_on = false;
    bool m_pressed = false;
    QColor m_onTint{76, 217, 100};
};
