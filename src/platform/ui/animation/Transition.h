#pragma once

#include <QString>

class QWidget;

// A transition of a view's look, as the phone's layer transitions: added to a view, it shows the
// change the caller then makes to the view (in the same turn of the event loop) by moving or
// fading the old picture of the view into the new one over the duration (seconds on the
// platform's timer rate). The type says how, the subtype from which side:
// - fade: the old picture fades out over the new one;
// - moveIn: the new picture slides in over the old one;
// - push: the new picture slides in and pushes the old one out;
// - reveal: the old picture slides out and uncovers the new one.
// "fromLeft" means the moving pictures come from the left and go to the right (the default for an
// empty or unknown subtype); a type the platform does not know fades.
//
// Both pictures are taken once (the new one when the change has been made), and a cover child of
// the view (objectName "transitionCover", taking no touches) shows them until the transition
// ends; a newer transition of the view replaces the cover at once.
struct Transition {
    static constexpr const char* kTypeFade = "fade";
    static constexpr const char* kTypeMoveIn = "moveIn";
    static constexpr const char* kTypePush = "push";
    static constexpr const char* kTypeReveal = "reveal";
    static constexpr const char* kSubtypeFromRight = "fromRight";
    static constexpr const char* kSubtypeFromLeft = "fromLeft";
    static constexpr const char* kSubtypeFromTop = "fromTop";
    static constexpr const char* kSubtypeFromBottom = "fromBottom";

    double duration = 0.25;
    QString type = QString::fromLatin1(kTypeFade);
    QString subtype;

    void addTo(QWidget* view) const;
};
