#include "TestSupport.h"

#include "net/EndpointTable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Machine.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/services/PaymentService.h"
#include "platform/ui/Screen.h"
#include "sim/LoopbackEndpoints.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace TestSupport {

namespace {
std::unique_ptr<QTemporaryDir>& currentRoot() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

void freshState() {
    SingletonRegistry::resetAll();
    currentRoot() = std::make_unique<QTemporaryDir>();
    DataRoot::setPath(currentRoot()->path());
    EndpointTable::reset();
    // Nothing a test does may leave the machine, and tests running side by side never share a
    // port: every entry on 127.0.0.1 at a free port (tests start their own servers and move the
    // entries to them); the app's own listeners take the port the system picks when they bind.
    LoopbackEndpoints::apply(LoopbackEndpoints::OwnPorts::PickedAtBind);
    Timer::setRate(1.0);
    Clock::reset();
    Screen::reset();
    Machine::reset();
    // A known network: on Wi-Fi, with a name and base-station id; tests change it as they need.
    Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("nestwick-test"),
                                      QStringLiteral("02:00:00:00:00:01"));
    // No payment service: the payment apps answer what a test chose, unless it names one.
    qunsetenv(PaymentService::EnvironmentVariable);
}

QByteArray png(const QColor& colour, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

void pass(double seconds) {
    QTest::qWait(Timer::milliseconds(seconds));
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QVariant json(const char* text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError) qFatal("bad test JSON: %s", text);
    return document.toVariant();
}

QString dataRoot() {
    return currentRoot() ? currentRoot()->path() : QString();
}

ChildResult runChild(const char* name, const QString& dataRoot, int timeoutMs) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NW_TEST_CHILD"), QString::fromLatin1(name));
    env.insert(QStringLiteral("NESTWICK_HOME"), dataRoot);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {});
    ChildResult result;
    result.started = process.waitForStarted();
    if (!result.started) return result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.output = process.readAll();
    return result;
}

} // namespace TestSupport
