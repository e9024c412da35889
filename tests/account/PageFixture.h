#pragma once

#include "AccountFixture.h"
#include "HudRecorder.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QRegularExpression>

namespace AccountTest {

// The base server's path of the SMS code for a registration or a new password.
inline const QString kVerifyPath = QStringLiteral("user/verify");

// The get-code button's title during the countdown (SmsCountdownTest follows it tick by tick).
inline const QRegularExpression kWaiting(QStringLiteral("^\\d+秒后可重发$"));

struct FreshPageState {
    FreshPageState() {
        TestSupport::freshState();
        Timer::setRate(50);
        registerScenes();
    }
};

// What a test of an account page starts from: a fresh state at a test timer rate with the scenes
// registered, a scripted base server, and a record of everything the busy indicator showed (a
// message shown for 1 s at the test rate is gone before a test could look at it).
struct PageFixture : FreshPageState {
    RoleSimFixture<BaseServerSim> sim{EndpointTable::Server::Base};
    HudRecorder hud;

    BaseServerSim& base() { return sim.server(); }
    bool told(const QString& status) const { return hud.statuses.contains(status); }
};

} // namespace AccountTest
