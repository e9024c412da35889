/*
 * Starts a load from three places: the end of the content scrolled into view, a short list pulled
 * up and let go, and a tap on the strip. They all go through beginRefreshing(), which acts only
 * from Idle. While shown, the strip also takes kHeight of the view's bottom inset; m_insetAdded
 * records that share so that the page's own inset can be told apart and restored.
 */
#include "platform/ui/lists/RefreshFooter.h"

#include "platform/ui/lists/ScrollView.h"

#include <QMouseEvent>

RefreshFooter::RefreshFooter(Callback callback, QWidget* parent)
    : RefreshComponent(QStringLiteral("RefreshFooter"), kHeight, std::move(callback), parent) {
    setState(State::Idle);
}

RefreshFooter::~RefreshFooter() {
    if (ScrollView* view = scrollView(); view && m_insetAdded != 0) {
        QMarginsF inset = view->contentInset();
        inset.setBottom(inset.bottom() - m_insetAdded);
        view->setContentInset(inset);
    }
}

QString RefreshFooter::textForState(State state) const {
    switch (state) {
    case State::Refreshing:
        return QStringLiteral("正在加载...");
    case State::NoMoreData:
        return QStringLiteral("没有更多数据了");
    default:
        return QStringLiteral("上拉或点击加载更多");
    }
}

void RefreshFooter::attached() {
    ScrollView* view = scrollView();
    view->setAlwaysBounceVertical(true);
    connect(view, &ScrollView::didScroll, this, &RefreshFooter::scrolled);
    connect(view, &ScrollView::didEndDragging, this, &RefreshFooter::released);
    connect(view, &ScrollView::contentSizeChanged, this, &RefreshFooter::updateShown);
    updateShown();
}

void RefreshFooter::setVisible(bool visible) {
    // The owner's wish is kept apart from what is shown, so a footer hidden for lack of items can
    // come back when items arrive.
    m_wanted = visible;
    updateShown();
}

void RefreshFooter::updateShown() {
    const ScrollView* view = scrollView();
    const bool hasContent = !view || view->hasItems();
    // The base version is named because this class's setVisible() would lead straight back here.
    RefreshComponent::setVisible(m_wanted && hasContent);
    updateInset();
}

void RefreshFooter::updateInset() {
    ScrollView* view = scrollView();
    if (!view) return;
    // isHidden() tells only whether the strip itself is hidden; isVisible() would also turn false
    // with the page around it and drop the inset. With a page inset of 10, showing gives 10 - 0 +
    // 44 = 54 and hiding 54 - 44 + 0 = 10.
    const qreal wanted = isHidden() ? 0 : kHeight;
    if (wanted == m_insetAdded) return;
    QMarginsF inset = view->contentInset();
    inset.setBottom(inset.bottom() - m_insetAdded + wanted);
    m_insetAdded = wanted;
    view->setContentInset(inset);
}

bool RefreshFooter::contentFillsView() const {
    ScrollView* view = scrollView();
    const QMarginsF inset = view->contentInset();
    // The footer's own share is left out, or the strip would make a short list count as full:
    // content 580 in a view of 600 without other insets stays short, though 580 + 44 is more than
    // 600.
    return view->contentSize().height() + inset.top() + inset.bottom() - m_insetAdded > view->height();
}

void RefreshFooter::scrolled() {
    ScrollView* view = scrollView();
    if (!view || state() != State::Idle || isHidden() || !view->isScrollingByUser()) return;
    if (!contentFillsView()) return; // a short list loads more when pulled up (released())
    // The end of the content has come into view above the page's own bottom inset.
    const qreal pageInset = view->contentInset().bottom() - m_insetAdded;
    // With content 1000, view height 600 and no page inset, loading begins at offset 400; a page
    // inset of 20 moves that to 420.
    const qreal visibleBottom = view->contentOffset().y() + view->height() - pageInset;
    if (visibleBottom >= view->contentSize().height()) beginRefreshing();
}

void RefreshFooter::released() {
    ScrollView* view = scrollView();
    if (!view || state() != State::Idle || isHidden() || contentFillsView()) return;
    // More than one point past the resting offset counts as a pull up.
    if (view->contentOffset().y() > view->minimumContentOffset().y() + 1) beginRefreshing();
}

void RefreshFooter::beginRefreshing() {
    if (state() != State::Idle) return;
    startRefreshing();
}

void RefreshFooter::endRefreshing() {
    if (state() == State::Refreshing) setState(State::Idle);
}

void RefreshFooter::endRefreshingWithNoMoreData() {
    setState(State::NoMoreData);
}

void RefreshFooter::resetNoMoreData() {
    if (state() == State::NoMoreData) setState(State::Idle);
}

void RefreshFooter::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps it from passing to the parent and brings the release to this
    // strip.
    event->accept();
}

void RefreshFooter::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (rect().contains(event->position().toPoint())) beginRefreshing();
}
