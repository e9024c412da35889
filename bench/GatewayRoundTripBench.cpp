// Gateway command round trips on loopback: a switch command built by the codec, written over a
// new TCP connection to the gateway's command server, answered from its script and posted to the
// pages as "Local", against a plain Qt TCP echo of the same bytes over a new connection each time.
// Prints both medians and their ratio. A round that ends otherwise than by its answer (the
// codec's wait running out, "NoAPReply", or no end within kGiveUpMs) stops the benchmark with an
// error: it would time the wait, not the round trip.
//
//   build/bench/nestwick-bench-gateway [rounds]      (default 500)
#include "Median.h"
#include "gateway/PVSHAPHelper.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/EndpointTable.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/PVAppDelegate.h"
#include "sim/LoopbackEndpoints.h"
#include "sim/gateway/GatewayCommandSim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kWarmUp = 20;
constexpr int kGiveUpMs = 5000;
// The command's type, which its answer carries back.
const QString kAnswerType = QStringLiteral("HDD");

// Runs the event loop until `done` is called; false when it took too long.
bool runUntilDone(const std::function<void(std::function<void()>)>& start) {
    QEventLoop loop;
    bool finished = false;
    QTimer::singleShot(kGiveUpMs, &loop, &QEventLoop::quit);
    start([&] {
        finished = true;
        loop.quit();
    });
    if (!finished) loop.exec();
    return finished;
}

double medianMicroseconds(const std::vector<qint64>& nanoseconds) {
    return median(nanoseconds) / 1000.0;
}

// One command through the codec until its answer is posted as "Local"; false when something
// else ended the round (its wait's "NoAPReply").
bool codecRoundTrip(QObject* observer, qint64& elapsed) {
    QElapsedTimer clock;
    QString type;
    const bool ok = runUntilDone([&](std::function<void()> done) {
        NotificationCenter::defaultCenter()->addObserver(
            observer, PVSHCommonMSg::kLocal, [done, &type](const Notification& notification) {
                type = notification.userInfo.value("MT").toString();
                done();
            });
        clock.start();
        PVSHCommonMSg::share()->handleAllDevice(QStringLiteral("5"), QStringLiteral("2"));
    });
    elapsed = clock.nsecsElapsed();
    NotificationCenter::defaultCenter()->removeObserver(observer, PVSHCommonMSg::kLocal);
    if (ok && type != kAnswerType)
        std::fprintf(stderr, "the round ended by \"%s\", not by its answer\n", qPrintable(type));
    return ok && type == kAnswerType;
}

// The same bytes over a new plain connection to an echo server, until all came back.
bool echoRoundTrip(quint16 port, const QByteArray& bytes, qint64& elapsed) {
    QElapsedTimer clock;
    QTcpSocket socket;
    QByteArray received;
    const bool ok = runUntilDone([&](std::function<void()> done) {
        QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(bytes); });
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&, done] {
            received += socket.readAll();
            if (received.size() >= bytes.size()) done();
        });
        clock.start();
        socket.connectToHost(QHostAddress::LocalHost, port);
    });
    elapsed = clock.nsecsElapsed();
    socket.abort();
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 500;

    QTemporaryDir home;
    DataRoot::setPath(home.path());
    LoopbackEndpoints::apply(LoopbackEndpoints::OwnPorts::PickedAtBind);

    GatewayCommandSim gateway;
    if (!gateway.listen()) {
        std::fprintf(stderr, "no free port for the gateway\n");
        return 1;
    }
    // The gateway answers what it is scripted to, and stays silent on the rest.
    gateway.script().setAnswer(
        kAnswerType, GatewayAnswer::reply(kAnswerType, QStringLiteral("200"), QStringLiteral("操作成功")));
    EndpointTable::setPort(EndpointTable::Port::GatewayCommand, gateway.port());
    PVSHAPHelper::saveHost(QStringLiteral("127.0.0.1"));
    PVAppDelegate::shared()->setServerOrWifi(QStringLiteral("wifi"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); // no log lines

    QTcpServer echo;
    QObject::connect(&echo, &QTcpServer::newConnection, &echo, [&echo] {
        while (QTcpSocket* socket = echo.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [socket] { socket->write(socket->readAll()); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    echo.listen(QHostAddress::LocalHost);

    QObject observer;
    const QByteArray command = R"({"MT":"HDD","UI":"00000000000000000000","DI":"5","HN":"2"})";
    std::vector<qint64> codecTimes;
    std::vector<qint64> echoTimes;
    for (int i = 0; i < kWarmUp + rounds; ++i) {
        qint64 codecNs = 0;
        qint64 echoNs = 0;
        if (!codecRoundTrip(&observer, codecNs) || !echoRoundTrip(echo.serverPort(), command, echoNs)) {
            std::fprintf(stderr, "round %d did not finish\n", i);
            return 1;
        }
        if (i < kWarmUp) continue;
        codecTimes.push_back(codecNs);
        echoTimes.push_back(echoNs);
    }
    const double codecMedian = medianMicroseconds(codecTimes);
    const double echoMedian = medianMicroseconds(echoTimes);
    std::printf("gateway HDD round trips on loopback, %d rounds (median)\n", rounds);
    std::printf("  codec -> TCP -> command server -> \"Local\": %9.1f us\n", codecMedian);
    std::printf("  raw Qt TCP echo of the same bytes:         %9.1f us\n", echoMedian);
    std::printf("  ratio: %.2f\n", codecMedian / echoMedian);
    return 0;
}
