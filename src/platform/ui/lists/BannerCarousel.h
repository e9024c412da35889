#pragma once

#include "platform/ui/lists/PageSwipe.h"
#include "platform/ui/views/PageControl.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// An auto-turning banner: full-size pages one at a time, the view of page i given by the owner.
// With two or more pages it turns to the next page every `interval` seconds (through the
// platform's Timer) and wraps from the last to the first; a swipe turns it by hand. A tap on a
// page calls the tap action with the page index, except in the default-image mode, where a page
// takes its own taps. A finger that a gesture takes over (the drag back of the page) neither
// turns nor taps it. The page dots (hidden for a single page) count their own number, which may
// be fewer than the pages (the current dot is the page index modulo the dots).
//
// The turning timer can be paused and resumed (Timer::pauseTimer, Timer::resumeTimerAfterTimeInterval
// on timer()) and is stopped and dropped by stopTimer() or a new setPages().
//
// Object names for tests: "bannerPageControl".
class BannerCarousel final : public QWidget {
    Q_OBJECT
public:
    using ContentView = std::function<QWidget*(int index)>;
    using TapAction = std::function<void(int index)>;

    static constexpr double kTurnSeconds = 0.3;

    explicit BannerCarousel(QWidget* parent = nullptr);
    ~BannerCarousel() override;

    // The turning interval in seconds (taken by the next setPages()).
    double interval() const { return m_interval; }
    void setInterval(double seconds) { m_interval = seconds; }
    int numberOfDots() const;
    void setNumberOfDots(int dots);
    bool isDefaultImageMode() const { return m_defaultImageMode; }
    void setDefaultImageMode(bool on) { m_defaultImageMode = on; }
    void setTapAction(TapAction action) { m_tapAction = std::move(action); }

    // Shows `total` pages from page 0, asking `contentView` for each page's view (a page without a
    // view stays empty); the views become the carousel's children, and earlier pages' views that
    // are not among them are deleted. Starts the turning timer when there are two or more pages.
    void setPages(int total, ContentView contentView);
    int totalPages() const { return m_views.size(); }
    int currentPageIndex() const { return m_current; }
    QWidget* pageView(int index) const { return m_views.value(index); }
    PageControl* pageControl() const { return m_pageControl; }

    // The turning timer, or nullptr while none runs.
    QTimer* timer() const { return m_timer; }
    void stopTimer();

    // Turns to the next page (wrapping) or the one before; nothing with fewer than two pages.
    void turnToNextPage();
    void turnToPreviousPage();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void turnTo(int index, int direction);
    void placePages();
    void updateDots();

    double m_interval = 5;
    bool m_defaultImageMode = false;
    TapAction m_tapAction;
    QList<QPointer<QWidget>> m_views;
    int m_current = 0;
    QPointer<PageControl> m_pageControl;
    QPointer<QTimer> m_timer;
    PageSwipe m_swipe;
};
