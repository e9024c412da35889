#pragma once

#include <QStringList>

// The members of the operator's message formats that hold a secret under a name the log's word
// rules cannot tell (Log::isSecretKey): the gateway's login password "PW", a new password "NP" and
// a Wi-Fi key "KY", in the gateway's commands and answers, over TCP and through the broker. One
// list for the app and the simulators; every program registers it with the log as it starts
// (registerWithLog()), before its first line, so that no line of the app's or the sandbox's log
// shows one.
namespace SecretMembers {
QStringList gateway();
// Has the log mask them. Called from each program's main (the app, the sandbox, the test and fuzz
// programs); calling it again changes nothing.
void registerWithLog();
} // namespace SecretMembers
