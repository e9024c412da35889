#pragma once

#include <QList>
#include <functional>

class ViewController;

// Shows a page's view as a pop-up over another page: a dimmed cover over the whole view of the
// page it is shown over, with the pop-up's view on it at the view's own size, centred or at the
// bottom edge, fading in or sliding up from below (kDuration on the timer rate). The cover takes
// every touch meant for the page under it; a tap on the cover outside the pop-up dismisses the
// pop-up when the options allow it. Dismissing reverses the way it came. The pop-up takes the
// keyboard while it is up and gives it back as it goes (ModalKeyboard).
//
// Pop-ups shown over the same page stack up: dismissPopupViewController() takes the top one.
// The pop-up page gets its appearance calls (will-appear before it comes, did-appear once it is in
// place; the same on the way out). A pop-up page made without a parent is deleted soon after it
// is dismissed; one with a parent stays with it and can be shown again. A pop-up goes with the
// page it is shown over.
//
// Object names: "PopupCover" (the cover, a child of the page's view), "PopupBackground" (the dim).
class PopupPresenter final {
public:
    enum class Position { Center, Bottom };
    enum class Transition { Fade, Slide };

    struct Options {
        Position position = Position::Center;
        Transition transition = Transition::Fade;
        bool dismissOnTapOutside = true;
        double backgroundAlpha = 0.5; // the black of the dim
    };

    static constexpr double kDuration = 0.3;

    // The completion runs once the pop-up is in place (at once, before the call returns, when not
    // animated). A page already shown as a pop-up is not shown again (a log line says so).
    static void presentPopupViewController(ViewController* over, ViewController* popup,
                                           const Options& options, bool animated = true,
                                           std::function<void()> completion = {});
    // Takes the top pop-up over `over` away; the completion runs once it has gone (at once when
    // there is none). False when there was none.
    static bool dismissPopupViewController(ViewController* over, bool animated = true,
                                           std::function<void()> completion = {});
    // Every pop-up over `over`; the completion runs once all have gone.
    static void dismissAllPopupViewControllers(ViewController* over, bool animated = true,
                                               std::function<void()> completion = {});

    // The pop-ups shown over `over` and not on their way out, bottom first.
    static QList<ViewController*> popupViewControllers(ViewController* over);
};
