#pragma once

#include <QStringList>

// The members of the operator's message formats that hold a secret under a name the log's word
// rules cannot tell (Log::isSecretKey): the gateway's login password "PW", a new password "NP" and
// a Wi-Fi key "KY", in the gateway's commands and answers, over TCP and through the broker. One
// list for the app and the simulators; the app, the sandbox and the test programs register it with
// the log as they start (registerWithLog()), before their first line, so that no line of the app's
// or the sandbox's log shows one. The fuzz programs register nothing: their support links no part
// of src/net, and they drop every log line unless NW_FUZZ_VERBOSE is set.
namespace SecretMembers {
QStringList gateway();
// Has the log mask them. Called from the main of the app (src/main.cpp), the sandbox
// (sim/sandbox_main.cpp) and the test programs (tests/support/TestMain.cpp); calling it again
// changes nothing.
void registerWithLog();
} // namespace SecretMembers
