#include "DevicePageFixture.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/views/ButtonStateImages.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"
#include "smarthome/devices/PVNewAirConditionVC.h"
#include "smarthome/devices/PVNewInfradeDeviceVC.h"
#include "smarthome/devices/PVNewJidingBoxVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/devices/PVNewTVControlVC.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "ui/PVEnlargeTouchArea.h"

#include <QLabel>

using namespace DevicePageTest;

namespace {
InfraredPanel* makePanel(const QString& type) {
    if (type == QLatin1String("0")) return new PVNewAirConditionVC;
    if (type == QLatin1String("1")) return new PVNewTVControlVC;
    if (type == QLatin1String("2")) return new PVNewJidingBoxVC;
    return new PVNewInfradeDeviceVC;
}
} // namespace

// The four infrared remote panels: their keys and extras, learning or sending by the pairing
// flag, clearing a key with a long press, and what they make of the gateway's answers.
class InfraredPanelTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    InfraredPanel* open(const QString& type, const QString& flag) {
        InfraredPanel* panel = makePanel(type);
        auto record = device("2", type, QStringLiteral("21"));
        panel->setSelectDev(record);
        if (!flag.isNull()) panel->setIsDuimaFlag(flag);
        f->nav->pushViewController(panel, false);
        panel->view();
        return panel;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void keys_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("last");
        QTest::addColumn<qreal>("margin"); // of every key; -1: by key
        QTest::newRow("air conditioner") << "0" << 51 << qreal(0);
        QTest::newRow("TV") << "1" << 46 << qreal(10);
        QTest::newRow("set-top box") << "2" << 55 << qreal(-1);
        QTest::newRow("other") << "3" << 50 << qreal(10);
    }
    void keys() {
        QFETCH(QString, type);
        QFETCH(int, last);
        QFETCH(qreal, margin);
        InfraredPanel* panel = open(type, "1");
        QCOMPARE(panel->title(), QStringLiteral("设备21"));
        QVERIFY(!panel->keyButton(31));
        QVERIFY(!panel->keyButton(last + 1));
        for (int tag = 32; tag <= last; ++tag) {
            PVEnlargeTouchArea* key = panel->keyButton(tag);
            QVERIFY2(key, qPrintable(QString::number(tag)));
            QCOMPARE(Tag::of(key), tag);
            const qreal expected = margin >= 0 ? margin : PVNewJidingBoxVC::touchMargin(tag);
            const QMarginsF edges = key->enlargeEdges().value_or(QMarginsF());
            QCOMPARE(edges, QMarginsF(expected, expected, expected, expected));
        }
        if (type == QLatin1String("0")) {
            for (int degrees : {20, 22, 24, 26, 28, 30}) {
                QLabel* view = static_cast<PVNewAirConditionVC*>(panel)->temperatureView(degrees);
                QVERIFY(view);
                QCOMPARE(view->styleSheet().contains(QStringLiteral("#eeeeee")),
                         degrees != 20 && degrees != 30);
            }
        }
    }

    // Set-top box: a tap gives keys 33 to 55 their pressed image for state 13 only; key 32 none;
    // the volume-down key has its own from the start.
    void setTopBoxPressedImages() {
        auto* panel = static_cast<PVNewJidingBoxVC*>(open("2", "1"));
        QVERIFY(!ButtonStateImages::image(panel->yinliangSubBtnOutlet(), 13).isNull());
        QCOMPARE(panel->yinliangSubBtnOutlet(), panel->keyButton(36));
        for (int tag : {32, 33, 40, 41, 47, 55})
            QVERIFY(ButtonStateImages::image(panel->keyButton(tag), 13).isNull());
        for (int tag : {32, 33, 40, 41, 47, 55}) {
            panel->keyButton(tag)->click();
            const QPixmap pressed = ButtonStateImages::image(panel->keyButton(tag), 13);
            QCOMPARE(pressed.isNull(), tag == 32);
            if (tag != 32)
                QCOMPARE(pressed.toImage(), Image::named(PVNewJidingBoxVC::pressedImageName(tag)).toImage());
            QVERIFY(ButtonStateImages::image(panel->keyButton(tag), ButtonStateImages::Highlighted).isNull());
        }
        QCOMPARE(PVNewJidingBoxVC::pressedImageName(40), QStringLiteral("SH_jidinghenumber_over"));
        QCOMPARE(PVNewJidingBoxVC::pressedImageName(55), QStringLiteral("SH_jidinghebox_mute_over"));
    }

    // Flag "0" or "2": a tap opens the pairing page with the key's number and sends nothing; the
    // page hands its flag back. Flag "1" or unset: a tap sends "HDD" with the key's number.
    void tap_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("learns");
        QTest::newRow("AC, 0") << "0"
                               << "0" << true;
        QTest::newRow("TV, 2") << "1"
                               << "2" << true;
        QTest::newRow("set-top, 1") << "2"
                                    << "1" << false;
        QTest::newRow("other, unset") << "3" << QString() << false;
    }
    void tap() {
        QFETCH(QString, type);
        QFETCH(QString, flag);
        QFETCH(bool, learns);
        InfraredPanel* panel = open(type, flag);
        QTest::mouseClick(panel->keyButton(40), Qt::LeftButton);
        if (!learns) {
            QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
            QTRY_COMPARE(f->commands().size(), 1);
            QCOMPARE(f->commands().first(),
                     (QVariantMap{{"MT", "HDD"}, {"UI", kHouseKey}, {"DI", "21"}, {"HN", "40"}}));
            return;
        }
        auto* pairing = topPage<PVNewSensorSetCodeVC>(f->nav);
        QCOMPARE(pairing->infradeMsg(), QStringLiteral("40"));
        QCOMPARE(pairing->isDuimaFlag(), flag);
        QVERIFY(pairing->deviceMsg() == panel->selectDev());
        QCOMPARE(f->gateway.connectionsBeforeMarker(), 0);
        QTest::mouseClick(pairing->skipBtnOutlet(), Qt::LeftButton);
        QTRY_COMPARE(f->nav->topViewController(), panel);
        QCOMPARE(panel->isDuimaFlag(), QStringLiteral("2"));
    }

    // A quick double tap on a key not learnt yet opens one pairing page and sends nothing.
    void aDoubleTapOnAnUnlearntKeyOpensOnePairingPage() {
        const TestSupport::IndicatorAsInTheApp indicator;
        InfraredPanel* panel = open("0", "0");
        QVERIFY(TestSupport::waitUntilStill(panel->view()));
        TestSupport::doubleTap(panel->keyButton(40));
        auto* pairing = topPage<PVNewSensorSetCodeVC>(f->nav);
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(stackNames(f->nav),
                 (QStringList{"ViewController", "PVNewAirConditionVC", "PVNewSensorSetCodeVC"}));
        QCOMPARE(pairing->infradeMsg(), QStringLiteral("40"));
        QCOMPARE(f->gateway.connectionsBeforeMarker(), 0);
        QVERIFY(!ProgressHUD::isVisible());
    }

    // The clear sheet comes only as a long press ends, in any flag state; "清码" sends "DIC" with
    // the key's number + 32, "取消" nothing; a short press is a tap.
    void longPressClears_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("choice");
        QTest::newRow("paired, clear") << "1"
                                       << "清码";
        QTest::newRow("not paired, clear") << "0"
                                           << "清码";
        QTest::newRow("cancel") << "1"
                                << "取消";
    }
    void longPressClears() {
        QFETCH(QString, flag);
        QFETCH(QString, choice);
        InfraredPanel* panel = open("3", flag);
        PVEnlargeTouchArea* key = panel->keyButton(40);
        QTest::mousePress(key, Qt::LeftButton, {}, QPoint(10, 10));
        // The long press is recognised (its hold timer fired), but no sheet while the finger is down.
        QVERIFY(TestSupport::waitForTimers(key));
        QVERIFY(AlertController::visibleAlerts().isEmpty());
        QTest::mouseRelease(key, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* sheet = AlertController::visibleAlerts().first();
        QCOMPARE(sheet->preferredStyle(), AlertController::Style::ActionSheet);
        QCOMPARE(Tag::of(sheet->view()), InfraredPanel::kClearSheetTag);
        QCOMPARE(sheet->buttonTitles(), (QStringList{"清码", "取消"}));
        QCOMPARE(InfraredPanel::lastLongPressedKey(), 40);
        QVERIFY(sheet->pressButton(choice));
        // The held key did not send or learn: the gateway sees the clear only.
        if (choice == QStringLiteral("取消")) {
            QCOMPARE(f->gateway.connectionsBeforeMarker(), 0);
            QCOMPARE(f->nav->topViewController(), panel);
            return;
        }
        QTRY_COMPARE(f->commands().size(), 1);
        QCOMPARE(f->gateway.connectionsBeforeMarker(), 1);
        QCOMPARE(f->nav->topViewController(), panel);
        QCOMPARE(f->commands().first(),
                 (QVariantMap{{"MT", "DIC"}, {"UI", kHouseKey}, {"DI", "21"}, {"HN", "72"}}));
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        // A short press is a tap again.
        QTest::mouseClick(key, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(f->gateway.commands().size(), flag == QLatin1String("1") ? 2 : 1);
        QVERIFY(AlertController::visibleAlerts().isEmpty());
    }

    // "HDD" and "DIC" show their text (an error for "300"); any other message ends the wait; the
    // panel hears nothing while another page covers it.
    void answers() {
        InfraredPanel* panel = open("1", "1");
        SmartHomePageSupport::showCommandWait();
        answer("HDD", "300", QStringLiteral("按键未学习"));
        QCOMPARE(f->hud.find(QStringLiteral("按键未学习")).kind, ProgressHUD::Kind::Error);
        answer("DIC", "200", QStringLiteral("清码成功"));
        QCOMPARE(f->hud.find(QStringLiteral("清码成功")).kind, ProgressHUD::Kind::Success);
        SmartHomePageSupport::showCommandWait();
        report("DSC", "200");
        QVERIFY(!ProgressHUD::waiting());
        auto* cover = new ViewController;
        f->nav->pushViewController(cover, false);
        SmartHomePageSupport::showCommandWait();
        report("DSC", "200");
        QVERIFY(ProgressHUD::waiting());
        f->nav->popViewControllerAnimated(false);
        QCOMPARE(f->nav->topViewController(), panel);
    }
};

NW_TEST(InfraredPanelTest)
#include "InfraredPanelTest.moc"
