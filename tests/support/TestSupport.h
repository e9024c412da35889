#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Test executables hold several QtTest classes; each registers itself with NW_TEST(Class) at the
// end of its source file, and CTest runs every class as a test of its own (see Nestwick.cmake).
namespace TestSupport {

using Factory = std::function<std::unique_ptr<QObject>()>;
void registerClass(const char* name, Factory factory);

// A clean process state for one test: a fresh temporary data root, every singleton reset, the
// endpoint table back to its defaults, timers at test speed. Call it from init().
void freshState();

// The data root freshState() made last.
QString dataRoot();

}  // namespace TestSupport

#define NW_TEST(Class)                                                                                    \
    namespace {                                                                                           \
    const bool nw_registered_##Class = (TestSupport::registerClass(#Class, [] {                        \
                                            return std::unique_ptr<QObject>(new Class);                   \
                                        }),                                                               \
                                        true);                                                            \
    }
