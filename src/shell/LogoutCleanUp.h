#pragma once

// What every observer of "LoginOut" drops when the user logs out: the user's login state in user
// defaults ("isLogin" NO, no "UserInfo", "isAPExist" "0", "localDoorMsg" "0", no current house,
// "UnReadMsgNum" "0"), written at once; the registration for remote notifications; the seven
// tables of the object store; and the MQTT link, when it is connected.
namespace LogoutCleanUp {
void clearLoggedInState();
} // namespace LogoutCleanUp
