#include "platform/ui/lists/ScrollAreaTouch.h"

#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/lists/ScrollIndicators.h"
#include "platform/ui/lists/ScrollView.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <cmath>

namespace {
constexpr qreal kTouchSlop = 8; // points a press may move and still be a tap, as in a ScrollView

// Scroll bar units per point of the viewport along a bar: a text view counts its vertical bar in
// lines, the others in points.
qreal barUnitsPerPoint(const QScrollBar* bar, int viewportExtent) {
    if (bar->pageStep() <= 0 || viewportExtent <= 0) return 1;
    return qreal(bar->pageStep()) / viewportExtent;
}

bool barScrolls(const QScrollBar* bar) {
    return bar->maximum() > bar->minimum();
}

// How far along its range a bar stands (0 at the start, 1 at the end), and how long the whole
// content is in points for a viewport of `extent`.
qreal barShare(const QScrollBar* bar) {
    return barScrolls(bar) ? qreal(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum()) : 0;
}
qreal barContentLength(const QScrollBar* bar, int extent) {
    if (bar->pageStep() <= 0) return extent;
    return qreal(extent) * (bar->maximum() - bar->minimum() + bar->pageStep()) / bar->pageStep();
}
} // namespace

void ScrollAreaTouch::willDeliver(QObject* receiver, const QEvent* event) {
    if (event->type() != QEvent::Polish) return;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(receiver)) adopt(area);
}

ScrollAreaTouch* ScrollAreaTouch::of(const QAbstractScrollArea* area) {
    return area ? area->findChild<ScrollAreaTouch*>(QStringLiteral("ScrollAreaTouch"),
                                                    Qt::FindDirectChildrenOnly)
                : nullptr;
}

ScrollAreaTouch* ScrollAreaTouch::adopt(QAbstractScrollArea* area) {
    if (!area) return nullptr;
    if (ScrollAreaTouch* rule = of(area)) return rule;
    return new ScrollAreaTouch(area);
}

ScrollAreaTouch::ScrollAreaTouch(QAbstractScrollArea* area)
    : QObject(area)
    , m_area(area) {
    setObjectName(QStringLiteral("ScrollAreaTouch"));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_indicators = new ScrollIndicators(area->viewport(), QStringLiteral("ScrollArea"));
    m_indicators->setMoving([this] { return m_dragging; });
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, &ScrollAreaTouch::contentMoved);
        connect(bar, &QScrollBar::rangeChanged, this, &ScrollAreaTouch::placeIndicators);
    }
    m_areaObject = area;
    area->installEventFilter(this);
    watch(area->viewport());
}

void ScrollAreaTouch::watch(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || m_indicators->isIndicator(widget)) return;
    widget->installEventFilter(this);
    for (QObject* child : widget->children())
        watch(child);
}

bool ScrollAreaTouch::eventFilter(QObject* watched, QEvent* event) {
    // While the area is destroyed its children go after its own destructor has run: it is no
    // scroll area any more, and nothing is done for it.
    if (!qobject_cast<QAbstractScrollArea*>(m_areaObject.data())) return false;
    if (watched == m_area) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) placeIndicators();
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    switch (event->type()) {
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent*>(event)->child());
        return false;
    case QEvent::Hide:
        // A page pushed over it meanwhile: its release never comes here.
        if (widget == m_area->viewport() && m_tracking) {
            if (m_dragging) endDrag();
            m_tracking = false;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return press(widget, event);
    case QEvent::MouseMove:
        return move(event);
    case QEvent::MouseButtonRelease:
        return release(event);
    default:
        return false;
    }
}

bool ScrollAreaTouch::press(QWidget* target, const QEvent* event) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || GestureRecognizer::isTakingTouch()) return false;
    // The same press again on its way up from a child that did not take it.
    if (m_tracking && mouse->timestamp() == m_pressTime && mouse->globalPosition() == m_pressGlobal)
        return false;
    if (m_dragging) endDrag();
    m_tracking = true;
    m_pressTarget = target;
    m_pressGlobal = mouse->globalPosition();
    m_pressTime = mouse->timestamp();
    m_startValues = QPointF(m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value());
    return false;
}

bool ScrollAreaTouch::move(const QEvent* event) {
    if (!m_tracking || GestureRecognizer::isTakingTouch()) return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (!(mouse->buttons() & Qt::LeftButton)) { // the release went elsewhere
        if (m_dragging) endDrag();
        m_tracking = false;
        return false;
    }
    const QPointF delta = mouse->globalPosition() - m_pressGlobal;
    if (!m_dragging) {
        if (std::hypot(delta.x(), delta.y()) < kTouchSlop || !takesDrag(delta))
            return pressedOnText(); // a text view's press selects nothing by moving
    }
    dragTo(delta);
    return true;
}

bool ScrollAreaTouch::release(const QEvent* event) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (!m_tracking || mouse->button() != Qt::LeftButton) return false;
    if (GestureRecognizer::isTakingTouch()) {
        // Something took the touch over (the page's drag back, this rule's own drag).
        if (!m_dragging) m_tracking = false;
        return false;
    }
    m_tracking = false;
    if (!m_dragging) return false;
    endDrag();
    return true; // the press was taken from its target when the drag began
}

bool ScrollAreaTouch::pressedOnText() const {
    return m_pressTarget == m_area->viewport() &&
           (qobject_cast<QPlainTextEdit*>(m_area) || qobject_cast<QTextEdit*>(m_area));
}

bool ScrollAreaTouch::takesDrag(const QPointF& delta) {
    const bool ownPress = m_pressTarget == m_area->viewport();
    if (!ownPress && ScrollView::isControl(m_pressTarget)) {
        m_tracking = false; // the control keeps the drag
        return false;
    }
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    const QScrollBar* bar = sideways ? m_area->horizontalScrollBar() : m_area->verticalScrollBar();
    if (!barScrolls(bar)) return false;
    m_dragging = true;
    // The press goes up without acting; the finger stays down on the area.
    GestureRecognizer::cancelTouch(m_pressTarget);
    placeIndicators();
    m_indicators->flash();
    return true;
}

void ScrollAreaTouch::dragTo(const QPointF& delta) {
    QWidget* viewport = m_area->viewport();
    QScrollBar* horizontal = m_area->horizontalScrollBar();
    QScrollBar* vertical = m_area->verticalScrollBar();
    // The content follows the finger: it moves against the scroll bars.
    if (barScrolls(horizontal))
        horizontal->setValue(
            qRound(m_startValues.x() - delta.x() * barUnitsPerPoint(horizontal, viewport->width())));
    if (barScrolls(vertical))
        vertical->setValue(
            qRound(m_startValues.y() - delta.y() * barUnitsPerPoint(vertical, viewport->height())));
}

void ScrollAreaTouch::endDrag() {
    m_dragging = false;
    m_indicators->lingerThenGo();
    Q_EMIT dragEnded();
}

void ScrollAreaTouch::placeIndicators() {
    if (!m_area) return;
    const QWidget* viewport = m_area->viewport();
    const QScrollBar* horizontal = m_area->horizontalScrollBar();
    const QScrollBar* vertical = m_area->verticalScrollBar();
    m_indicators->place(QSizeF(viewport->size()),
                        QSizeF(barContentLength(horizontal, viewport->width()),
                               barContentLength(vertical, viewport->height())),
                        QPointF(barShare(horizontal), barShare(vertical)));
}

void ScrollAreaTouch::contentMoved() {
    placeIndicators();
    if (m_area && m_area->isVisible()) m_indicators->flash();
}
