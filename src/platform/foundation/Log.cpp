#include "Log.h"

#include <QDebug>
#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <typeinfo>

void Log::write(const QString& text) {
    qInfo().noquote() << text;
}

namespace {
CrashLogger::Handler& handler() {
    static CrashLogger::Handler h;
    return h;
}

[[noreturn]] void onTerminate() {
    QString what = QStringLiteral("unknown exception");
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(e).name()),
                                                QString::fromUtf8(e.what()));
        } catch (...) {
        }
    } else {
        what = QStringLiteral("terminate called without an exception");
    }
    const QStringList stack = CrashLogger::callStackSymbols();
    if (handler())
        handler()(what, stack);
    else
        CrashLogger::logException(what, stack);
    std::abort();
}
} // namespace

QStringList CrashLogger::callStackSymbols() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    QStringList out;
    if (char** symbols = backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i)
            out << QString::fromLocal8Bit(symbols[i]);
        std::free(symbols);
    }
    return out;
}

void CrashLogger::logException(const QString& exception, const QStringList& callStack) {
    Log::write(QStringLiteral("CRASH: %1").arg(exception));
    Log::write(QStringLiteral("Stack Trace: %1").arg(callStack.join(QLatin1Char('\n'))));
}

void CrashLogger::install(Handler h) {
    handler() = std::move(h);
    std::set_terminate(onTerminate);
}
