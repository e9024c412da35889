/*
 * Follows the drag of its scroll view: scrolled() switches between Idle and Pulling as the pull
 * crosses the threshold, and released() turns Pulling into a refresh. beginRefreshing() widens the
 * top inset to keep the strip in view until endRefreshing() returns it. m_insetAdded holds the
 * amount owed to the view, 0 when there is none.
 */
#include "platform/ui/lists/RefreshHeader.h"

#include "platform/ui/lists/ScrollView.h"

#include <QLabel>

RefreshHeader::RefreshHeader(Callback callback, QWidget* parent)
    : RefreshComponent(QStringLiteral("RefreshHeader"), kHeight, std::move(callback), parent)
    , m_arrow(new QLabel(this)) {
    m_arrow->setObjectName(QStringLiteral("RefreshHeaderArrow"));
    m_arrow->setPalette(stateLabel()->palette());
    QFont font = m_arrow->font();
    font.setPixelSize(18);
    m_arrow->setFont(font);
    m_arrow->setAlignment(Qt::AlignCenter);
    m_arrow->setText(QStringLiteral("↓"));
    // Comes last because it runs this class's layoutParts(), which needs m_arrow.
    setState(State::Idle);
}

RefreshHeader::~RefreshHeader() {
    // A header destroyed in the middle of a refresh still returns its inset.
    giveBackInset();
}

QString RefreshHeader::textForState(State state) const {
    switch (state) {
    case State::Pulling:
        return QStringLiteral("松开立即刷新");
    case State::Refreshing:
        return QStringLiteral("正在刷新...");
    default:
        return QStringLiteral("下拉刷新");
    }
}

void RefreshHeader::layoutParts() {
    RefreshComponent::layoutParts();
    // The arrow sits left of the centred text.
    const int text = stateLabel()->fontMetrics().horizontalAdvance(stateLabel()->text());
    // For a width of 375 and a text 56 wide, the arrow starts at 187 - 28 - 30 = 129 and ends at
    // 149, ten points before the text.
    m_arrow->setGeometry(width() / 2 - text / 2 - 30, 0, 20, height());
}

void RefreshHeader::attached() {
    ScrollView* view = scrollView();
    view->setAlwaysBounceVertical(true);
    connect(view, &ScrollView::didScroll, this, &RefreshHeader::scrolled);
    connect(view, &ScrollView::didEndDragging, this, &RefreshHeader::released);
}

void RefreshHeader::scrolled() {
    ScrollView* view = scrollView();
    if (!view || state() == State::Refreshing) return;
    // The distance past the resting position: with a top inset of 20 the content rests at -20, and
    // an offset of -74 gives 54, just enough for Pulling.
    const qreal pulled = -(view->contentOffset().y() + view->contentInset().top());
    // Needs a finger on the view, so a glide or bounce past the top does not arm a refresh.
    const State next = view->isDragging() && pulled >= kThreshold ? State::Pulling : State::Idle;
    if (next != state()) setState(next);
    m_arrow->setText(next == State::Pulling ? QStringLiteral("↑") : QStringLiteral("↓"));
}

void RefreshHeader::released() {
    if (state() == State::Pulling) beginRefreshing();
}

void RefreshHeader::beginRefreshing() {
    if (state() == State::Refreshing) return;
    if (ScrollView* view = scrollView()) {
        QMarginsF inset = view->contentInset();
        inset.setTop(inset.top() + kHeight);
        m_insetAdded = kHeight;
        view->setContentInset(inset);
        // After a release the scroll view settles on the new inset by itself.
        if (!view->isDragging())
            view->setContentOffset(QPointF(view->contentOffset().x(), -inset.top()), true);
    }
    m_arrow->hide();
    // Runs last: a callback that ends the refresh at once finds the inset recorded and the arrow
    // hidden, ready to be undone.
    startRefreshing();
}

void RefreshHeader::endRefreshing() {
    if (state() != State::Refreshing) return;
    setState(State::Idle);
    m_arrow->setText(QStringLiteral("↓"));
    m_arrow->show();
    giveBackInset();
}

void RefreshHeader::giveBackInset() {
    ScrollView* view = scrollView();
    if (!view || m_insetAdded == 0) return;
    QMarginsF inset = view->contentInset();
    inset.setTop(inset.top() - m_insetAdded);
    // Zeroed so that a second call, as from the destructor after endRefreshing(), takes nothing
    // more.
    m_insetAdded = 0;
    view->setContentInset(inset);
    // Slides back only if the content now rests too low, as at -54 with the top inset back to 0. A
    // list scrolled further down stays where it is, and a drag is not disturbed.
    if (!view->isDragging() && view->contentOffset().y() < -inset.top())
        view->setContentOffset(QPointF(view->contentOffset().x(), -inset.top()), true);
}
