#pragma once

// What every observer of "LoginOut" drops when the user logs out, in this order: the login state
// in user defaults ("isLogin" false, no "UserInfo", "isAPExist" "0", "localDoorMsg" "0"); the
// registration for remote notifications; no current house ("chooseRoomID" and "chooseRoomVID"
// empty) and "UnReadMsgNum" "0" (with `forgetDoorFetch`, also "didGetDeviceMess" an empty
// dictionary), user defaults written at once; the seven tables of the object store; and, when it
// is connected, the MQTT link (a link that is down is left alone).
namespace LogoutCleanUp {
void clearLoggedInState(bool forgetDoorFetch = false);
} // namespace LogoutCleanUp
