#pragma once

#include "ReuseScrollViewDelegate.h"
#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/ScrollView.h"

#include <QMap>
#include <QPointer>
#include <QString>

// A scroll view of equally wide pages side by side: slot i spans (w × i, 0, w, height), where w
// is pageWidth() or, while that is 0, the view's width. Only the slots that meet the visible area
// hold a page view (showViews, keyed by the slot number in decimal); views of slots that leave it
// are put aside under their slot number (reuseViews) for the delegate to take back with
// getReusableView(). The owner calls loadView() when the offset changes (from its scroll
// delegate); every drawing pass also asks the page count again, sets the content size and loads.
//
// In the endless mode (cycleSlip) the slots go on past the last page and show the pages over and
// over (slot i shows page i modulo the count). The content then spans a whole number of rounds
// of all pages, some two thousand slots but never more than four million points, whatever the
// number of drawing passes, and a full reload puts the offset on a slot of page 0 in the middle,
// so the pages scroll far both ways.
//
// The view owns the page views it is given; views that are replaced while put aside, emptied
// out of reuseViews or dropped by a full reload are deleted.
class ReuseScrollView final : public ScrollView {
    Q_OBJECT
public:
    explicit ReuseScrollView(QWidget* parent = nullptr);
    explicit ReuseScrollView(const QRect& frame, QWidget* parent = nullptr);
    ~ReuseScrollView() override;

    ReuseScrollViewDelegate* reuseDelegate() const { return m_reuseDelegate.get(); }
    void setReuseDelegate(ReuseScrollViewDelegate* delegate) { m_reuseDelegate = delegate; }
    // The width of one slot; 0 (the default) means the view's width.
    float pageWidth() const { return m_pageWidth; }
    void setPageWidth(float width) { m_pageWidth = width; }
    qint64 pages() const { return m_pages; }
    void setPages(qint64 pages) { m_pages = pages; }
    bool cycleSlip() const { return m_cycleSlip; }
    // Also sets the content size for the new mode.
    void setCycleSlip(bool cycleSlip);

    QMap<QString, QPointer<QWidget>> showViews() const { return m_showViews; }
    QMap<QString, QPointer<QWidget>> reuseViews() const { return m_reuseViews; }

    // The work of a drawing pass: the page count from the delegate, the content size, loadView().
    void drawRect(const QRectF& rect);
    // Places page views in the slots in view and puts aside those of the slots out of view.
    void loadView();
    // Drops every page view and loads anew.
    void overloadedViews();
    // One put-aside view, taken out of reuseViews (the one under the first key), or nullptr.
    QWidget* getReusableView();
    // Empties reuseViews.
    void removeReusableView();
    bool isDisplayingPageForIndex(qint64 index) const;

    // Slots of the endless mode's content, aimed at and at most (points).
    static constexpr qint64 kEndlessSlots = 2000;
    static constexpr qreal kEndlessMaxWidth = 4000000;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float slotWidth() const;
    void updateContentSize();
    void askPageCount();
    qint64 endlessRounds() const;

    InterfacePointer<ReuseScrollViewDelegate> m_reuseDelegate;
    float m_pageWidth = 0;
    qint64 m_pages = 0;
    bool m_cycleSlip = false;
    bool m_drawPassQueued = false;
    QMap<QString, QPointer<QWidget>> m_showViews;
    QMap<QString, QPointer<QWidget>> m_reuseViews;
};
