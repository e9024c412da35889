#pragma once

#include <QString>

// User-defaults keys that more than one class reads or writes.
namespace UserDefaultsKeys {
inline const QString UserInfo = QStringLiteral("UserInfo");           // archived user record
inline const QString SelectVillage = QStringLiteral("selectVillage"); // {"des", "vid", "lat", "lng"}
inline const QString IsLogin = QStringLiteral("isLogin");             // boolean
inline const QString UserImei = QStringLiteral("userImei");           // device id made at login
// The position of the door opened last (decimal text): the key's number after an opening over the
// network, the position from 0 among the village's doors after one over Wi-Fi; "0" after a change
// of village or binding.
inline const QString LocalDoorMsg = QStringLiteral("localDoorMsg");
// The door of the last door module reply or Wi-Fi opening (decimal text); "-1" after a door-list
// fetch or an opening over the network.
inline const QString DoorID = QStringLiteral("DoorID");
// The recent villages: an array of village records, oldest first, at most one per "id".
inline const QString UserCommonInfo = QStringLiteral("userCommonInfo");
// The cart count (decimal text, or a number); a missing key reads as 0.
inline const QString ShoppingCartProductNum = QStringLiteral("shoppingCartProductNum");

// Login state.
inline const QString UserName = QStringLiteral("userName");   // the account name last logged in
inline const QString UserPhone = QStringLiteral("userPhone"); // its phone number
// true once the silent re-login after the update to 3.0.2 (or a login by hand) has been made.
inline const QString HasAutoLogin302 = QStringLiteral("hasAutoLogin302");
// The app version (short version text) whose first-launch guide was shown last.
inline const QString LoginMsg = QStringLiteral("LoginMsg");
// The number 0, written at every launch.
inline const QString Number = QStringLiteral("number");

// The current house of the smart-home pages: house id and village id (texts).
inline const QString ChooseRoomID = QStringLiteral("chooseRoomID");
inline const QString ChooseRoomVID = QStringLiteral("chooseRoomVID");
// "1" when the current house is known to have a gateway, "0" otherwise.
inline const QString IsAPExist = QStringLiteral("isAPExist");

// The door-key pop-up's last door-list fetch: {"lastTime" ("yyyy-MM-dd HH:mm:ss", local time),
// "villageId", "status" ("200" a list or Wi-Fi door could be shown, "300" not)}.
inline const QString DidGetDeviceMess = QStringLiteral("didGetDeviceMess");

// Push flags ("1" or absent): the app is in front / a message came while it was in the
// background (or launched it). Only the presence of IsPushFromActive is tested.
inline const QString IsPushFromActive = QStringLiteral("isPushFromActive");
inline const QString IsPushFromBackground = QStringLiteral("isPushFromBackground");

// Unread message counters (integers) and their total ("UnReadMsgNum", decimal text).
inline const QString UnReadMsgNum = QStringLiteral("UnReadMsgNum");
inline const QString UnReadGongGaoMsgNum = QStringLiteral("UnReadGongGaoMsgNum"); // notices
inline const QString UnReadMallMsgNum = QStringLiteral("UnReadMallMsgNum");
inline const QString UnReadSystemMsgNum = QStringLiteral("UnReadSystemMsgNum");
inline const QString UnReadDeviceMsgNum = QStringLiteral("UnReadDeviceMsgNum");
inline const QString UnReadYiJianMsgNum = QStringLiteral("UnReadYiJianMsgNum"); // suggestions
inline const QString UnReadTouSuMsgNum = QStringLiteral("UnReadTouSuMsgNum");   // complaints
inline const QString UnReadBaoXiuMsgNum = QStringLiteral("UnReadBaoXiuMsgNum"); // repairs
inline const QString UnReadTaVimoMsgNum = QStringLiteral("UnReadTaVimoMsgNum");
} // namespace UserDefaultsKeys
