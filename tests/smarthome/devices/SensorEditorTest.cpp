/*
 * Drives the sensor editor by its controls against a scripted gateway and compares what it sends,
 * shows and pushes. open() stacks the editor on a sensor list whose own request is already
 * answered and dropped, so sent() can take the single recorded command as the editor's. A test
 * scripts the ADD or MDD answer it needs beforehand, fills the page through pick(), name() and
 * typeDelay(), then clicks the save button. The helpers share the fixture f, which is rebuilt for
 * each test function and data row.
 */
#include "DevicePageFixture.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/ViewController.h"
#include "smarthome/devices/PVNewAnFangDeviceListVC.h"
#include "smarthome/devices/PVNewSHAddAnFangDeviceVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/pages/SmartHomeNameRule.h"
#include "smarthome/pages/SmartHomePageSupport.h"

#include "support/TestSupport.h"

#include <QLineEdit>
#include <QTest>

using namespace DevicePageTest;

namespace {
// The picture of whichever delay button is chosen, not just of the "at once" one: markedDelay()
// looks for it on all four.
const QString kImmediate = QStringLiteral("SH_addRoomChooseImg");
const QString kNotChosen = QStringLiteral("SH_addAnFangDeviceBG");

// Builds the record for an edit. The defaults give a paired sensor with no delay and not always
// armed; a mac of "0" makes it unpaired, which answers() uses to reach the pairing page.
PVSHDevice::Ptr sensorDevice(const QString& type, const QString& delay = "0", const QString& ever = "0",
                             const QString& mac = "5A") {
    auto record = device(QStringLiteral("6"), type, QStringLiteral("43"));
    record->setDev_name(QStringLiteral("阳台窗磁"));
    // The order is the reverse of the parameters: other1 holds the always-armed flag, which goes
    // out as "EV", and other2 the delay, which goes out as "DL".
    record->setOther1(ever);
    record->setOther2(delay);
    record->setDev_mac(mac);
    // Not "0", so edits() can tell a picture taken from the record from the default picture 0.
    record->setIcon_id(QStringLiteral("1"));
    record->setClass_id(QStringLiteral("2"));
    return record;
}

// Which delay button shows the chosen picture: "0", "20", "40", "other".
QString markedDelay(PVNewSHAddAnFangDeviceVC* page) {
    // The pairs are tried in this order and the marked names joined by commas. No mark gives an
    // empty string and two marks give, say, "0,20", so a comparison with one name also proves that
    // the other buttons are unmarked.
    const QList<std::pair<QPushButton*, QString>> buttons{{page->baojinlijiBtnOutlet(), "0"},
                                                          {page->baojin20sBtnOutlet(), "20"},
                                                          {page->baojin40sBtnOutlet(), "40"},
                                                          {page->baojinOtherBtnOutlet(), "other"}};
    QStringList marked;
    for (const auto& [button, name] : buttons)
        if (button->property("imageName").toString() == kImmediate) marked << name;
    return marked.join(QLatin1Char(','));
}

// Whether every delay control and the switch take touches.
bool optionsEnabled(PVNewSHAddAnFangDeviceVC* page) {
    // True means that all six controls are enabled; false means that at least one of them is not.
    return page->baojinlijiBtnOutlet()->isEnabled() && page->baojin20sBtnOutlet()->isEnabled() &&
           page->baojin40sBtnOutlet()->isEnabled() && page->baojinOtherBtnOutlet()->isEnabled() &&
           page->baojinChooseOtherBtnOutlet()->isEnabled() && page->switchBtnOutlet()->isEnabled();
}
} // namespace

// The sensor editor: types and their forced options, pictures, the delay dialog, the name rule,
// the save checks in order, the ADD and MDD it sends and where a success leads.
class SensorEditorTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    // Returns the editor on top of its list, ready for input, with no command recorded. A null
    // record opens it for adding, any other for changing that sensor.
    PVNewSHAddAnFangDeviceVC* open(const PVSHDevice::Ptr& edited = nullptr) {
        auto* list = new PVNewAnFangDeviceListVC;
        // This class_id "2" is the room the tests expect back as "RI" when a sensor is added.
        list->setSelectRoomMsg({{"class_id", "2"}, {"class_name", "安防"}, {"class_type", "2"}});
        // Scripted before the push, because the list asks for its sensors once it is shown. "600"
        // brings no sensors, only an end to the request.
        f->gateway.script().setAnswer("LCD", GatewayAnswer::reply("LCD", "600"));
        f->nav->pushViewController(list, false);
        // The list's own request is answered before the editor's are counted.
        [&] { QTRY_COMPARE(f->commands().size(), 1); }();
        // The wait is wrapped in a lambda because a failing QTRY macro does a plain return, which
        // would not compile in a function that returns a pointer. The indicator must be gone so
        // that later checks of it concern the editor alone.
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        auto* page = new PVNewSHAddAnFangDeviceVC;
        // Set before the push so that the page has its record by the time it is shown.
        page->setDeviceMsg(edited);
        f->nav->pushViewController(page, false);
        // Drops the list's "LCD". Without this, sent() would see two commands, and the tests that
        // expect none would find one.
        f->gateway.clearCommands();
        return page;
    }
    // Calls the picker's selection handler directly, without opening the type panel. The type must
    // be spelled as in typeNames(), since indexOf() gives -1 for an unknown text.
    void pick(PVNewSHAddAnFangDeviceVC* page, const QString& type) {
        page->didSelectRow(page->chooseDevicePickerViewOutlet(),
                           int(PVNewSHAddAnFangDeviceVC::typeNames().indexOf(type)), 0);
    }
    // Runs the change handler by hand after setting the text, so the name rule judges it as it
    // would typed input.
    static void name(PVNewSHAddAnFangDeviceVC* page, const QString& text) {
        page->deviceNameTextFiledOutlet()->setText(text);
        page->textFiledEditChanged();
    }
    // Opens the delay dialog from the custom button and answers it.
    static void typeDelay(PVNewSHAddAnFangDeviceVC* page, const QString& typed,
                          const QString& button = "确定") {
        // The click alone already moves the mark to the custom button; the check further down
        // reads it while the dialog is still unanswered.
        page->baojinOtherBtnOutlet()->click();
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().first();
        QCOMPARE(alert->title(), QStringLiteral("消息"));
        QCOMPARE(alert->message(), QStringLiteral("请输入防区延时时间"));
        QCOMPARE(alert->textFields().first()->placeholderText(), QStringLiteral("请输入小于等于60的数"));
        QCOMPARE(markedDelay(page), QStringLiteral("other"));
        alert->textFields().first()->setText(typed);
        // The QPointer turns null when the alert is destroyed, so waiting on it makes sure the
        // dialog is really gone before the caller goes on.
        const QPointer<AlertController> shown(alert);
        QVERIFY(alert->pressButton(button));
        QTRY_VERIFY(!shown);
    }
    // Waits until one command is recorded and returns it. It counts from the clearing in open(),
    // so a test calls it after a single save.
    QVariantMap sent() {
        [&] { QTRY_COMPARE(f->commands().size(), 1); }();
        return f->commands().first();
    }

private Q_SLOTS:
    // QTest runs this before every test function and every data row, so no script, page or
    // recorded command carries over.
    void init() { f = std::make_unique<Fixture>(); }
    // Destroys the fixture before the next init(). Assigning a new one over it would build the new
    // fixture while the old one was still alive.
    void cleanup() { f.reset(); }

    // Without touching the type the sensor is a door sensor, picture 0, not armed, no delay.
    void addsADoorSensorByDefault() {
        PVNewSHAddAnFangDeviceVC* page = open();
        QCOMPARE(page->title(), QStringLiteral("安防[添加探头]"));
        QCOMPARE(page->deviceTypeOutlet()->text(), QStringLiteral("门磁"));
        // A new sensor offers the two pictures of type 0; their index in this list is what
        // chooseImg() and "II" carry.
        QCOMPARE(page->deviceImgArr(),
                 (QStringList{"SH_Dev_Security_mc_0_on.png", "SH_Dev_Security_mc_1_on.png"}));
        QCOMPARE(page->chooseImgCollectionHeight(), 63);
        QCOMPARE(page->anFangViewHeight(), 226);
        QCOMPARE(page->switchBtnOutlet()->size(), QSize(37, 21));
        QVERIFY(!page->isEverDefend());
        QCOMPARE(page->addBtnOutlet()->text(), QStringLiteral("保存"));
        name(page, QStringLiteral("前门"));
        page->addBtnOutlet()->click();
        // The whole map is compared, so a surplus key fails as much as a missing one. There is no
        // "DI", as the gateway gives the id only in its answer.
        QCOMPARE(sent(), (QVariantMap{{"MT", "ADD"},
                                      {"UI", kHouseKey},
                                      {"DN", "前门"},
                                      {"CT", "6"},
                                      {"DT", "0"},
                                      {"II", "0"},
                                      {"RI", "2"},
                                      {"EV", "0"},
                                      {"DL", "0"}}));
        QCOMPARE(ProgressHUD::status(), SmartHomePageSupport::kWaitStatus);
    }

    // A type change resets the picture; smoke, gas and emergency force "always armed, at once".
    void typeChanges_data() {
        // The types are picked one after another on the same page; the expected values hold for
        // the last one.
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("dt");
        QTest::newRow("smoke") << QStringList{"烟感"} << true << "1";
        QTest::newRow("gas") << QStringList{"燃气"} << true << "2";
        QTest::newRow("emergency") << QStringList{"紧急求助"} << true << "6";
        // Shows that a forced type leaves nothing behind: smoke locks the options and arms the
        // sensor, then door must unlock them and send "EV" "0".
        QTest::newRow("smoke, then door") << QStringList{"烟感", "门磁"} << false << "0";
        QTest::newRow("window") << QStringList{"窗磁"} << false << "5";
    }
    void typeChanges() {
        QFETCH(QStringList, types);
        QFETCH(bool, forced);
        QFETCH(QString, dt);
        PVNewSHAddAnFangDeviceVC* page = open();
        // A delay of 40 s and picture 1 are chosen first so that the type change has something to
        // reset. Even an unforced type drops the delay: the window row starts from 40 s and must
        // end with "0" marked and "DL" "0".
        page->baojin40sBtnOutlet()->click();
        page->didSelectItemAtIndexPath(page->chooseImgCollectionViewOutlet(), IndexPath::forItem(1, 0));
        // Proves that picture 1 was taken, so the 0 found after the type change is a reset and not
        // the untouched default.
        QCOMPARE(page->chooseImg(), 1);
        for (const QString& type : types)
            pick(page, type);
        QCOMPARE(page->chooseImg(), 0);
        QCOMPARE(page->deviceTypeOutlet()->text(), types.last());
        QCOMPARE(page->isEverDefend(), forced); // the always-armed flag the switch shows
        QCOMPARE(page->switchBtnOutlet()->isOn(), forced);
        // The controls are locked exactly for the forced types; a user could otherwise change
        // values that the type dictates.
        QCOMPARE(optionsEnabled(page), !forced);
        QCOMPARE(markedDelay(page), QStringLiteral("0"));
        // Asks whether the options are shown within the page, whatever the state of the window.
        // cameraIsRefused() checks the opposite for the camera.
        QVERIFY(page->anfangViewOutlet()->isVisibleTo(page->view()));
        name(page, QStringLiteral("探头"));
        page->addBtnOutlet()->click();
        const QVariantMap command = sent();
        QCOMPARE(command.value("DT"), QVariant(dt));
        QCOMPARE(command.value("EV"), QVariant(forced ? "1" : "0"));
        QCOMPARE(command.value("DL"), QVariant("0"));
    }

    // The camera has no options and is not taken yet; its options keep their values.
    void cameraIsRefused() {
        PVNewSHAddAnFangDeviceVC* page = open();
        // Moves the delay off its default, so the check below can tell a kept value from a reset
        // one; the types in typeChanges() do reset it.
        page->baojin20sBtnOutlet()->click();
        pick(page, QStringLiteral("摄像头"));
        QVERIFY(!page->anfangViewOutlet()->isVisibleTo(page->view()));
        QCOMPARE(page->deviceImgArr(), QStringList{"SH_camarLogo.png"});
        QCOMPARE(page->yanshiStr(), QStringLiteral("20s"));
        // A valid name rules out the name checks, so the refusal can only come from the type.
        name(page, QStringLiteral("门口"));
        page->addBtnOutlet()->click();
        QCOMPARE(f->hud.statuses.last(), QStringLiteral("此功能暂未开发，敬请期待"));
        QCOMPARE(f->commands().size(), 0);
    }

    // The type panel slides in and out; its picker lists the eight types.
    void typePanel() {
        PVNewSHAddAnFangDeviceVC* page = open();
        QCOMPARE(page->chooseDeviceViewLocation(), PVNewSHAddAnFangDeviceVC::kPanelHidden);
        page->chooseDeviceTypeBtnOutlet()->click();
        QCOMPARE(page->chooseDeviceViewLocation(), PVNewSHAddAnFangDeviceVC::kPanelShown);
        // The count is written out, so adding or removing a type must be matched here.
        QCOMPARE(page->chooseDevicePickerViewOutlet()->numberOfRowsInComponent(0), 8);
        // Rows count from 0, so this is the fourth type. A row view that is no QLabel gives null
        // and fails at the next check instead of crashing on text().
        auto* row = qobject_cast<QLabel*>(page->chooseDevicePickerViewOutlet()->viewForRow(3, 0));
        QVERIFY(row);
        QCOMPARE(row->text(), QStringLiteral("红外幕帘"));
        page->cancleChooseDeviceBtnOutlet()->click();
        QCOMPARE(page->chooseDeviceViewLocation(), PVNewSHAddAnFangDeviceVC::kPanelHidden);
    }

    // The delay dialog: 1 to 60 without a leading zero; a refusal falls back to "at once".
    void typedDelay_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("status"); // empty: taken
        // The upper limit itself is still taken; the row for 61 is the first value above it.
        QTest::newRow("60") << "60"
                            << "";
        QTest::newRow("7") << "7"
                           << "";
        QTest::newRow("61") << "61"
                            << "请输入正确格式的数字";
        // Five would be in range, so it is the leading zero that gets this refused.
        QTest::newRow("05") << "05"
                            << "请输入正确格式的数字";
        QTest::newRow("0") << "0"
                           << "请输入正确格式的数字";
        // An empty field is answered with the dialog's own prompt, not with the message about the
        // format.
        QTest::newRow("empty") << ""
                               << "请输入防区延时时间";
        // A character that is no digit has its own message, apart from the one for digits that
        // form a bad number.
        QTest::newRow("a1") << "a1"
                            << "您只能输入数字";
    }
    void typedDelay() {
        QFETCH(QString, typed);
        QFETCH(QString, status);
        PVNewSHAddAnFangDeviceVC* page = open();
        // Starts from 40 s to show that a refused entry does not return to the earlier delay: it
        // ends at "0". Only a cancel restores the earlier one.
        page->baojin40sBtnOutlet()->click();
        typeDelay(page, typed);
        name(page, QStringLiteral("前门"));
        page->addBtnOutlet()->click();
        if (status.isEmpty()) {
            // The button shows the unit while the command does not: "7" gives the text "7s" and
            // "DL" "7".
            QCOMPARE(page->baojinChooseOtherBtnOutlet()->text(), typed + "s");
            QCOMPARE(markedDelay(page), QStringLiteral("other"));
            QCOMPARE(sent().value("DL"), QVariant(typed));
        } else {
            // Searches all statuses instead of the last, since the save clicked just before can
            // add its own after the refusal.
            QVERIFY(f->hud.statuses.contains(status));
            QCOMPARE(markedDelay(page), QStringLiteral("0"));
            // The refused entry does not block saving; the sensor goes out with no delay.
            QCOMPARE(sent().value("DL"), QVariant("0"));
        }
    }

    // Cancelling the dialog keeps the delay and marks its button again.
    void cancelledDialogKeepsTheDelay() {
        PVNewSHAddAnFangDeviceVC* page = open();
        page->baojin20sBtnOutlet()->click();
        // 30 would be accepted, so it is the cancel alone that discards it. typeDelay() has seen
        // the mark on "other" meanwhile, so the mark on "20" below was put back.
        typeDelay(page, QStringLiteral("30"), QStringLiteral("取消"));
        QCOMPARE(markedDelay(page), QStringLiteral("20"));
        QCOMPARE(page->yanshiStr(), QStringLiteral("20s"));
    }

    // An edited sensor: its options filled in, its type fixed; saving unchanged sends them back.
    void edits_data() {
        // The first three columns go into the record; the others are what the page must show and
        // send for it.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("ever");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("dl");
        QTest::addColumn<QString>("ev");
        // The stored values contradict the type: a delay of 30 and not always armed. Smoke
        // overrides both, so the page marks "0", locks the options and sends "DL" "0" with "EV"
        // "1".
        QTest::newRow("smoke") << "1"
                               << "30"
                               << "0"
                               << "0" << false << "0"
                               << "1";
        // 35 matches none of the fixed buttons, so the custom one is marked and reads "35s".
        QTest::newRow("door, 35 s") << "0"
                                    << "35"
                                    << "0"
                                    << "other" << true << "35"
                                    << "0";
        // 20 has a button of its own, so that one is marked and not the custom one.
        QTest::newRow("window, 20 s, armed") << "5"
                                             << "20"
                                             << "1"
                                             << "20" << true << "20"
                                             << "1";
    }
    void edits() {
        QFETCH(QString, type);
        QFETCH(QString, delay);
        QFETCH(QString, ever);
        QFETCH(QString, marked);
        QFETCH(bool, enabled);
        QFETCH(QString, dl);
        QFETCH(QString, ev);
        PVNewSHAddAnFangDeviceVC* page = open(sensorDevice(type, delay, ever));
        QCOMPARE(page->title(), QStringLiteral("阳台窗磁[修改]"));
        QCOMPARE(page->deviceNameTextFiledOutlet()->text(), QStringLiteral("阳台窗磁"));
        QCOMPARE(page->chooseImg(), 1);
        // An existing sensor cannot change its type, so the button that opens the type panel is
        // off.
        QVERIFY(!page->chooseDeviceTypeBtnOutlet()->isEnabled());
        QCOMPARE(markedDelay(page), marked);
        QCOMPARE(optionsEnabled(page), enabled);
        QCOMPARE(page->switchBtnOutlet()->isOn(), ev == "1");
        if (marked == "other") QCOMPARE(page->baojinChooseOtherBtnOutlet()->text(), delay + "s");
        page->addBtnOutlet()->click();
        // Unlike the ADD, the MDD names its sensor by "DI" and carries no "CT". The full
        // comparison pins both differences.
        QCOMPARE(sent(), (QVariantMap{{"MT", "MDD"},
                                      {"UI", kHouseKey},
                                      {"DN", "阳台窗磁"},
                                      {"DT", type},
                                      {"II", "1"},
                                      {"RI", "2"},
                                      {"EV", ev},
                                      {"DL", dl},
                                      {"DI", "43"}}));
    }

    // The checks before sending, in order; nothing is sent on a refusal.
    void saveChecks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("status");
        QTest::newRow("empty") << ""
                               << "请输入探头名称";
        QTest::newRow("space") << "前 门"
                               << "探头名只能包含数字、中文或字母";
        QTest::newRow("punctuation") << "前门!"
                                     << "探头名只能包含数字、中文或字母";
        // The four UTF-8 bytes become one surrogate pair, which is two units of a QString.
        QTest::newRow("emoji") << QString::fromUtf8("门\xF0\x9F\x98\x80") << "探头名只能包含数字、中文或字母";
    }
    void saveChecks() {
        QFETCH(QString, typed);
        QFETCH(QString, status);
        PVNewSHAddAnFangDeviceVC* page = open();
        // Leaves out the change handler that name() calls, so the save's own check has to judge
        // the text as it stands.
        page->deviceNameTextFiledOutlet()->setText(typed);
        page->addBtnOutlet()->click();
        QCOMPARE(f->hud.statuses.last(), status);
        QCOMPARE(f->commands().size(), 0);
    }

    // The name rule: seven units are cut to six; an emoji is cut back to the last name taken,
    // never past the text's end nor through a surrogate pair.
    void nameRule_data() {
        // "accepted" is entered first and becomes the last name taken; "typed" then replaces it,
        // and "shown" is what the field must hold afterwards.
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("status");
        // The first six units stay and the seventh is dropped, with a message.
        QTest::newRow("seven") << ""
                               << "一二三四五六七"
                               << "一二三四五六" << SmartHomeNameRule::kTooLong;
        QTest::newRow("six") << ""
                             << "一二三四五六"
                             << "一二三四五六"
                             << "";
        // The last name has six units but the emoji only two. A cut to six would reach past the
        // end of the text, so the field keeps the emoji and only the message appears.
        QTest::newRow("emoji over a longer name")
            << "一二三四五六" << QString::fromUtf8("\xF0\x9F\x98\x80")
            << QString::fromUtf8("\xF0\x9F\x98\x80") << SmartHomeNameRule::kInvalidName;
        // The last name has two units and the new text three: "a" and a surrogate pair. A cut
        // after two would leave half of the pair, so the cut moves back to one unit and "a"
        // remains.
        QTest::newRow("emoji through the cut")
            << "ab" << QString::fromUtf8("a\xF0\x9F\x98\x80") << "a" << SmartHomeNameRule::kInvalidName;
    }
    void nameRule() {
        QFETCH(QString, accepted);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, status);
        PVNewSHAddAnFangDeviceVC* page = open();
        if (!accepted.isEmpty()) name(page, accepted);
        // Forgets what the first name may have shown, so the list compared at the end belongs to
        // the second text alone.
        f->hud.statuses.clear();
        name(page, typed);
        QCOMPARE(page->deviceNameTextFiledOutlet()->text(), shown);
        // Compares the full list: one message when a status is expected, and none for a name that
        // is taken.
        QCOMPARE(f->hud.statuses, status.isEmpty() ? QStringList{} : QStringList{status});
    }

    // Where a success leads: a new or unpaired sensor to its pairing with the gateway's id, a
    // paired one back to the list; a refusal keeps the page, another message ends the wait.
    void answers_data() {
        // "mac" matters only for the edit rows, and "id" only where the pairing page is expected.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("rs");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("id");
        QTest::newRow("added") << false << ""
                               << "200"
                               << "PVNewSensorSetCodeVC"
                               << "77";
        // "201" counts as a success just like "200".
        QTest::newRow("added, 201") << false << ""
                                    << "201"
                                    << "PVNewSensorSetCodeVC"
                                    << "77";
        QTest::newRow("edited, not paired") << true << "0"
                                            << "200"
                                            << "PVNewSensorSetCodeVC"
                                            << "77";
        // The mac is already known, so there is nothing to pair and the editor closes onto its
        // list.
        QTest::newRow("edited, paired") << true << "5A"
                                        << "200"
                                        << "PVNewAnFangDeviceListVC"
                                        << "";
        QTest::newRow("refused") << false << ""
                                 << "300"
                                 << "PVNewSHAddAnFangDeviceVC"
                                 << "";
    }
    void answers() {
        QFETCH(bool, edit);
        QFETCH(QString, mac);
        QFETCH(QString, rs);
        QFETCH(QString, top);
        QFETCH(QString, id);
        const QString type = edit ? QStringLiteral("MDD") : QStringLiteral("ADD");
        // The answer's id "77" differs from the record's "43", so finding "77" on the pairing page
        // proves that it came from the gateway, even for an edited sensor.
        f->gateway.script().setAnswer(
            type, GatewayAnswer::reply(type, rs, QStringLiteral("结果"), QVariantMap{{"DI", "77"}}));
        PVNewSHAddAnFangDeviceVC* page = open(edit ? sensorDevice("0", "0", "0", mac) : nullptr);
        name(page, QStringLiteral("前门"));
        page->addBtnOutlet()->click();
        QTRY_COMPARE(f->topScene(), top);
        // For the refused row the editor is on top from the start, so the check before this passes
        // at once; it is this wait that makes sure the answer has arrived.
        QTRY_VERIFY(f->hud.statuses.contains(QStringLiteral("结果")));
        QCOMPARE(f->hud.find(QStringLiteral("结果")).kind,
                 rs == "300" ? ProgressHUD::Kind::Error : ProgressHUD::Kind::Success);
        // The cast gives null for the rows that end on another page, and their empty id is then
        // never compared.
        if (auto* pairing = qobject_cast<PVNewSensorSetCodeVC*>(f->nav->topViewController())) {
            QCOMPARE(pairing->deviceMsg()->dev_id(), id);
            QCOMPARE(pairing->deviceMsg()->contrl_type(), QStringLiteral("6"));
        }
    }

    // A quick double tap on 保存 adds the sensor once, whether the second tap comes while the ADD
    // runs (the busy indicator still fading in, as the app shows it) or after its answer: one ADD,
    // one pairing page, and its "请稍后..." ends.
    void aDoubleTapAddsOnce_data() {
        QTest::addColumn<bool>("answeredFirst");
        QTest::newRow("second tap while the ADD runs") << false;
        QTest::newRow("second tap after the answer") << true;
    }
    void aDoubleTapAddsOnce() {
        QFETCH(bool, answeredFirst);
        // Kept in a named local so that it lasts until the end of the test; a temporary would be
        // gone before the first tap.
        const TestSupport::IndicatorAsInTheApp indicator;
        f->gateway.script().setAnswer(
            "ADD", GatewayAnswer::reply("ADD", "200", QStringLiteral("添加成功"), QVariantMap{{"DI", "77"}}));
        PVNewSHAddAnFangDeviceVC* page = open();
        name(page, QStringLiteral("前门"));
        // Taken before the taps, so the comparison below counts only what they cause.
        const int before = f->gateway.connectionsBeforeMarker(); // the list's own reads
        // The callback decides when the second tap falls: it either waits for the pairing page or
        // returns at once, while the ADD is still unanswered.
        TestSupport::doubleTap(page->addBtnOutlet(), [&] {
            if (answeredFirst) QTRY_COMPARE(f->topScene(), QStringLiteral("PVNewSensorSetCodeVC"));
        });
        QTRY_COMPARE(f->topScene(), QStringLiteral("PVNewSensorSetCodeVC"));
        // Lets the page transition finish first, so that a second push would already show in the
        // counts below.
        QVERIFY(TestSupport::waitUntilStill(f->nav->view()));
        QCOMPARE(f->gateway.connectionsBeforeMarker(), before + 1);
        QCOMPARE(f->commands().size(), 1);
        QCOMPARE(f->nav->viewControllers().size(), 4); // the root, the list, the editor, one pairing
        // Only the busy state has to end; the success message may still be on display.
        QTRY_VERIFY(ProgressHUD::kind() != ProgressHUD::Kind::Busy);
    }

    // The editor left before its answer came: the answer, heard by no page, still ends the wait's
    // "请稍后...".
    void anAnswerAfterThePageLeftEndsItsIndicator() {
        // The delay leaves time to cover the editor before the answer comes.
        f->gateway.script().setAnswer(
            "ADD", GatewayAnswer::reply("ADD", "300", QStringLiteral("设备名称已存在")).late(0.3));
        PVNewSHAddAnFangDeviceVC* page = open();
        name(page, QStringLiteral("前门"));
        page->addBtnOutlet()->click();
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        // Remembers which indicator belongs to this wait. The test later waits for the value to
        // differ, then checks that no other indicator has taken its place.
        const quint64 waiting = ProgressHUD::showing();
        f->nav->pushViewController(new ViewController, false); // the editor no longer listens
        QTRY_COMPARE(f->commands().size(), 1);
        QTRY_VERIFY(ProgressHUD::showing() != waiting);
        QVERIFY(!ProgressHUD::isVisible());
    }

    // A message of another type ends the wait too, without leading anywhere: the editor stays on
    // top. The indicator is checked with no waiting, so it must be gone by the time answer()
    // returns.
    void otherMessagesEndTheWait() {
        PVNewSHAddAnFangDeviceVC* page = open();
        name(page, QStringLiteral("前门"));
        page->addBtnOutlet()->click();
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        answer(QStringLiteral("NoAPReply"), QString());
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(f->nav->topViewController(), page);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it.
NW_TEST(SensorEditorTest)
#include "SensorEditorTest.moc"
