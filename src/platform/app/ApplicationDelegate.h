#pragma once

#include <QVariantMap>

// What the application object calls on the app's delegate through the app's life (UIApplication,
// UIApplicationMain): the launch, then the moves between active, inactive and background, and the
// end. Every handler runs on the main thread; the ones the app does not need may stay empty.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Once, before anything else: `launchOptions` are UIApplication::launchOptions(). The answer
    // is the delegate's; the launch goes on either way.
    virtual bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions) = 0;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillTerminate() {}
};
