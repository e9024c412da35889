#pragma once

#include <QString>

// The house a gateway message is for, as its "UI" member names it. Read from user defaults at the
// moment of the call, so a change of the current house is seen by the next command at once.
namespace GatewayHouse {
// The current house's key: "chooseRoomVID" followed by "chooseRoomID", padded on the left with
// "0" to 20 characters (a longer text is used as it is).
QString key();
// Whether an answer read for the house key (its command's house over TCP, its client's house over
// MQTT) is read: only while that house is still the current one does it reach the pages and the
// store; one that comes after a change of house is dropped. A house not known ("") is read as it
// always was.
bool answersCurrent(const QString& houseKey);
} // namespace GatewayHouse
