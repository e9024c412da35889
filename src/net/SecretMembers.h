#pragma once

#include <QStringList>

// The members of the operator's message formats that hold a secret under a name the log's word
// rules cannot tell (Log::isSecretKey): the gateway's login password "PW", a new password "NP" and
// a Wi-Fi key "KY", in the gateway's commands and answers, over TCP and through the broker. One
// list for the app and the simulators; the app, the sandbox and the test programs register it with
// the log as they start (registerWithLog()), so that no line of their logs shows one (the fuzz
// programs, which link no part of src/net, register nothing and log only with NW_FUZZ_VERBOSE).
namespace SecretMembers {
QStringList gateway();
// Has the log mask them. Called from the main of the app, the sandbox and the test programs;
// calling it again changes nothing.
void registerWithLog();
} // namespace SecretMembers
