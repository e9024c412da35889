#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

// The touch of a tap as the phone hands it to a button's action with the event: the view it landed
// on and where in that view. A page's action passes it on to code that looks for the row under the
// touch (locationInView of the list).
class TouchEvent final {
public:
    TouchEvent() = default;
    TouchEvent(QWidget* view, const QPointF& location)
        : m_view(view)
        , m_location(location) {}
    // A tap in the middle of `view` (a button's tap that ended inside it).
    static TouchEvent atCenterOf(QWidget* view) {
        return view ? TouchEvent(view, QRectF(view->rect()).center()) : TouchEvent();
    }

    // False without a view, or once the view is gone.
    bool isValid() const { return !m_view.isNull(); }
    QWidget* view() const { return m_view; }
    // The touch's point in the coordinates of `other` (of the same window).
    QPointF locationInView(const QWidget* other) const {
        if (!m_view || !other) return m_location;
        return other->mapFromGlobal(m_view->mapToGlobal(m_location));
    }

private:
    QPointer<QWidget> m_view;
    QPointF m_location;
};
