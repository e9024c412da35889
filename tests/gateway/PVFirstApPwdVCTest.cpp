#include "gateway/PVFirstApPwdVC.h"
#include "AddGatewayFixture.h"
#include "gateway/PVSHAPHelper.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "smarthome/pages/PVNewSmartHomeFirstPageVC.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/Finger.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace AddGatewayTest;

namespace {
GatewayAnswer firstLoginAnswer(const QString& rs, const QVariant& text = {}) {
    const QVariantList rooms{QVariantMap{{"RI", "1"}, {"RN", "场景"}, {"RT", "1"}, {"II", "0"}},
                             QVariantMap{{"RI", "3"}, {"RN", "客厅"}, {"RT", "0"}, {"II", "1"}}};
    const QVariantList shortcuts{
        QVariantMap{{"DI", "11"}, {"DN", "客厅灯"}, {"DS", "1"}, {"DT", "2"}, {"CT", "3"}, {"II", "0"}}};
    return GatewayAnswer::reply(QStringLiteral("CNT"), rs, text,
                                QVariantMap{{"CR", rooms}, {"CD", shortcuts}, {"UF", "7"}});
}
} // namespace

// The first login of a gateway on the home network, against the gateway's command port on
// loopback: what is sent, the answers, the pending state of the next button and where it leads.
class PVFirstApPwdVCTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AddGatewayFixture> f;

    // The add-gateway page has found the gateway at home: link "nullAP", its address stored.
    PVFirstApPwdVC* showPage() {
        f->delegate->setServerOrWifi(PVAppDelegate::kLinkNullAP);
        PVSHAPHelper::saveHost(QStringLiteral("127.0.0.1"));
        auto* page = new PVFirstApPwdVC;
        page->setMacStr(QStringLiteral("127.0.0.1"));
        f->nav->pushViewController(page, false);
        return page;
    }
    static void enter(PVFirstApPwdVC* page, const QString& password) {
        page->pwdTxf()->setText(password);
        Finger::tap(page->nextBtnOutlet());
    }

private Q_SLOTS:
    void init() { f = std::make_unique<AddGatewayFixture>(); }
    void cleanup() { f.reset(); }

    void looks_data() {
        QTest::addColumn<bool>("onWifi");
        QTest::addColumn<QString>("wifiName");
        QTest::newRow("on Wi-Fi") << true << "home";
        QTest::newRow("no Wi-Fi name") << false << "tavimo";
    }
    void looks() {
        QFETCH(bool, onWifi);
        QFETCH(QString, wifiName);
        if (!onWifi) Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        PVFirstApPwdVC* page = showPage();
        QCOMPARE(page->wifiNameOutlet()->text(), wifiName);
        QCOMPARE(page->title(), QStringLiteral("智慧家庭"));
        auto* back = page->navigationItem()->leftBarButtonItem();
        QVERIFY(back && back->customView());
        QCOMPARE(back->customView()->size(), QSize(11, 20));
    }

    void emptyPasswordSendsNothing() {
        PVFirstApPwdVC* page = showPage();
        enter(page, QString());
        QTRY_VERIFY(f->hud.statuses.contains(PVFirstApPwdVC::kEnterPassword));
        QCOMPARE(f->gateway.connectionsBeforeMarker(), 0);
    }

    // A success stores the rooms and shortcuts and opens the home page; a "TT" shows in the error
    // look whatever "RS" says. The password goes as typed, blanks and all.
    void success_data() {
        QTest::addColumn<QString>("rs");
        QTest::addColumn<QString>("text");
        QTest::newRow("200") << "200"
                             << "";
        QTest::newRow("201 with a text") << "201"
                                         << "网关已绑定";
    }
    void success() {
        QFETCH(QString, rs);
        QFETCH(QString, text);
        f->gateway.script().setAnswer("CNT",
                                      firstLoginAnswer(rs, text.isEmpty() ? QVariant() : QVariant(text)));
        PVFirstApPwdVC* page = showPage();
        enter(page, QStringLiteral(" my pass "));
        QTRY_COMPARE(f->topScene(), kHomeScene);
        const QVariantMap sent = f->commands().first();
        QCOMPARE(sent, (QVariantMap{{"MT", "CNT"},
                                    {"UI", kHouseKey},
                                    {"MC", "127.0.0.1"},
                                    {"PW", " my pass "},
                                    {"UA", "demo"},
                                    {"ID", "88"},
                                    {"UF", "0"},
                                    {"HI", "301"}}));
        QCOMPARE(apExists(), QStringLiteral("1"));
        QCOMPARE(f->delegate->serverOrWifi(), PVAppDelegate::kLinkWifi);
        QCOMPARE(PVDoorShortKeyAPI::share()->getSmartHomeRoomData().size(), 2);
        QCOMPARE(PVDoorShortKeyAPI::share()->getSmartHomeShortCutVidHid().size(), 1);
        if (!text.isEmpty()) QCOMPARE(f->hud.find(text).kind, ProgressHUD::Kind::Error);
        // The login page stays below the new home page.
        QCOMPARE(f->nav->viewControllers().size(), 3);
    }

    // With a home page on the stack the login goes back to it instead of opening a second one.
    void returnsToTheHomePageOnTheStack() {
        f->gateway.script().setAnswer("CNT", firstLoginAnswer("200"));
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        f->delegate->setServerOrWifi(PVAppDelegate::kLinkWifi);
        PVSHAPHelper::saveHost(QStringLiteral("127.0.0.1"));
        auto* home = new PVNewSmartHomeFirstPageVC;
        f->nav->pushViewController(home, false);
        QTRY_COMPARE(f->gateway.commands().size(), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        PVFirstApPwdVC* page = showPage();
        enter(page, QStringLiteral("666888"));
        QTRY_COMPARE(f->nav->topViewController(), home);
        QCOMPARE(f->nav->viewControllers().size(), 2);
    }

    // A refusal shows the gateway's reason, stores nothing and lets the resident try again.
    void refusalAllowsAnotherTry() {
        f->gateway.script().setAnswer("CNT", firstLoginAnswer("300", QStringLiteral("网关密码错误")));
        PVFirstApPwdVC* page = showPage();
        enter(page, QStringLiteral("wrong"));
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("网关密码错误")));
        QCOMPARE(f->hud.find(QStringLiteral("网关密码错误")).kind, ProgressHUD::Kind::Error);
        QVERIFY(page->sendFlag());
        QCOMPARE(f->nav->topViewController(), page);
        QCOMPARE(apExists(), QStringLiteral("0"));
        QVERIFY(PVDoorShortKeyAPI::share()->getSmartHomeRoomData().isEmpty());
        // The reason covers the window for 1 s.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        enter(page, QStringLiteral("wrong again"));
        QTRY_COMPARE(f->gateway.commands().size(), 2);
    }

    // While an answer is awaited a second press sends nothing; the sender's missing answer says
    // to check the network and frees the button.
    void oneRequestAtATime() {
        PVFirstApPwdVC* page = showPage();
        enter(page, QStringLiteral("666888"));
        QTRY_COMPARE(f->gateway.commands().size(), 1);
        QVERIFY(!page->sendFlag());
        // The busy indicator covers the window; the button's action itself is pressed again.
        page->connect(page->nextBtnOutlet());
        QTRY_VERIFY(f->hud.statuses.contains(PVFirstApPwdVC::kCheckNetwork));
        QCOMPARE(f->gateway.commands().size(), 1);
        QVERIFY(page->sendFlag());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        Finger::tap(page->nextBtnOutlet());
        QTRY_COMPARE(f->gateway.commands().size(), 2);
    }

    // Cancelling the wait frees the button at once; the late answer is dropped.
    void cancelFreesTheButton() {
        GatewayAnswer late = firstLoginAnswer("200");
        late.delay = 1;
        f->gateway.script().setAnswer("CNT", late);
        PVFirstApPwdVC* page = showPage();
        enter(page, QStringLiteral("666888"));
        QTRY_COMPARE(f->gateway.commands().size(), 1);
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(page->sendFlag());
        // The late answer reaches the sender and stops its reply timer: dropped by then.
        QVERIFY(TestSupport::waitForTimers(PVSHCommonMSg::share()));
        QCOMPARE(f->nav->topViewController(), page);
        QCOMPARE(apExists(), QStringLiteral("0"));
        f->gateway.script().setAnswer("CNT", firstLoginAnswer("200"));
        Finger::tap(page->nextBtnOutlet());
        QTRY_COMPARE(f->topScene(), kHomeScene);
        // The home page may ask the gateway for its own data once it shows; the second command
        // is the new login.
        QVERIFY(f->gateway.commands().size() >= 2);
        QCOMPARE(f->commands().at(1).value("MT").toString(), QStringLiteral("CNT"));
        QCOMPARE(f->commands().at(1).value("PW").toString(), QStringLiteral("666888"));
    }
};

NW_TEST(PVFirstApPwdVCTest)
#include "PVFirstApPwdVCTest.moc"
