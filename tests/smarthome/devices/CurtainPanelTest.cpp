/*
 * Works the curtain panel with mouse events and posted gateway messages, then checks what it
 * sends, shows and opens. Each test opens a panel for device 31 on the navigation stack of its own
 * Fixture. From there a press or drag either reaches the fixture's gateway as a command or brings
 * up the pairing page. Answers are posted straight to the message listener, so the slider's
 * reaction to them is tested without a real reply.
 */
#include "DevicePageFixture.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/views/Image.h"
#include "smarthome/devices/PVCurtainVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"

using namespace DevicePageTest;

namespace {
// Drags the slider's thumb to `x` and lifts the finger at `lift`.
void slide(Slider* slider, qreal x, QPointF lift) {
    // Read anew on each call, because an earlier drag may have left the thumb elsewhere.
    const QPoint thumb = slider->thumbRect().center().toPoint();
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    const QPointF to(x, thumb.y());
    // A move has no button of its own, so the held left button goes into the buttons argument; the
    // release below has it the other way round.
    QMouseEvent move(QEvent::MouseMove, to, slider->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    // Sent directly to the slider, so it arrives even when `lift` lies outside the widget.
    QMouseEvent release(QEvent::MouseButtonRelease, lift, slider->mapToGlobal(lift), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &release);
}

// The slider's x for a value (thumb 28 points wide).
qreal xFor(Slider* slider, float value) {
    const qreal half = slider->thumbRect().width() / 2;
    // The thumb's centre travels from `half` to width - `half`, over the range 17 to 25. With a
    // width of 300 and a thumb of 28, 17 gives 14, 21 gives 150 and 25 gives 286. The 17 and 8
    // must follow the limits checked in slider().
    return half + (slider->width() - 2 * half) * (value - 17) / 8;
}
} // namespace

// The curtain panel: its slider, each action sending "HDD" or opening the pairing page by the
// flag, and its answers.
class CurtainPanelTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    PVCurtainVC* open(const QString& flag) {
        auto* panel = new PVCurtainVC;
        panel->setSelectDev(device("5", "0", QStringLiteral("31")));
        // A null flag leaves the panel's own default in place, which is what the "unset" row
        // tests.
        if (!flag.isNull()) panel->setIsDuimaFlag(flag);
        f->nav->pushViewController(panel, false);
        panel->view();
        return panel;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<Fixture>(); }
    // Frees the old fixture before init() builds the next; assigning over it would have two alive
    // at once.
    void cleanup() { f.reset(); }

    void slider() {
        PVCurtainVC* panel = open("1");
        QCOMPARE(panel->title(), QStringLiteral("设备31"));
        Slider* s = panel->sliderOutlet();
        QCOMPARE(s->minimumValue(), 17.0f);
        QCOMPARE(s->maximumValue(), 25.0f);
        QCOMPARE(s->value(), 17.0f);
        QVERIFY(s->isContinuous());
        for (int state : {0, 1}) {
            QCOMPARE(s->minimumTrackImage(state).toImage(),
                     Image::named("SH_curtainchengse_slider").toImage());
            QCOMPARE(s->maximumTrackImage(state).toImage(), Image::named("SH_curtainhuise_slider").toImage());
            QCOMPARE(s->thumbImage(state).toImage(), Image::named("SH_curtainyuanSlider").toImage());
            // Two missing pictures would compare equal, so this shows that the thumb's was really
            // found.
            QVERIFY(!s->thumbImage(state).isNull());
        }
    }

    // Each action by flag: "0" pairs all; "2" pairs stop only; "1" and unset send everything.
    // 17.9 goes as "17"; a slider let go outside sends nothing.
    void actions_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("hn"); // "" when the pairing page opens
        QTest::newRow("2, stop") << "2"
                                 << "stop"
                                 << "";
        QTest::newRow("2, down") << "2"
                                 << "down"
                                 << "1";
        QTest::newRow("2, up") << "2"
                               << "up"
                               << "2";
        // 17.9 tells cutting off from rounding, which would give "18".
        QTest::newRow("2, slider 17.9") << "2"
                                        << "slider"
                                        << "17";
        QTest::newRow("0, down") << "0"
                                 << "down"
                                 << "";
        QTest::newRow("0, slider") << "0"
                                   << "slider"
                                   << "";
        QTest::newRow("unset, stop") << QString() << "stop"
                                     << "3";
        QTest::newRow("1, slider 17.9") << "1"
                                        << "slider"
                                        << "17";
    }
    void actions() {
        QFETCH(QString, flag);
        QFETCH(QString, action);
        QFETCH(QString, hn);
        PVCurtainVC* panel = open(flag);
        if (action == QLatin1String("slider")) {
            Slider* s = panel->sliderOutlet();
            // Let go outside first: nothing.
            slide(s, xFor(s, 20), QPointF(xFor(s, 20), s->height() + 40));
            QVERIFY(TestSupport::waitForTimers(panel));
            QCOMPARE(f->gateway.connectionsBeforeMarker(), 0);
            QCOMPARE(f->nav->topViewController(), panel);
            slide(s, xFor(s, 17.9f), QPointF(xFor(s, 17.9f), s->height() / 2));
            // Leaves room for the press being rounded to whole points, yet stays clear of 18.
            QVERIFY(s->value() > 17.85f && s->value() < 17.95f);
        } else {
            // Any name other than "stop" or "up" presses down.
            QPushButton* button = action == QLatin1String("stop") ? panel->stopButton()
                                  : action == QLatin1String("up") ? panel->upButton()
                                                                  : panel->downButton();
            QTest::mouseClick(button, Qt::LeftButton);
        }
        if (hn.isEmpty()) {
            auto* pairing = topPage<PVNewSensorSetCodeVC>(f->nav);
            QVERIFY(pairing->deviceMsg() == panel->selectDev());
            // Checked once the pairing page is on top, so a command sent along with opening it
            // would be counted.
            QCOMPARE(f->gateway.connectionsBeforeMarker(), 0);
            // The pairing page hands "2" back.
            QTest::mouseClick(pairing->skipBtnOutlet(), Qt::LeftButton);
            QTRY_COMPARE(f->nav->topViewController(), panel);
            QCOMPARE(panel->isDuimaFlag(), QStringLiteral("2"));
            return;
        }
        // Buttons and slider share this string: 1 to 3 are the buttons' codes, and positions start
        // at 17, so they can't collide.
        QCOMPARE(panel->sliderValueStr(), hn);
        QVERIFY(ProgressHUD::isVisible());
        QVERIFY(!ProgressHUD::hasCancel());
        QTRY_COMPARE(f->commands().size(), 1);
        // Comparing the whole map also catches a surplus or missing key.
        QCOMPARE(f->commands().first(),
                 (QVariantMap{{"MT", "HDD"}, {"UI", kHouseKey}, {"DI", "31"}, {"HN", hn}}));
    }

    // "HDD" answers show their text ("300" as an error); an accepted "up" moves the slider to 25,
    // "down" back to 17; NoAPReply ends the wait; other messages are not heeded.
    void answers() {
        PVCurtainVC* panel = open("1");
        QTest::mouseClick(panel->upButton(), Qt::LeftButton);
        answer("HDD", "200", QStringLiteral("窗帘已打开"));
        QTRY_COMPARE(f->hud.find(QStringLiteral("窗帘已打开")).kind, ProgressHUD::Kind::Success);
        // The answer doesn't name the button, so the panel has to go by the last one pressed.
        QCOMPARE(panel->sliderOutlet()->value(), 25.0f);
        QTest::mouseClick(panel->downButton(), Qt::LeftButton);
        answer("HDD", "300", QStringLiteral("窗帘离线"));
        QTRY_COMPARE(f->hud.find(QStringLiteral("窗帘离线")).kind, ProgressHUD::Kind::Error);
        QCOMPARE(panel->sliderOutlet()->value(), 25.0f);
        // No new press here: the refused "down" is still the last action, and "201" without a text
        // counts as accepted too.
        answer("HDD", "201");
        QTRY_COMPARE(panel->sliderOutlet()->value(), 17.0f);
        // Starts a fresh wait, so that the messages below have something they could wrongly end.
        ProgressHUD::show();
        report("DSC", "200");
        answer("DIC", "200", QStringLiteral("别的回答"));
        QVERIFY(TestSupport::waitForTimers(panel));
        QVERIFY(ProgressHUD::waiting()); // (behind the error's second)
        answer("NoAPReply", "");
        // Checked without retrying: the wait must be over by the time the post returns.
        QVERIFY(!ProgressHUD::waiting());
    }
};

NW_TEST(CurtainPanelTest)
#include "CurtainPanelTest.moc"
