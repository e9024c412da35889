#pragma once

#include "account/HudRecorder.h"
#include "app/AppScenes.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/views/Window.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "sim/estate/CloudServerSim.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "smarthome/pages/SmartHomePageFixture.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QPointer>
#include <QUdpSocket>

namespace AddGatewayTest {

using SmartHomePageTest::kHouseKey; // village 12, house 301

// The scene of the smart-home home page.
inline const QString kHomeScene = QStringLiteral("PVNewSmartHomeFirstPageVC");

// The application's delegate as far as these pages reach it: it counts the MQTT connects asked.
struct RecordingDelegate final : PVAppDelegate {
    int mqttLogins = 0;
    void MQTTLoginServer() override { ++mqttLogins; }
};

using SmartHomePageTest::bind;
using SmartHomePageTest::logIn;

inline QString apExists() {
    return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist);
}

// After a fresh state: the cloud, the gateway's discovery responder and its command port on loopback, a
// logged-in user with house 301, the network on Wi-Fi, a window with a navigation stack.
struct AddGatewayFixture : SmartHomePageTest::FreshState {
    AddGatewayFixture() {
        Timer::setRate(10);
        Timer::setAnswerRate(10); // the probes' waits end in these tests
        delegate = std::make_unique<RecordingDelegate>();
        logIn({bind("301", "青松小区", "3栋301")});
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("0"), UserDefaultsKeys::IsAPExist);
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("home"), "b0");
        if (!cloud.listen() || !udp.listen() || !gateway.listen()) qFatal("a simulator cannot listen");
        EndpointTable::setServer(EndpointTable::Server::Cloud, QStringLiteral("127.0.0.1"), cloud.port());
        EndpointTable::setPort(EndpointTable::Port::GatewayDiscovery, udp.port());
        EndpointTable::setPort(EndpointTable::Port::GatewayCommand, gateway.port());
        // The probe's own port: a free one, as the sandbox gives it.
        QUdpSocket free;
        free.bind(QHostAddress(QHostAddress::LocalHost), 0, QUdpSocket::DontShareAddress);
        EndpointTable::setPort(EndpointTable::Port::GatewayProbeLocal, free.localPort());
        gateway.script().setDefaultAnswer(GatewayAnswer::silent());
        PVAppDelegate::applyNavigationBarAppearance();
        window = new Window;
        delegate->setWindow(window);
        auto* root = new ViewController;
        root->setTitle(QStringLiteral("我的小区"));
        nav = new MLNavigationController(root);
        window->setRootViewController(nav);
        window->show();
    }
    ~AddGatewayFixture() {
        delete window;
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi);
    }
    AddGatewayFixture(const AddGatewayFixture&) = delete;
    AddGatewayFixture& operator=(const AddGatewayFixture&) = delete;

    template <class Page> Page* push() {
        auto* page = new Page;
        nav->pushViewController(page, false);
        return page;
    }
    QString topScene() const {
        ViewController* top = nav->topViewController();
        return QString::fromLatin1(top->metaObject()->className());
    }
    QList<QVariantMap> commands() const {
        QList<QVariantMap> list;
        for (const QByteArray& bytes : gateway.commands())
            list << QJsonDocument::fromJson(bytes).toVariant().toMap();
        return list;
    }

    std::unique_ptr<RecordingDelegate> delegate;
    CloudServerSim cloud;
    GatewayUdpSim udp;
    GatewayCommandSim gateway;
    HudRecorder hud;
    Window* window = nullptr;
    QPointer<MLNavigationController> nav;
};

} // namespace AddGatewayTest
