#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class NavigationController;
class NavigationItem;
class TabBarController;
class Window;

// A page: a view loaded on first use, the appearance calls the pages rely on, a navigation item,
// modal presentation and the containment that navigation and tab bar controllers build on.
//
// View: view() loads it once, through loadView() (by default a white widget of the screen's size),
// then viewDidLoad(). A page made by a storyboard builds in loadView() what the storyboard would
// have decoded; the storyboard's widget hook (Storyboard::setDecodedWidgetHook) runs over it
// between loadView() and viewDidLoad(), so widgets made in viewDidLoad() are not touched.
//
// Appearance: viewWillAppear / viewDidAppear / viewWillDisappear / viewDidDisappear are called
// when the page comes on screen or leaves it: when it is pushed or popped, selected in a tab bar,
// presented or dismissed, made the window's root, or when its window is shown or hidden. A page
// that is covered goes first: its will-disappear comes before the new page's will-appear, and its
// did-disappear before the new page's did-appear (the same for pop and dismiss, where the page
// that leaves goes first). A container's calls come before those of the children it shows. A page
// that is not on screen (its window hidden, or under a full-screen presented page) gets no calls
// from pushes and pops behind it; it catches up when it appears.
//
// Ownership: a page made with a QObject parent stays with that parent. A page made without one is
// adopted by the container that shows it (navigation stack, tab bar, presenting page, window) and
// deleted soon after it leaves it, unless another container took it up in the meantime. So a page
// that is kept and shown again (the app delegate's door pages) must be made with a parent.
// The page's own destructor (and QObject::destroyed) is the place for clean-up; observers of the
// notification centre are dropped with it anyway.
//
// Presentation: presentViewController() puts the page over the whole window, above the root and
// any page presented earlier, below the window's overlays (busy indicator, toasts). It is presented
// from the outermost container of the caller (as the phone does for full-screen pages), and from
// the top of the presentation chain when something is already presented, so two alerts can be up
// at once. Animated presentations take 0.3 s (alerts 0.2 s) on the timer rate; the completion
// runs once the presented page has appeared. Unanimated ones finish before the call returns.
class ViewController : public QObject {
    Q_OBJECT
public:
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };
    // FullScreen: the covered pages disappear. OverFullScreen: they stay on screen underneath (alerts).
    // OverCurrentContext: like OverFullScreen, but the page covers only the view of the presenting
    // page's outermost container (the current context), not the whole window.
    enum class ModalPresentationStyle { FullScreen, OverFullScreen, OverCurrentContext };
    // How an animated presentation moves: by default full-screen pages slide up (and down when
    // dismissed) and pages over the full screen fade; CrossDissolve fades any page in and out
    // over Presentation::kCrossDissolveDuration.
    enum class ModalTransitionStyle { Default, CrossDissolve };
    // The kind of a motion event: the phone's shake is the only one.
    enum class EventSubtype { None, MotionShake };
    enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    QWidget* viewIfLoaded() const { return m_view; }
    void loadViewIfNeeded() { view(); }
    // Sets the page's view (in loadView(), or to replace it); the page owns it.
    void setView(QWidget* view);

    QString title() const { return m_title; }
    // Also the navigation item's title, as on the phone.
    void setTitle(const QString& title);
    NavigationItem* navigationItem();

    // Going back from the page: the one way back that its back button and its navigation
    // controller's drag back both take, so that either road does the same work (a result handed
    // to the opener, a return to a page further down, a question first). By default the page's
    // navigation controller pops it, animated; a page with another way back, or the back button
    // made for it, names it with setBackAction(). An action that leaves the page where it is (it
    // asks first, or may not go yet) leaves it on top: a drag back then springs back.
    void navigateBack();
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    // The question a page asks before it is left, so that nothing a person typed or chose on it is
    // dropped unasked: while `holdsWork` answers yes, navigateBack() asks it first (an alert with
    // the title and message, the staying button on the left) and goes the page's way back only on
    // the leaving answer; the staying answer leaves the page where it is. Every road back runs
    // navigateBack() (the back button, a 取消 that leaves, the navigation controller's drag back,
    // which asks it while the page waits where the finger left it), so the page asks once, with
    // the same buttons, whichever road is taken.
    struct LeaveQuestion {
        QString title;
        QString message;
        QString stayTitle;
        QString leaveTitle;
        std::function<bool()> holdsWork;
    };
    void setLeaveQuestion(LeaveQuestion question) { m_leaveQuestion = std::move(question); }
    bool hasLeaveQuestion() const { return bool(m_leaveQuestion.holdsWork); }
    // Whether leaving now asks first: the page has a question and holds work.
    bool asksBeforeLeaving() const;
    // Asks the page's question; `answered` hears whether the person chose to leave (the page's way
    // back is then the caller's to take, with leaveNow()).
    void askBeforeLeaving(std::function<void(bool leaving)> answered);
    // The page's way back, without its question (answered already, or none to ask).
    void leaveNow();

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    ModalPresentationStyle modalPresentationStyle() const { return m_modalPresentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalPresentationStyle = style; }
    ModalTransitionStyle modalTransitionStyle() const { return m_modalTransitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_modalTransitionStyle = style; }

    void presentViewController(ViewController* viewController, bool animated,
                               std::function<void()> completion = {});
    // Called on a presenting page: dismisses what it presented (and everything presented above
    // that). Called on a presented page (or a page inside one): dismisses that presented page.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    // What this page's outermost container presents, or nullptr.
    ViewController* presentedViewController() const;
    // The page that presented this page (or the presented page this page is inside), or nullptr.
    ViewController* presentingViewController() const;

    // The nearest container above this page of that kind, or nullptr.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    ViewController* parentViewController() const { return m_parentViewController; }
    QList<ViewController*> childViewControllers() const;
    // Generic containment: the child is adopted (see Ownership); placing its view is the caller's.
    void addChildViewController(ViewController* child);

    AppearanceState appearanceState() const { return m_appearance; }
    // Whether this container's pages are moving (a navigation controller's push or pop).
    bool isTransitioning() const;
    // For containers: one appearance change of this page and the children it shows. begin() calls
    // the will- method (loading the view first), end() the matching did- method; repeated or
    // unmatched calls are ignored. The children follow unless the page's own will- or did- method
    // has changed its way meanwhile (that change tells them).
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();

    // Whether the page may turn to `orientation`: all but upside down, unless the page says
    // otherwise. The phone-sized window itself stays upright; pages state what they allow.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const {
        return orientation != InterfaceOrientation::PortraitUpsideDown;
    }

    // Called by Storyboard once the scene's factory has made the page (and its embedded pages).
    virtual void awakeFromNib() {}
    // True for pages a storyboard made: their loadView() widgets get the storyboard's widget hook.
    bool isDecodedFromStoryboard() const { return m_decoded; }

Q_SIGNALS:
    void viewLoaded();
    void titleChanged(const QString& title);

protected:
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // A motion (the phone shaken, Window::shake) begins and ends. The window hands it to the page
    // a person sees (the top of the presentation chain, and in it the selected tab's and the
    // navigation stack's top page); a page that does not handle it passes it on to its parent or,
    // without one, to the page that presented it.
    virtual void motionBegan(EventSubtype motion);
    virtual void motionEnded(EventSubtype motion);
    // The children whose appearance follows this page's (all children here; a navigation controller
    // gives its top page, a tab bar controller its selected page).
    virtual QList<ViewController*> appearanceChildren() const { return childViewControllers(); }

    // For containers: adopts the page as a child (parentViewController, ownership) or lets it go.
    void attachChild(ViewController* child);
    void detachChild(ViewController* child);
    // Ends a running transition of this container at once (before starting another).
    void finishTransition();
    // The container's moving pages: its window takes no touch while they move.
    void setTransition(class QAbstractAnimation* animation);

private:
    friend class Presentation;
    friend class Storyboard;
    friend class Window;

    // After viewDidLoad(): containers put in their bars and their children's views.
    virtual void containerViewDidLoad() {}

    void adoptBy(QObject* owner);
    // Deletes the page soon after, if `owner` adopted it and nothing shows it any more.
    static void releaseLater(ViewController* page, QObject* owner);
    bool isInUse() const;
    void markDecoded();

    QPointer<QWidget> m_view;
    bool m_loadingView = false;
    QString m_title;
    NavigationItem* m_navigationItem = nullptr;
    std::function<void()> m_backAction;
    LeaveQuestion m_leaveQuestion;
    bool m_hidesBottomBarWhenPushed = false;
    ModalPresentationStyle m_modalPresentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle m_modalTransitionStyle = ModalTransitionStyle::Default;
    AppearanceState m_appearance = AppearanceState::Disappeared;
    bool m_appearanceAnimated = false;
    bool m_adopted = false;
    bool m_decoded = false;

    QPointer<ViewController> m_parentViewController;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    QPointer<QWidget> m_keyboardBefore; // while presented: the widget that had the keyboard before
    QPointer<Window> m_window;          // set while this page is a window's root
    QPointer<class QAbstractAnimation> m_transition;
};
