#pragma once

#include <QString>

// User-defaults keys that more than one class reads or writes.
namespace UserDefaultsKeys {
inline const QString UserInfo = QStringLiteral("UserInfo");           // archived user record
inline const QString SelectVillage = QStringLiteral("selectVillage"); // {"des", "vid", "lat", "lng"}
inline const QString IsLogin = QStringLiteral("isLogin");             // boolean
inline const QString UserImei = QStringLiteral("userImei");           // device id made at login
// The number of the door key used last (decimal text); "0" after a change of village or binding.
inline const QString LocalDoorMsg = QStringLiteral("localDoorMsg");
// The recent villages: an array of village records, oldest first, at most one per "id".
inline const QString UserCommonInfo = QStringLiteral("userCommonInfo");
// The cart count (decimal text, or a number); a missing key reads as 0.
inline const QString ShoppingCartProductNum = QStringLiteral("shoppingCartProductNum");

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
