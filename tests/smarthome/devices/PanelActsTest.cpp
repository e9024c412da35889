#include "DevicePageFixture.h"
#include "smarthome/devices/PVCurtainVC.h"
#include "smarthome/devices/PVNewAirConditionVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "ui/PVEnlargeTouchArea.h"

#include <QPushButton>

using namespace DevicePageTest;

// The commands of the curtain panel, an infrared remote's keys and the pairing page when the
// gateway does not answer: each may have been carried out all the same, so the page reads the
// gateway again before it sends another. While that read has not got the gateway's state, a tap
// reads again in place of sending; once it has, the next tap sends.
class PanelActsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    int sent(const QString& type) const {
        int count = 0;
        for (const QVariantMap& command : f->commands())
            count += command.value("MT") == type ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void aTapAfterAnUnansweredCommandReadsFirst_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("type"); // the command a tap sends
        QTest::newRow("curtain panel") << "curtain"
                                       << "HDD";
        QTest::newRow("infrared key") << "infrared"
                                      << "HDD";
        QTest::newRow("pairing page") << "pairing"
                                      << "HDD";
        QTest::newRow("scene key pairing") << "scene key"
                                           << "SNC";
    }
    void aTapAfterAnUnansweredCommandReadsFirst() {
        QFETCH(QString, page);
        QFETCH(QString, type);
        ViewController* shown = nullptr;
        QAbstractButton* control = nullptr;
        if (page == QLatin1String("curtain")) {
            auto* panel = new PVCurtainVC;
            panel->setSelectDev(device("5", "0", QStringLiteral("31")));
            panel->setIsDuimaFlag(QStringLiteral("1"));
            shown = panel;
        } else if (page == QLatin1String("infrared")) {
            auto* panel = new PVNewAirConditionVC;
            panel->setSelectDev(device("2", "0", QStringLiteral("21")));
            panel->setIsDuimaFlag(QStringLiteral("1"));
            shown = panel;
        } else {
            auto* pairing = new PVNewSensorSetCodeVC;
            pairing->setDeviceMsg(page == QLatin1String("pairing") ? device("3", "0") : device("1", "0"));
            shown = pairing;
        }
        f->nav->pushViewController(shown, false);
        shown->view();
        if (auto* panel = qobject_cast<PVCurtainVC*>(shown)) control = panel->downButton();
        if (auto* panel = qobject_cast<PVNewAirConditionVC*>(shown)) control = panel->keyButton(40);
        if (auto* pairing = qobject_cast<PVNewSensorSetCodeVC*>(shown)) control = pairing->addBtnOutlet();
        QVERIFY(control);
        QVERIFY(TestSupport::waitUntilStill(shown->view()));
        WaitEnds ended;

        // The command, then the read of the gateway after it: neither answered.
        QTest::mouseClick(control, Qt::LeftButton);
        QTRY_COMPARE(ended.count, 2);
        QCOMPARE(sent(type), 1);
        QCOMPARE(sent("CNT"), 1);

        // The next tap reads again (answered now: the gateway's state is the stored one).
        f->gateway.script().setAnswer(QStringLiteral("CNT"), GatewayAnswer::reply("CNT", "600"));
        QTest::mouseClick(control, Qt::LeftButton);
        QTRY_COMPARE(sent("CNT"), 2);
        QTRY_VERIFY(!ProgressHUD::waiting());
        QCOMPARE(sent(type), 1);

        // The state known, a tap sends.
        QTest::mouseClick(control, Qt::LeftButton);
        QTRY_COMPARE(sent(type), 2);
        QCOMPARE(f->nav->topViewController(), shown);
    }
};

NW_TEST(PanelActsTest)
#include "PanelActsTest.moc"
