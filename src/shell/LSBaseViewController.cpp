#include "LSBaseViewController.h"

#include "BasePageSupport.h"
#include "LSRequestObj.h"
#include "LSTabBarViewController.h"
#include "LSTabbar.h"
#include "PVAppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "ui/LoadFailView.h"

#include <QAbstractAnimation>
#include <QAbstractButton>

namespace {
const char kExclusiveTouch[] = "exclusiveTouch";

// The bar slides out to the left of the screen.
void slideAway(TabBarController* tabs) {
    if (auto* root = qobject_cast<LSTabBarViewController*>(tabs))
        root->slideBottomBarAway(LSBaseViewController::kBarSlideOutDuration);
}
} // namespace

LSBaseViewController::LSBaseViewController(QObject* parent)
    : ViewController(parent) {}

LSBaseViewController::~LSBaseViewController() {
    delete m_loadFaildView.data();
    delete m_overLay.data(); // it lives on the navigation bar, which outlives the page
    delete m_basePanGesture.data();
}

void LSBaseViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    Animation::setBackgroundColor(view(), QColor(248, 248, 248));
    getAllBtnAndSetExclusiveTouch();
    setHidesBottomBarWhenPushed(true);
    if (TabBarController* tabs = tabBarController()) tabs->tabBar()->setHidden(true);
}

QWidget* LSBaseViewController::bottomBar() const {
    auto* tabs = qobject_cast<LSTabBarViewController*>(tabBarController());
    return tabs ? tabs->tabbarView() : nullptr;
}

void LSBaseViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    NavigationController* nav = navigationController();
    if (nav && nav->viewControllers().value(0) == this) {
        m_aloneOnStack = nav->viewControllers().size() == 1;
        if (m_watchedStack != nav) {
            m_watchedStack = nav;
            connect(nav, &NavigationController::stackChanged, this,
                    &LSBaseViewController::stackChangedWhileCovered);
        }
    }
    QWidget* bar = bottomBar();
    if (!nav || !bar || nav->viewControllers().size() != 1) return;
    const QRect home(QPoint(0, bar->y()), bar->size());
    if (LSRequestObj::defaultHelper()->isNoAnimation())
        bar->setGeometry(home);
    else
        Animation::animate(kBarSlideInDuration, {Animation::frame(bar, home)});
}

void LSBaseViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    NavigationController* nav = navigationController();
    if (!nav) return;
    // A page pushed over this one as it goes is dealt with here, not by the stack's change.
    m_aloneOnStack = nav->viewControllers().size() == 1;
    if (nav->viewControllers().size() < 2) return;
    LSRequestObj::defaultHelper()->setIsNoAnimation(false);
    slideAway(tabBarController());
}

void LSBaseViewController::stackChangedWhileCovered() {
    NavigationController* nav = navigationController();
    if (!nav) return;
    const QList<ViewController*> stack = nav->viewControllers();
    const bool wasAlone = m_aloneOnStack;
    m_aloneOnStack = stack.size() == 1;
    // Only the first page pushed over this root while the root is off screen on the selected tab:
    // later pushes and pops are the pushed pages' own business.
    if (!wasAlone || stack.size() < 2 || stack.first() != this) return;
    // A stack on screen, or coming on, gives its pages their appearances, and this page moves the
    // bar in its own; one off screen gives none.
    const AppearanceState state = nav->appearanceState();
    if (state == AppearanceState::Appeared || state == AppearanceState::Appearing) return;
    TabBarController* tabs = tabBarController();
    if (!tabs || tabs->selectedViewController() != nav) return;
    // The same slide as when the page goes (unseen here): it takes the bar over from a slide in
    // that may still run.
    slideAway(tabBarController());
}

void LSBaseViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (m_overLay) m_overLay->raise();
}

void LSBaseViewController::getAllBtnAndSetExclusiveTouch() {
    setAllClusiveTouch(view());
}

void LSBaseViewController::setAllClusiveTouch(QWidget* view) {
    if (!view) return;
    const QList<QWidget*> children = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        child->setProperty(kExclusiveTouch, true);
        setAllClusiveTouch(child);
    }
}

void LSBaseViewController::followRollingScrollView(QWidget* view) {
    NavigationController* nav = navigationController();
    NavigationBar* bar = nav ? nav->navigationBar() : nullptr;
    followRollingScrollView(view, bar ? bar->rect() : QRect(), bar ? bar->barTintColor() : QColor());
}

void LSBaseViewController::followRollingScrollView(QWidget* view, const QRect& frame, const QColor& color) {
    if (!view) return;
    m_baseScrollView = view;
    delete m_basePanGesture.data();
    QPointer<LSBaseViewController> self(this);
    m_basePanGesture = new PanGestureRecognizer(view, [self](GestureRecognizer* recognizer) {
        if (self) self->handlePanGesture(static_cast<PanGestureRecognizer*>(recognizer));
    });
    // The pan follows the list's own drags: the list keeps scrolling under it.
    m_basePanGesture->setCancelsTouchesInView(false);
    m_basePanGesture->shouldRecognizeSimultaneously = [self](GestureRecognizer* other) {
        return self && self->shouldRecognizeSimultaneously(other);
    };

    delete m_overLay.data();
    NavigationController* nav = navigationController();
    if (!nav) {
        Log::write(QStringLiteral("followRollingScrollView: the page has no navigation bar to hide"));
        return;
    }
    m_overLay = new QWidget(nav->navigationBar());
    m_overLay->setObjectName(QStringLiteral("overLay"));
    m_overLay->setGeometry(frame);
    Animation::setBackgroundColor(m_overLay, color);
    Animation::setAlpha(m_overLay, 0);
    m_overLay->show();
    m_overLay->raise();
}

bool LSBaseViewController::shouldRecognizeSimultaneously(GestureRecognizer*) const {
    return true;
}

void LSBaseViewController::handlePanGesture(PanGestureRecognizer* pan) {
    QWidget* scroll = m_baseScrollView;
    NavigationController* nav = navigationController();
    if (!pan || !scroll || !nav) return;
    const double moved = pan->translationInView(scroll->parentWidget()).y();
    NavigationBar* bar = nav->navigationBar();
    const bool show = moved >= kShowThreshold && m_isBaseHidden;
    const bool hide = moved <= kHideThreshold && !m_isBaseHidden;
    if (!show && !hide) return;
    // A slide still under way ends first: the new one starts from where that one was going, so
    // a quick reversal does not leave the list 44 points off (or the overlay over a shown bar).
    Animation::finish(m_navigationBarAnimation);
    const QRect barFrame = bar->geometry();
    const QRect scrollFrame = scroll->geometry();
    if (show) {
        if (m_overLay) Animation::setAlpha(m_overLay, 0);
        const QRect barShown(QPoint(barFrame.x(), NavigationBar::kStatusBarHeight), barFrame.size());
        m_navigationBarAnimation = Animation::animate(
            kNavigationBarDuration,
            {Animation::frame(bar, barShown),
             Animation::frame(scroll, scrollFrame.adjusted(0, kNavigationBarShift, 0, 0))});
        m_isBaseHidden = false;
    } else {
        QPointer<QWidget> overLay = m_overLay;
        const QRect barHidden(QPoint(barFrame.x(), NavigationBar::kStatusBarHeight - kNavigationBarShift),
                              barFrame.size());
        m_navigationBarAnimation = Animation::animate(
            kNavigationBarDuration,
            {Animation::frame(bar, barHidden),
             Animation::frame(scroll, scrollFrame.adjusted(0, -kNavigationBarShift, 0, 0))},
            [overLay] {
                if (overLay) Animation::setAlpha(overLay, 1);
            });
        // Set at once, so the drags that follow during the slide do not move the list again.
        m_isBaseHidden = true;
    }
}

void LSBaseViewController::addloadfaildViewWithYPoint(double y, double x, double width, double height,
                                                      int status, const QString& tips,
                                                      const QString& buttonTitle) {
    QPointer<LSBaseViewController> self(this);
    BasePageSupport::showLoadFailView(this, m_loadFaildView, BasePageSupport::frameOf(x, y, width, height),
                                      status, tips, buttonTitle, [self](QAbstractButton* sender) {
                                          if (self) self->reloadData(sender);
                                      });
}

void LSBaseViewController::addloadfaildViewWithYPoint(double y, double width, double height, int status,
                                                      const QString& tips, const QString& buttonTitle) {
    addloadfaildViewWithYPoint(y, 0, width, height, status, tips, buttonTitle);
}

void LSBaseViewController::addloadfaildViewWithYPoint(double y, double width, double height, int status,
                                                      const QString& tips) {
    addloadfaildViewWithYPoint(y, 0, width, height, status, tips, BasePageSupport::kDefaultReloadTitle);
}

void LSBaseViewController::reloadData(QAbstractButton*) {
    Log::write(QStringLiteral("super reloadData"));
}

bool LSBaseViewController::isGoToLoginVC() {
    return BasePageSupport::isGoToLoginVC(this);
}

PVAppDelegate* LSBaseViewController::getAppDelegate() const {
    return PVAppDelegate::shared();
}
