/*
 * Scrolls a content widget inside a view by finger, wheel or call, with stretching edges, glides,
 * paging and refresh controls. Presses are seen first through an event filter on the descendants
 * and again if they bubble up unhandled; handlePress() starts the tracking, and handleMove()
 * leaves the touch to the child until takesDrag() claims it. A lift goes through endDrag() to
 * startSettling(), and a frame timer then drives step() until finishMotion(). Position changes
 * pass through setOffset(), which moves the content, lays out and only then tells the listeners.
 * m_tracking, m_dragging, m_motion and m_decelerating hold the state, and much of the code depends
 * on the order in which they change.
 */
#include "platform/ui/lists/ScrollView.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/ScrollIndicators.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr qreal kSlop = 8;             // points a press may move and still be a tap
constexpr qreal kMaxSpeed = 8;         // points per millisecond, the fastest fling
constexpr qreal kMinGlideSpeed = 0.05; // slower releases just stop
constexpr qreal kStopSpeed = 0.02;     // a glide ends below this
constexpr qreal kPageFlickSpeed = 0.3; // a faster release turns the page
constexpr double kGlideDecayPerMs = 0.998;
constexpr double kSettleSeconds = 0.3;
constexpr qint64 kVelocityWindowMs = 100; // moves this recent count for the release speed
constexpr qint64 kRestMs = 80;            // a finger resting this long lifts without speed
constexpr qreal kWheelNotch = 50;         // points per wheel notch
constexpr int kFrameMs = 16;

// Set while a scroll view tells a child that its press is cancelled, so that no scroll view
// takes that made-up release for a real one.
bool g_cancellingPress = false;

// Beyond an edge the content follows at half the finger's way: with low 0 a raw offset of -40
// gives -20, or 0 when the view does not bounce.
qreal stretched(qreal raw, qreal low, qreal high, bool bounces) {
    if (raw < low) return bounces ? low - (low - raw) / 2 : low;
    if (raw > high) return bounces ? high + (raw - high) / 2 : high;
    return raw;
}

// The inverse of the bouncing case of stretched(): -20 with low 0 gives back -40. handlePress()
// needs it so that catching a stretched content does not make it jump.
qreal unstretched(qreal value, qreal low, qreal high) {
    if (value < low) return low - (low - value) * 2;
    if (value > high) return high + (value - high) * 2;
    return value;
}

// A drag a scroll view takes keeps the finger (the mouse grabbed) until it lifts: the view it
// landed on may go meanwhile. This gives it back.
void letGoOfFinger(QWidget* view) {
    // The check leaves alone a grab that another widget has taken meanwhile.
    if (QWidget::mouseGrabber() == view) view->releaseMouse();
}

} // namespace

bool ScrollView::isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

ScrollView::ScrollView(QWidget* parent)
    : QWidget(parent) {
    // Made here, once every member holds its first value: each new child reaches childEvent(),
    // which compares it with the indicators.
    m_contentView = new QWidget(this);
    m_frameTimer = new QTimer(this);
    m_indicators = new ScrollIndicators(this, QStringLiteral("ScrollView"));
    m_contentView->setObjectName(QStringLiteral("ScrollViewContentView"));
    m_frameTimer->setInterval(kFrameMs);
    m_frameTimer->setTimerType(Qt::PreciseTimer);
    connect(m_frameTimer, &QTimer::timeout, this, &ScrollView::step);
    // Asked when the linger timer fires. While it answers true the bars stay, so endDrag() and
    // finishMotion() start the timer again once the content rests.
    m_indicators->setMoving([this] { return m_dragging || m_motion != Motion::None; });
    // Reaches what exists now; descendants added later are picked up through their parents'
    // ChildAdded events in eventFilter().
    watch(m_contentView);
    // Its own hiding too: a press still down when a page pushed meanwhile or another tab hides
    // the view never gets its release here, and ends as one lifted elsewhere.
    installEventFilter(this);
}

ScrollView::~ScrollView() {
    // Often destroyed with the page that is its delegate: tell nobody anything from here on.
    m_delegate = nullptr;
    blockSignals(true);
    // The state is cleared by hand because stopTracking() could start a settle on a view that is
    // going away.
    m_frameTimer->stop();
    m_motion = Motion::None;
    m_decelerating = false;
    m_dragging = false;
    m_tracking = false;
    letGoOfFinger(this);
    // The controls give back their insets while this view is still whole.
    delete m_refreshHeader;
    delete m_refreshFooter;
}

// NaN, infinite and negative lengths count as 0, which keeps them out of the geometry and the
// offset limits. The offset is left alone, so a content that shrinks can leave it beyond the new
// maximum.
void ScrollView::setContentSize(const QSizeF& size) {
    const QSizeF clean(std::isfinite(size.width()) ? qMax<qreal>(0, size.width()) : 0,
                       std::isfinite(size.height()) ? qMax<qreal>(0, size.height()) : 0);
    if (clean == m_contentSize) return;
    m_contentSize = clean;
    updateContentGeometry();
    updateIndicators();
    Q_EMIT contentSizeChanged();
}

// The offset is not clamped: a caller may place the content outside its bounds. Any running motion
// is stopped first, since its next frame would overwrite the new position.
void ScrollView::setContentOffset(const QPointF& offset, bool animated) {
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y())) return;
    stopMotion();
    if (animated)
        animateTo(offset, Motion::Animation);
    else
        setOffset(offset);
}

// Changes the limits but not the offset; the content stays where it is until something scrolls it.
void ScrollView::setContentInset(const QMarginsF& inset) {
    m_inset = inset;
    updateIndicators();
}

QPointF ScrollView::minimumContentOffset() const {
    return QPointF(-m_inset.left(), -m_inset.top());
}

// Never below the minimum, which qBound() in clamped() relies on. Content 1000 high with a bottom
// inset of 34 in a view of 600 ends at 434; content 300 high would give -266 and so takes the
// minimum, which leaves nothing to scroll.
QPointF ScrollView::maximumContentOffset() const {
    const QPointF low = minimumContentOffset();
    return QPointF(qMax(low.x(), m_contentSize.width() + m_inset.right() - width()),
                   qMax(low.y(), m_contentSize.height() + m_inset.bottom() - height()));
}

// Moves by the least that brings the rectangle in, measured inside the insets. With offset 0,
// height 600 and no insets, a rectangle from 700 to 750 gives y = 150. The top is tested first, so
// a rectangle that sticks out at both ends is aligned by its top.
void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated) {
    QPointF target = m_offset;
    const qreal top = m_offset.y() + m_inset.top();
    const qreal bottom = m_offset.y() + height() - m_inset.bottom();
    if (rect.top() < top)
        target.setY(rect.top() - m_inset.top());
    else if (rect.bottom() > bottom)
        target.setY(rect.bottom() - height() + m_inset.bottom());
    const qreal left = m_offset.x() + m_inset.left();
    const qreal right = m_offset.x() + width() - m_inset.right();
    if (rect.left() < left)
        target.setX(rect.left() - m_inset.left());
    else if (rect.right() > right)
        target.setX(rect.right() - width() + m_inset.right());
    // A rectangle reaching past the content must not pull the view out of its bounds.
    target = clamped(target);
    if (target != m_offset) setContentOffset(target, animated);
}

// Turning it off hides the bar at once through place(); turning it on waits for the next flash.
void ScrollView::setShowsVerticalScrollIndicator(bool shows) {
    m_showsVerticalIndicator = shows;
    m_indicators->setShowsVertical(shows);
    updateIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) {
    m_showsHorizontalIndicator = shows;
    m_indicators->setShowsHorizontal(shows);
    updateIndicators();
}

// A drag under way ends without speed, though it may still settle back into bounds. A glide
// already running goes on, and a press not yet a drag is refused later by takesDrag().
void ScrollView::setScrollEnabled(bool enabled) {
    m_scrollEnabled = enabled;
    if (!enabled && m_dragging) endDrag(QPointF());
}

void ScrollView::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    update();
}

RefreshHeader* ScrollView::refreshHeader() const {
    return m_refreshHeader;
}

RefreshFooter* ScrollView::refreshFooter() const {
    return m_refreshFooter;
}

// The view takes ownership: the previous header is deleted, and passing nullptr just removes it.
void ScrollView::setRefreshHeader(RefreshHeader* header) {
    if (header == m_refreshHeader) return;
    delete m_refreshHeader;
    m_refreshHeader = header;
    if (!header) return;
    header->setParent(this);
    header->attach(this);
    updateContentGeometry();
    // Needed because setParent() hides a widget; the geometry is set before, so it does not appear
    // in a wrong place first.
    header->show();
    header->raise();
    updateIndicators();
}

// Owned and replaced in the same way as the header; updateContentGeometry() puts it below the
// content.
void ScrollView::setRefreshFooter(RefreshFooter* footer) {
    if (footer == m_refreshFooter) return;
    delete m_refreshFooter;
    m_refreshFooter = footer;
    if (!footer) return;
    footer->setParent(this);
    footer->attach(this);
    updateContentGeometry();
    footer->show();
    footer->raise();
    updateIndicators();
}

// ---- touches ------------------------------------------------------------------------------------

void ScrollView::watch(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // m_indicators is still null while the constructor creates the first children, which already
    // arrive here through childEvent().
    if (!widget || (m_indicators && m_indicators->isIndicator(widget))) return;
    widget->installEventFilter(this);
    for (QObject* child : widget->children())
        watch(child);
}

// Covers direct children; additions deeper down come through eventFilter().
void ScrollView::childEvent(QChildEvent* event) {
    if (event->type() == QEvent::ChildAdded) watch(event->child());
    QWidget::childEvent(event);
}

// Runs before the watched widget gets its event. Presses are noted but passed on, so a button
// still goes down; moves and releases are swallowed only when the handlers return true, that is,
// once this view has taken the drag.
bool ScrollView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Hide:
        if (watched == this && m_tracking) stopTracking();
        break;
    case QEvent::ChildAdded: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A widget moved out of this view keeps the filter, so its events are ignored by testing
        // the ancestry each time.
        if (widget && isAncestorOf(widget)) watch(static_cast<QChildEvent*>(event)->child());
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        // isAncestorOf() is false for the view itself. Its own presses also pass this filter, and
        // are left to mousePressEvent() instead of being handled here.
        if (!g_cancellingPress && widget && mouse->button() == Qt::LeftButton && isAncestorOf(widget))
            handlePress(widget, mouse, false);
        break;
    }
    case QEvent::MouseMove: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (m_tracking && !g_cancellingPress && widget && isAncestorOf(widget))
            return handleMove(static_cast<QMouseEvent*>(event));
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_tracking && !g_cancellingPress && widget && mouse->button() == Qt::LeftButton &&
            isAncestorOf(widget))
            return handleRelease(mouse);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Reached by a press on the bare view or by one no child accepted, which is what makes it a
// possible tap. Accepting it keeps it from going on to the parent.
void ScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (!g_cancellingPress) handlePress(this, event, true);
    event->accept();
}

void ScrollView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends the second of two quick presses as a double click; treated as a press, it can tap
    // or drag like the first.
    mousePressEvent(event);
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    // Once grabMouse() has been called, the moves of a drag arrive here and not through a child.
    if (!g_cancellingPress && m_tracking) handleMove(event);
    event->accept();
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (!g_cancellingPress && event->button() == Qt::LeftButton) handleRelease(event);
    event->accept();
}

void ScrollView::handlePress(QWidget* target, QMouseEvent* event, bool reachedView) {
    const QPointF global = event->globalPosition();
    const qint64 time = qint64(event->timestamp());
    // One press can come several times: from the filter on the innermost child, from each parent
    // it bubbles to, and from mousePressEvent(). Equal time and position mark it as the same, so
    // the first and innermost target is kept and tracking is not restarted.
    const bool samePress = m_tracking && time == m_pressTime && global == m_pressGlobal;
    if (!samePress) {
        if (m_tracking) stopTracking(); // the release of the last press never came
        // Must be read before stopMotion() clears it. A press that catches a moving content is not
        // a tap.
        const bool wasMoving = m_motion != Motion::None;
        stopMotion();
        m_tracking = true;
        m_dragging = false;
        m_crossDragging = false;
        m_tapCandidate = false;
        m_pressStoppedMotion = wasMoving;
        m_pressTarget = target;
        m_pressGlobal = global;
        m_pressTime = time;
        const QPointF low = minimumContentOffset();
        const QPointF high = maximumContentOffset();
        // Stored without the edge resistance, since dragTo() applies it again: a content caught at
        // -20 is stored as -40 and a delta of 0 gives -20.
        m_pressOffsetRaw = QPointF(unstretched(m_offset.x(), low.x(), high.x()),
                                   unstretched(m_offset.y(), low.y(), high.y()));
        // pageTarget() measures from here, so one drag turns at most one page however far it goes.
        m_pressPageOffset = m_offset;
        m_samples.assign(1, Sample{global, time});
        trackingBegan(target);
    }
    // The same press on its way up from a child that did not take it: a touch on the view.
    if (reachedView && m_tracking && !m_tapCandidate && !m_dragging && !m_crossDragging &&
        !m_pressStoppedMotion) {
        m_tapCandidate = true;
        touchDown(mapFromGlobal(m_pressGlobal));
    }
}

bool ScrollView::handleMove(QMouseEvent* event) {
    if (!m_tracking) return false;
    if (!(event->buttons() & Qt::LeftButton)) { // the release went elsewhere
        stopTracking();
        return false;
    }
    const QPointF global = event->globalPosition();
    const QPointF delta = global - m_pressGlobal;
    if (!m_dragging && !m_crossDragging) {
        // Below the slop the move still belongs to the child. Once a drag is taken the delta
        // counts from the press, so the content catches up with the finger at once.
        if (std::hypot(delta.x(), delta.y()) < kSlop) return false;
        if (!takesDrag(delta)) {
            // A refused drag is refused for the whole press: later moves find m_tracking false,
            // even if the finger changes direction.
            stopTracking();
            return false;
        }
    }
    m_samples.push_back(Sample{global, qint64(event->timestamp())});
    // Bounds the memory of a long drag: the 65th sample drops the oldest 32 and leaves 33.
    if (m_samples.size() > 64) m_samples.erase(m_samples.begin(), m_samples.begin() + 32);
    if (m_dragging)
        dragTo(delta);
    else
        crossDragMoved(delta);
    return true;
}

bool ScrollView::handleRelease(QMouseEvent* event) {
    if (!m_tracking) return false;
    const QPointF global = event->globalPosition();
    // The lift is a sample too. Its distance in time from the last move tells releaseVelocity()
    // whether the finger had come to rest.
    m_samples.push_back(Sample{global, qint64(event->timestamp())});
    if (m_dragging) {
        endDrag(releaseVelocity());
        return true;
    }
    if (m_crossDragging) {
        // The state is cleared and the finger given back before the call, so that code run by
        // crossDragEnded() finds the view free.
        m_crossDragging = false;
        m_tracking = false;
        letGoOfFinger(this);
        crossDragEnded(global - m_pressGlobal, releaseVelocity());
        settleAfterStoppedPress();
        return true;
    }
    m_tracking = false;
    if (m_tapCandidate) {
        m_tapCandidate = false;
        // A finger that lifts away from its press makes no tap: a gesture that took the touch over
        // (the drag back of a page) ends it far away.
        const QPointF moved = global - m_pressGlobal;
        if (std::hypot(moved.x(), moved.y()) < kSlop)
            tapped(mapFromGlobal(m_pressGlobal));
        else
            touchCancelled();
    }
    settleAfterStoppedPress();
    // The release goes on to the child, which is how a button that was merely tapped gets its
    // click.
    return false;
}

// A press can freeze a motion halfway and lift without dragging, leaving the content between pages
// or stretched. For example, offset 400 with pages of 320 is page 1.25, so it settles back to 320.
void ScrollView::settleAfterStoppedPress() {
    if (!m_pressStoppedMotion) return;
    m_pressStoppedMotion = false;
    if (m_motion != Motion::None) return; // something moved it meanwhile
    const bool astray = m_pagingEnabled ? pageTarget(QPointF()) != m_offset : isOutOfBounds(m_offset);
    if (astray) startSettling(QPointF());
}

bool ScrollView::canScrollHorizontally() const {
    // Content that fits can still be dragged along this axis when bouncing is on and the axis is
    // set to bounce always.
    return maximumContentOffset().x() > minimumContentOffset().x() || (m_bounces && m_alwaysBounceHorizontal);
}

bool ScrollView::canScrollVertically() const {
    return maximumContentOffset().y() > minimumContentOffset().y() || (m_bounces && m_alwaysBounceVertical);
}

// Decides once per press who gets the finger: an inner scroll view first, then scrolling here,
// then a cross drag. Until one of the last two is chosen nothing is changed, so a refusal leaves
// the child's press intact.
bool ScrollView::takesDrag(const QPointF& delta) {
    if (innerScrollViewTakes(delta)) return false;
    // The larger part of the movement picks the axis: (10, 6) is horizontal, while equal parts
    // count as vertical.
    const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
    const bool canScroll = m_scrollEnabled && (horizontal ? canScrollHorizontally() : canScrollVertically());
    const bool mayCancel = touchesShouldCancelInContentView(m_pressTarget);
    bool taken = false;
    if (canScroll && mayCancel) {
        m_dragging = true;
        taken = true;
    } else if (mayCancel && wantsCrossDrag(mapFromGlobal(m_pressGlobal), delta)) {
        m_crossDragging = true;
        taken = true;
    }
    if (!taken) return false;
    // The finger is this view's now, wherever it goes: its moves and its lift come here even when
    // the view it pressed goes meanwhile (hidden, deleted or moved away, as a banner's page that
    // turns or is replaced), which Qt would otherwise hand nothing more.
    grabMouse();
    // Comes after the grab, so the child's press ends while the finger is already held here.
    cancelPressTarget();
    if (m_tapCandidate) {
        m_tapCandidate = false;
        touchCancelled();
    }
    // Other scroll views that follow this press (inside or around this one) let it go.
    for (QWidget* widget = m_pressTarget; widget; widget = widget->parentWidget()) {
        // The press time identifies views following the same touch. Without this an outer view
        // would keep its own tracking and could act on the same moves.
        auto* other = qobject_cast<ScrollView*>(widget);
        if (other && other != this && other->m_tracking && other->m_pressTime == m_pressTime)
            other->stopTracking();
    }
    // Comes last, so listeners are told once the other views have let go.
    if (m_dragging) beginDrag();
    return true;
}

// Gives the inner view precedence whichever filter sees the move first. With a sideways banner in
// a vertical list, a delta of (12, 3) is left to the banner, while (3, 12) is something it cannot
// scroll, so the list takes it.
bool ScrollView::innerScrollViewTakes(const QPointF& delta) const {
    for (QWidget* widget = m_pressTarget; widget && widget != this; widget = widget->parentWidget()) {
        auto* inner = qobject_cast<ScrollView*>(widget);
        if (!inner || !inner->m_tracking || inner->m_pressTime != m_pressTime) continue;
        if (inner->m_dragging || inner->m_crossDragging) return true;
        const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
        const bool canScroll = inner->m_scrollEnabled &&
                               (horizontal ? inner->canScrollHorizontally() : inner->canScrollVertically());
        // The finger is on a control the inner view protects; the outer view must not take it
        // either.
        if (!inner->touchesShouldCancelInContentView(inner->m_pressTarget)) return true;
        if (canScroll || inner->wantsCrossDrag(inner->mapFromGlobal(m_pressGlobal), delta)) return true;
    }
    return false;
}

// The whole chain up to this view is searched, so a label inside a button is protected like the
// button. A null view gives true, as when the pressed widget has been deleted.
bool ScrollView::touchesShouldCancelInContentView(QWidget* view) const {
    for (QWidget* widget = view; widget && widget != this; widget = widget->parentWidget())
        if (isControl(widget)) return false;
    return true;
}

void ScrollView::cancelPressTarget() {
    QWidget* target = m_pressTarget;
    // A press on the bare view has no child to cancel.
    if (!target || target == this) return;
    // Buttons go up without clicking, fields stop selecting; the finger stays down on this view.
    g_cancellingPress = true;
    GestureRecognizer::cancelTouch(target);
    g_cancellingPress = false;
}

// Ends a touch whose release will not be handled here. A drag ends without speed, a cross drag
// reports the last known distance, and a possible tap is cancelled; each leaves the view ready for
// a new press.
void ScrollView::stopTracking() {
    if (m_dragging) {
        endDrag(QPointF());
        return;
    }
    if (m_tapCandidate) {
        m_tapCandidate = false;
        touchCancelled();
    }
    if (m_crossDragging) {
        m_crossDragging = false;
        m_tracking = false;
        letGoOfFinger(this);
        crossDragEnded(m_samples.empty() ? QPointF() : m_samples.back().global - m_pressGlobal, QPointF());
    }
    m_tracking = false;
    settleAfterStoppedPress();
}

void ScrollView::beginDrag() {
    Q_EMIT willBeginDragging();
    if (auto* d = delegate()) d->scrollViewWillBeginDragging(this);
    flashIndicators();
}

// Works from the offset at the press and the whole movement since, not step by step, so returning
// the finger returns the content exactly. From a raw offset of 100 with low 0, a delta of 130
// gives raw -30 and shows -15.
void ScrollView::dragTo(const QPointF& delta) {
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    const QPointF raw = m_pressOffsetRaw - delta;
    QPointF next = m_offset;
    if (canScrollHorizontally()) next.setX(stretched(raw.x(), low.x(), high.x(), m_bounces));
    if (canScrollVertically()) next.setY(stretched(raw.y(), low.y(), high.y(), m_bounces));
    setOffset(next);
    flashIndicators();
}

// Averages over the last 100 ms rather than the last two events, whose spacing is uneven. If the
// oldest sample in the window is 100 ms back and the finger moved 150 points since, the speed is
// 1.5 points per millisecond.
QPointF ScrollView::releaseVelocity() const {
    if (m_samples.size() < 2) return {};
    const Sample& last = m_samples.back();
    // The finger held still before lifting, so the earlier movement must not start a glide.
    if (last.time - m_samples[m_samples.size() - 2].time > kRestMs) return {};
    size_t first = m_samples.size() - 1;
    while (first > 0 && last.time - m_samples[first - 1].time <= kVelocityWindowMs)
        --first;
    const qint64 elapsed = last.time - m_samples[first].time;
    // Samples with equal timestamps would divide by zero.
    if (elapsed <= 0) return {};
    const QPointF speed = (last.global - m_samples[first].global) / qreal(elapsed);
    return QPointF(qBound(-kMaxSpeed, speed.x(), kMaxSpeed), qBound(-kMaxSpeed, speed.y(), kMaxSpeed));
}

// An axis that cannot scroll gets no speed, otherwise a sideways flick on a vertical list would
// start a glide that goes nowhere.
void ScrollView::endDrag(const QPointF& fingerVelocity) {
    letGoOfFinger(this);
    // The content moves against the finger.
    const QPointF velocity(canScrollHorizontally() ? -fingerVelocity.x() : 0,
                           canScrollVertically() ? -fingerVelocity.y() : 0);
    const bool glides = std::hypot(velocity.x(), velocity.y()) > kMinGlideSpeed;
    // With paging, speed counts only through the page it selects; a view already at its target
    // page has nothing to settle.
    const bool willDecelerate =
        m_pagingEnabled ? pageTarget(velocity) != m_offset : (isOutOfBounds(m_offset) || glides);
    m_tracking = false;
    // Still dragging while the listeners hear of the end: a refresh header that starts now leaves
    // the settling below to this view.
    Q_EMIT didEndDragging(willDecelerate);
    if (auto* d = delegate()) d->scrollViewDidEndDragging(this, willDecelerate);
    // Cleared before the settle starts. Listeners may have changed the insets or the offset, so
    // startSettling() works out its target anew.
    m_dragging = false;
    if (willDecelerate)
        startSettling(velocity);
    else
        m_indicators->lingerThenGo();
}

// ---- motion -------------------------------------------------------------------------------------

void ScrollView::setOffset(const QPointF& offset) {
    // An unchanged offset tells nobody, which also ends loops between views that set each other's
    // offsets.
    if (offset == m_offset) return;
    m_offset = offset;
    updateContentGeometry();
    // layoutSubviews() may itself set the offset or resize the view; the flag keeps that from
    // entering the layout again.
    if (!m_inLayout) {
        m_inLayout = true;
        layoutSubviews();
        m_inLayout = false;
    }
    updateIndicators();
    // Sent last, when the content, the subviews and the bars already match the new offset.
    Q_EMIT didScroll();
    if (auto* d = delegate()) d->scrollViewDidScroll(this);
}

QPointF ScrollView::clamped(const QPointF& offset) const {
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    return QPointF(qBound(low.x(), offset.x(), high.x()), qBound(low.y(), offset.y(), high.y()));
}

bool ScrollView::isOutOfBounds(const QPointF& offset) const {
    const QPointF inside = clamped(offset);
    // The half point keeps rounding from starting a settle for a difference nobody sees.
    return std::abs(inside.x() - offset.x()) > 0.5 || std::abs(inside.y() - offset.y()) > 0.5;
}

// Picks the page to rest on from the content's speed, not the finger's. With pages of 320, a drag
// begun at 320 and now at 400 is at 1.25: a speed of 0.5 goes up to page 2 (640), no speed rounds
// to 1 (320), and -0.5 goes down to 1 as well.
QPointF ScrollView::pageTarget(const QPointF& velocity) const {
    QPointF target = m_offset;
    const qreal pageSizes[2] = {qreal(width()), qreal(height())};
    const qreal current[2] = {m_offset.x(), m_offset.y()};
    const qreal start[2] = {m_pressPageOffset.x(), m_pressPageOffset.y()};
    const qreal speed[2] = {velocity.x(), velocity.y()};
    const bool scrolls[2] = {canScrollHorizontally(), canScrollVertically()};
    qreal result[2] = {current[0], current[1]};
    for (int axis = 0; axis < 2; ++axis) {
        if (!scrolls[axis] || pageSizes[axis] <= 0) continue;
        const qreal position = current[axis] / pageSizes[axis];
        const qreal startPage = std::round(start[axis] / pageSizes[axis]);
        qreal page = std::round(position);
        if (speed[axis] > kPageFlickSpeed)
            page = std::ceil(position);
        else if (speed[axis] < -kPageFlickSpeed)
            page = std::floor(position);
        // Limits the result to the neighbours of the page where the press began.
        result[axis] = qBound(startPage - 1, page, startPage + 1) * pageSizes[axis];
    }
    // The last page may be partial: content 800 wide in a view of 320 ends at 480, so page 2 rests
    // there and not at 640.
    target = clamped(QPointF(result[0], result[1]));
    return target;
}

void ScrollView::startSettling(const QPointF& velocity) {
    // Set before animateTo(), which may finish at once; finishMotion() needs the flag to send the
    // end that matches this beginning.
    m_decelerating = true;
    Q_EMIT willBeginDecelerating();
    if (auto* d = delegate()) d->scrollViewWillBeginDecelerating(this);
    if (m_pagingEnabled) {
        animateTo(pageTarget(velocity), Motion::Settle);
    } else if (isOutOfBounds(m_offset)) {
        animateTo(clamped(m_offset), Motion::Settle);
    } else if (std::hypot(velocity.x(), velocity.y()) > kMinGlideSpeed) {
        m_velocity = velocity;
        m_motion = Motion::Glide;
        // The clock restarts from zero with it; an old value would make the first frame's time
        // step wrong.
        m_lastFrame = 0;
        m_clock.start();
        m_frameTimer->start();
    } else {
        finishMotion(); // the insets moved and brought the content back in bounds
    }
}

void ScrollView::animateTo(const QPointF& target, Motion motion) {
    if (target == m_offset) {
        // A settle that is already there still has to report its end, because its beginning was
        // announced. A plain animation to the current offset reports nothing.
        if (motion == Motion::Settle) finishMotion();
        return;
    }
    m_from = m_offset;
    m_to = target;
    m_motion = motion;
    m_duration = kSettleSeconds * 1000;
    m_clock.start();
    m_frameTimer->start();
    flashIndicators();
}

// Leaves the content where it is. A settle or glide cut short reports its end, but a broken-off
// animation does not send didEndScrollingAnimation().
void ScrollView::stopMotion() {
    if (m_motion == Motion::None && !m_decelerating) return;
    m_motion = Motion::None;
    m_frameTimer->stop();
    if (m_decelerating) {
        m_decelerating = false;
        Q_EMIT didEndDecelerating();
        if (auto* d = delegate()) d->scrollViewDidEndDecelerating(this);
    }
}

void ScrollView::finishMotion() {
    const Motion motion = m_motion;
    // Cleared before the listeners hear of the end, so a new motion one of them starts is not
    // wiped out afterwards.
    m_motion = Motion::None;
    m_frameTimer->stop();
    if (motion == Motion::Animation) {
        Q_EMIT didEndScrollingAnimation();
        if (auto* d = delegate()) d->scrollViewDidEndScrollingAnimation(this);
    } else if (m_decelerating) {
        m_decelerating = false;
        Q_EMIT didEndDecelerating();
        if (auto* d = delegate()) d->scrollViewDidEndDecelerating(this);
    }
    m_indicators->lingerThenGo();
}

void ScrollView::step() {
    // Time runs at the platform timer's rate: at a rate of 2 the 300 ms settle takes 150 ms of
    // real time. Measuring the clock instead of counting frames keeps the duration right when
    // frames are late.
    const double elapsed = double(m_clock.elapsed()) * Timer::rate();
    switch (m_motion) {
    case Motion::Animation:
    case Motion::Settle: {
        const double t = m_duration > 0 ? qMin(1.0, elapsed / m_duration) : 1.0;
        // Fast at first and slow at the end: halfway through the time, 1 - 0.5^3 = 0.875 of the
        // way is done.
        const double eased = 1 - std::pow(1 - t, 3);
        setOffset(t >= 1 ? m_to : m_from + (m_to - m_from) * eased);
        if (t >= 1) finishMotion();
        break;
    }
    case Motion::Glide: {
        const double dt = qMax(0.0, elapsed - double(m_lastFrame));
        m_lastFrame = qint64(elapsed);
        QPointF next = m_offset + m_velocity * dt;
        // Decays with the time passed, about 3 percent per 16 ms. A glide that starts at 1 point
        // per millisecond falls below the stop speed after roughly 1950 ms.
        m_velocity *= std::pow(kGlideDecayPerMs, dt);
        const QPointF inside = clamped(next);
        // A glide stops dead at an edge instead of stretching past it; the other axis keeps its
        // own speed.
        if (inside.x() != next.x()) m_velocity.setX(0);
        if (inside.y() != next.y()) m_velocity.setY(0);
        setOffset(inside);
        if (std::hypot(m_velocity.x(), m_velocity.y()) < kStopSpeed) finishMotion();
        break;
    }
    case Motion::None:
        m_frameTimer->stop();
        break;
    }
}

// ---- geometry and painting ----------------------------------------------------------------------

void ScrollView::updateContentGeometry() {
    // At least as large as the view, so presses below a short content still land on the content
    // view.
    const int contentWidth = qMax(int(std::ceil(m_contentSize.width())), width());
    const int contentHeight = qMax(int(std::ceil(m_contentSize.height())), height());
    const int top = -qRound(m_offset.y());
    m_contentView->setGeometry(-qRound(m_offset.x()), top, contentWidth, contentHeight);
    if (m_refreshHeader) {
        const int h = m_refreshHeader->controlHeight();
        // Sits directly above the content and moves with it: a header 60 high is at -60 for offset
        // 0 and fully in view at offset -60.
        m_refreshHeader->setGeometry(0, top - h, width(), h);
    }
    // Uses the real content height, not the enlarged one, so a short content has its footer right
    // below it.
    if (m_refreshFooter)
        m_refreshFooter->setGeometry(0, top + qRound(m_contentSize.height()), width(),
                                     m_refreshFooter->controlHeight());
}

void ScrollView::updateIndicators() {
    if (!m_indicators) return;
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    const QSizeF total(m_contentSize.width() + m_inset.left() + m_inset.right(),
                       m_contentSize.height() + m_inset.top() + m_inset.bottom());
    // An axis that cannot scroll gets 0, which avoids dividing by zero. With limits -64 and 436,
    // offset 186 gives 0.5. A stretched content falls outside 0 to 1, and the indicators bound it.
    const QPointF share(high.x() > low.x() ? (m_offset.x() - low.x()) / (high.x() - low.x()) : 0,
                        high.y() > low.y() ? (m_offset.y() - low.y()) / (high.y() - low.y()) : 0);
    m_indicators->place(QSizeF(size()), total, share);
}

void ScrollView::flashIndicators() {
    // Comes first because flash() judges which bars apply from the sizes last placed.
    updateIndicators();
    m_indicators->flash();
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    // Exact pixels are used where the device gives them; otherwise 120 angle units make one notch
    // of 50 points.
    QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                  : QPointF(event->angleDelta()) / 120.0 * kWheelNotch;
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    const bool horizontal = high.x() > low.x();
    const bool vertical = high.y() > low.y();
    // Lets an ordinary vertical wheel scroll a view that only goes sideways.
    if (!vertical && horizontal && delta.x() == 0) delta = QPointF(delta.y(), 0);
    QPointF next = m_offset;
    // The wheel stops at the limits and never stretches, whatever the bounce settings are.
    if (horizontal) next.setX(qBound(low.x(), m_offset.x() - delta.x(), high.x()));
    if (vertical) next.setY(qBound(low.y(), m_offset.y() - delta.y(), high.y()));
    if (m_pagingEnabled && next != m_offset) {
        // A notch turns one page.
        const qreal pageWidth = width() > 0 ? width() : 1;
        const qreal pageHeight = height() > 0 ? height() : 1;
        QPointF page(std::round(m_offset.x() / pageWidth), std::round(m_offset.y() / pageHeight));
        if (next.x() != m_offset.x()) page.rx() += next.x() > m_offset.x() ? 1 : -1;
        if (next.y() != m_offset.y()) page.ry() += next.y() > m_offset.y() ? 1 : -1;
        const QPointF target = clamped(QPointF(page.x() * pageWidth, page.y() * pageHeight));
        if (target == m_offset) {
            event->ignore();
            return;
        }
        // Lets a settle still running report its end before the next one is announced.
        stopMotion();
        m_decelerating = true;
        Q_EMIT willBeginDecelerating();
        if (auto* d = delegate()) d->scrollViewWillBeginDecelerating(this);
        animateTo(target, Motion::Settle);
        event->accept();
        return;
    }
    if (next == m_offset) {
        event->ignore(); // at the edge: an enclosing view may scroll
        return;
    }
    stopMotion();
    // Set just around setOffset(), so code called from it can tell a wheel step from other
    // scrolling.
    m_wheelScrolling = true;
    setOffset(next);
    m_wheelScrolling = false;
    flashIndicators();
    event->accept();
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The content view must be at least as large as the new view before the subviews are laid out.
    // The offset is kept even if the limits have moved.
    updateContentGeometry();
    if (!m_inLayout) {
        m_inLayout = true;
        layoutSubviews();
        m_inLayout = false;
    }
    updateIndicators();
}

void ScrollView::paintEvent(QPaintEvent* event) {
    (void)event;
    // Without a visible colour nothing is painted, and what lies behind the view shows through.
    if (!m_backgroundColor.isValid() || m_backgroundColor.alpha() == 0) return;
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
}
