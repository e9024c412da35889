#pragma once

#include "platform/ui/controls/GestureRecognizer.h"

#include <QPointer>
#include <QTimer>

// A finger held still on the view: the gesture begins once the finger has stayed down for the
// minimum press duration (seconds, on the platform's timer rate) without moving more than the
// allowable movement, and ends when it is lifted (the action runs at both). A finger lifted or moved
// away sooner makes it fail, and the touch goes on to the widget underneath as a tap; once begun,
// the touch is the recogniser's, so a held button does not fire.
class LongPressGestureRecognizer final : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr double kDefaultMinimumPressDuration = 0.5;
    static constexpr qreal kAllowableMovement = 10;

    using GestureRecognizer::GestureRecognizer;

    void setMinimumPressDuration(double seconds) { m_minimumPressDuration = qMax(0.0, seconds); }

protected:
    void touchBegan(QPointF globalPos) override;
    void touchMoved(QPointF globalPos) override;
    void touchEnded(QPointF globalPos) override;
    void reset() override;

private:
    void pressHeld();

    double m_minimumPressDuration = kDefaultMinimumPressDuration;
    QPointF m_down;
    QPointer<QTimer> m_hold;
};
