/*
 * Times a still finger: touchBegan starts a one-shot timer, and pressHeld begins the gesture if
 * neither a move nor a lift has failed it first. Later moves report changes at any distance.
 */
#include "platform/ui/controls/LongPressGestureRecognizer.h"

#include "platform/foundation/Timer.h"

void LongPressGestureRecognizer::touchBegan(QPointF globalPos) {
    m_down = globalPos;
    delete m_hold;
    m_hold = Timer::scheduledTimer(m_minimumPressDuration, false, this, [this] { pressHeld(); });
}

void LongPressGestureRecognizer::touchMoved(QPointF globalPos) {
    if (state() == Began || state() == Changed) {
        change();
        return;
    }
    const QPointF moved = globalPos - m_down;
    if (state() == Possible &&
        (qAbs(moved.x()) > kAllowableMovement || qAbs(moved.y()) > kAllowableMovement)) {
        delete m_hold;
        fail();
    }
}

void LongPressGestureRecognizer::touchEnded(QPointF) {
    delete m_hold;
    if (state() == Began || state() == Changed)
        end();
    else if (state() == Possible)
        fail();
}

void LongPressGestureRecognizer::reset() {
    delete m_hold;
}

void LongPressGestureRecognizer::pressHeld() {
    // This runs from the timer's own callback, so deletion is deferred. m_hold is cleared before
    // begin(), whose action may disable the recogniser and so reach reset(), which deletes at
    // once.
    if (m_hold) m_hold->deleteLater();
    m_hold = nullptr;
    if (state() == Possible && mayStillRecognize()) begin();
}
