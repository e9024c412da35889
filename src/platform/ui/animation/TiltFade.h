#pragma once

#include <QEasingCurve>
#include <functional>

class QAbstractAnimation;
class QWidget;

// The tilt-and-fade move of a bottom menu: the view (with its children) turned about its
// horizontal centre line in perspective (eye 500 points away), scaled about its centre, moved
// down and faded, all four together. It is painted from a picture of the view (a graphics effect),
// so the view's own widgets stay where they are and keep working.
//
// play() moves from one State to another over the given seconds on the platform's timer rate;
// the end state holds (shown: the effect goes away; any other: it stays until the view is gone or
// played again). A newer play() of the same view takes it over; the older one's completion still
// runs at its end. With 0 ms the end state is set at once and the completion runs before play()
// returns (and it returns nullptr).
class TiltFade final {
public:
    struct State {
        double degrees = 0; // turn about the x axis (negative: the top edge leans away)
        double scale = 1;
        double translateY = 0;
        double opacity = 1;
        friend bool operator==(const State&, const State&) = default;
    };
    // As a person sees the view at rest, and where the menus' move starts (showing) or ends.
    static constexpr State kShown{0, 1, 0, 1};
    static constexpr State kTilted{-30, 0.9, 50, 0};

    static QAbstractAnimation* play(QWidget* view, const State& from, const State& to, double seconds,
                                    const QEasingCurve& curve, std::function<void()> completion = {});
    // The state the view is painted in now (kShown when it is not tilted).
    static State state(const QWidget* view);
};
