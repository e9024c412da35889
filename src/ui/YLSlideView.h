#pragma once

#include "YLSlideTitleEntry.h"
#include "YLSlideViewDelegate.h"
#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/ScrollViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class ScrollView;
class YLSlideCell;
class YLSlideTitleView;

// Pages of month lists side by side under a title bar (YLSlideTitleView): the user changes the
// page by swiping sideways or by tapping a title. The delegate supplies each page (a YLSlideCell)
// as it comes into view; only the pages in view are placed, and at rest the next one too. Pages
// that leave the view are put aside for the delegate to take back (dequeueReusableCell), and the
// position each was scrolled to is kept in the shared cache's memory tier under its page number
// ("0", "1", ...), so a page comes back where the user left it. A reload empties that tier.
//
// The slide view owns the pages it is given; a reload drops the pages it had. It must be as wide
// as the screen: which pages are in view is reckoned in screen widths.
class YLSlideView final : public QWidget, private ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr quint64 kNoPageReported = 1000;

    YLSlideView(const QRect& frame, const QList<YLSlideTitleEntry>& titles, QWidget* parent = nullptr);
    ~YLSlideView() override;

    // A page's position as the cache keeps it: the phone's text form of a point, "{x, y}", and
    // back (none for a text of another form or a coordinate that is no finite number).
    static QString stringFromPoint(const QPointF& point);
    static std::optional<QPointF> pointFromString(const QString& text);

    QList<YLSlideTitleEntry> titles() const { return m_titles; }
    YLSlideViewDelegate* delegate() const { return m_delegate.get(); }
    // Setting the delegate reloads the pages.
    void setDelegate(YLSlideViewDelegate* delegate);
    qint64 totaiPageNumber() const { return m_totaiPageNumber; }
    quint64 prePageIndex() const { return m_prePageIndex; }
    ScrollView* mainScrollview() const { return m_mainScrollview; }
    YLSlideTitleView* slideTitleView() const { return m_slideTitleView; }
    bool showsScrollViewHorizontalScrollIndicator() const;
    void setShowsScrollViewHorizontalScrollIndicator(bool shows);

    void reloadData();
    // One of the pages put aside, or nullptr when there is none.
    YLSlideCell* dequeueReusableCell();
    // Opens the view at page `index`.
    void initLoadWithIndex(qint64 index);
    YLSlideCell* visibleCellForIndex(qint64 index) const;
    bool isVisibleCellForIndex(qint64 index) const { return visibleCellForIndex(index) != nullptr; }
    QList<YLSlideCell*> visibleCells() const;
    // Tells the delegate that page `index` is the current page, unless it was the last one told.
    void visibleViewDelegateForIndex(qint64 index);

private:
    void scrollViewWillBeginDragging(ScrollView* scrollView) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

    void slideViewRecycle();
    void configCellWithCell(YLSlideCell* cell, qint64 index);
    QSizeF pageSize() const;

    QList<YLSlideTitleEntry> m_titles;
    InterfacePointer<YLSlideViewDelegate> m_delegate;
    qint64 m_totaiPageNumber = 0;
    QList<QPointer<YLSlideCell>> m_visibleCells;
    QList<QPointer<YLSlideCell>> m_recycledCells;
    quint64 m_prePageIndex = kNoPageReported;
    ScrollView* m_mainScrollview;
    YLSlideTitleView* m_slideTitleView;
};
