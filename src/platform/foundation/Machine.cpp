/*
 * Answers with a process-wide override while one is set, otherwise asks uname on each call; a
 * failed uname gives an empty string.
 */
#include "Machine.h"

#include <sys/utsname.h>

namespace {
QString g_name;
} // namespace

namespace Machine {

QString name() {
    if (!g_name.isEmpty()) return g_name;
    utsname info{};
    return uname(&info) == 0 ? QString::fromLocal8Bit(info.machine) : QString();
}

void setName(const QString& name) {
    g_name = name;
}

void reset() {
    g_name.clear();
}

} // namespace Machine
