#pragma once

#include <QString>

// The device's machine name, the system control value "hw.machine" of the phone ("iPhone3,1"):
// this computer's (uname) unless a test or the sandbox names the phone model it stands for.
namespace Machine {

QString name();
// An empty name goes back to this computer's.
void setName(const QString& name);
void reset();

} // namespace Machine
