#pragma once

#include "LSSelectTypeView.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/controls/MenuView.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class ViewController;

// The one full-screen layer on which bottom menus are shown: on the key window (below the busy
// indicator and toasts), it dims the screen, lifts a menu onto the bottom edge with the
// tilt-and-fade move, takes the top menu away after a tap outside it, and leaves the window when
// the last menu's dismissal has ended. A menu shown over another is shown without animation, and
// the one below comes back without animation when the top one goes.
//
// The dim and the menus' move take kSeconds together: ease-out in, ease-in out; their end states
// hold. The host lives for the process (a new one is made if the window it was on was destroyed).
class LSActionView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSeconds = 0.2;
    static constexpr double kDimAlpha = 0.75;

    static LSActionView* sharedActionView();

    // Makes the choice sheet for the product dict, shows it animated and makes it the delegate of
    // a tap outside.
    void showSelectViewWithData(const QVariantMap& data, ViewController* andCtrl, bool isInList,
                                bool AndIsEdit, LSSelectTypeView::SelectTypeBlock AndAddCartClick);

    void setMenu(MenuView* menu, bool animation);
    void dismissMenu(MenuView* menu, bool Animated);
    // Takes the top menu away, animated (with none left, only undims and leaves).
    void dissmissSelectView();

    QList<MenuView*> menus() const;
    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    MenuView* dissmissDelegate() const { return m_dissmissDelegate; }
    // The tap outside the top menu, on the host itself.
    GestureRecognizer* tapGesture() const { return m_tapGesture; }

    void tapAction(GestureRecognizer* recognizer);
    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) const;

    // The snapshot routines; no page calls them. capture: the key window's picture;
    // initBgAndShotView: a black view of the window's size on the key window (blackMask) holding
    // that picture (screenShotView); scaleView does nothing.
    QImage capture() const;
    void initBgAndShotView();
    void scaleView() {}
    QWidget* blackMask() const { return m_blackMask; }
    QLabel* screenShotView() const { return m_screenShotView; }

private:
    explicit LSActionView(QWidget* parent = nullptr);
    void place(MenuView* menu);
    void leaveWindow();
    void undim(MenuView* leaving);

    QList<QPointer<MenuView>> m_menus;
    int m_style = 0;
    QPointer<GestureRecognizer> m_tapGesture;
    QPointer<MenuView> m_dissmissDelegate;
    QPointer<QWidget> m_blackMask;
    QPointer<QLabel> m_screenShotView;
};
