#include "MLNavigationController.h"

#include "LSRequestObj.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Presentation.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Window.h"
#include "store/NotificationNames.h"
#include "ui/RatingBar.h"

#include <QLabel>
#include <QScopedValueRollback>

namespace {
constexpr int kShadowWidth = 10;
constexpr double kMaskAlpha = 0.4;

double scaleFor(double x) {
    return 0.95 + x / 6400.0;
}
double maskAlphaFor(double x) {
    return kMaskAlpha - x / 800.0;
}
double clampOffset(double x) {
    return qBound(0.0, x, MLNavigationController::kMaxOffset);
}
// Whether the page withholds its way back for now: it has hidden the back button of its own that
// it put in the bar (its first left item).
bool withholdsWayBack(ViewController* page) {
    if (!page) return false;
    for (BarButtonItem* left : page->navigationItem()->leftBarButtonItems()) {
        if (left->kind() == BarButtonItem::Kind::FixedSpace) continue;
        const QWidget* view = left->customView();
        return view && view->isHidden();
    }
    return false;
}
// Whether a scroll view that follows a drag to the right only pulls its content past its left
// edge: it scrolls sideways and already shows its start (a pager on its first page), or it has
// been pulled beyond that start.
bool onlyPullsAtItsLeftEdge(const ScrollView* scroll) {
    const double x = scroll->contentOffset().x();
    const double start = scroll->minimumContentOffset().x();
    const bool sideways = scroll->maximumContentOffset().x() > start;
    return x < start || (sideways && x <= start);
}
} // namespace

MLNavigationController::MLNavigationController(QObject* parent)
    : NavigationController(parent) {}

MLNavigationController::MLNavigationController(ViewController* rootViewController, QObject* parent)
    : NavigationController(rootViewController, parent) {}

MLNavigationController::~MLNavigationController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    m_screenShotsList.clear();
    delete m_pan.data();
    delete m_backgroundView.data();
}

void MLNavigationController::awakeFromNib() {
    NavigationController::awakeFromNib();
    m_screenShotsList.clear();
    m_screenShotsList.reserve(2);
    m_canDragBack = true;
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->removeObserver(this, NotificationNames::PopShouldAlertNotification);
    center->addObserver(
        this, NotificationNames::PopShouldAlertNotification,
        [this](const Notification& notification) { popShouldAlertNotification(notification); });
}

void MLNavigationController::popShouldAlertNotification(const Notification& notification) {
    m_popShouldAlert = Values::boolean(notification.userInfo, "popShouldAlert");
    m_alertMessage =
        m_popShouldAlert ? notification.userInfo.value(QStringLiteral("alertMessage")).toString() : QString();
}

void MLNavigationController::viewDidLoad() {
    NavigationController::viewDidLoad();
    QWidget* container = view();

    // The shadow of the page's left edge: it shows beside the page while the page is dragged.
    m_shadowView = new QLabel(container);
    m_shadowView->setObjectName(QStringLiteral("leftside_shadow_bg"));
    m_shadowView->setScaledContents(true);
    m_shadowView->setPixmap(Image::named(QStringLiteral("leftside_shadow_bg")));
    m_shadowView->setGeometry(-kShadowWidth, 0, kShadowWidth, container->height());
    m_shadowView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_pan = new PanGestureRecognizer(container, [this](GestureRecognizer* recognizer) {
        paningGestureReceive(static_cast<PanGestureRecognizer*>(recognizer));
    });
    m_pan->shouldReceiveTouch = [this](QWidget* touched, QPointF) {
        m_touched = touched;
        return shouldReceiveTouch(touched);
    };
    m_pan->shouldBegin = [this](GestureRecognizer*) { return shouldBegin(); };
    m_pan->shouldRecognizeSimultaneously = [this](GestureRecognizer* other) {
        return shouldRecognizeSimultaneously(other);
    };
}

void MLNavigationController::pushViewController(ViewController* viewController, bool animated) {
    if (!viewController) return;
    const qsizetype before = viewControllers().size();
    m_screenShotsList.append(capture());
    LSRequestObj::defaultHelper()->setIsToRootViewController(false);
    NavigationController::pushViewController(viewController, animated && !m_droppingDraggedPage);
    // A push the stack refused leaves no picture behind.
    if (viewControllers().size() <= before) m_screenShotsList.removeLast();
}

ViewController* MLNavigationController::popViewControllerAnimated(bool animated) {
    ViewController* popped =
        NavigationController::popViewControllerAnimated(animated && !m_droppingDraggedPage);
    trimScreenShots();
    return popped;
}

QList<ViewController*> MLNavigationController::popToRootViewControllerAnimated(bool animated) {
    const QList<ViewController*> popped =
        NavigationController::popToRootViewControllerAnimated(animated && !m_droppingDraggedPage);
    trimScreenShots();
    return popped;
}

QList<ViewController*> MLNavigationController::popToViewController(ViewController* viewController,
                                                                   bool animated) {
    const QList<ViewController*> popped =
        NavigationController::popToViewController(viewController, animated && !m_droppingDraggedPage);
    trimScreenShots();
    return popped;
}

void MLNavigationController::setViewControllers(const QList<ViewController*>& pages, bool animated) {
    NavigationController::setViewControllers(pages, animated && !m_droppingDraggedPage);
    trimScreenShots();
}

void MLNavigationController::trimScreenShots() {
    // One picture per page above the root: the picture of page n's screen is behind page n + 1.
    const qsizetype keep = qMax<qsizetype>(0, viewControllers().size() - 1);
    while (m_screenShotsList.size() > keep)
        m_screenShotsList.removeLast();
}

QPixmap MLNavigationController::capture() {
    QWidget* screen = nullptr;
    if (TabBarController* tabs = tabBarController()) screen = tabs->viewIfLoaded();
    if (!screen) screen = Presentation::contextRoot(this)->viewIfLoaded();
    return screen ? screen->grab() : QPixmap();
}

QRect MLNavigationController::pictureFrame(double x) const {
    if (!m_backgroundView) return {};
    const QSize size = m_backgroundView->size();
    const double scale = scaleFor(clampOffset(x));
    const int width = qRound(size.width() * scale);
    const int height = qRound(size.height() * scale);
    return QRect(qRound((size.width() - width) / 2.0), qRound((size.height() - height) / 2.0), width, height);
}

QRect MLNavigationController::shadowFrame(double x) const {
    QWidget* page = viewIfLoaded();
    if (!page || !m_backgroundView) return {};
    const QPoint origin = page->pos() - m_backgroundView->pos();
    return QRect(qRound(clampOffset(x)) - kShadowWidth, origin.y(), kShadowWidth, page->height());
}

void MLNavigationController::moveViewWithX(double x) {
    x = clampOffset(x);
    QWidget* page = view();
    page->move(qRound(x), page->y());
    if (m_lastScreenShotView) m_lastScreenShotView->setGeometry(pictureFrame(x));
    if (m_blackMask) Animation::setAlpha(m_blackMask, maskAlphaFor(x));
    if (m_shadowView && m_backgroundView && m_shadowView->parentWidget() == m_backgroundView)
        m_shadowView->setGeometry(shadowFrame(x));
}

void MLNavigationController::prepareBackground() {
    QWidget* page = view();
    QWidget* superview = page->parentWidget();
    if (!superview) return;
    if (!m_backgroundView) {
        m_backgroundView = new QWidget(superview);
        m_backgroundView->setObjectName(QStringLiteral("MLNavigationBackground"));
        m_blackMask = new QWidget(m_backgroundView);
        m_blackMask->setObjectName(QStringLiteral("blackMask"));
        Animation::setBackgroundColor(m_blackMask, Qt::black);
    } else if (m_backgroundView->parentWidget() != superview) {
        m_backgroundView->setParent(superview);
    }
    m_backgroundView->setGeometry(QRect(QPoint(0, 0), page->size()));
    m_blackMask->setGeometry(m_backgroundView->rect());
    m_backgroundView->stackUnder(page);
    m_backgroundView->show();

    delete m_lastScreenShotView.data();
    m_lastScreenShotView = new QLabel(m_backgroundView);
    m_lastScreenShotView->setObjectName(QStringLiteral("lastScreenShotView"));
    m_lastScreenShotView->setScaledContents(true);
    if (!m_screenShotsList.isEmpty()) m_lastScreenShotView->setPixmap(m_screenShotsList.last());
    m_lastScreenShotView->stackUnder(m_blackMask);
    m_lastScreenShotView->show();

    if (m_shadowView) {
        m_shadowView->setParent(m_backgroundView);
        m_shadowView->raise();
        m_shadowView->show();
    }
    moveViewWithX(page->x());
}

void MLNavigationController::paningGestureReceive(PanGestureRecognizer* recoginzer) {
    if (!recoginzer || viewControllers().size() < 2 || !m_canDragBack) return;
    const QPointF touch = recoginzer->locationInView(Window::keyWindow());
    switch (recoginzer->state()) {
    case GestureRecognizer::Began:
        m_isMoving = true;
        m_startTouch = touch.toPoint();
        prepareBackground();
        break;
    case GestureRecognizer::Ended: {
        const double distance = touch.x() - m_startTouch.x();
        ViewController* dragged = topViewController();
        if (distance > kDragThreshold && dragged && dragged->asksBeforeLeaving()) {
            // The page's own question, asked once: the page waits where the finger left it.
            QPointer<MLNavigationController> self(this);
            dragged->askBeforeLeaving([self](bool leaving) {
                if (!self) return;
                if (leaving)
                    self->popBack();
                else
                    self->backToOrigin();
            });
        } else if (distance > kDragThreshold) {
            if (m_popShouldAlert && !(dragged && dragged->hasLeaveQuestion())) {
                auto* alert = AlertController::alertControllerWithTitle(QString(), m_alertMessage,
                                                                        AlertController::Style::Alert);
                QPointer<MLNavigationController> self(this);
                QPointer<AlertController> asked(alert);
                alert->addAction(
                    AlertAction(QStringLiteral("确定"), AlertAction::Style::Cancel, [self, asked] {
                        if (self) self->alertView(asked, 0);
                    }));
                alert->addAction(
                    AlertAction(QStringLiteral("取消"), AlertAction::Style::Default, [self, asked] {
                        if (self) self->alertView(asked, 1);
                    }));
                presentViewController(alert, true);
            } else {
                popBack();
            }
        } else {
            backToOrigin();
        }
        break;
    }
    case GestureRecognizer::Cancelled:
        animateToX(0, [this] { finishDrag(true); });
        break;
    default:
        if (m_isMoving) moveViewWithX(touch.x() - m_startTouch.x());
        break;
    }
}

void MLNavigationController::animateToX(double x, std::function<void()> completion) {
    x = clampOffset(x);
    QWidget* page = view();
    QList<Animation::Change> changes{
        Animation::frame(page, QRect(QPoint(qRound(x), page->y()), page->size()))};
    if (m_lastScreenShotView) changes << Animation::frame(m_lastScreenShotView, pictureFrame(x));
    if (m_blackMask) changes << Animation::alpha(m_blackMask, maskAlphaFor(x));
    if (m_shadowView && m_backgroundView && m_shadowView->parentWidget() == m_backgroundView)
        changes << Animation::frame(m_shadowView, shadowFrame(x));
    QPointer<MLNavigationController> self(this);
    Animation::Options options;
    options.context = this;
    Animation::animate(
        kAnimationDuration, changes,
        [self, completion] {
            if (self && completion) completion();
        },
        options);
}

void MLNavigationController::finishDrag(bool hideBackground) {
    m_isMoving = false;
    delete m_lastScreenShotView.data();
    if (hideBackground && m_backgroundView) m_backgroundView->hide();
}

void MLNavigationController::popBack() {
    animateToX(kMaxOffset, [this] {
        // The page goes its own way back, as its back button would send it (a result for the page
        // under it, a return further down), without a slide of its own: the drag has slid it out.
        QPointer<ViewController> dragged = topViewController();
        {
            const QScopedValueRollback<bool> dropping(m_droppingDraggedPage, true);
            if (LSRequestObj::defaultHelper()->isToRootViewController())
                popToRootViewControllerAnimated(false);
            else if (dragged)
                dragged->leaveNow(); // its question, if any, was asked when the finger lifted
        }
        // A way back that asks first, or refuses for now, leaves the page where it was.
        if (dragged && topViewController() == dragged) {
            backToOrigin();
            return;
        }
        QWidget* page = view();
        page->move(0, page->y());
        finishDrag(true);
    });
}

void MLNavigationController::backToOrigin() {
    animateToX(0, [this] { finishDrag(true); });
}

void MLNavigationController::alertView(AlertController*, int buttonIndex) {
    if (buttonIndex == 0)
        popBack();
    else
        backToOrigin();
}

bool MLNavigationController::shouldRecognizeSimultaneously(GestureRecognizer* other) const {
    if (m_pan && m_pan->translationInView(viewIfLoaded()).x() < 0) return true;
    // A row's own swipe (the delete button of a table cell) may run beside the drag.
    for (QWidget* widget = other ? other->view() : nullptr; widget; widget = widget->parentWidget())
        if (qobject_cast<TableViewCell*>(widget)) return true;
    return false;
}

bool MLNavigationController::shouldReceiveTouch(QWidget* touched) const {
    // A star rating bar keeps its drags: they set the rating.
    for (QWidget* widget = touched; widget && widget != viewIfLoaded(); widget = widget->parentWidget())
        if (qobject_cast<RatingBar*>(widget)) return false;
    return true;
}

bool MLNavigationController::shouldBegin() const {
    if (!m_canDragBack || m_isMoving || viewControllers().size() < 2 || !m_pan) return false;
    // A page that has hidden its back button (the village chooser before a village is chosen) is
    // not dragged away either.
    if (withholdsWayBack(topViewController())) return false;
    const QPointF moved = m_pan->translationInView(viewIfLoaded());
    if (moved.x() <= 0 || qAbs(moved.x()) < qAbs(moved.y())) return false;
    // A scroll view under the finger that follows it, or is about to (the finger's first move went
    // past both its threshold and the drag's), keeps the drag (a list, a pager turning back a page),
    // unless all it can do with it is pull at its left edge: then it is the page's.
    for (QWidget* widget = m_touched; widget && widget != viewIfLoaded(); widget = widget->parentWidget()) {
        auto* scroll = qobject_cast<ScrollView*>(widget);
        if (!scroll || onlyPullsAtItsLeftEdge(scroll)) continue;
        const bool sideways = scroll->maximumContentOffset().x() > scroll->minimumContentOffset().x();
        if (scroll->isDragging() || (scroll->isTracking() && sideways)) return false;
    }
    return true;
}
