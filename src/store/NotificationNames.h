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
// No object: a registration whose account has no bound house yet.
inline const QString RegistOK = QStringLiteral("RegistOK");
// No object: choose the smart-home link again (after a login or a change of the current house).
inline const QString MQTTReLogin = QStringLiteral("MQTTReLogin");
// No object: "isAPExist" changed (CurrentHouse::setAPExists); the smart-home tab root follows it.
inline const QString APExistChanged = QStringLiteral("isAPExistChanged");
// No object: the account, the current house, its gateway flag or the smart-home link changed
// (CurrentHouse): told once, after the step that changed them.
inline const QString CurrentHouseChanged = QStringLiteral("currentHouseChanged");
// No object, no userInfo: the message list file changed; the home page's notice line follows.
inline const QString ScrollDisplay = QStringLiteral("SCROLLDISPLAY");
// userInfo {"url": text}: open the web page with that address on the selected tab.
inline const QString PushWeb = QStringLiteral("pushWeb");
// userInfo: the red packet won at a door opening; the app delegate shows the red-packet page.
inline const QString OpenOpenDoorRed = QStringLiteral("OpenOpenDoorRed");
// The red packet's close button: the red-packet page closes.
inline const QString CloseOpenDoorRed = QStringLiteral("closeOpenDoorRed");
// No object: the app went to the background.
inline const QString AppDelegateLive = QStringLiteral("appDelegateLive");
// No object: the user-menu logout asks to clear the message badges.
inline const QString DeleteBadgeFor = QStringLiteral("deleteBadgeFor");
// Object: the Alipay result dictionary.
inline const QString AliPayAmount = QStringLiteral("aliPayAmount");
// No object: the network changed while logged in (door pages).
inline const QString ChangeNetWork = QStringLiteral("changeNetWork");
// No object after a network change; {"isData": 1 or 0} after a door module's answer. The home
// title bar refreshes the village title.
inline const QString KWifiOpenDoorNotification = QStringLiteral("kWifiOpenDoorNotification");
// Object "noNetwork": the smart-home link choice found no network.
inline const QString APNetworkChang = QStringLiteral("APNETWORKCHANG");
// No object: the user's head picture or nickname changed (the drawer shows them anew).
inline const QString ChangeUserInfo = QStringLiteral("CHANGEUSERINFO");
// Object: the new cart count as a number; the cart buttons and badges show it.
inline const QString RefuBadge = QStringLiteral("refuBadge");
// Object: a number to add to the cart buttons' count (observed by the cart buttons).
inline const QString ChangeCaryBadge = QStringLiteral("changeCaryBadge");
// No object: the cart buttons drop their badge and the stored cart count.
inline const QString RemoveBadge = QStringLiteral("removeBadge");
} // namespace NotificationNames
