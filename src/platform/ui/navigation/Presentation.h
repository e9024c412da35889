#pragma once

#include <QList>
#include <QRect>
#include <functional>

class QWidget;
class ViewController;

// Modal presentation behind ViewController::presentViewController and
// dismissViewControllerAnimated, and the appearance of a window's pages when it is shown.
//
// Pages presented one over the other form a chain that starts at a page that is not presented
// (the base: usually the window's root). The pages on screen are those from the top of the chain
// down to the first full-screen presented page (or down to the base when there is none). Every
// present or dismiss compares that set before and after: pages leaving it disappear, pages
// entering it appear, leaving ones first. Nothing gets appearance calls while the set is not on
// screen (its window hidden). One presentation moves at a time: a new one first ends the running
// one at once, but a page asked for while another page comes in (presented, or pushed or popped
// on the presenting page's navigation) is refused (logged), unless it goes over the full screen
// (an alert, which may come with any answer). The window takes no touch while a presented page
// moves. A presented page takes the keyboard while it is up and gives it back as it goes
// (ModalKeyboard).
class Presentation final {
public:
    static constexpr double kSlideDuration = 0.3;         // full-screen pages slide up and down
    static constexpr double kFadeDuration = 0.2;          // pages over the full screen (alerts) fade
    static constexpr double kCrossDissolveDuration = 0.3; // pages that ask for a cross-dissolve

    static void present(ViewController* from, ViewController* page, bool animated,
                        std::function<void()> completion);
    // The phone's dismiss: see ViewController::dismissViewControllerAnimated.
    static void dismiss(ViewController* from, bool animated, std::function<void()> completion);
    // Takes out `page` alone; pages presented above it stay, now presented by the page below it.
    static void dismissOne(ViewController* page, bool animated, std::function<void()> completion);

    // The outermost container of `page` (itself when it has no parent page).
    static ViewController* contextRoot(ViewController* page);
    static ViewController* chainBase(ViewController* page);
    // The pages of the chain on screen, the top one first.
    static QList<ViewController*> visibleChain(ViewController* base);
    // Where the chain's presented views go: the base's window (or top-level widget).
    static QWidget* containerFor(ViewController* base);

    // The window's pages appear (or disappear) with the window.
    static void setChainAppearing(ViewController* base, bool appearing);

    // Ends a presentation that is still moving.
    static void finishRunning();

private:
    static void remove(ViewController* target, bool withPagesAbove, bool animated,
                       std::function<void()> completion);
    // Where a presented page's view lies in the container: the whole container, or for a page
    // over the current context the frame of `host`'s view there.
    static QRect frameFor(ViewController* page, ViewController* host, QWidget* container);
    // The fade's duration for the page, or 0 when it slides.
    static double fadeDuration(const ViewController* page);
};
