#pragma once

#include "AccountFixture.h"
#include "HudRecorder.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "sim/DemoEstateClient.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/http/EnvelopeServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QTest>
#include <algorithm>
#include <memory>

// An act whose wait the resident cancels (取消) while the server acts on it, or before the server
// has handled it, as the acts-in-doubt tests of the account and property pages stage it.
namespace ActInDoubt {

// The act's answer is kept back once the server acted on it (`acted`); otherwise the act is never
// handled (a silent script, which cancel() clears, so that the next act is handled).
inline void hold(EnvelopeServerSim& server, const QString& path, bool acted) {
    if (acted)
        server.setAfterHandling(server.fullPath(path), SimResponse::Mode::Silent, 0, 1);
    else
        server.setReply(path, SimResponse::silent());
}

// Waits for the act's `sent`th request and its busy indicator, and taps 取消 on it.
inline void cancel(EnvelopeServerSim& server, const QString& path, int sent) {
    QTRY_COMPARE(server.requestsTo(path).size(), sent);
    QTRY_VERIFY(ProgressHUD::hasCancel());
    QVERIFY(ProgressHUD::pressCancel());
    server.clearScript(path);
}

// The world of the acts-in-doubt tests of the account and property pages: a fresh state, the demo
// estate on the base role, 栖木花园 chosen, demo logged in (its password hash kept as the login
// page keeps it), and a navigation stack on screen. Made in a test's init(), gone in its cleanup().
class World {
public:
    // `rate`: the app's timers' rate (Timer::setRate).
    explicit World(double rate) {
        TestSupport::freshState();
        Timer::setRate(rate);
        AccountTest::registerScenes();
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<AccountTest::Stack>();
        AccountTest::selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }
    ~World() {
        m_stack.reset();
        m_base.reset();
        ProgressHUD::dismiss();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Logs that account in as the login page does (the demo password): whether it was let in.
    static bool logIn(const QString& phone = DemoEstateClient::kDemoPhone) {
        if (DemoEstateClient::logIn(phone, DemoEstateClient::kDemoPassword).code() != 200) return false;
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(
            DemoEstateClient::md5(DemoEstateClient::kDemoPassword), QStringLiteral("pwd"));
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        return true;
    }

    DemoEstateServer& server() { return m_base->server(); }
    AccountTest::Stack& stack() { return *m_stack; }

private:
    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    std::unique_ptr<AccountTest::Stack> m_stack;
};

// Whether the busy indicator told a failure (an error message).
inline bool toldFailure(const HudRecorder& hud) {
    return std::any_of(hud.shown.cbegin(), hud.shown.cend(), [](const HudRecorder::Shown& shown) {
        return shown.kind == ProgressHUD::Kind::Error;
    });
}

} // namespace ActInDoubt
