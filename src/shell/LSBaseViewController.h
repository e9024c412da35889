#pragma once

#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/navigation/ViewController.h"
#include "ui/LoadFailView.h"

#include <QColor>
#include <QPointer>
#include <QRect>

class NavigationController;
class PVAppDelegate;
class QAbstractAnimation;
class QAbstractButton;

// The base of the first mall pages and of the village tab root. Besides the load-failure view and
// the login gate it moves the app's bottom bar: it slides the bar in (0.2 s, or at once when the
// mall asked for no animation) when the page appears as its stack's only page, and out (0.25 s)
// when a page is pushed over it; a page pushed while the root page is covered (by a page presented
// over the tab bar, the first-launch guide for one) slides the bar away all the same, unseen, since
// the covered root has no disappearance of its own then. A page can also hide the navigation bar
// while a list is dragged up and bring it back when the list is dragged down
// (followRollingScrollView).
class LSBaseViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr double kBarSlideInDuration = 0.2;
    static constexpr double kBarSlideOutDuration = 0.25;
    static constexpr double kNavigationBarDuration = 0.2;
    static constexpr double kShowThreshold = 5;   // a drag down this far brings the bar back
    static constexpr double kHideThreshold = -20; // a drag up this far hides it
    static constexpr int kNavigationBarShift = 44;

    explicit LSBaseViewController(QObject* parent = nullptr);
    ~LSBaseViewController() override;

    // The load-failure view, as PVBaseViewController's.
    void addloadfaildViewWithYPoint(double y, double x, double width, double height, int status,
                                    const QString& tips, const QString& buttonTitle);
    void addloadfaildViewWithYPoint(double y, double width, double height, int status, const QString& tips,
                                    const QString& buttonTitle);
    void addloadfaildViewWithYPoint(double y, double width, double height, int status, const QString& tips);
    LoadFailView* loadFaildView() const { return m_loadFaildView; }

    virtual void reloadData(QAbstractButton* sender);
    bool isGoToLoginVC();
    PVAppDelegate* getAppDelegate() const;

    // Marks every view of the page as taking touches exclusively. The mouse is one finger, so a
    // second touch never reaches another control; the mark is there for pages that ask.
    void getAllBtnAndSetExclusiveTouch();
    void setAllClusiveTouch(QWidget* view);

    // Hide-on-scroll for `view`: the overlay covers the navigation bar's bounds in its bar tint
    // colour, unless a frame and a colour are given.
    void followRollingScrollView(QWidget* view);
    void followRollingScrollView(QWidget* view, const QRect& frame, const QColor& color);
    void handlePanGesture(PanGestureRecognizer* pan);
    bool shouldRecognizeSimultaneously(GestureRecognizer* other) const;

    QWidget* baseScrollView() const { return m_baseScrollView; }
    PanGestureRecognizer* basePanGesture() const { return m_basePanGesture; }
    QWidget* overLay() const { return m_overLay; }
    bool isBaseHidden() const { return m_isBaseHidden; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QWidget* bottomBar() const;
    // After a change of the stack whose root this page is: see the class comment.
    void stackChangedWhileCovered();

    QPointer<LoadFailView> m_loadFaildView;
    QPointer<QWidget> m_baseScrollView;
    QPointer<PanGestureRecognizer> m_basePanGesture;
    QPointer<QWidget> m_overLay;
    QPointer<QAbstractAnimation> m_navigationBarAnimation;
    QPointer<NavigationController> m_watchedStack;
    bool m_aloneOnStack = false; // this root page was its stack's only page at the last look
    bool m_isBaseHidden = false;
};
