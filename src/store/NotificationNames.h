#pragma once

#include <QString>

// App-wide notification names that more than one class posts or observes.
namespace NotificationNames {
// Object: the tab index as a number; the root tab bar selects that tab.
inline const QString TabbarSeletedButton = QStringLiteral("tabbarSeletedButton");
// No object: the bottom bar's door button asks for the door-key pop-up.
inline const QString PushDoorVC = QStringLiteral("pushDoorVC");
// userInfo {"popShouldAlert": bool, "alertMessage": text}: a form asks that leaving it by the
// swipe-back gesture be confirmed first (or no longer).
inline const QString PopShouldAlertNotification = QStringLiteral("popShouldAlertNotification");
// No object: a login or a change of the bound houses; the home tab reloads when the application
// object's loginFlag is set.
inline const QString LoginOk = QStringLiteral("LoginOk");
// No object: the selected village changed; the home pages refresh for it.
inline const QString ChangeCommunity = QStringLiteral("ChangeCommunity");
// No object: the login ended (logout); observers drop the user's state.
inline const QString LoginOut = QStringLiteral("LoginOut");
} // namespace NotificationNames
