#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Plain-text logging without levels, as the app writes to the system log: one line per call on
// standard error (through Qt's message handler, so tests can expect a line with
// QTest::ignoreMessage(QtInfoMsg, ...)).
namespace Log {
void write(const QString& text);
} // namespace Log

// Logs an uncaught exception before the process ends: the handler gets the exception's text and
// the call-stack symbols. install() without a handler logs "CRASH: %@" with the exception and
// "Stack Trace: %@" with the call stack. The process still ends as it would have.
namespace CrashLogger {
using Handler = std::function<void(const QString& exception, const QStringList& callStack)>;
void install(Handler handler = {});
void logException(const QString& exception, const QStringList& callStack);
QStringList callStackSymbols();
} // namespace CrashLogger
