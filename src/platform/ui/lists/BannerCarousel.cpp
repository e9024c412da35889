/*
 * Stacks the page views on top of each other at the full size of the carousel and shows only the
 * current one, except during a turn, when two slide side by side. The timer and the swipe both go
 * through turnToNextPage() or turnToPreviousPage() into turnTo(), which updates the index and dots
 * before the animation starts. placePages() sets the resting state and runs after new pages, a
 * resize and a finished turn.
 */
#include "platform/ui/lists/BannerCarousel.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/views/PageControl.h"

#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>
#include <utility>

namespace {
constexpr int kDotsHeight = 20;
} // namespace

BannerCarousel::BannerCarousel(QWidget* parent)
    : QWidget(parent) {
    auto* dots = new PageControl(this);
    dots->setObjectName(QStringLiteral("bannerPageControl"));
    dots->setHidesForSinglePage(true);
    // Presses on the dots go to what lies beneath them, so a swipe or tap can start there.
    dots->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pageControl = dots;
}

BannerCarousel::~BannerCarousel() = default;

int BannerCarousel::numberOfDots() const {
    return m_pageControl->numberOfPages();
}

void BannerCarousel::setNumberOfDots(int dots) {
    m_pageControl->setNumberOfPages(dots);
    updateDots();
}

void BannerCarousel::setPages(int total, ContentView contentView) {
    stopTimer();
    // The old views are set aside first, because the owner may hand some of them back and those
    // must not be deleted.
    const QList<QPointer<QWidget>> previous = std::exchange(m_views, {});
    for (int index = 0; index < total; ++index) {
        QWidget* view = contentView ? contentView(index) : nullptr;
        if (view) {
            view->setParent(this);
            view->show();
        }
        m_views << view;
    }
    // Pages that are no longer shown go.
    for (const QPointer<QWidget>& view : previous)
        if (view && view->parentWidget() == this && !m_views.contains(view)) view->deleteLater();
    m_current = 0;
    placePages();
    updateDots();
    // Newly parented views stack above the dots, so the dots are raised again.
    m_pageControl->raise();
    if (total >= 2 && m_interval > 0)
        m_timer = Timer::scheduledTimer(m_interval, true, this, [this] { turnToNextPage(); });
}

void BannerCarousel::stopTimer() {
    if (!m_timer) return;
    m_timer->stop();
    // Deletion is deferred, so a call from the timer's own timeout is possible. The pointer is
    // cleared by hand, as it would stay set until the deletion.
    m_timer->deleteLater();
    m_timer = nullptr;
}

void BannerCarousel::turnToNextPage() {
    if (m_views.size() < 2) return;
    turnTo((m_current + 1) % m_views.size(), 1);
}

void BannerCarousel::turnToPreviousPage() {
    if (m_views.size() < 2) return;
    // Adding the size keeps the sum from going negative: on page 0 of 4, (0 + 4 - 1) % 4 gives 3.
    turnTo((m_current + m_views.size() - 1) % m_views.size(), -1);
}

void BannerCarousel::turnTo(int index, int direction) {
    QWidget* from = m_views.value(m_current);
    QWidget* to = m_views.value(index);
    m_current = index;
    updateDots();
    // This hides the page being left, which is why it is shown again below for its slide.
    placePages();
    // The new page slides in from the side it comes from; the old one slides out.
    auto* group = new QParallelAnimationGroup(this);
    // With a width of 320, a forward turn moves the new page from 320 to 0 and the old one from 0
    // to -320; a backward turn mirrors both.
    const int shift = width() * direction;
    const int duration = Timer::milliseconds(kTurnSeconds);
    if (to) {
        to->show();
        auto* in = new QPropertyAnimation(to, "pos", group);
        in->setDuration(duration);
        in->setStartValue(QPoint(shift, 0));
        in->setEndValue(QPoint(0, 0));
    }
    if (from && from != to) {
        from->show();
        auto* out = new QPropertyAnimation(from, "pos", group);
        out->setDuration(duration);
        out->setStartValue(QPoint(0, 0));
        out->setEndValue(QPoint(-shift, 0));
    }
    // Hides the page that slid out and puts its position back to the origin.
    connect(group, &QAbstractAnimation::finished, this, [this] { placePages(); });
    m_pageControl->raise();
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void BannerCarousel::placePages() {
    for (int index = 0; index < m_views.size(); ++index) {
        QWidget* view = m_views.at(index);
        if (!view) continue;
        view->setGeometry(0, 0, width(), height());
        view->setVisible(index == m_current);
    }
    m_pageControl->setGeometry(0, height() - kDotsHeight, width(), kDotsHeight);
}

void BannerCarousel::updateDots() {
    const int dots = m_pageControl->numberOfPages();
    // With 5 pages and 3 dots, page 4 lights dot 1. Zero dots would make the modulo a division by
    // zero.
    m_pageControl->setCurrentPage(dots > 0 ? m_current % dots : 0);
}

void BannerCarousel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePages();
}

void BannerCarousel::mousePressEvent(QMouseEvent* event) {
    m_swipe.press(event);
    // Accepting the press makes this widget the one that receives the matching release.
    event->accept();
}

void BannerCarousel::mouseReleaseEvent(QMouseEvent* event) {
    switch (m_swipe.release(event)) {
    case PageSwipe::Outcome::None:
        // Returning here and after a tap leaves the timer's rhythm alone; only a turned page
        // restarts the interval.
        return;
    case PageSwipe::Outcome::Tap:
        if (!m_defaultImageMode && m_tapAction && !m_views.isEmpty()) m_tapAction(m_current);
        return;
    case PageSwipe::Outcome::NextPage:
        turnToNextPage();
        break;
    case PageSwipe::Outcome::PreviousPage:
        turnToPreviousPage();
        break;
    }
    // A page turned by hand stays its full interval.
    if (m_timer) Timer::resumeTimerAfterTimeInterval(m_timer, m_interval);
}
