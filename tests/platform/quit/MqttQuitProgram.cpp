// A program that ends as the app does, for MQTTClientTlsTest: its MQTT client lives for the whole
// process (the app's is a singleton's, never destroyed), connects over TLS to the broker at
// 127.0.0.1 on the port given, trusting the CA file given, and once the broker has accepted it the
// program quits, asking for the disconnect while it quits (as the app's delegate does when it is
// told it will terminate). Exits 0 after a quit, 1 when the broker did not accept it in time.
//
//   nestwick-mqtt-quit PORT CA_FILE
#include "platform/net/MQTTClient.h"

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) return 2;
    constexpr int kGiveUpMs = 10000;
    // Held from a static, as the app's singletons are: never destroyed, and no leak.
    static MQTTClient* client = nullptr;
    client = new MQTTClient(QStringLiteral("quit@00000000000000012301"));
    client->setPort(quint16(arguments.at(1).toUInt()));
    client->setTls(true, arguments.at(2));
    client->setKeepAlive(60);
    client->setCleanSession(true);
    client->setProtocolVersion(MQTTClient::ProtocolVersion::V31);
    client->connectToHost(QStringLiteral("127.0.0.1"), [](int code) {
        if (code == 0) QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, client,
                     [] { client->disconnectWithCompletionHandler({}); });
    QTimer::singleShot(kGiveUpMs, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}
