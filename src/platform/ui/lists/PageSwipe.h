#pragma once

#include <QPointF>

class QMouseEvent;

// A finger on a view that turns its pages by hand: it presses, and on lifting it either swiped
// across (a page on or a page back) or tapped. A finger taken from the view ends with neither: a
// gesture took it over (the drag back of a page, a list that scrolls under it, see
// GestureRecognizer::cancelTouch), and the release the view gets then, far from the press, is no
// swipe of the finger's.
class PageSwipe final {
public:
    enum class Outcome { None, Tap, NextPage, PreviousPage };

    // A drag this far across turns the page; less is a tap.
    static constexpr qreal kDistance = 30;

    void press(const QMouseEvent* event);
    // What the finger did; None without a press before it, or for a finger taken from the view.
    Outcome release(const QMouseEvent* event);

private:
    QPointF m_pressPos;
    bool m_pressed = false;
};
