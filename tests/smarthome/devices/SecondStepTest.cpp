/*
 * Puts the second pairing page on a real navigation stack above the pairing page and, where a test
 * needs one, an owner page, then watches what makes it leave. open() builds that stack for each
 * test. Reports are posted through the shared message listener, the time-out comes from the
 * timers, and the manual way out is a direct back() call. The results are read from the stack's
 * class names, the flag left on the owner and the texts the HUD recorded.
 */
#include "DevicePageFixture.h"
#include "platform/services/AnimatedImageView.h"
#include "smarthome/devices/PVCurtainVC.h"
#include "smarthome/devices/PVNewAirConditionVC.h"
#include "smarthome/devices/PVNewJidingBoxVC.h"
#include "smarthome/devices/PVNewSensorSetCodeSecondVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/devices/PairingGuideView.h"
#include "smarthome/pages/PVNewSceneListTVC.h"

#include <QLabel>

using namespace DevicePageTest;

// The second step of a pairing: its guide by kind, the report that ends it, the time-out, and the
// page it goes back to, past the pairing page, with the panel's new flag.
class SecondStepTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    // The owner, the pairing page and the second step on the stack.
    PVNewSensorSetCodeSecondVC* open(const PVSHDevice::Ptr& record, ViewController* owner) {
        // The owner goes in first, below both pairing pages, because that is where the second step
        // finds it when it returns. With nullptr the pairing page lies directly on the root page.
        if (owner) f->nav->pushViewController(owner, false);
        auto* pairing = new PVNewSensorSetCodeVC;
        // Both pairing pages get the same record.
        pairing->setDeviceMsg(record);
        f->nav->pushViewController(pairing, false);
        auto* page = new PVNewSensorSetCodeSecondVC;
        page->setDeviceMsg(record);
        f->nav->pushViewController(page, false);
        page->view();
        return page;
    }

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every data row, so each row starts with a new stack
    // and a new HUD record.
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void guide_data() {
        QTest::addColumn<QString>("ct");
        QTest::addColumn<QString>("dt");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        // The order is height, width, down location, as guide() reads it: the door contact's
        // picture is 177.5 high, 134.5 wide and has a down location of 31.5.
        QTest::addColumn<QList<double>>("size");
        QTest::newRow("door contact")
            << "6"
            << "0"
            << "SH_doorSensorGif.gif"
            << "将门磁分开，指示灯闪烁一下，此时会提示设备对码成功" << QList<double>{177.5, 134.5, 31.5};
        QTest::newRow("smoke") << "6"
                               << "1"
                               << "SH_smorkSensorGif.gif"
                               << "长按设备按钮，红色指示灯闪烁，发出蜂鸣声，此时会提示设备对码成功"
                               << QList<double>{174, 177, 0};
        QTest::newRow("gas")
            << "6"
            << "2"
            << "SH_rqSensorGif.gif"
            << "长按设备按钮，绿色指示灯熄灭，红色指示灯闪烁并发出蜂鸣声，此时会提示设备对码成功"
            << QList<double>{208, 193, -1};
        QTest::newRow("infrared curtain")
            << "6"
            << "3"
            << "SH_hongwaimulianSensorTwo.gif"
            << "手在设备正前方晃动，红色指示灯和绿色指示灯同时闪亮一次，此时会提示设备对码成功"
            << QList<double>{228, 129, 0};
        QTest::newRow("wide-angle") << "6"
                                    << "4"
                                    << "SH_guangjiaoHongwaiSensor02.gif"
                                    << "手在设备正前方晃动，红色指示灯会闪烁一次，此时会提示设备对码成功"
                                    << QList<double>{201, 198, 0};
        // Picture and size equal those of the door contact (type "0"); only the text tells the two
        // rows apart.
        QTest::newRow("window contact")
            << "6"
            << "5"
            << "SH_doorSensorGif.gif"
            << "将窗磁分开，指示灯闪烁一下，此时会提示设备对码成功" << QList<double>{177.5, 134.5, 31.5};
        QTest::newRow("emergency")
            << "6"
            << "6"
            << "SH_helpSensorGif.gif"
            << "给紧急求助设备安装上电池，按一下设备上的按钮指示灯闪烁，此时会提示设备对码成功"
            << QList<double>{199, 105, 0};
        QTest::newRow("infrared key")
            << "2"
            << "1"
            << "SH_infradeCode01.gif"
            << "将遥控器对准红外转换设备，按下需要对码的按钮，红外转换设备绿灯快闪，此时会提示设备对码成功"
            << QList<double>{116, 320, 62};
        QTest::newRow("curtain") << "5"
                                 << "0"
                                 << "SH_curtainCodeGif.gif"
                                 << "长按窗帘设备上的打开按钮，使其按钮蓝光闪烁，手机提示对码成功，只需要对一"
                                    "个按钮，其余两个按钮都可以使用"
                                 << QList<double>{185, 156, 0};
        // The device type is empty here, so the guide has to be chosen by "1" alone. Height and
        // width match the curtain's; the down location is -1 instead of 0.
        QTest::newRow("scene key")
            << "1"
            << ""
            << "SH_sceneCodeGif.gif"
            << "按一下设备上的场景按钮，手机APP提示对码成功；\n注意每个场景按钮都需要与手机APP对码；"
            << QList<double>{185, 156, -1};
        // A kind without a guide must leave picture, text and sizes empty or zero, while the
        // countdown still runs and the page still waits.
        QTest::newRow("switch: no guide") << "3"
                                          << "0"
                                          << ""
                                          << "" << QList<double>{0, 0, 0};
    }
    void guide() {
        QFETCH(QString, ct);
        QFETCH(QString, dt);
        QFETCH(QString, picture);
        QFETCH(QString, text);
        QFETCH(QList<double>, size);
        // No owner is needed, since nothing here leaves the page.
        PVNewSensorSetCodeSecondVC* page = open(device(ct, dt), nullptr);
        QCOMPARE(page->title(), QStringLiteral("设备7"));
        QCOMPARE(page->timeImgOutlet()->imageName(), PVNewSensorSetCodeSecondVC::kCountdownPicture);
        QVERIFY(page->timeImgOutlet()->isAnimating());
        PairingGuideView* guide = page->guideView();
        QCOMPARE(guide->sensorImgOutlet()->imageName(), picture);
        // The guide may animate only when it has a picture: true for "SH_rqSensorGif.gif", false
        // for the switch row's empty name.
        QCOMPARE(guide->sensorImgOutlet()->isAnimating(), !picture.isEmpty());
        QCOMPARE(guide->sensorMsgLblOutlet()->text(), text);
        QCOMPARE(guide->sensorImgHeight(), size.at(0));
        QCOMPARE(guide->sensorImgWidth(), size.at(1));
        QCOMPARE(guide->sensorImgDownLocation(), size.at(2));
        QVERIFY(page->isWaiting());
    }

    // A success report ("CRE" or "NTC" with "200" or "201") returns 0.5 s later with flag "1";
    // another report, a refusal or NoAPReply leaves it waiting; every text is shown.
    void reports_data() {
        // The failing rows each break one condition: "CRE" with "300" has the right type but a
        // wrong result, "HDD" with "200" the reverse. Success therefore needs both.
        QTest::addColumn<QString>("mt");
        QTest::addColumn<QString>("rs");
        QTest::addColumn<bool>("success");
        QTest::newRow("CRE 200") << "CRE"
                                 << "200" << true;
        QTest::newRow("NTC 201") << "NTC"
                                 << "201" << true;
        QTest::newRow("CRE 300") << "CRE"
                                 << "300" << false;
        QTest::newRow("HDD 200") << "HDD"
                                 << "200" << false;
        QTest::newRow("NoAPReply") << "NoAPReply"
                                   << "" << false;
    }
    void reports() {
        QFETCH(QString, mt);
        QFETCH(QString, rs);
        QFETCH(bool, success);
        auto* panel = new PVNewAirConditionVC;
        // "2" is neither flag the page hands back in these tests, so a later "1" proves that the
        // page wrote it.
        panel->setIsDuimaFlag(QStringLiteral("2"));
        PVNewSensorSetCodeSecondVC* page = open(device("2", "0"), panel);
        // The page may be deleted once it is off the stack; the QPointer then turns null instead
        // of dangling.
        const QPointer<PVNewSensorSetCodeSecondVC> kept(page);
        const QString text = QStringLiteral("提示") + mt;
        PVSHCommonMSg::share()->listener()->postGatewayMessage(PVSHCommonMSg::kMQTT,
                                                               {{"MT", mt}, {"RS", rs}, {"TT", text}});
        // The HUD kind follows the result code alone, not the pairing's success: "HDD" with "200"
        // and "NoAPReply" with an empty code both show as Success, though the page goes on
        // waiting.
        QCOMPARE(f->hud.find(text).kind,
                 rs == QLatin1String("300") ? ProgressHUD::Kind::Error : ProgressHUD::Kind::Success);
        if (!success) {
            // The wait gives a wrongly started return time to happen; checked at once, the page
            // would still be on top even with a return pending.
            QTRY_VERIFY(!ProgressHUD::isVisible()); // the told second is over
            QCOMPARE(f->nav->topViewController(), page);
            QVERIFY(page->isWaiting());
            return;
        }
        // The page's own flag changes as soon as the report is handled, before the delayed return;
        // the owner's flag is compared after it.
        QCOMPARE(page->isDuimaFlag(), QStringLiteral("1"));
        QTRY_COMPARE(f->nav->topViewController(), panel);
        QCOMPARE(panel->isDuimaFlag(), QStringLiteral("1"));
        // Both pairing pages are gone, not just the top one.
        QCOMPARE(stackNames(f->nav), (QStringList{"ViewController", "PVNewAirConditionVC"}));
        // A second report finds the page off the stack: nothing more happens.
        panel->setIsDuimaFlag(QStringLiteral("0"));
        // The owner's flag was just set to "0", so a second return would show up as "1" below.
        report(mt, rs);
        // What the report started on the page, if it is still there, has ended.
        QVERIFY(TestSupport::waitForTimers(kept.data()));
        QCOMPARE(stackNames(f->nav), (QStringList{"ViewController", "PVNewAirConditionVC"}));
        QCOMPARE(panel->isDuimaFlag(), QStringLiteral("0"));
    }

    // Time-out: "对码超时", then back; an infrared panel learns again ("0"), the curtain gets "1".
    void timeOut_data() {
        QTest::addColumn<QString>("ct");
        QTest::addColumn<QString>("dt");
        QTest::addColumn<QString>("panelFlag");
        QTest::newRow("set-top box") << "2"
                                     << "2"
                                     << "0";
        QTest::newRow("curtain") << "5"
                                 << "0"
                                 << "1";
    }
    void timeOut() {
        QFETCH(QString, ct);
        QFETCH(QString, dt);
        QFETCH(QString, panelFlag);
        // This comes before open() because the page is already waiting when open() returns.
        Timer::setAnswerRate(Timer::rate()); // the wait for the device runs out
        // The two panel classes have no common pointer type for the conditional operator, so one
        // branch is cast to ViewController* and the other converts to it.
        ViewController* panel =
            ct == QLatin1String("5") ? static_cast<ViewController*>(new PVCurtainVC) : new PVNewJidingBoxVC;
        // The setter is reached by a cast across to SmartHomePageInputs, so a panel class used
        // here must implement that interface as well as derive from ViewController.
        dynamic_cast<SmartHomePageInputs*>(panel)->setIsDuimaFlag(QStringLiteral("2"));
        open(device(ct, dt), panel);
        QTRY_COMPARE(f->nav->topViewController(), panel);
        const QString flag = ct == QLatin1String("5") ? qobject_cast<PVCurtainVC*>(panel)->isDuimaFlag()
                                                      : qobject_cast<PVNewJidingBoxVC*>(panel)->isDuimaFlag();
        QCOMPARE(flag, panelFlag);
        // Comparing the whole list also shows that the time-out text appeared exactly once and no
        // other status was recorded.
        QCOMPARE(f->hud.statuses, QStringList{PVNewSensorSetCodeVC::kTimeOutText});
    }

    // A scene key goes back to the scene list; with no page of the owner's class on the stack the
    // page goes back one page (to the pairing page), so it can always be left.
    void returnsByKind() {
        auto* list = new PVNewSceneListTVC;
        PVNewSensorSetCodeSecondVC* page = open(device("1", ""), list);
        page->back(nullptr);
        QTRY_COMPARE(f->nav->topViewController(), list);
        // Removes the scene list so that the second half starts from the root page alone.
        f->nav->popViewControllerAnimated(false);
        // In reports() this kind returns to a PVNewAirConditionVC; none is on the stack here,
        // which forces the fallback.
        PVNewSensorSetCodeSecondVC* orphan = open(device("2", "0"), nullptr);
        QVERIFY(orphan->isWaiting());
        orphan->back(nullptr);
        QTRY_COMPARE(stackNames(f->nav), (QStringList{"ViewController", "PVNewSensorSetCodeVC"}));
        QVERIFY(!orphan->isWaiting());
    }
};

// The class is declared in a .cpp file, so its moc code has to be included after it; without that
// the members Q_OBJECT declares would have no definition.
NW_TEST(SecondStepTest)
#include "SecondStepTest.moc"
