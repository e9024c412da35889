#pragma once

// The names of the application's app-wide notifications on the default NotificationCenter (object:
// the application), which UIApplication posts (see there). Here, below the application object, so
// that code that shows nothing (the caches of store) hears them without linking the widgets.
namespace ApplicationNotifications {
inline constexpr const char* WillResignActive = "UIApplicationWillResignActiveNotification";
inline constexpr const char* WillTerminate = "UIApplicationWillTerminateNotification";
inline constexpr const char* DidReceiveMemoryWarning = "UIApplicationDidReceiveMemoryWarningNotification";
} // namespace ApplicationNotifications
