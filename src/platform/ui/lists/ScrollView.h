#pragma once

#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/ScrollViewDelegate.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <vector>

class QMouseEvent;
class QTimer;
class RefreshFooter;
class RefreshHeader;
class ScrollIndicators;

// The phone's scrolling view on Qt Widgets. Its content lives in contentView(), in content
// coordinates (points, y growing down); the view shows the part of it at contentOffset(). The mouse
// works as a finger: pressing and dragging moves the content (a press that a child button takes
// still scrolls once it moves, unless the child is a control, see touchesShouldCancelInContentView),
// a release with speed lets it glide on, and a drag past an edge pulls the content beyond it at half
// speed (a negative offset past the top) when bounces() is on; released, it settles back. A press
// stops any motion; lifted without a drag, the content settles again where the motion was taking
// it back (within the edges, onto a page), so a tap during a bounce never leaves it pulled. The wheel
// scrolls too, within the edges. Drags that the view cannot scroll along go to an enclosing scroll
// view, so a vertical list inside a horizontal pager works both ways.
//
// Settling, gliding and animated offsets count their time on the platform's timer rate (Timer).
class ScrollView : public QWidget {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    // Whether a press on `widget` keeps its drags from the scroll views around it: a control (a
    // button, a text field or view, a slider, a combo box, a spin box).
    static bool isControl(const QWidget* widget);

    // Parent of the content: children placed in content coordinates move with the offset.
    QWidget* contentView() const { return m_contentView; }

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return m_offset; }
    // Any offset may be set (no clamping); animated, it moves there over 0.3 s and then reports
    // didEndScrollingAnimation.
    void setContentOffset(const QPointF& offset, bool animated = false);
    QMarginsF contentInset() const { return m_inset; }
    void setContentInset(const QMarginsF& inset);

    // The offsets at the edges: (-left inset, -top inset) and the far end of the content plus the
    // right and bottom insets, never less than the former.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // The part of the content on screen: contentOffset() and the view's size.
    QRectF visibleRect() const { return QRectF(m_offset, QSizeF(size())); }
    // Scrolls the least distance that brings `rect` (content coordinates) into view.
    void scrollRectToVisible(const QRectF& rect, bool animated);

    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // Bounce along an axis even when the content fits (lists do vertically).
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    // Paging: a drag settles on a multiple of the view's size.
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows);
    // Off: neither drags nor the wheel move the content (taps still work).
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    // Painted behind the content; invalid (the default) paints nothing.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    bool isTracking() const { return m_tracking; }         // the button is down on the view
    bool isDragging() const { return m_dragging; }         // ... and moving the content
    bool isDecelerating() const { return m_decelerating; } // gliding or settling after a drag
    // Moving because of the user: dragging, gliding after a drag, or a wheel step.
    bool isScrollingByUser() const { return m_dragging || m_decelerating || m_wheelScrolling; }

    ScrollViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    // Whether the content holds anything that more could be loaded after: any content at all
    // here; a list counts its rows or items (a header strip over no rows holds nothing).
    virtual bool hasItems() const { return m_contentSize.height() > 0; }

    // Pull-to-refresh and load-more controls. The view takes ownership; setting another (or
    // nullptr) deletes the previous one.
    RefreshHeader* refreshHeader() const;
    void setRefreshHeader(RefreshHeader* header);
    RefreshFooter* refreshFooter() const;
    void setRefreshFooter(RefreshFooter* footer);

Q_SIGNALS:
    void didScroll();
    void willBeginDragging();
    void didEndDragging(bool willDecelerate);
    void willBeginDecelerating();
    void didEndDecelerating();
    void didEndScrollingAnimation();
    void contentSizeChanged();

protected:
    // Called after every change of the offset or the size, before didScroll: lists place their
    // visible rows here.
    virtual void layoutSubviews() {}
    // Whether a drag that began on `view` (a descendant that took the press) may scroll. Like the
    // phone: yes, unless it is a control (button, text field, slider, combo box, spin box).
    virtual bool touchesShouldCancelInContentView(QWidget* view) const;

    // Touch hooks for subclasses. Positions are in view coordinates.
    // A press that reached the view itself (no child took it).
    virtual void touchDown(const QPointF& position) { (void)position; }
    // That press became a drag or was taken elsewhere.
    virtual void touchCancelled() {}
    // That press was released without moving: a tap.
    virtual void tapped(const QPointF& position) { (void)position; }
    // Any press inside the view, before the child under it sees it.
    virtual void trackingBegan(QWidget* target) { (void)target; }
    // A drag across the directions the view scrolls in (a sideways swipe on a list row): return
    // true to take it; then crossDragMoved and crossDragEnded follow with the distance moved.
    virtual bool wantsCrossDrag(const QPointF& pressPosition, const QPointF& delta) {
        (void)pressPosition;
        (void)delta;
        return false;
    }
    virtual void crossDragMoved(const QPointF& delta) { (void)delta; }
    virtual void crossDragEnded(const QPointF& delta, const QPointF& velocity) {
        (void)delta;
        (void)velocity;
    }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Motion { None, Animation, Settle, Glide };
    struct Sample {
        QPointF global;
        qint64 time;
    };

    void watch(QObject* object);
    void handlePress(QWidget* target, QMouseEvent* event, bool reachedView);
    bool handleMove(QMouseEvent* event);
    bool handleRelease(QMouseEvent* event);
    bool takesDrag(const QPointF& delta);
    bool innerScrollViewTakes(const QPointF& delta) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void beginDrag();
    void dragTo(const QPointF& delta);
    void endDrag(const QPointF& velocity);
    void cancelPressTarget();
    void stopTracking();
    void settleAfterStoppedPress();
    QPointF releaseVelocity() const;

    void setOffset(const QPointF& offset);
    QPointF clamped(const QPointF& offset) const;
    bool isOutOfBounds(const QPointF& offset) const;
    QPointF pageTarget(const QPointF& velocity) const;
    void startSettling(const QPointF& velocity);
    void animateTo(const QPointF& target, Motion motion);
    void stopMotion();
    void finishMotion();
    void step();

    void updateContentGeometry();
    void updateIndicators();
    void flashIndicators();

    QWidget* m_contentView = nullptr;
    QSizeF m_contentSize;
    QPointF m_offset;
    QMarginsF m_inset;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_pagingEnabled = false;
    bool m_showsVerticalIndicator = true;
    bool m_showsHorizontalIndicator = true;
    bool m_scrollEnabled = true;
    QColor m_backgroundColor;
    InterfacePointer<ScrollViewDelegate> m_delegate;
    QPointer<RefreshHeader> m_refreshHeader;
    QPointer<RefreshFooter> m_refreshFooter;

    // One press at a time.
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_crossDragging = false;
    bool m_tapCandidate = false;
    bool m_pressStoppedMotion = false;
    bool m_wheelScrolling = false;
    QPointer<QWidget> m_pressTarget;
    QPointF m_pressGlobal;
    qint64 m_pressTime = -1;
    QPointF m_pressOffsetRaw; // the offset at the press, with any bounce stretch undone
    QPointF m_pressPageOffset;
    std::vector<Sample> m_samples;

    Motion m_motion = Motion::None;
    QTimer* m_frameTimer = nullptr;
    QElapsedTimer m_clock;
    qint64 m_lastFrame = 0;
    QPointF m_from;
    QPointF m_to;
    QPointF m_velocity; // points per millisecond, while gliding
    double m_duration = 0;

    ScrollIndicators* m_indicators = nullptr;
    bool m_inLayout = false;
};
