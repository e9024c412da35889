#pragma once

#include <QString>

class PanGestureRecognizer;
class ViewController;

// The user-centre drawer as pages below the account folder see it. The drawer page registers
// as SharedScenes::kUserCenterDrawer; a page makes one by that name, finds this interface on it
// (dynamic_cast) and attaches it to itself.
class UserCenterDrawer {
public:
    virtual ~UserCenterDrawer() = default;

    // Attaches the drawer to `host` once (the host becomes its parent and keeps it).
    virtual void showInViewController(ViewController* host) = 0;
    // Slides the drawer open.
    virtual void toucheShow() = 0;
    // Moves the drawer with a pan handed on by the host.
    virtual void panAction(PanGestureRecognizer* pan) = 0;
};
