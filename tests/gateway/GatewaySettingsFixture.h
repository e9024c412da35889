#pragma once

#include "account/HudRecorder.h"
#include "gateway/PVAPSetHelper.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/EndpointTable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "sim/gateway/GatewaySettings.h"
#include "store/UserDefaultsKeys.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>
#include <memory>

namespace GatewaySettingsTest {

// The house 101 of village 12 and the key its messages carry.
inline const QString kSettingsHouseKey = QStringLiteral("00000000000000012101");
inline const QString kPassword = QStringLiteral("888888");

// Every "Local" posted while it lives.
struct LocalAnswers : QObject {
    QList<QVariantMap> posted;
    LocalAnswers() {
        NotificationCenter::defaultCenter()->addObserver(
            this, PVSHCommonMSg::kLocal, [this](const Notification& n) { posted << n.userInfo; });
    }
};

// A fresh state at a test timer rate with the current house 12/101, a gateway's command port on
// 127.0.0.1 (scripted, or answering as a gateway with `settings` once install() is called) and a
// record of the busy indicator.
struct GatewayFixture {
    static constexpr double kRate = 50;
    GatewayCommandSim gateway;
    std::shared_ptr<GatewaySettings> settings;
    std::unique_ptr<HudRecorder> hud;

    GatewayFixture() {
        TestSupport::freshState();
        Timer::setRate(kRate);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QStringLiteral("12"), UserDefaultsKeys::ChooseRoomVID);
        defaults->setObject(QStringLiteral("101"), UserDefaultsKeys::ChooseRoomID);
        if (!gateway.listen()) qFatal("the gateway's command port does not listen");
        EndpointTable::setPort(EndpointTable::Port::GatewayCommand, gateway.port());
        hud = std::make_unique<HudRecorder>();
    }

    // The gateway answers its administration messages with these settings.
    void install() {
        settings = std::make_shared<GatewaySettings>(kSettingsHouseKey, kPassword, QStringLiteral("QIMU-101"),
                                                     QStringLiteral("qimu8888"));
        gateway.script().setAdministration(settings);
    }

    // The commands received, decoded.
    QVariantMap command(int index) const {
        return QJsonDocument::fromJson(gateway.commands().value(index)).toVariant().toMap();
    }
    // The channel's latest message has ended on both sides (its connection and the gateway's
    // closed, its deadline gone) and what the end queued has run: nothing of it can still come.
    bool messageEnded() const {
        const PVAPSetHelper* channel = PVAPSetHelper::shared();
        return QTest::qWaitFor(
                   [&] { return (!channel || !channel->isWaiting()) && gateway.openConnections() == 0; }) &&
               (!channel || TestSupport::waitForTimers(channel));
    }
    bool told(const QString& status) const { return hud->statuses.contains(status); }
    HudRecorder::Shown shown(const QString& status) const { return hud->find(status); }
};

} // namespace GatewaySettingsTest
