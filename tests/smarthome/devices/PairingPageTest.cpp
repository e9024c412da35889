#include "DevicePageFixture.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "platform/services/AnimatedImageView.h"
#include "smarthome/devices/PVNewAnFangDeviceListVC.h"
#include "smarthome/devices/PVNewSensorSetCodeSecondVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/devices/PairingGuideView.h"
#include "smarthome/pages/PVNewSHRoomDeviceListTVC.h"
#include "smarthome/pages/PVNewSceneListTVC.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QLabel>

using namespace DevicePageTest;

// The pairing page: its guide by kind, the command it sends, what it makes of the answers (the
// second step once, the 15 s wait for the device, "CRE"), and where it goes back to.
class PairingPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    PVNewSensorSetCodeVC* open(const PVSHDevice::Ptr& record, const QList<ViewController*>& below = {}) {
        for (ViewController* page : below)
            f->nav->pushViewController(page, false);
        auto* page = new PVNewSensorSetCodeVC;
        page->setDeviceMsg(record);
        f->nav->pushViewController(page, false);
        page->view();
        return page;
    }

    void confirm(PVNewSensorSetCodeVC* page) { QTest::mouseClick(page->addBtnOutlet(), Qt::LeftButton); }

private Q_SLOTS:
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void guide_data() {
        QTest::addColumn<QString>("ct");
        QTest::addColumn<QString>("dt");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<double>>("size"); // height, width, lower edge; none: not sized
        QTest::addColumn<bool>("white");
        const QString ready = QStringLiteral("设备正常");
        const QString blinking = QStringLiteral("灯已闪烁");
        QTest::newRow("door contact") << "6"
                                      << "0"
                                      << "SH_doorSensorGif.gif" << true
                                      << "给门磁正确安装上电池，将门磁分开指示灯闪烁一下，表示设备正常；"
                                      << ready << QList<double>{177.5, 134.5, 31.5} << true;
        QTest::newRow("smoke, still")
            << "6"
            << "1"
            << "SH_smorkSensorPng.gif" << false
            << "给烟感正确安装上电池，长按按钮，蜂鸣器发出连续的蜂鸣声，指示灯闪烁，表示设备正常；" << ready
            << QList<double>{127, 135, 31.5} << false;
        QTest::newRow("gas, still") << "6"
                                    << "2"
                                    << "SH_rqSensorPng.gif" << false
                                    << "给燃气设备接通电源，发出一次蜂鸣声，红色指示灯闪烁一次，绿色指示灯闪"
                                       "烁最终常亮，表示设备正常；"
                                    << ready << QList<double>{154, 163, 43} << false;
        QTest::newRow("infrared curtain")
            << "6"
            << "3"
            << "SH_hongwaimulianSensorOne.gif" << true
            << "给红外幕帘设备正确安装电池，感应区绿色指示灯会闪烁一次，红色指示灯闪烁约30秒，表明设备正常；"
            << ready << QList<double>{203, 81, 18.5} << false;
        QTest::newRow("wide-angle infrared") << "6"
                                             << "4"
                                             << "SH_guangjiaoHongwaiSensor01.gif" << true
                                             << "给广角红外设备正确安装上电池，并将开关按钮移动至ON状态，感应"
                                                "区红色指示灯闪烁约30秒，表示设备正常"
                                             << ready << QList<double>{171, 215, 35.5} << false;
        QTest::newRow("window contact")
            << "6"
            << "5"
            << "SH_doorSensorGif.gif" << true << "给窗磁安装上电池，将窗磁分开指示灯闪烁一下，表示设备正常；"
            << ready << QList<double>{177.5, 134.5, 31.5} << true;
        QTest::newRow("emergency button")
            << "6"
            << "6"
            << "SH_helpSensorGif.gif" << true
            << "给紧急求助设备正确安装上电池，按一下设备上的按钮，指示灯闪烁一次，表示设备正常；" << ready
            << QList<double>{199, 105, 0} << false;
        QTest::newRow("sensor type 7") << "6"
                                       << "7"
                                       << "" << false << "" << ready << QList<double>{} << false;
        const QString socket = QStringLiteral(
            "插座通电后，蓝色指示灯发出微弱灯光，点击开关按钮，蓝色指示灯发出明亮灯光，表示设备正常");
        for (const char* dt : {"0", "1"})
            QTest::newRow(qPrintable(QStringLiteral("switch %1").arg(dt)))
                << "3" << dt << "SH_switchDuiMaGif.gif" << true
                << socket + QStringLiteral("，长按插座按钮，使按钮由蓝光长亮转变为蓝光闪烁；") << blinking
                << QList<double>{189, 189, 0} << false;
        QTest::newRow("lamp switch") << "3"
                                     << "2"
                                     << "SH_dengDuimaGif.gif" << true << "长按开关按钮，使按钮蓝光闪烁"
                                     << blinking << QList<double>{177, 200, 0} << false;
        QTest::newRow("switch 3") << "3"
                                  << "3"
                                  << "SH_switchDuiMaGif.gif" << true
                                  << socket + QStringLiteral(",长按插座按钮，使按钮由蓝光长亮转变为蓝光闪烁")
                                  << blinking << QList<double>{189, 189, 0} << false;
        QTest::newRow("infrared key")
            << "2"
            << "0"
            << "SH_infradeCode00.gif" << true
            << "红外转换设备接通电源，长按设备底部按钮，绿色指示灯闪烁，表示设备正常；" << ready
            << QList<double>{173, 241, 33.5} << false;
        QTest::newRow("curtain") << "5"
                                 << "0"
                                 << "SH_curtainCode" << false
                                 << "长按窗帘设备上的打开按钮，使其按钮蓝光闪烁，手机提示对码成功，只需要对一"
                                    "个按钮，其余两个按钮都可以使用"
                                 << blinking << QList<double>{156.5, 154.5, 41.7} << false;
        QTest::newRow("scene key") << "1"
                                   << ""
                                   << "SH_sceneCode" << false
                                   << "用手靠近场景设备使其按钮蓝光闪烁，表示设备正常；\n如果需将场景与安防设"
                                      "备关联，请查看安防关联流程；"
                                   << ready << QList<double>{185, 156, -1} << false;
        QTest::newRow("camera") << "100"
                                << ""
                                << "SH_shexiangtouCode.gif" << true
                                << "请检查设备WIFI灯是否蓝灯闪烁，如果没有请长按WIFI键约3秒，等待至蓝灯闪烁"
                                << "蓝灯已闪烁" << QList<double>{215, 130, 0} << false;
        QTest::newRow("timed scene") << "17"
                                     << ""
                                     << "" << false << ""
                                     << "" << QList<double>{} << false;
    }
    void guide() {
        QFETCH(QString, ct);
        QFETCH(QString, dt);
        QFETCH(QString, picture);
        QFETCH(bool, animated);
        QFETCH(QString, text);
        QFETCH(QString, button);
        QFETCH(QList<double>, size);
        QFETCH(bool, white);
        PVNewSensorSetCodeVC* page = open(device(ct, dt));
        QCOMPARE(page->title(), QStringLiteral("设备7"));
        PairingGuideView* guide = page->guideView();
        QCOMPARE(guide->sensorImgOutlet()->imageName(), picture);
        QCOMPARE(guide->sensorImgOutlet()->isAnimating(), animated);
        // Every picture named is one of ours.
        if (!picture.isEmpty()) QVERIFY(animated || !guide->sensorImgOutlet()->pixmap().isNull());
        QCOMPARE(guide->sensorMsgLblOutlet()->text(), text);
        QCOMPARE(page->addBtnOutlet()->text(), button);
        QCOMPARE(page->sureBtnOutlet(), page->addBtnOutlet());
        if (!size.isEmpty()) {
            QCOMPARE(guide->sensorImgHeight(), size.at(0));
            QCOMPARE(guide->sensorImgWidth(), size.at(1));
            QCOMPARE(guide->sensorImgDownLocation(), size.at(2));
            const QRect frame = guide->sensorImgOutlet()->geometry();
            QCOMPARE(frame.bottom() + 1, PairingGuideView::kContainerHeight - qRound(size.at(2)));
        }
        QCOMPARE(guide->sensorViewOutlet()->palette().color(QPalette::Window) == QColor(Qt::white), white);
        const bool camera = ct == QLatin1String("100");
        QCOMPARE(page->skipBtnOutlet()->isHidden(), camera);
        QCOMPARE(page->lineImgOutlet()->isHidden(), camera);
    }

    void commands_data() {
        QTest::addColumn<QString>("ct");
        QTest::addColumn<QVariantMap>("sent"); // empty: nothing
        const QVariantMap hdd{{"MT", "HDD"}, {"UI", kHouseKey}, {"DI", "7"}, {"HN", "1"}};
        QTest::newRow("sensor") << "6" << hdd;
        QTest::newRow("switch") << "3" << hdd;
        QTest::newRow("curtain") << "5" << hdd;
        QTest::newRow("infrared key")
            << "2" << QVariantMap{{"MT", "HDD"}, {"UI", kHouseKey}, {"DI", "7"}, {"HN", "40"}};
        QTest::newRow("scene key") << "1" << QVariantMap{{"MT", "SNC"}, {"UI", kHouseKey}, {"SI", "7"}};
        QTest::newRow("timed scene") << "17" << QVariantMap{};
        QTest::newRow("camera") << "100" << QVariantMap{};
    }
    void commands() {
        QFETCH(QString, ct);
        QFETCH(QVariantMap, sent);
        PVNewSensorSetCodeVC* page = open(device(ct, "0"));
        page->setInfradeMsg(QStringLiteral("40"));
        confirm(page);
        if (sent.isEmpty()) {
            QCOMPARE(f->gateway.connectionsBeforeMarker(), 0);
            QCOMPARE(ProgressHUD::isVisible(), false);
            if (ct == QLatin1String("100")) {
                // The camera's add page takes over; the help button opens its help.
                QTRY_COMPARE(f->topScene(), QStringLiteral("PVVNewCamraAddGetDeviceVC"));
                f->nav->popViewControllerAnimated(false);
                QTest::mouseClick(page->helpBtnOutlet(), Qt::LeftButton);
                QTRY_COMPARE(f->topScene(), QStringLiteral("PVNewCamaraMesageVC"));
            }
            return;
        }
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QVERIFY(ProgressHUD::hasCancel());
        QTRY_COMPARE(f->commands().size(), 1);
        QCOMPARE(f->commands().first(), sent);
        // The help button of another kind does nothing.
        QTest::mouseClick(page->helpBtnOutlet(), Qt::LeftButton);
        QCOMPARE(f->nav->topViewController(), page);
    }

    // A quick double tap on "设备正常" sends one HDD: the second tap comes while the command
    // waits, or once its wait has ended and what it showed has gone.
    void aDoubleTapSendsOnce_data() {
        QTest::addColumn<bool>("afterTheWait");
        QTest::newRow("while the command waits") << false;
        QTest::newRow("after the wait") << true;
    }
    void aDoubleTapSendsOnce() {
        QFETCH(bool, afterTheWait);
        const TestSupport::IndicatorAsInTheApp indicator;
        PVNewSensorSetCodeVC* page = open(device("3", "0"));
        QVERIFY(TestSupport::waitUntilStill(page->view()));
        // The gateway's state after the unanswered command, read by the page's gate: unchanged.
        f->gateway.script().setAnswer(QStringLiteral("CNT"), GatewayAnswer::reply("CNT", "600"));
        WaitEnds ended;
        TestSupport::doubleTap(page->addBtnOutlet(), [&] {
            QCoreApplication::processEvents();
            if (!afterTheWait) return;
            QTRY_COMPARE(ended.count, 1);
            QTRY_VERIFY(!ProgressHUD::isVisible());
        });
        QTRY_COMPARE(ended.count, 1);
        // Then the one read of the gate, and nothing else.
        QTRY_COMPARE(f->commands().size(), 2);
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(f->gateway.connectionsBeforeMarker(), 2);
        QCOMPARE(f->commands().first(),
                 (QVariantMap{{"MT", "HDD"}, {"UI", kHouseKey}, {"DI", "7"}, {"HN", "1"}}));
        QCOMPARE(f->commands().at(1).value("MT"), QVariant("CNT"));
        QCOMPARE(ended.count, 1);
        QCOMPARE(f->nav->topViewController(), page);
    }

    // Two acceptances close together open one second step, 0.5 s after the first; a refusal
    // shows its text as an error and opens nothing; NoAPReply ends the wait (the error stays its
    // time).
    void acceptanceOpensTheSecondStepOnce() {
        PVNewSensorSetCodeVC* page = open(device("6", "0"));
        confirm(page);
        answer("HDD", "300", QStringLiteral("设备不在线"));
        QCOMPARE(f->hud.find(QStringLiteral("设备不在线")).kind, ProgressHUD::Kind::Error);
        answer("NoAPReply", "");
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
        answer("HDD", "200", QStringLiteral("请操作设备"));
        QCOMPARE(f->hud.find(QStringLiteral("请操作设备")).kind, ProgressHUD::Kind::Success);
        answer("HDD", "201");
        QCOMPARE(f->nav->topViewController(), page); // not before 0.5 s
        auto* second = topPage<PVNewSensorSetCodeSecondVC>(f->nav);
        QVERIFY(second->deviceMsg() == page->deviceMsg());
        // Both acceptances' delays have ended.
        QVERIFY(TestSupport::waitForTimers(page));
        QCOMPARE(stackNames(f->nav),
                 (QStringList{"ViewController", "PVNewSensorSetCodeVC", "PVNewSensorSetCodeSecondVC"}));
        QVERIFY(!page->isWaitingForDevice());
    }

    // A silent gateway: the end of the page's own command's wait says so and the page stays; the
    // end of a later command's wait (the page's was replaced) only closes the busy indicator.
    void silentGateway_data() {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("the page's command") << false;
        QTest::newRow("a later command") << true;
    }
    void silentGateway() {
        QFETCH(bool, replaced);
        PVNewSensorSetCodeVC* page = open(device("6", "0"));
        WaitEnds ended;
        confirm(page);
        QTRY_COMPARE(f->commands().size(), 1);
        if (replaced) PVSHCommonMSg::share()->handleAllDevice(QStringLiteral("9"), QStringLiteral("2"));
        QTRY_COMPARE(ended.count, 1);
        QCOMPARE(f->hud.statuses.contains(PVNewAPSetHomePageVC::kCheckNetwork), !replaced);
        QVERIFY(!ProgressHUD::isVisible() || ProgressHUD::status() == PVNewAPSetHomePageVC::kCheckNetwork);
        QCOMPARE(f->nav->topViewController(), page);
    }

    // A second step with no owner on the stack returns to the pairing page, which can go on
    // again; a step put off until the page was no longer on top does nothing.
    void returnedToWithoutAnOwner() {
        PVNewSensorSetCodeVC* page = open(device("6", "0"));
        confirm(page);
        answer("HDD", "200");
        auto* second = topPage<PVNewSensorSetCodeSecondVC>(f->nav);
        second->back(nullptr);
        QCOMPARE(topPage<PVNewSensorSetCodeVC>(f->nav), page);
        confirm(page);
        answer("HDD", "200");
        second = topPage<PVNewSensorSetCodeSecondVC>(f->nav);
        // A return of the page's that comes once the second step is on top.
        page->back(nullptr);
        QCOMPARE(stackNames(f->nav),
                 (QStringList{"ViewController", "PVNewSensorSetCodeVC", "PVNewSensorSetCodeSecondVC"}));
    }

    // A switch waits 15 s for its device; every acceptance starts the 15 s again; then "对码超时"
    // and back to the room device list.
    void secondAcceptanceRestartsTheWait() {
        Timer::setRate(20);
        Timer::setAnswerRate(20); // the waits for the device, and the time between the acceptances
        auto* list = new PVNewSHRoomDeviceListTVC;
        list->setSelectRoomMsg({{"class_id", "3"}, {"class_name", "客厅"}, {"class_type", "0"}});
        PVNewSensorSetCodeVC* page = open(device("3", "2"), {list});
        confirm(page);
        answer("HDD", "200");
        QVERIFY(page->isWaitingForDevice());
        // A good part of the first acceptance's 15 s later, the second comes: the length of the
        // wait is what is tested. The timer on the same clock is due before the page's own, so it
        // runs first however late both are.
        bool timedOutBeforeTheSecond = true;
        QElapsedTimer sinceSecond;
        Timer::afterAnswerTime(8, page, [&] {
            timedOutBeforeTheSecond = f->hud.statuses.contains(PVNewSensorSetCodeVC::kTimeOutText);
            f->hud.statuses.clear();
            sinceSecond.start();
            answer("HDD", "200");
        });
        QTRY_VERIFY(sinceSecond.isValid());
        QVERIFY(!timedOutBeforeTheSecond);
        // The time-out comes 15 s after the second acceptance, not 15 s after the first: a timer
        // never fires early, and a busy machine only makes it later.
        QTRY_VERIFY(f->hud.statuses.contains(PVNewSensorSetCodeVC::kTimeOutText));
        QVERIFY2(sinceSecond.elapsed() * Timer::answerRate() >= 14900,
                 qPrintable(QString::number(sinceSecond.elapsed())));
        QCOMPARE(f->hud.find(PVNewSensorSetCodeVC::kTimeOutText).image, QStringLiteral("public_showInfo"));
        QTRY_COMPARE(f->nav->topViewController(), list);
    }

    // "CRE" ends the page whatever its "RS" (flag "1"), unless the flag is "2".
    void createdReport_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("rs");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("unset, 300") << QString() << "300" << true;
        QTest::newRow("0, 200") << "0"
                                << "200" << true;
        QTest::newRow("2") << "2"
                           << "200" << false;
    }
    void createdReport() {
        QFETCH(QString, flag);
        QFETCH(QString, rs);
        QFETCH(bool, leaves);
        auto* panel = new ViewController;
        PVNewSensorSetCodeVC* page = open(device("2", "0"), {panel});
        page->setIsDuimaFlag(flag);
        QString handedBack;
        page->setBlock([&](const QString& given) { handedBack = given; });
        report("CRE", rs);
        if (!leaves) {
            QVERIFY(TestSupport::waitForTimers(page));
            QCOMPARE(f->nav->topViewController(), page);
            QCOMPARE(page->isDuimaFlag(), QStringLiteral("2"));
            return;
        }
        QCOMPARE(page->isDuimaFlag(), QStringLiteral("1"));
        QCOMPARE(f->nav->topViewController(), page); // 0.5 s later
        QTRY_COMPARE(f->nav->topViewController(), panel);
        // A panel always gets "2" back.
        QCOMPARE(handedBack, QStringLiteral("2"));
    }

    // Back (the bar's button, the skip button) by kind; with nothing of the owner's class on the
    // stack, or a panel without a block, or an unknown kind, one page back.
    void returns_data() {
        QTest::addColumn<QString>("ct");
        QTest::addColumn<QString>("owner"); // pushed first, under a plain page
        QTest::addColumn<QStringList>("after");
        QTest::newRow("scene key") << "1"
                                   << "PVNewSceneListTVC"
                                   << QStringList{"ViewController", "PVNewSceneListTVC"};
        QTest::newRow("switch") << "3"
                                << "PVNewSHRoomDeviceListTVC"
                                << QStringList{"ViewController", "PVNewSHRoomDeviceListTVC"};
        QTest::newRow("sensor") << "6"
                                << "PVNewAnFangDeviceListVC"
                                << QStringList{"ViewController", "PVNewAnFangDeviceListVC"};
        QTest::newRow("switch, no list") << "3"
                                         << "" << QStringList{"ViewController", "ViewController"};
        QTest::newRow("curtain, no block") << "5"
                                           << "" << QStringList{"ViewController", "ViewController"};
        QTest::newRow("unknown kind") << "9"
                                      << "" << QStringList{"ViewController", "ViewController"};
    }
    void returns() {
        QFETCH(QString, ct);
        QFETCH(QString, owner);
        QFETCH(QStringList, after);
        QList<ViewController*> below;
        if (owner == QLatin1String("PVNewSceneListTVC")) below << new PVNewSceneListTVC;
        if (owner == QLatin1String("PVNewSHRoomDeviceListTVC")) below << new PVNewSHRoomDeviceListTVC;
        if (owner == QLatin1String("PVNewAnFangDeviceListVC")) below << new PVNewAnFangDeviceListVC;
        below << new ViewController;
        PVNewSensorSetCodeVC* page = open(device(ct, "0"), below);
        QTest::mouseClick(page->skipBtnOutlet(), Qt::LeftButton);
        QTRY_COMPARE(stackNames(f->nav), after);
    }
};

NW_TEST(PairingPageTest)
#include "PairingPageTest.moc"
