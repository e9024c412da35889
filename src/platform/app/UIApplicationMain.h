#pragma once

#include "ApplicationDelegate.h"

#include <QString>
#include <functional>

// The program's main loop, as the phone runs an app: makes the Qt application, asks
// `makeDelegate` for the app's delegate (the app registers what it needs there, once the
// application object exists), launches it with UIApplication::launchOptions(), makes it active,
// runs the event loop, and tells the delegate the app ends when the loop ends. While the loop
// runs, the window system's moves reach the delegate through UIApplication::transitionTo(): a
// window that loses the focus makes the app inactive, a minimised window sends it to the
// background, and a restored one brings it back.
//
// One app per data root (DataRootLock): before anything else the app takes the root's lock. When
// another running app holds it, this start says so on the standard error, hands over to that app
// (which comes to the front) and ends with kDataRootInUseExitCode, having made no delegate and
// written nothing. While the loop runs, a second start on the root brings this app's windows to the
// front.
//
// `principalClassName` names a subclass of the application object; this platform has none, so it
// must be empty. The result is the process's exit code. Windows still open at the end are deleted
// before the Qt application goes.
inline constexpr int kDataRootInUseExitCode = 3;

// A message of the program itself on the standard error, "<application name>: <text>", whatever
// the logging rules say.
void tellOnStandardError(const QString& text);

int UIApplicationMain(int& argc, char** argv, const QString& principalClassName,
                      const std::function<ApplicationDelegate*()>& makeDelegate);
