#pragma once

#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/PageSwipe.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

class PagedFlowView;
class QLabel;

// A page of a PagedFlowView: a picture filling the page (scaled with it).
class PagedFlowViewCell final : public QWidget {
    Q_OBJECT
public:
    explicit PagedFlowViewCell(QWidget* parent = nullptr);
    QLabel* mainImageView() const { return m_mainImageView; }
    // The page the cell shows now (-1 while it waits for reuse).
    int pageIndex() const { return m_pageIndex; }
    // Rounds the cell's corners, clipping its content (0: square).
    void setCornerRadius(qreal radius);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PagedFlowView;
    void applyMask();

    QLabel* m_mainImageView;
    int m_pageIndex = -1;
    qreal m_cornerRadius = 0;
};

class PagedFlowViewDataSource {
public:
    virtual ~PagedFlowViewDataSource() = default;
    virtual int numberOfPagesInFlowView(PagedFlowView* flowView) = 0;
    // The cell of page `index` (0 ... n-1); take one from dequeueReusableCell() when there is one.
    virtual PagedFlowViewCell* cellForPageAtIndex(PagedFlowView* flowView, int index) = 0;
};

class PagedFlowViewDelegate {
public:
    virtual ~PagedFlowViewDelegate() = default;
    virtual QSize sizeForPageInFlowView(PagedFlowView* flowView) = 0;
    virtual void didScrollToPage(int pageIndex, PagedFlowView* flowView) {
        (void)pageIndex;
        (void)flowView;
    }
    virtual void didSelectCell(PagedFlowViewCell* cell, int pageIndex) {
        (void)cell;
        (void)pageIndex;
    }
};

// A paged carousel: the current page full size in the middle, its neighbours beside it scaled to
// minimumPageScale (centred on their own slot), swiped page by page and wrapping around at both
// ends. It never turns by itself. Only the current page and its two neighbours have cells; a cell
// that leaves them waits for reuse. The data source and delegate hear page indices 0 ... n-1
// whatever side the page is drawn on. A tap on a page selects it (didSelectCell). A finger that a
// gesture takes over (the drag back of the page) neither turns nor selects.
class PagedFlowView final : public QWidget {
    Q_OBJECT
public:
    explicit PagedFlowView(QWidget* parent = nullptr);
    ~PagedFlowView() override;

    void setDataSource(PagedFlowViewDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(PagedFlowViewDelegate* delegate) { m_delegate = delegate; }
    qreal minimumPageScale() const { return m_minimumPageScale; }
    void setMinimumPageScale(qreal scale);

    // Asks the data source again and shows page 0.
    void reloadData();
    int numberOfPages() const { return m_numberOfPages; }
    int currentPageIndex() const { return m_current; }
    // Moves to the page (wrapped into 0 ... n-1) and tells the delegate.
    void scrollToPage(int index);
    void scrollToNextPage() { scrollToPage(m_current + 1); }
    void scrollToPreviousPage() { scrollToPage(m_current - 1); }

    PagedFlowViewCell* dequeueReusableCell();
    // The cell shown for a page, or nullptr.
    PagedFlowViewCell* cellForPage(int index) const;
    QList<PagedFlowViewCell*> visibleCells() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layOutPages();
    void recycle(PagedFlowViewCell* cell);
    PagedFlowViewCell* cellAt(const QPointF& point) const;

    InterfacePointer<PagedFlowViewDataSource> m_dataSource;
    InterfacePointer<PagedFlowViewDelegate> m_delegate;
    qreal m_minimumPageScale = 1.0;
    int m_numberOfPages = 0;
    int m_current = 0;
    QList<QPointer<PagedFlowViewCell>> m_visible;
    QList<QPointer<PagedFlowViewCell>> m_reuse;
    PageSwipe m_swipe;
};
