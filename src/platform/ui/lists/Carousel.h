#pragma once

#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/ScrollViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

class Carousel;
class PageControl;
class ScrollView;

// What a carousel asks of its host: how many pages, how large one page is, and the view of a
// page (given a view that left the screen when there is one to reuse, else nullptr). The host is
// told when scrolling comes to rest on another page.
class CarouselDataSource {
public:
    virtual ~CarouselDataSource() = default;
    virtual int numberOfItemsInCarousel(Carousel* carousel) = 0;
    virtual QSizeF carouselItemSize(Carousel* carousel) = 0;
    virtual QWidget* carouselViewForItemAtIndex(Carousel* carousel, int index, QWidget* reusingView) = 0;
    virtual void carouselCurrentItemIndexDidChange(Carousel* carousel) { (void)carousel; }
};

// A paging carousel: pages side by side (horizontal) or one above the other (vertical), one page
// length a step, in a scroll area one page large centred in the carousel. Only the pages in view
// and one on each side have views; the others' views wait in a queue for reuse. In the horizontal
// orientation the pages beside the current one are drawn at minimumAlpha. An optional page
// control shows the pages and moves to the page tapped towards.
//
// A reload (at creation and on reloadData) asks the host for the page count and size and starts
// the pages afresh; it is carried out by the next layout pass (a resize, or layoutIfNeeded). Every
// later pass lays the visible pages out again from the current offset, keeping the current page.
// Qt draws no child outside its parent: the pages beside the current one show only where the
// scroll area reaches.
//
// Object names for tests: "carouselScrollView".
class Carousel : public QWidget, private ScrollViewDelegate {
    Q_OBJECT
public:
    enum class Orientation { Horizontal, Vertical };

    explicit Carousel(QWidget* parent = nullptr);
    ~Carousel() override;

    CarouselDataSource* dataSource() const { return m_dataSource.get(); }
    void setDataSource(CarouselDataSource* dataSource) { m_dataSource = dataSource; }
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation);
    qreal minimumAlpha() const { return m_minimumAlpha; }
    void setMinimumAlpha(qreal alpha);
    PageControl* pageControl() const;
    void setPageControl(PageControl* pageControl);

    QSizeF itemSize() const { return m_itemSize; }
    // The page on which scrolling last came to rest (0 at start).
    int currentItemIndex() const { return m_currentItemIndex; }
    // Scrolls to the page (kept within the pages).
    void scrollToItemAtIndex(int index, bool animated);
    // The view of a page, or nullptr when the page has none now.
    QWidget* itemViewAtIndex(int index) const { return m_itemViews.value(index); }
    // A view that left the screen, taken out of the queue; nullptr when none waits.
    QWidget* dequeueReusableItemView();

    // Asks the host again at the next layout pass.
    void reloadData();
    // Runs a layout pass now.
    void layoutIfNeeded();
    // Lays the visible pages out again from the current offset, without asking the host for
    // views of pages that have one.
    void layOutVisibleItems();

    ScrollView* scrollView() const;

protected:
    // The first page whose trailing edge lies beyond the leading edge of the view (-1: none).
    // Each pass of layOutVisibleItems finds it first.
    virtual void firstVisibleItemFound(int index) { (void)index; }
    // A page that already has a view, laid out again.
    virtual void layOutExistingItem(int index, QWidget* view) {
        (void)index;
        (void)view;
    }
    void resizeEvent(QResizeEvent* event) override;

private:
    void scrollViewDidScroll(ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView* scrollView) override;

    void reloadNow();
    void placeScrollView();
    void updateCurrentItem();
    void recycle(int index);
    qreal itemLength() const;
    qreal offsetAlong() const;

    QPointer<ScrollView> m_scrollView;
    InterfacePointer<CarouselDataSource> m_dataSource;
    QPointer<PageControl> m_pageControl;
    Orientation m_orientation = Orientation::Horizontal;
    qreal m_minimumAlpha = 1.0;
    int m_numberOfItems = 0;
    QSizeF m_itemSize;
    int m_currentItemIndex = 0;
    bool m_reloadPending = true;
    bool m_layingOut = false;
    QList<QPointer<QWidget>> m_itemViews;
    QList<QPointer<QWidget>> m_reuseQueue;
};
