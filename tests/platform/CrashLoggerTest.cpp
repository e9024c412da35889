/*
 * Throws an uncaught exception in a child process, so that the test process lives on to read the
 * child's output and check the crash message, the stack trace after it and the way the child
 * ended.
 */
#include "platform/foundation/Log.h"
#include "support/TestSupport.h"

#include <QTest>
#include <stdexcept>

NW_TEST_CHILD(throwUncaught) {
    // Comes before the throw: a handler set later would not be there when the exception goes
    // uncaught.
    CrashLogger::install();
    throw std::runtime_error("door frame too short");
}

class CrashLoggerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void uncaughtExceptionIsLoggedAndEndsTheProcess() {
        const TestSupport::ChildResult child =
            TestSupport::runChild("throwUncaught", TestSupport::dataRoot());
        QVERIFY(child.started && child.finished);
        const QString out = QString::fromUtf8(child.output);
        QVERIFY2(out.contains(QStringLiteral("CRASH: ")) &&
                     out.contains(QStringLiteral("door frame too short")),
                 qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("Stack Trace: ")));
        QVERIFY(out.indexOf(QStringLiteral("CRASH: ")) < out.indexOf(QStringLiteral("Stack Trace: ")));
        QVERIFY(child.crashed); // the process still ends as it would have
    }

    void callStackHasFrames() { QVERIFY(CrashLogger::callStackSymbols().size() > 1); }
};

NW_TEST(CrashLoggerTest)
#include "CrashLoggerTest.moc"
