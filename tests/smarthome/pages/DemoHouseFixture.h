#pragma once

#include "SmartHomePageFixture.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "sim/estate/DemoEstate.h"
#include "sim/gateway/DemoGatewayHouses.h"

#include <memory>

namespace SmartHomePageTest {

// The demo houses a gateway answers as, and the key of the current one.
struct DemoHouses {
    std::unique_ptr<DemoGatewayHouses> houses;
    QString houseKey;
};

// The fixture with the demo house's gateway: the first demo gateway's house is the current house,
// the gateway answers as the demo houses do (`houses`, which a test's own responder may ask in its
// place; they outlast the gateway), and what the gateway sends on its own reaches the app as the
// broadcast listener posts it ("MQTT").
struct DemoHouseFixture : DemoHouses, Fixture {
    DemoHouseFixture() {
        const auto gateways = DemoGateway::load(DemoEstate::kResourcePath);
        if (!gateways || gateways->isEmpty()) qFatal("the demo gateways do not load");
        const DemoGateway& demo = gateways->first();
        houseKey = demo.houseKey();
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QString::number(demo.houseId()), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(QString::number(demo.villageId()), UserDefaultsKeys::ChooseRoomVID);
        houses = std::make_unique<DemoGatewayHouses>(*gateways);
        gateway.script().setResponder([this](const QVariantMap& command) { return houses->answer(command); });
        QObject::connect(
            &gateway, &GatewayCommandSim::gatewayMessage, &gateway, [](const QByteArray& message) {
                NotificationCenter::defaultCenter()->post(
                    PVSHCommonMSg::kMQTT, {}, QJsonDocument::fromJson(message).toVariant().toMap());
            });
    }

    // Waits until a page of the class is on top, at rest and without the busy indicator.
    template <class Page> Page* top() {
        Page* page = nullptr;
        [&] { QTRY_VERIFY((page = qobject_cast<Page*>(nav->topViewController()))); }();
        // A person acts on a page once it has come to rest.
        [&] { QVERIFY(TestSupport::waitUntilStill(page->view())); }();
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return page;
    }
};

} // namespace SmartHomePageTest
