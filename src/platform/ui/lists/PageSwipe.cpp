/*
 * Classifies a finger by its horizontal travel between press() and release(); each press serves
 * one release.
 */
#include "platform/ui/lists/PageSwipe.h"

#include "platform/ui/controls/GestureRecognizer.h"

#include <QMouseEvent>

void PageSwipe::press(const QMouseEvent* event) {
    m_pressPos = event->position();
    m_pressed = true;
}

PageSwipe::Outcome PageSwipe::release(const QMouseEvent* event) {
    if (!m_pressed) return Outcome::None;
    // Cleared before the gesture check, so a finger that was taken away also uses up its press.
    m_pressed = false;
    if (GestureRecognizer::isTakingTouch()) return Outcome::None;
    const qreal dx = event->position().x() - m_pressPos.x();
    // Vertical travel is not counted. A dx of -29 is a tap, -30 the next page, 30 the previous
    // one.
    if (qAbs(dx) < kDistance) return Outcome::Tap;
    return dx < 0 ? Outcome::NextPage : Outcome::PreviousPage;
}
