#pragma once

#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/navigation/NavigationController.h"

#include <QLabel>

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

class AlertController;
struct Notification;

// The navigation controller of the app's tabs and storyboards. Besides push and pop it lets the
// user drag the top page to the right with a finger from anywhere on it: behind the page a picture
// of the previous screen grows from 95 % to full size while a black mask over it fades; letting go
// after more than 50 points pops the page, otherwise it springs back. A form can ask, through
// "popShouldAlertNotification", that leaving it this way be confirmed first.
//
// Pictures: each push takes a picture of the screen as it was (the tab bar controller's whole view,
// bottom bar included), and after every kind of pop the list keeps one picture per page above the
// root, so the picture behind a dragged page is always the page under it.
//
// Letting go goes back from the page the way its back button does (ViewController::navigateBack:
// its result for the page under it, its return further down the stack), once the page has slid
// out; pops it runs meanwhile do not slide again. A page with a leave question that holds work
// (ViewController::setLeaveQuestion) is asked first, once, while it waits where the finger left
// it; the confirmation of "popShouldAlertNotification" is asked only for a page without a question
// of its own, so that no leave is asked twice. A way back that leaves the page on top (it may not
// go yet) springs it back. The mall can ask for the root instead
// (LSRequestObj::isToRootViewController).
//
// The drag only starts on a stack of two or more pages whose top page has not hidden the back
// button of its own in the bar (a page that withholds its way back for now), for a finger that
// moves mostly to the right, and not while a scroll view under the finger is already scrolling (a
// list, a pager turning back a page): those keep their own drags, and so does a leftward swipe on a
// table row. A scroll view that could only pull its content past its left edge (a pager on its
// first page) leaves the drag to the page, which takes the touch from it.
//
// A controller that a storyboard makes is set up by awakeFromNib (drag allowed, observing the
// confirmation notification); one made in code is not, until awakeFromNib is called.
class MLNavigationController : public NavigationController {
    Q_OBJECT
public:
    static constexpr double kDragThreshold = 50;
    static constexpr double kMaxOffset = 320;
    static constexpr double kAnimationDuration = 0.3;

    explicit MLNavigationController(QObject* parent = nullptr);
    explicit MLNavigationController(ViewController* rootViewController, QObject* parent = nullptr);
    ~MLNavigationController() override;

    void awakeFromNib() override;

    QList<QPixmap> screenShotsList() const { return m_screenShotsList; }
    bool canDragBack() const { return m_canDragBack; }
    void setCanDragBack(bool canDragBack) { m_canDragBack = canDragBack; }
    bool popShouldAlert() const { return m_popShouldAlert; }
    QString alertMessage() const { return m_alertMessage; }
    bool isMoving() const { return m_isMoving; }
    QWidget* backgroundView() const { return m_backgroundView; }
    // The previous screen's picture while a drag shows it, the mask over it, the shadow along the
    // page's left edge, and the drag's recogniser.
    QLabel* lastScreenShotView() const { return m_lastScreenShotView; }
    QWidget* blackMask() const { return m_blackMask; }
    QLabel* shadowView() const { return m_shadowView; }
    PanGestureRecognizer* panGesture() const { return m_pan; }

    // Observer of "popShouldAlertNotification".
    void popShouldAlertNotification(const Notification& notification);

    void pushViewController(ViewController* viewController, bool animated) override;
    ViewController* popViewControllerAnimated(bool animated) override;
    QList<ViewController*> popToRootViewControllerAnimated(bool animated) override;
    QList<ViewController*> popToViewController(ViewController* viewController, bool animated) override;
    void setViewControllers(const QList<ViewController*>& pages, bool animated = false) override;

    // A picture of the screen the pages are shown in: the tab bar controller's view (or the
    // outermost page's view for a stack that is not in a tab bar), at the screen's scale.
    QPixmap capture();
    // Places the drag at offset x (held between 0 and 320): the page, the picture's scale
    // 0.95 + x / 6400 and the mask's alpha 0.4 - x / 800.
    void moveViewWithX(double x);
    void paningGestureReceive(PanGestureRecognizer* recoginzer);
    // Slides the page out and goes back from it (or pops to the root when the mall asked for it).
    void popBack();
    // Slides the page back to where it was.
    void backToOrigin();
    // The confirmation's answer: 0 ("确定") pops, any other ("取消") springs back.
    void alertView(AlertController* alert, int buttonIndex);

    // Gesture delegate answers.
    bool shouldRecognizeSimultaneously(GestureRecognizer* other) const;
    bool shouldReceiveTouch(QWidget* touched) const;
    bool shouldBegin() const;

protected:
    void viewDidLoad() override;

private:
    void trimScreenShots();
    void prepareBackground();
    void animateToX(double x, std::function<void()> completion);
    void finishDrag(bool hideBackground);
    QRect pictureFrame(double x) const;
    QRect shadowFrame(double x) const;

    QList<QPixmap> m_screenShotsList;
    bool m_canDragBack = false;
    bool m_popShouldAlert = false;
    QString m_alertMessage;
    bool m_isMoving = false;
    // The dragged page is going its way back: the stack changes it makes are not animated.
    bool m_droppingDraggedPage = false;
    QPoint m_startTouch;
    QPointer<QWidget> m_backgroundView;
    QPointer<QLabel> m_lastScreenShotView;
    QPointer<QWidget> m_blackMask;
    QPointer<QLabel> m_shadowView;
    QPointer<PanGestureRecognizer> m_pan;
    QPointer<QWidget> m_touched;
};
