/*
 * Turns a scroll view's drag events into a pull-to-act gesture. A drag sets m_isDragging,
 * scrolling during it turns the arrow, and a release far enough down enters the loading state and
 * calls the delegate. Loading lasts until stopLoading() is called from outside; the texts and the
 * spinner are reset once its short arrow animation ends. Separately, followContent() keeps the
 * view aligned with the owner's content on every scroll.
 */
#include "NLPullDownRefreshView.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"

#include <QLabel>
#include <QtMath>

namespace {
const QString kPullText = QStringLiteral("拉动返回");
// The phone's default length of an animation block.
constexpr double kTurnSeconds = 0.2;
constexpr double kStopSeconds = 0.1;
constexpr qreal kUpsideDown = M_PI;
// A full turn looks the same as no turn, so this is the arrow's normal position.
constexpr qreal kUpright = 2 * M_PI;
} // namespace

NLPullDownRefreshView::NLPullDownRefreshView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_contentFrame(frame)
    , m_refreshLabel(new QLabel(this))
    , m_refreshArrow(new QLabel(this))
    , m_refreshSpinner(new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, this)) {
    setGeometry(frame);
    m_refreshLabel->setObjectName(QStringLiteral("refreshLabel"));
    m_refreshLabel->setGeometry(0, 0, width(), int(kPullDistance));
    QFont font = Font::systemFontOfSize(14);
    font.setBold(true);
    m_refreshLabel->setFont(font);
    QPalette palette = m_refreshLabel->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    m_refreshLabel->setPalette(palette);
    m_refreshLabel->setAlignment(Qt::AlignCenter);
    m_refreshLabel->setText(kPullText);

    m_refreshArrow->setObjectName(QStringLiteral("refreshArrow"));
    m_refreshArrow->setPixmap(Image::named(QStringLiteral("商品详情01_20.png")));
    m_refreshArrow->setScaledContents(true);
    // Arrow and spinner are both centred on y 20, the middle of the 40-point label.
    m_refreshArrow->setGeometry(100, 11, 18, 18);

    m_refreshSpinner->setObjectName(QStringLiteral("refreshSpinner"));
    m_refreshSpinner->setGeometry((width() - 20) / 2, 10, 20, 20);
    m_refreshSpinner->setHidesWhenStopped(true);
}

void NLPullDownRefreshView::setupWithOwner(ScrollView* owner, NLPullDownRefreshViewDelegate* delegate) {
    m_owner = owner;
    m_delegate = delegate;
    if (!owner) return;
    setParent(owner);
    connect(owner, &ScrollView::didScroll, this, &NLPullDownRefreshView::followContent);
    // Changing the parent hides a widget in Qt, so the view is first put in place and then shown
    // again.
    followContent();
    show();
}

void NLPullDownRefreshView::followContent() {
    if (!m_owner) return;
    const QPointF offset = m_owner->contentOffset();
    // Pulling the content down makes the offset negative: with a content frame at y -40 and an
    // offset of -25 the view sits at -15, so 25 points of it show.
    setGeometry(m_contentFrame.translated(-qRound(offset.x()), -qRound(offset.y())));
}

void NLPullDownRefreshView::scrollViewWillBeginDragging(ScrollView*) {
    // A drag begun while loading is not tracked, so its scrolling can't stop the spinner.
    if (!m_isLoading) m_isDragging = true;
}

void NLPullDownRefreshView::scrollViewDidScroll(ScrollView* scrollView) {
    const qreal y = scrollView->contentOffset().y();
    // A positive offset means the list is scrolled into its content, which is no pull. From there
    // up to 0 and beyond, the arrow is upright at -39 and upside down at -40.
    if (!m_isDragging || y > 0) return;
    m_refreshSpinner->stopAnimating();
    m_refreshLabel->setText(kPullText);
    Animation::animate(kTurnSeconds,
                       {Animation::rotation(m_refreshArrow, y <= -kPullDistance ? kUpsideDown : kUpright)});
}

void NLPullDownRefreshView::scrollViewDidEndDragging(ScrollView* scrollView, bool) {
    if (m_isLoading) return;
    // Cleared before loading starts; otherwise the content sliding back would reach
    // scrollViewDidScroll() and stop the spinner.
    m_isDragging = false;
    if (scrollView->contentOffset().y() <= -kPullDistance) startLoading();
}

void NLPullDownRefreshView::startLoading() {
    if (m_isLoading) return;
    m_isLoading = true;
    // The label and the spinner change at once: neither has anything to animate.
    m_refreshLabel->setText(QString());
    m_refreshSpinner->startAnimating();
    // Called last, with the loading state complete, so a delegate may call stopLoading() right
    // here.
    if (m_delegate) m_delegate->pullDownRefreshDidFinish();
}

void NLPullDownRefreshView::stopLoading() {
    // The flag falls at once, so a new drag counts even while the arrow is still turning.
    m_isLoading = false;
    // Dropped with the arrow, and so with this view.
    Animation::animate(kStopSeconds, {Animation::rotation(m_refreshArrow, kUpright)},
                       [this] { stopLoadingComplete(); });
}

void NLPullDownRefreshView::stopLoadingComplete() {
    m_refreshLabel->setText(kPullText);
    m_refreshArrow->show();
    // Whatever frame the view was created with, it now rests 40 points above the content, its size
    // unchanged. Without an owner there is no offset to follow, so the frame is applied as it is.
    m_contentFrame = QRect(0, int(-kPullDistance), width(), height());
    if (m_owner)
        followContent();
    else
        setGeometry(m_contentFrame);
    m_refreshSpinner->stopAnimating();
}
