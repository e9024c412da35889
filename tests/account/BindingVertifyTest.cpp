#include "AccountFixture.h"
#include "HudRecorder.h"
#include "account/PVBindingVertify.h"
#include "account/PVVillageManagerVC.h"
#include "platform/foundation/Timer.h"
#include "sim/estate/BaseServerSim.h"
#include "store/NotificationNames.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <memory>

using namespace AccountTest;
using VertifyPage = PVBindingVertify;

namespace {
const QVariantMap kWaitingHouse{
    {"hid", 6031}, {"vid", 102}, {"des", "竹溪苑"}, {"det", "1幢2单元201室"}, {"pos", "西湖区教工路19号"}};
const QVariantMap kBoundHouse{
    {"hid", 6031}, {"vid", 102}, {"des", "竹溪苑"}, {"det", "1幢2单元201室"}, {"pos", "西湖区教工路19号"},
    {"bid", 7}};

QLineEdit* phoneField(VertifyPage* page) {
    return field(page->view(), "phoneNumTf");
}
QLineEdit* vertifyCodeField(VertifyPage* page) {
    return field(page->view(), "vertifyCodeTf");
}
} // namespace

// Binding a waiting house by SMS code: the checks before anything is sent, the delayed bind
// request, what a binding stores, and the management page below loading again.
class BindingVertifyTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    BaseServerSim& base() { return m_base->server(); }

    VertifyPage* openPage(Stack& stack) {
        auto* page = new VertifyPage;
        page->setHouseDic(kWaitingHouse);
        return stack.push(page);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        logInAs(QStringLiteral("10001"));
        base().setPayload("user/bind/verify", QVariantMap{{"session_id", "sms-3"}});
    }
    void cleanup() { m_base.reset(); }

    void checksBeforeSending_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("message");
        QTest::newRow("a code for no phone number") << "1380000000"
                                                    << ""
                                                    << "sendMsgBtn"
                                                    << "请输入正确的手机号码！";
        QTest::newRow("binding without a code") << "13800000001"
                                                << ""
                                                << "bindBtn"
                                                << "验证码不能为空";
    }
    // Each refusal is the status message (not an alert) and sends nothing.
    void checksBeforeSending() {
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(QString, buttonName);
        QFETCH(QString, message);
        HudRecorder hud;
        Stack stack;
        VertifyPage* page = openPage(stack);
        QCOMPARE(page->title(), QStringLiteral("绑定房间"));
        QCOMPARE(label(page->view(), "villageLabel")->text(), QStringLiteral("竹溪苑"));
        QCOMPARE(label(page->view(), "houseLabel")->text(), QStringLiteral("1幢2单元201室"));
        phoneField(page)->setText(phone);
        vertifyCodeField(page)->setText(code);
        tap(button(page->view(), buttonName));
        QCOMPARE(hud.find(message).image, QStringLiteral("public_showInfo"));
        QVERIFY(!alert());
        QVERIFY(baseMarkerAnswered());
        QCOMPARE(base().requestsTo("user/bind/verify").size(), 0);
        QCOMPARE(base().requestsTo("user/bind").size(), 0);
    }

    // The code for the record's house; the bind request 0.3 s after the tap with the record's
    // "hid", the code and the session id. Then the bind list stored and announced, "localDoorMsg"
    // "0", the alert, and after it the management page below loads again and this page is gone.
    void bindingReloadsTheManagementPage() {
        // As the server answers: the management page's load ("version" "1") gets both lists, the
        // bind list fetched after the binding only the bound houses.
        base().route(QStringLiteral("GET"), base().fullPath(QStringLiteral("user/req/binds")),
                     [this](const SimRequest& request) {
                         const bool both =
                             request.queryItems.value("version").toString() == QLatin1String("1");
                         return SimResponse::json(base().successEnvelope(
                             both ? QVariant(QVariantMap{{"bind", QVariantList{kBoundHouse}},
                                                         {"unbind", QVariantList()}})
                                  : QVariant(QVariantList{kBoundHouse})));
                     });
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("9"), UserDefaultsKeys::LocalDoorMsg);
        NotificationCounter loginOk(NotificationNames::LoginOk);
        Stack stack;
        auto* manager = stack.push(new PVVillageManagerVC);
        QTRY_COMPARE(base().requestsTo("user/req/binds").size(), 1);
        VertifyPage* page = openPage(stack);

        phoneField(page)->setText(QStringLiteral("13800000001"));
        tap(button(page->view(), "sendMsgBtn"));
        QTRY_VERIFY(page->countdown()->isRunning());
        const SimRequest code = base().requestsTo("user/bind/verify").first();
        const QVariantMap expectedCode{
            {"uid", "10001"}, {"hid", "6031"}, {"phone", "13800000001"}, {"type", "0"}};
        for (auto it = expectedCode.cbegin(); it != expectedCode.cend(); ++it)
            QCOMPARE(code.queryItems.value(it.key()).toString(), it.value().toString());

        base().setPayload("user/bind", QVariantMap());
        vertifyCodeField(page)->setText(QStringLiteral("123456"));
        QElapsedTimer clock;
        clock.start();
        tap(button(page->view(), "bindBtn"));
        QVERIFY(!button(page->view(), "bindBtn")->isEnabled());
        QTRY_COMPARE(base().requestsTo("user/bind").size(), 1);
        QVERIFY(clock.elapsed() >= Timer::milliseconds(VertifyPage::kSendDelaySeconds));
        const SimRequest bind = base().requestsTo("user/bind").first();
        const QVariantMap expectedBind{
            {"uid", "10001"}, {"hid", "6031"}, {"code", "123456"}, {"sessionId", "sms-3"}};
        for (auto it = expectedBind.cbegin(); it != expectedBind.cend(); ++it)
            QCOMPARE(bind.form.value(it.key()).toString(), it.value().toString());

        QTRY_COMPARE(alertMessage(), QStringLiteral("恭喜你已成功绑定该房间"));
        QTRY_COMPARE(loginOk.count, 1);
        QCOMPARE(UserInfoHelper::share()->getBindInfo(), QVariantList{kBoundHouse});
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::LocalDoorMsg),
                 QStringLiteral("0"));
        QVERIFY(!page->countdown()->isRunning());
        const qsizetype loadsBefore = base().requestsTo("user/req/binds").size();
        alert()->pressButton(QStringLiteral("确定"));
        QTRY_COMPARE(stack.top(), manager);
        QTRY_COMPARE(base().requestsTo("user/req/binds").size(), loadsBefore + 1);
        QCOMPARE(base().requestsTo("user/req/binds").last().queryItems.value("version").toString(),
                 QStringLiteral("1"));
        QTRY_COMPARE(manager->bindArry(), QVariantList{kBoundHouse});
    }

    // 取消 on the busy indicator before the binding goes (0.3 s after the tap) sends nothing: the
    // indicator goes, the button takes a new tap, and that one binds, once.
    void cancelBeforeSending() {
        base().setPayload("user/bind", QVariantMap());
        Stack stack;
        VertifyPage* page = openPage(stack);
        vertifyCodeField(page)->setText(QStringLiteral("123456"));
        QPushButton* bind = button(page->view(), "bindBtn");
        tap(bind);
        QVERIFY(!bind->isEnabled());
        QVERIFY(ProgressHUD::hasCancel());
        // The moment the binding would have gone: a timer of the same delay, started after it.
        bool due = false;
        QObject moment;
        Timer::after(VertifyPage::kSendDelaySeconds, &moment, [&due] { due = true; });
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(bind->isEnabled());
        QTRY_VERIFY(due);
        QVERIFY(!ProgressHUD::isVisible());
        tap(bind);
        QTRY_COMPARE(alertMessage(), QStringLiteral("恭喜你已成功绑定该房间"));
        QCOMPARE(base().requestsTo("user/bind").size(), 1);
    }

    void refusedBinding_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("refused") << 300;
        QTest::newRow("code 400, as any refusal") << 400;
    }
    // An alert with the server's message; the button takes a new try and the page stays.
    void refusedBinding() {
        QFETCH(int, code);
        base().setMessage("user/bind", code, QStringLiteral("验证码错误"));
        Stack stack;
        VertifyPage* page = openPage(stack);
        vertifyCodeField(page)->setText(QStringLiteral("000000"));
        tap(button(page->view(), "bindBtn"));
        QTRY_COMPARE(alertMessage(), QStringLiteral("验证码错误"));
        QCOMPARE(alert()->title(), QStringLiteral("提示"));
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(button(page->view(), "bindBtn")->isEnabled());
        alert()->pressButton(QStringLiteral("确定"));
        QTRY_VERIFY(!alert());
        QCOMPARE(stack.top(), page);
    }

    // Leaving the page while the countdown runs stops its timer.
    void leavingStopsTheCountdown() {
        Stack stack;
        VertifyPage* page = openPage(stack);
        const QPointer<SmsCountdown> countdown = page->countdown();
        phoneField(page)->setText(QStringLiteral("13800000001"));
        tap(button(page->view(), "sendMsgBtn"));
        QTRY_VERIFY(countdown->isRunning());
        stack.nav->popViewControllerAnimated(false);
        QVERIFY(!countdown || !countdown->isRunning());
    }
};

NW_TEST(BindingVertifyTest)
#include "BindingVertifyTest.moc"
