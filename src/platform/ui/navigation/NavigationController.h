#pragma once

#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/ViewController.h"

#include <QList>
#include <QPointer>
#include <QRect>

// A stack of pages under a navigation bar. Push, pop and the stack's operations are virtual so
// that the app's own navigation controller can add to them (its swipe-back, for one).
//
// Layout: pages' views fill the controller's view, starting at y 0 (under the bar) when the bar
// is translucent or hidden, and at y 64 (below the status strip and the 44-point bar) when the
// bar is opaque, as on the phone; pages give their frames in those coordinates. The bar's frame
// is x 0, y 20, the view's width, 44 high; a page may move it (setGeometry) and the controller
// leaves it there until it is hidden and shown again or the view changes width.
//
// Pushes and pops that are animated slide the pages over 0.3 s on the timer rate (the covered
// page moves a third of the width); they are animated only while the controller is on screen,
// which takes no touch meanwhile. A push asked for while a page moves is refused (logged): one
// tap, or one answer, opens one page. A pop or a new stack while one is moving ends the moving
// one at once; one started while another is being set up (a page pushes another from its
// viewWillAppear) takes over: the first ends at once, without a slide, and the second decides
// what is on screen. The back button of the bar goes back from the top page
// (ViewController::navigateBack(): by default a pop, animated).
//
// The stack adopts pages made without a parent (see ViewController); a page removed from it is
// deleted soon after unless something else shows it by then.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    static constexpr double kTransitionDuration = 0.3;
    static constexpr int kContentTopUnderOpaqueBar = 64;

    explicit NavigationController(QObject* parent = nullptr);
    explicit NavigationController(ViewController* rootViewController, QObject* parent = nullptr);
    ~NavigationController() override;

    QList<ViewController*> viewControllers() const;
    virtual void setViewControllers(const QList<ViewController*>& pages, bool animated = false);
    ViewController* topViewController() const;
    // Whether the page is the top page, or shown inside it (a child of the top page, at any depth).
    // Navigation that was put off (a timer, an answer) goes ahead only from a page on top.
    bool isOnTop(const ViewController* page) const;
    // The page presented over the controller when there is one, else the top page.
    ViewController* visibleViewController() const;

    virtual void pushViewController(ViewController* viewController, bool animated);
    // Pops the top page (not the root); returns it (deleted soon after, when the stack owned it).
    virtual ViewController* popViewControllerAnimated(bool animated);
    virtual QList<ViewController*> popToRootViewControllerAnimated(bool animated);
    virtual QList<ViewController*> popToViewController(ViewController* viewController, bool animated);

    NavigationBar* navigationBar() const { return m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // Where the top page's view goes (see Layout above).
    QRect contentRect() const;

Q_SIGNALS:
    // The stack changed (after a push, pop or setViewControllers).
    void stackChanged();

protected:
    void loadView() override;
    QList<ViewController*> appearanceChildren() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Motion { None, Push, Pop };
    void containerViewDidLoad() override;
    // Replaces the stack with `stack` and shows its top page, with the appearance calls and the
    // slide `motion` when the controller is on screen.
    void transitionTo(const QList<ViewController*>& stack, Motion motion, bool animated);
    void updateBar();
    void layoutPages();
    void placeView(ViewController* page, bool visible);

    QList<QPointer<ViewController>> m_stack;
    QPointer<NavigationBar> m_bar;
    bool m_barHidden = false;
    // Counts stack changes, so that a change can tell that another one started while it was
    // still under way (a page that pushes another from its viewWillAppear).
    quint64 m_transitions = 0;
};
