#include "Sandbox.h"
#include "net/EndpointTable.h"
#include "net/SecretMembers.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Log.h"
#include "sim/door/DoorModuleSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/http/SimHttpServer.h"
#include "sim/payment/PaymentServiceSim.h"
#include "sim/push/PushServiceSim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

// nestwick-sandbox --endpoints FILE [--seed-user ACCOUNT [--password PASSWORD] --app-home DIR]
//                  [--door-module DID] [--pairing-report created|notice|never]
//                  [--payment-address FILE] [--pay-result paid|fail|cancel|silent|lost]
//                  [--push-address FILE] [--silent gateway,door]
//                  [--room-list-delivery ROOM:DELAY[:PARTS],...] [--take-scan-port] [--slow SECONDS]
// Starts the simulated operator servers on 127.0.0.1, writes where they listen to FILE (the app
// reads it through NESTWICK_ENDPOINTS, with every other endpoint on 127.0.0.1 at a free port, the
// app's gateway listener included) and serves until it is stopped. It logs how to log in to the
// demo estate, every SMS code sent and every frame its door module gets. With --seed-user it
// first leaves that demo account logged in in the app's data under DIR, as an older version of
// the app left it. With --door-module the door module serves door DID; without it no module is
// in reach (every connection is closed unanswered). --pairing-report chooses how the demo gateways
// report a pairing they accepted: "CRE" (created, the default) or "NTC" (notice) 3 s later, or never.
// The payment service (the payment apps' side of a payment) listens on a loopback port of its own;
// --payment-address writes its address to FILE (before the endpoint file), for NESTWICK_PAYMENT.
// --pay-result chooses how it ends the payments it accepts: paid (the default), fail or cancel;
// silent never answers (nothing is paid), lost pays and then drops the answer.
// The push service (tools/push.sh KIND sends a push message through it) listens on a loopback port
// of its own too; --push-address writes its address to FILE (before the endpoint file), for
// NESTWICK_PUSH. --silent makes the demo gateways (gateway) or the door module (door, which then
// needs --door-module) answer nothing.
// --room-list-delivery makes the demo gateways answer a room's list (LCD) DELAY seconds late, in
// PARTS pieces on the command port.
// --take-scan-port holds the app's gateway scan port (the settings page's scan), as another program
// on the phone would: the app's bind of it fails.
// --slow makes the operator's HTTP servers (all but the picture and web servers) slow: each answers
// SECONDS late (a fraction allowed), after it has done what the request asks.
int main(int argc, char* argv[]) {
    // The demo mall's pictures are drawn from SVG with text, which needs the GUI's fonts; the
    // sandbox shows no window, so it runs on the offscreen platform whatever the display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SecretMembers::registerWithLog();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nestwick-sandbox"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption endpoints(QStringLiteral("endpoints"),
                                       QStringLiteral("Where to write the endpoint file."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption seedUser(QStringLiteral("seed-user"),
                                      QStringLiteral("Leave this demo account logged in in the app's data."),
                                      QStringLiteral("ACCOUNT"));
    const QCommandLineOption seedPassword(QStringLiteral("password"),
                                          QStringLiteral("The seeded account's password (default 123456)."),
                                          QStringLiteral("PASSWORD"), QStringLiteral("123456"));
    const QCommandLineOption appHome(QStringLiteral("app-home"), QStringLiteral("The app's data root."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption doorModule(QStringLiteral("door-module"),
                                        QStringLiteral("The door the door module serves (its id)."),
                                        QStringLiteral("DID"));
    const QCommandLineOption pairingReport(
        QStringLiteral("pairing-report"),
        QStringLiteral("How the gateways report a pairing: created, notice or never."),
        QStringLiteral("KIND"), QStringLiteral("created"));
    const QCommandLineOption paymentAddress(QStringLiteral("payment-address"),
                                            QStringLiteral("Where to write the payment service's address."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption payResult(
        QStringLiteral("pay-result"), QStringLiteral("How payments end: paid, fail, cancel, silent or lost."),
        QStringLiteral("RESULT"), QStringLiteral("paid"));
    const QCommandLineOption pushAddress(QStringLiteral("push-address"),
                                         QStringLiteral("Where to write the push service's address."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption silent(QStringLiteral("silent"),
                                    QStringLiteral("What answers nothing: gateway, door, comma-separated."),
                                    QStringLiteral("LIST"));
    const QCommandLineOption roomListDelivery(
        QStringLiteral("room-list-delivery"),
        QStringLiteral("Rooms whose lists come late or in pieces: ROOM:DELAY[:PARTS], comma-separated."),
        QStringLiteral("LIST"));
    const QCommandLineOption slow(
        QStringLiteral("slow"), QStringLiteral("Seconds every answer of the operator's servers comes late."),
        QStringLiteral("SECONDS"), QStringLiteral("0"));
    const QCommandLineOption takeScanPort(QStringLiteral("take-scan-port"),
                                          QStringLiteral("Hold the app's gateway scan port."));
    parser.addOptions({endpoints, seedUser, seedPassword, appHome, doorModule, pairingReport, paymentAddress,
                       payResult, pushAddress, silent, roomListDelivery, takeScanPort, slow});
    parser.process(app);
    if (!parser.isSet(endpoints)) {
        std::fprintf(stderr, "nestwick-sandbox: --endpoints FILE is required\n");
        return 2;
    }

    Sandbox sandbox;
    sandbox.setAppInAnotherProcess(true);
    if (parser.isSet(doorModule)) {
        bool ok = false;
        const uint door = parser.value(doorModule).toUInt(&ok);
        if (!ok || door > 0xFFFF) {
            std::fprintf(stderr, "nestwick-sandbox: --door-module needs a door id from 0 to 65535\n");
            return 2;
        }
        sandbox.setDoorModule(quint32(door));
    }
    const QStringList silentParts = parser.value(silent).split(u',', Qt::SkipEmptyParts);
    for (const QString& part : silentParts) {
        if (part != QLatin1String("gateway") && part != QLatin1String("door")) {
            std::fprintf(stderr, "nestwick-sandbox: --silent takes gateway and door, comma-separated\n");
            return 2;
        }
    }
    if (silentParts.contains(QLatin1String("door")) && !parser.isSet(doorModule)) {
        std::fprintf(stderr, "nestwick-sandbox: --silent door needs --door-module DID\n");
        return 2;
    }
    sandbox.setSilentGateway(silentParts.contains(QLatin1String("gateway")));
    sandbox.setSilentDoorModule(silentParts.contains(QLatin1String("door")));
    const QHash<QString, DemoGatewayHouses::PairingReport::Kind> reports{
        {QStringLiteral("created"), DemoGatewayHouses::PairingReport::Kind::Created},
        {QStringLiteral("notice"), DemoGatewayHouses::PairingReport::Kind::Notice},
        {QStringLiteral("never"), DemoGatewayHouses::PairingReport::Kind::Never}};
    const QString report = parser.value(pairingReport);
    if (!reports.contains(report)) {
        std::fprintf(stderr, "nestwick-sandbox: --pairing-report takes created, notice or never\n");
        return 2;
    }
    DemoGatewayHouses::PairingReport pairing;
    pairing.kind = reports.value(report);
    sandbox.setPairingReport(pairing);
    const QHash<QString, DemoMallPayments::Outcome> outcomes{
        {QStringLiteral("paid"), DemoMallPayments::Outcome::Paid},
        {QStringLiteral("fail"), DemoMallPayments::Outcome::Failed},
        {QStringLiteral("cancel"), DemoMallPayments::Outcome::Cancelled},
        {QStringLiteral("silent"), DemoMallPayments::Outcome::Paid},
        {QStringLiteral("lost"), DemoMallPayments::Outcome::Paid}};
    const QString outcome = parser.value(payResult);
    if (!outcomes.contains(outcome)) {
        std::fprintf(stderr, "nestwick-sandbox: --pay-result takes paid, fail, cancel, silent or lost\n");
        return 2;
    }
    sandbox.setPayOutcome(outcomes.value(outcome));
    const auto deliveries = DemoGatewayHouses::readDeliveries(parser.value(roomListDelivery));
    if (!deliveries) {
        std::fprintf(stderr,
                     "nestwick-sandbox: --room-list-delivery takes ROOM:DELAY[:PARTS], comma-separated\n");
        return 2;
    }
    sandbox.setRoomListDeliveries(*deliveries);
    sandbox.setScanPortTaken(parser.isSet(takeScanPort));
    bool slowOk = false;
    const double slowSeconds = parser.value(slow).toDouble(&slowOk);
    if (!slowOk || slowSeconds < 0 || slowSeconds > 3600) {
        std::fprintf(stderr, "nestwick-sandbox: --slow takes seconds from 0 to 3600\n");
        return 2;
    }
    if (!sandbox.start()) {
        std::fprintf(stderr, "nestwick-sandbox: could not listen on 127.0.0.1\n");
        return 1;
    }
    if (slowSeconds > 0) {
        for (EndpointTable::Server role : EndpointTable::allServers()) {
            if (role == EndpointTable::Server::Image || role == EndpointTable::Server::Web) continue;
            if (SimHttpServer* server = sandbox.server(role))
                server->setAnswerDelay(qRound(slowSeconds * 1000));
        }
        Log::write(QStringLiteral("servers: slow, every answer of the operator's servers comes %1 s late")
                       .arg(slowSeconds));
    }
    for (const QString& line : sandbox.demoEstate()->welcomeLines())
        Log::write(line);
    const std::optional<quint32> door = sandbox.doorModule()->doorId();
    Log::write(
        door ? QStringLiteral("door module: on 127.0.0.1:%1, serving door %2%3")
                   .arg(sandbox.doorModule()->port())
                   .arg(*door)
                   .arg(silentParts.contains(QLatin1String("door")) ? QStringLiteral(", silent") : QString())
             : QStringLiteral("door module: on 127.0.0.1:%1, no module in reach (every connection is "
                              "closed unanswered; --door-module DID serves a door)")
                   .arg(sandbox.doorModule()->port()));
    if (parser.isSet(seedUser)) {
        if (!parser.isSet(appHome)) {
            std::fprintf(stderr, "nestwick-sandbox: --seed-user needs --app-home DIR\n");
            return 2;
        }
        DataRoot::setPath(parser.value(appHome));
        QString error;
        if (!sandbox.seedLoggedInUser(parser.value(seedUser), parser.value(seedPassword), &error)) {
            std::fprintf(stderr, "nestwick-sandbox: could not seed %s: %s\n",
                         qPrintable(parser.value(seedUser)), qPrintable(error));
            return 1;
        }
        Log::write(QStringLiteral("sandbox: %1 is logged in in %2, as an older version left it")
                       .arg(parser.value(seedUser), parser.value(appHome)));
    }
    if (outcome == QLatin1String("silent"))
        sandbox.paymentService()->setMisbehaviour(SimResponse::Mode::Silent);
    if (outcome == QLatin1String("lost"))
        sandbox.paymentService()->setMisbehaviour(SimResponse::Mode::Drop, 0, true);
    const QString payment = sandbox.paymentService()->address();
    Log::write(QStringLiteral("payment service: on %1, payments end %2 "
                              "(NESTWICK_PAY_RESULT=paid|fail|cancel|silent|lost)")
                   .arg(payment, outcome));
    if (silentParts.contains(QLatin1String("gateway")))
        Log::write(QStringLiteral("gateways: silent, they answer no discovery and no command"));
    if (report == QLatin1String("notice"))
        Log::write(QStringLiteral("gateways: a pairing is reported with NTC instead of CRE"));
    if (report == QLatin1String("never"))
        Log::write(QStringLiteral("gateways: a pairing is never reported (the pairing pages time out)"));
    if (!parser.value(roomListDelivery).isEmpty())
        Log::write(QStringLiteral("gateways: room lists late or in pieces (ROOM:DELAY[:PARTS]): %1")
                       .arg(parser.value(roomListDelivery)));
    if (parser.isSet(takeScanPort))
        Log::write(
            QStringLiteral("gateway scan port %1 is held by the sandbox: the app's scan cannot bind it")
                .arg(EndpointTable::port(EndpointTable::Port::GatewayScanLocal)));
    const QString push = sandbox.pushService()->address();
    Log::write(QStringLiteral("push service: on %1 (tools/push.sh KIND sends a push message; kinds: %2)")
                   .arg(push, PushServiceSim::kinds().join(u' ')));
    const auto writeAddress = [&parser](const QCommandLineOption& option, const QString& address) {
        if (!parser.isSet(option)) return true;
        QSaveFile file(parser.value(option));
        if (file.open(QIODevice::WriteOnly) && file.write(address.toUtf8() + '\n') >= 0 && file.commit())
            return true;
        std::fprintf(stderr, "nestwick-sandbox: could not write %s\n", qPrintable(parser.value(option)));
        return false;
    };
    if (!writeAddress(paymentAddress, payment) || !writeAddress(pushAddress, push)) return 1;
    if (!sandbox.writeEndpoints(parser.value(endpoints))) {
        std::fprintf(stderr, "nestwick-sandbox: could not write %s\n", qPrintable(parser.value(endpoints)));
        return 1;
    }
    return app.exec();
}
