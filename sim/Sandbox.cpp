#include "Sandbox.h"

#include "LoopbackEndpoints.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/door/DoorModuleSim.h"
#include "sim/estate/AdvertServerSim.h"
#include "sim/estate/CloudServerSim.h"
#include "sim/estate/DemoCards.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/estate/DemoUserCenter.h"
#include "sim/estate/DemoWebPages.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "sim/gateway/GatewaySettings.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "sim/http/SimHttpServer.h"
#include "sim/mall/DemoMall.h"
#include "sim/mall/DemoMallAddresses.h"
#include "sim/mall/DemoMallMessages.h"
#include "sim/mall/DemoMallOrderDetails.h"
#include "sim/mall/DemoMallOrders.h"
#include "sim/mall/DemoMallServer.h"
#include "sim/mall/MallApiServerSim.h"
#include "sim/mall/MallRestServerSim.h"
#include "sim/payment/PaymentServiceSim.h"
#include "sim/push/PushServiceSim.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>
#include <QUrlQuery>

namespace {
// The HTTP roles; the MQTT broker is not an HTTP server.
constexpr EndpointTable::Server kHttpRoles[] = {
    EndpointTable::Server::Base,    EndpointTable::Server::Advert,   EndpointTable::Server::Cloud,
    EndpointTable::Server::MallApi, EndpointTable::Server::MallRest, EndpointTable::Server::Image,
    EndpointTable::Server::Web,
};

// Each role's own simulator where there is one; the others answer only what is scripted.
std::unique_ptr<SimHttpServer> makeServer(EndpointTable::Server role, const DemoEstateServer* estate) {
    switch (role) {
    case EndpointTable::Server::Base:
        return std::make_unique<DemoEstateServer>();
    case EndpointTable::Server::Advert:
        return std::make_unique<AdvertServerSim>();
    case EndpointTable::Server::Cloud:
        return std::make_unique<CloudServerSim>();
    case EndpointTable::Server::MallApi:
        // The mall knows users only through this estate, so the Base server has to be stored
        // before this one is made. kHttpRoles lists Base first for that, and a new order there
        // must keep it.
        return std::make_unique<DemoMallServer>(estate);
    case EndpointTable::Server::MallRest:
        return std::make_unique<MallRestServerSim>();
    default:
        return std::make_unique<SimHttpServer>();
    }
}

QString md5Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
} // namespace

Sandbox::Sandbox() = default;

Sandbox::~Sandbox() = default;

bool Sandbox::start() {
    // Has to come first: it rewrites the server and port entries, and a later call would undo
    // those set below.
    LoopbackEndpoints::apply(m_appInAnotherProcess ? LoopbackEndpoints::OwnPorts::ChosenNow
                                                   : LoopbackEndpoints::OwnPorts::PickedAtBind);
    if (m_scanPortTaken && !takeScanPort()) return false;
    QString error;
    // Read before any simulator listens, so unreadable gateway data ends the start early.
    const std::optional<QList<DemoGateway>> gateways = DemoGateway::load(DemoEstate::kResourcePath, &error);
    if (!gateways) {
        Log::write(QStringLiteral("demo gateways: ") + error);
        return false;
    }
    m_gateways = *gateways;
    for (EndpointTable::Server role : kHttpRoles) {
        // Within this loop "server" is the local pointer and hides the member function of that
        // name. demoEstate() looks into m_servers, so it gives null for Base itself and the estate
        // server for the roles after it.
        std::unique_ptr<SimHttpServer> server = makeServer(role, demoEstate());
        if (!server->listen()) return false;
        // Only possible after listen(), when the server has a port to tell.
        EndpointTable::setServer(role, QStringLiteral("127.0.0.1"), server->port());
        if (role == EndpointTable::Server::Web) DemoWebPages::serve(*server);
        if (role == EndpointTable::Server::Image) {
            // This mall is there just to register the pictures and goes at the end of the block;
            // the mall server loads its own. Here a failed load ends the start, while the mall
            // server alone would go on with an empty mall.
            const std::optional<DemoMall> mall = DemoMall::load(DemoMall::kResourcePath, &error);
            if (!mall) {
                Log::write(QStringLiteral("demo mall: ") + error);
                return false;
            }
            mall->servePictures(*server);
        }
        // Comes last in the loop, since the local pointer is empty after the move.
        m_servers[role] = std::move(server);
    }
    // All HTTP roles have their server from here on, so the lookups are not null. The static casts
    // rely on the types that makeServer() creates: a role that gets another class there needs its
    // casts changed here.
    DemoMallMessages::serve(demoEstate(),
                            static_cast<MallApiServerSim*>(server(EndpointTable::Server::MallApi)));
    DemoCards::serve(static_cast<DemoMallServer*>(server(EndpointTable::Server::MallApi))->mall(),
                     static_cast<AdvertServerSim*>(server(EndpointTable::Server::Advert)),
                     Clock::now().toLocalTime().date());
    static_cast<MallRestServerSim*>(server(EndpointTable::Server::MallRest))
        ->setPayload(
            QStringLiteral("GET"), QStringLiteral("invoiceCategories"),
            static_cast<DemoMallServer*>(server(EndpointTable::Server::MallApi))->mall().invoiceCategories());
    auto* mallApi = static_cast<DemoMallServer*>(server(EndpointTable::Server::MallApi));
    DemoMallOrders::Book orders = DemoMallOrders::serveBook(
        mallApi, QString(), [mallApi](const QString& account, const QVariantMap& order) {
            mallApi->orderCancelled(account, order);
        });
    DemoMallAddresses::Book addresses = DemoMallAddresses::serveBook(mallApi);
    // The checkout and the order details are given both books, so the start cannot go on without
    // either.
    if (!orders || !addresses) return false;
    mallApi->attachCheckout(orders, addresses);
    const DemoWallet::Book wallets = DemoUserCenter::serve(
        demoEstate(), mallApi, static_cast<AdvertServerSim*>(server(EndpointTable::Server::Advert)), orders);
    // The callback holds its own copy of the book, because wallets is a local of start() and
    // prizes can be credited after it has returned.
    demoEstate()->setCashPrizes([wallets](qint64 uid, double yuan, const QDateTime& when) {
        DemoWallet::credit(wallets, uid, yuan, DemoWallet::kDoorPrizeEvent, when);
    });
    // The photos of custom service requests are served by the image server, from memory.
    mallApi->setPictureShelf([images = QPointer<SimHttpServer>(server(EndpointTable::Server::Image)),
                              serial = 0](const QByteArray& jpeg) mutable {
        // The pointer turns null if the image server is deleted first; the empty path then tells
        // that nothing was stored.
        if (!images) return QString();
        // The counter lives in the callback itself, hence the mutable, and grows with each
        // picture: custom-1.jpg, custom-2.jpg and so on. No two pictures of a run share a path.
        const QString path = DemoMall::kPicturePrefix + QStringLiteral("custom-%1.jpg").arg(++serial);
        images->route(QStringLiteral("GET"), path, [jpeg](const SimRequest&) {
            return SimResponse::bytes(jpeg, QByteArrayLiteral("image/jpeg"));
        });
        return path;
    });
    DemoMallOrderDetails::serve(
        mallApi, static_cast<MallRestServerSim*>(server(EndpointTable::Server::MallRest)), orders, addresses);
    m_paymentService =
        std::make_unique<PaymentServiceSim>(DemoMallPayments::serve(mallApi, orders, demoEstate()));
    // Set before listen(), so that the first request already meets the chosen outcome.
    m_paymentService->setOutcome(m_payOutcome);
    m_paymentService->setLogging(true);
    if (!m_paymentService->listen()) return false;
    m_pushService = std::make_unique<PushServiceSim>();
    m_pushService->setLogging(true);
    if (!m_pushService->listen()) return false;
    m_doorModule = std::make_unique<DoorModuleSim>();
    m_doorModule->setDoorId(m_doorModuleDoor);
    // A silent module still listens and gets its table entry. Without them the app would reach the
    // reserved port, where a connection is refused at once, which is a different case from no
    // answer.
    if (m_silentDoorModule) m_doorModule->setBehaviour(DoorModuleSim::Behaviour::Silent);
    m_doorModule->setLogging(true);
    if (!m_doorModule->listen()) return false;
    EndpointTable::setPort(EndpointTable::Port::DoorModule, m_doorModule->port());
    m_gatewayCommands = std::make_unique<GatewayCommandSim>();
    m_gatewayCommands->setLogging(true);
    m_gatewayCommands->script().setDefaultAnswer(GatewayAnswer::silent());
    if (!m_gatewayCommands->listen()) return false;
    EndpointTable::setPort(EndpointTable::Port::GatewayCommand, m_gatewayCommands->port());
    m_mqttBroker = std::make_unique<MqttBrokerSim>();
    m_mqttBroker->setLogging(true);
    m_mqttBroker->script().setDefaultAnswer(GatewayAnswer::silent());
    if (!m_mqttBroker->listen()) return false;
    EndpointTable::setServer(EndpointTable::Server::Mqtt, QStringLiteral("127.0.0.1"), m_mqttBroker->port());
    // The broker uses the command port's script, so a command has the same responder by either way
    // and changes the same house states. The command simulator therefore has to exist before this
    // line.
    m_mqttBroker->answerFrom(&m_gatewayCommands->script());
    m_houses = std::make_unique<DemoGatewayHouses>(m_gateways);
    m_houses->setPairingReport(m_pairingReport);
    for (auto it = m_roomListDeliveries.constBegin(); it != m_roomListDeliveries.constEnd(); ++it)
        m_houses->setRoomListDelivery(it.key(), it.value());
    // The responder holds a plain pointer. If m_houses is ever replaced, a new responder has to be
    // set with it.
    m_gatewayCommands->script().setResponder(
        [houses = m_houses.get()](const QVariantMap& command) { return houses->answer(command); });
    if (!startGateways()) return false;
    if (!startFirstLoginsAndRecords()) return false;
    // Must follow startGateways(), which creates m_gatewayUdp. As the receiver, that object also
    // ends the connection when it is deleted, so the pointer in the lambda is not used after that.
    QObject::connect(m_gatewayCommands.get(), &GatewayCommandSim::gatewayMessage, m_gatewayUdp.get(),
                     [udp = m_gatewayUdp.get()](const QByteArray& message) { udp->broadcast(message); });
    // Last, because the steps above set the discovery answers, the administration and the
    // responder; silence set earlier would be overwritten by them.
    if (m_silentGateway) silenceGateways();
    return true;
}

bool Sandbox::takeScanPort() {
    // For an app in this process the entry is 0 until the app binds, and binding 0 here would hold
    // just some free port and not the app's.
    if (!m_appInAnotherProcess) {
        Log::write(
            QStringLiteral("gateway scan port: only an app in another process has one chosen beforehand"));
        return false;
    }
    // A member, so that the port stays taken after this function returns. The app reads the same
    // port from the endpoint table and finds it in use.
    m_scanPortHolder = std::make_unique<QUdpSocket>();
    const quint16 port = EndpointTable::port(EndpointTable::Port::GatewayScanLocal);
    if (m_scanPortHolder->bind(QHostAddress(EndpointTable::listenAddress()), port,
                               QAbstractSocket::DontShareAddress))
        return true;
    Log::write(QStringLiteral("gateway scan port %1 cannot be held: %2")
                   .arg(port)
                   .arg(m_scanPortHolder->errorString()));
    return false;
}

void Sandbox::silenceGateways() {
    // The gateways in m_newGateways are silenced along with the demo houses' own.
    for (const DemoGateway& gateway : m_gateways + m_newGateways)
        m_gatewayUdp->setDiscovery(gateway.houseKey(), GatewayUdpSim::Discovery::Silent);
    // Settings messages and house commands are answered separately, so both have to be turned off.
    // The broker answers from this script too, so commands over MQTT fall silent with them.
    GatewayScript& script = m_gatewayCommands->script();
    script.setAdministration(nullptr);
    // A silent answer and not an empty result: an empty one would leave the command to the script.
    script.setResponder([](const QVariantMap&) { return GatewayAnswer::silent(); });
}

bool Sandbox::startGateways() {
    m_gatewayUdp = std::make_unique<GatewayUdpSim>();
    m_gatewayUdp->setLogging(true);
    if (!m_gatewayUdp->listen()) return false;
    EndpointTable::setPort(EndpointTable::Port::GatewayDiscovery, m_gatewayUdp->port());
    // Takes the entry as it stands now: the port chosen by apply() for an app in another process,
    // and 0 for one in this process, whose port is known only once it binds.
    m_gatewayUdp->setBroadcastPort(EndpointTable::port(EndpointTable::Port::GatewayBroadcast));
    auto* cloud = static_cast<CloudServerSim*>(server(EndpointTable::Server::Cloud));
    for (const DemoGateway& gateway : std::as_const(m_gateways)) {
        // The gateway had its first login from the house's first resident.
        const QList<DemoEstate::Binding> residents = demoEstate()->estate().bindingsOn(gateway.houseId());
        // A house without residents has an empty owner; first() on an empty list is not allowed,
        // hence the test.
        const QString owner = residents.isEmpty() ? QString() : QString::number(residents.first().uid);
        m_gatewayUdp->setDiscovery(gateway.houseKey(), GatewayUdpSim::Discovery::LoggedIn,
                                   gateway.gatewayId(), owner);
        cloud->addGatewayHouse(gateway.houseKey());
    }
    // The command port is one gateway's: the first demo gateway's settings answer its
    // administration messages (its settings login takes its password, which the log tells).
    if (!m_gateways.isEmpty()) {
        const DemoGateway& gateway = m_gateways.first();
        m_gatewayCommands->script().setAdministration(std::make_shared<GatewaySettings>(
            gateway.houseKey(), gateway.password(), gateway.wifiName(), gateway.wifiPassword()));
        Log::write(QStringLiteral("gateway: settings login of house %1 takes the password %2")
                       .arg(gateway.houseKey(), gateway.password()));
    }
    // Each gateway's demo alarm, once, a few seconds after its first discovery answer.
    QObject::connect(m_gatewayUdp.get(), &GatewayUdpSim::discoveryAnswered, m_gatewayUdp.get(),
                     [this](const QString& houseKey) {
                         if (m_alarmed.contains(houseKey)) return;
                         // Marked before the search, so later discovery answers of the same house
                         // return at once, even when it has no alarm to send.
                         m_alarmed.insert(houseKey);
                         for (const DemoGateway& gateway : std::as_const(m_gateways)) {
                             // Skipping gateways without an alarm is what makes the use of
                             // alarm()-> below valid.
                             if (gateway.houseKey() != houseKey || !gateway.alarm()) continue;
                             // Built now, so the message carries the time of the discovery answer
                             // and not of the later broadcast. The timer's lambda takes it by
                             // value, since this call is over by then.
                             const QByteArray alarm = GatewayUdpSim::alarm(
                                 QStringLiteral("BCM"), houseKey,
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                 gateway.alarmDetails(), gateway.alarm()->text);
                             GatewayUdpSim* udp = m_gatewayUdp.get();
                             Timer::after(kDemoAlarmDelay, udp, [udp, alarm] { udp->broadcast(alarm); });
                         }
                     });
    return true;
}

const DemoGateway* Sandbox::gatewayOfHouse(qint64 houseId) const {
    // Searches the demo gateways only, not m_newGateways. The pointer leads into the list and
    // holds until the list changes.
    for (const DemoGateway& gateway : m_gateways)
        if (gateway.houseId() == houseId) return &gateway;
    return nullptr;
}

bool Sandbox::writeEndpoints(const QString& path) const {
    return EndpointTable::save(path);
}

SimHttpServer* Sandbox::server(EndpointTable::Server role) const {
    auto it = m_servers.find(role);
    // Null until start() has stored that role, and also for Mqtt, whose broker is not kept in
    // m_servers.
    return it == m_servers.end() ? nullptr : it->second.get();
}

DemoEstateServer* Sandbox::demoEstate() const {
    // qobject_cast passes a null through, so this is null as long as the Base server is not up.
    return qobject_cast<DemoEstateServer*>(server(EndpointTable::Server::Base));
}

bool Sandbox::seedLoggedInUser(const QString& account, const QString& password, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    SimHttpServer* base = server(EndpointTable::Server::Base);
    if (!base) return fail(QStringLiteral("the sandbox is not started"));

    // The device id as the login page makes it: the account's MD5 with the time.
    const QString imei =
        md5Hex(account + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz000")));
    // The login sends this MD5, and the saved record keeps the same value under "pwd"; the plain
    // password goes no further.
    const QString pwd = md5Hex(password);
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("account"), account);
    form.addQueryItem(QStringLiteral("password"), pwd);
    form.addQueryItem(QStringLiteral("imei"), imei);
    QNetworkRequest request(base->url(QStringLiteral("/ci/user/login")));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Whichever comes first, the end of the reply or ten seconds, quits the loop, and isFinished()
    // below tells which it was. The loop is the timer's context, so a timer still pending after a
    // quick answer goes with it.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!reply->isFinished()) {
        reply->abort();
        reply->deleteLater();
        return fail(QStringLiteral("the base server did not answer the login"));
    }
    // A failed request or a body that is not JSON gives an empty map here and ends below as a
    // refused login with an empty message.
    const QVariantMap envelope = QJsonDocument::fromJson(reply->readAll()).toVariant().toMap();
    reply->deleteLater();
    const QVariantMap result = envelope.value(QStringLiteral("result")).toMap();
    // Compared as text, so the code may come as 200 or "200". A success without a result counts as
    // refused as well, since there would be nothing to save.
    if (envelope.value(QStringLiteral("code")).toString() != QLatin1String("200") || result.isEmpty())
        return fail(
            QStringLiteral("login refused: %1").arg(envelope.value(QStringLiteral("msg")).toString()));

    // The server's result is kept whole, with the two values added that only the caller's side
    // knows.
    QVariantMap record = result;
    record.insert(QStringLiteral("userName"), account);
    record.insert(QStringLiteral("pwd"), pwd);
    UserInfoHelper::share()->saveUserInfoWith(record);
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setBool(true, UserDefaultsKeys::IsLogin);
    defaults->setBool(false, UserDefaultsKeys::HasAutoLogin302);
    defaults->setObject(account, UserDefaultsKeys::UserName);
    defaults->setObject(record.value(QStringLiteral("user")).toMap().value(QStringLiteral("phone")),
                        UserDefaultsKeys::UserPhone);
    defaults->setObject(imei, UserDefaultsKeys::UserImei);
    const QVariantList binds = record.value(QStringLiteral("bind")).toList();
    // The first bound house becomes the chosen one. For an account without houses, the earlier
    // choice is left as it was.
    if (!binds.isEmpty()) {
        const QVariantMap house = binds.first().toMap();
        defaults->setObject(house.value(QStringLiteral("hid")).toString(), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(house.value(QStringLiteral("vid")).toString(), UserDefaultsKeys::ChooseRoomVID);
        QVariantMap village;
        // All four keys are set in any case; one that the house lacks gets an invalid value.
        for (const char* key : {"des", "vid", "lat", "lng"})
            village.insert(QLatin1String(key), house.value(QLatin1String(key)));
        UserInfoHelper::share()->saveSelectVillageDic(village);
    }
    // A write that fails makes the whole call fail, although the server has accepted the login by
    // then.
    if (!defaults->synchronize()) return fail(QStringLiteral("could not write %1").arg(defaults->filePath()));
    return true;
}
