/*
 * Drives the device editor page through its own buttons and list callbacks against a scripted
 * gateway, and compares the commands that arrive with whole expected maps. open() pushes the page
 * with a room and perhaps a stored device, act() plays the choices, and saves() runs that path per
 * data row: script the answer, open, act, name, save, then check where the page stack stands. The
 * other tests look at labels, panels and refused input without a full save. The fixture holds the
 * gateway, the page stack and the recorded status texts, and is built anew for each run.
 */
#include "SmartHomePageFixture.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "platform/ui/views/Tag.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/pages/PVNewSHAddDeviceVC.h"
#include "smarthome/pages/RoomIconCell.h"
#include "smarthome/pages/SmartHomeNameRule.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace SmartHomePageTest;

namespace {
// open() gives this room to the page, and storedDevice(), add() and modify() write it as RI, so
// the expected commands match whether the device is new or stored.
const QString kEditedRoom = QStringLiteral("3");

// A stored device of the room: control type, device type, icon and MAC.
QVariantMap storedDevice(const QString& ct, const QString& dt, const QString& icon, const QString& mac) {
    // DI and DN are the same for all stored devices. modify() counts on DI "11", so the two must
    // change together. MC decides where a saved switch leads: "0" goes on to pairing, "5A" goes
    // back.
    return {{"DI", "11"}, {"DN", "吸顶灯"}, {"CT", ct},  {"DT", dt},
            {"DS", "1"},  {"II", icon},     {"MC", mac}, {"RI", kEditedRoom}};
}

// ADD or MDD as the gateway should get it.
QVariantMap add(const QString& name, const QString& ct, const QString& dt, const QString& icon) {
    // No DI here: a new device gets its id from the gateway's answer. The test compares whole
    // maps, so a key too many or a number in place of a string fails the row.
    return {{"MT", "ADD"}, {"UI", kHouseKey},   {"DN", name}, {"CT", ct}, {"DT", dt},
            {"II", icon},  {"RI", kEditedRoom}, {"EV", "0"},  {"DL", "0"}};
}
// Unlike add() it has no CT, as the class cannot change in edit mode, and it names the device by
// the DI of storedDevice().
QVariantMap modify(const QString& name, const QString& dt, const QString& icon) {
    return {{"MT", "MDD"},       {"UI", kHouseKey}, {"DN", name}, {"DT", dt},  {"II", icon},
            {"RI", kEditedRoom}, {"EV", "0"},       {"DL", "0"},  {"DI", "11"}};
}
} // namespace

// The device editor: what it shows for a new or a stored device, what the class and kind panels
// change, the checks before saving, ADD and MDD, and where an answer leads.
class DeviceEditorTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    // Room and device are set before the push, so the page has both when it is shown. An empty map
    // means a new device, and setDeviceMsg is then not called at all.
    PVNewSHAddDeviceVC* open(const QVariantMap& device = {}) {
        auto* page = new PVNewSHAddDeviceVC;
        page->setSelectRoomMsg({{"class_id", kEditedRoom}, {"class_name", "客厅"}, {"class_type", "0"}});
        if (!device.isEmpty()) page->setDeviceMsg(PVSHDevice::initWithDic(device));
        f->nav->pushViewController(page, false);
        return page;
    }
    // Gives null when there is no cell at that item or it is of another type.
    static RoomIconCell* icon(PVNewSHAddDeviceVC* page, int item) {
        return qobject_cast<RoomIconCell*>(
            page->chooseImgCollectionViewOutlet()->cellForItemAtIndexPath(IndexPath::forItem(item, 0)));
    }
    // Runs the steps a person takes: "class:<row>", "kind:<row>", "icon:<item>", "kindPanel" (open
    // the kind panel and close it without a choice).
    static void act(PVNewSHAddDeviceVC* page, const QStringList& steps) {
        for (const QString& step : steps) {
            // "class:2" gives 2. "kindPanel" has no colon, so its section is empty and n is 0,
            // which that step does not use.
            const int n = step.section(u':', 1).toInt();
            // Must be tested before the "kind" prefix: "kindPanel" starts with it too, and would
            // choose row 0 instead of closing the panel.
            if (step == QLatin1String("kindPanel")) {
                page->chooseDeviceBtnOutlet()->click();
                page->cancleChooseDeviceViewBtnListern(nullptr);
            } else if (step.startsWith(QLatin1String("class"))) {
                page->deviceTypeBtnOutlet()->click();
                // Both panels report to the same method, which tells them apart by the table it is
                // given. The wrong table here would choose a kind instead of a class.
                page->didSelectRowAtIndexPath(page->tableViewOutlet(), {0, n});
            } else if (step.startsWith(QLatin1String("kind"))) {
                page->chooseDeviceBtnOutlet()->click();
                page->didSelectRowAtIndexPath(page->chooseDeviceTableViewOutlet(), {0, n});
            } else if (step.startsWith(QLatin1String("icon"))) {
                page->didSelectItemAtIndexPath(page->chooseImgCollectionViewOutlet(),
                                               IndexPath::forItem(n, 0));
            }
        }
    }

private Q_SLOTS:
    // Qt Test calls this before each test and each data row, so the counts of commands and the
    // statuses start from nothing.
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void newDeviceStartsOnTheLight() {
        PVNewSHAddDeviceVC* page = open();
        QCOMPARE(page->title(), QStringLiteral("客厅[添加设备]"));
        QCOMPARE(page->addBtnOutlet()->text(), QStringLiteral("保存"));
        QCOMPARE(page->deviceTypeLblOutlet()->text(), QStringLiteral("开关"));
        QCOMPARE(page->chooseDeviceLblOutlet()->text(), QStringLiteral("灯"));
        // The row of a kind is not its device type: saves() expects type 1 for row 0, type 2 for
        // the light in row 1 and type 0 for row 3.
        QCOMPARE(page->kindList(), (QStringList{"电风扇", "灯", "电饭煲", "其他"}));
        QCOMPARE(page->chooseImgCollectionViewOutlet()->numberOfItemsInSection(0), 3);
        QCOMPARE(page->chooseImgCollectionHeight(), 63);
        // isVisibleTo asks whether the mark would show if its cell did, so the result does not
        // depend on the window being on screen.
        QVERIFY(icon(page, 0) && icon(page, 0)->chosenMark()->isVisibleTo(icon(page, 0)));
        QVERIFY(!icon(page, 1)->chosenMark()->isVisibleTo(icon(page, 1)));
        QCOMPARE(icon(page, 2)->iconName(), QStringLiteral("SH_Dev_Switch_d_2_on.png"));
        QCOMPARE(page->chooseDeviceTypeViewLocation(), PVNewSHAddDeviceVC::kPanelHidden);
        QCOMPARE(Tag::of(page->tableViewOutlet()), PVNewSHAddDeviceVC::kClassListTag);
        QCOMPARE(page->tableViewOutlet()->numberOfRowsInSection(0), 3);
        // The class panel slides up from below the page.
        QWidget* panel = page->view()->findChild<QWidget*>("chooseDeviceTypeView");
        QVERIFY(panel->y() >= page->view()->height());
        page->deviceTypeBtnOutlet()->click();
        QCOMPARE(page->chooseDeviceTypeViewLocation(), PVNewSHAddDeviceVC::kPanelShown);
        // The location changes at once but the panel moves over time, hence the waiting compare.
        // QRect::bottom() is y + height - 1: a panel at y 300 with height 200 gives 499, and the 1
        // added makes it the 500 of the page's height.
        QTRY_COMPARE(panel->geometry().bottom() + 1, page->view()->height());
        page->cancleBtnOutlet()->click();
        QTRY_VERIFY(panel->y() >= page->view()->height());
    }

    // Type 4 shows as the light of a switch and the air conditioner of an infrared device.
    void typeFourShowsLikeTheFirstOfTheTable() {
        PVNewSHAddDeviceVC* page = open(storedDevice("2", "4", "1", "5A"));
        QCOMPARE(page->title(), QStringLiteral("吸顶灯[修改]"));
        QCOMPARE(page->deviceTypeLblOutlet()->text(), QStringLiteral("红外"));
        QCOMPARE(page->chooseDeviceLblOutlet()->text(), QStringLiteral("空调"));
        // A direct call gives the same page class 3 with type 4, so one stored device covers both
        // classes. The label changes while the device type behind it does not.
        page->initDeviceImgArr(3, 4);
        QCOMPARE(page->chooseDeviceLblOutlet()->text(), QStringLiteral("灯"));
        QCOMPARE(page->deviceType(), 4); // the choice stays
        // An edited device's icon stays chosen until a list is built anew.
        QCOMPARE(page->chooseIcon(), 1);
        QCOMPARE(page->deviceNameTextFiledOutelt()->text(), QStringLiteral("吸顶灯"));
    }

    // What a person does, what the gateway gets, and where its answer leads.
    void saves_data() {
        QTest::addColumn<QVariantMap>("device"); // empty: a new device
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("sent");
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<QString>("next"); // "pairing", "back" or "stay"
        const GatewayAnswer added =
            GatewayAnswer::reply("ADD", "200", QStringLiteral("添加成功"), QVariantMap{{"DI", "45"}});
        const GatewayAnswer modified =
            GatewayAnswer::reply("MDD", "200", QStringLiteral("修改成功"), QVariantMap{{"DI", "11"}});
        QTest::newRow("default switch")
            << QVariantMap{} << QStringList{} << "台灯" << add("台灯", "3", "2", "0") << added << "pairing";
        // Row 1 of the classes is CT 2. The answer has code 201 and no text, and still counts as
        // saved.
        QTest::newRow("infrared TV") << QVariantMap{} << QStringList{"class:1", "kind:1", "icon:1"} << "电视"
                                     << add("电视", "2", "1", "1")
                                     << GatewayAnswer::reply("ADD", "201", {}, QVariantMap{{"DI", "46"}})
                                     << "back";
        QTest::newRow("infrared starts on the air conditioner")
            << QVariantMap{} << QStringList{"class:1"} << "空调" << add("空调", "2", "0", "0") << added
            << "back";
        // The order of the steps matters: icon 2 is chosen first, and the class choice after it
        // puts the icon back to 0.
        QTest::newRow("a class choice starts on its first icon")
            << QVariantMap{} << QStringList{"icon:2", "class:2"} << "窗帘" << add("窗帘", "5", "0", "0")
            << added << "back";
        // Item 3 exists for this kind, while the light offers just three icons, items 0 to 2.
        QTest::newRow("switch kinds") << QVariantMap{} << QStringList{"kind:3", "icon:3"} << "插座"
                                      << add("插座", "3", "0", "3") << added << "pairing";
        QTest::newRow("edited switch never paired")
            << storedDevice("3", "2", "1", "0") << QStringList{} << "吸顶灯" << modify("吸顶灯", "2", "1")
            << modified << "pairing";
        QTest::newRow("edited switch paired") << storedDevice("3", "2", "1", "5A") << QStringList{"kind:0"}
                                              << "风扇" << modify("风扇", "1", "0") << modified << "back";
        // The MC is "0" as for the unpaired switch, yet the curtain goes back: a missing pairing
        // counts for the switch, not for this class.
        QTest::newRow("edited curtain's icon") << storedDevice("5", "0", "0", "0") << QStringList{"icon:1"}
                                               << "窗帘" << modify("窗帘", "0", "1") << modified << "back";
        // Closing the panel without a choice is enough to turn the stored icon 2 into 0, while the
        // type stays 2.
        QTest::newRow("the kind panel resets the icon")
            << storedDevice("3", "2", "2", "5A") << QStringList{"kindPanel"} << "吸顶灯"
            << modify("吸顶灯", "2", "0") << modified << "back";
        QTest::newRow("refused") << QVariantMap{} << QStringList{} << "台灯" << add("台灯", "3", "2", "0")
                                 << GatewayAnswer::reply("ADD", "300", QStringLiteral("设备名称已存在"))
                                 << "stay";
        QTest::newRow("no answer") << storedDevice("3", "2", "1", "0") << QStringList{} << "吸顶灯"
                                   << modify("吸顶灯", "2", "1") << GatewayAnswer::silent() << "stay";
    }
    void saves() {
        QFETCH(QVariantMap, device);
        QFETCH(QStringList, steps);
        QFETCH(QString, name);
        QFETCH(QVariantMap, sent);
        QFETCH(GatewayAnswer, answer);
        QFETCH(QString, next);
        // Scripted before the save, under the command the row expects, so a row needs no column of
        // its own for ADD or MDD.
        f->gateway.script().setAnswer(sent.value("MT").toString(), answer);
        PVNewSHAddDeviceVC* page = open(device);
        act(page, steps);
        page->deviceNameTextFiledOutelt()->setText(name);
        page->addBtnOutlet()->click();
        // The command arrives after the click returns, so the test waits for it. The count must be
        // exactly 1 before first() is read.
        QTRY_COMPARE(f->commands().size(), 1);
        QCOMPARE(f->commands().first(), sent);
        if (next == QLatin1String("pairing")) {
            PVNewSensorSetCodeVC* pairing = nullptr;
            // The assignment runs again at each poll, so pairing holds the page once the check
            // passes.
            QTRY_VERIFY((pairing = qobject_cast<PVNewSensorSetCodeVC*>(f->nav->topViewController())));
            QCOMPARE(pairing->duimaType(), QStringLiteral("1"));
            // The id is read from the scripted answer itself, 45 for an added device and 11 for a
            // modified one, so one branch serves both.
            const QVariantMap reply = QJsonDocument::fromJson(answer.bytes).toVariant().toMap();
            const QString id = reply.value("DA").toMap().value("DI").toString();
            QCOMPARE(pairing->deviceMsg()->dev_id(), id);
            QCOMPARE(pairing->deviceMsg()->dev_name(), name);
            // Back on the editor by another road (the pairing page popped): it edits that device,
            // and saving again changes it.
            f->nav->popViewControllerAnimated(false);
            QCOMPARE(f->nav->topViewController(), page);
            QCOMPARE(page->title(), name + QStringLiteral("[修改]"));
            // A row that began with ADD has no MDD answer yet. The second save must find one, as
            // the editor now changes device 45 instead of adding another.
            f->gateway.script().setAnswer(
                "MDD",
                GatewayAnswer::reply("MDD", "200", QStringLiteral("修改成功"), QVariantMap{{"DI", id}}));
            page->addBtnOutlet()->click();
            QTRY_COMPARE(f->commands().size(), 2);
            QCOMPARE(f->commands().at(1).value("MT"), QVariant("MDD"));
            QCOMPARE(f->commands().at(1).value("DI"), QVariant(id));
        } else if (next == QLatin1String("back")) {
            QTRY_COMPARE(f->nav->topViewController(), f->nav->viewControllers().first());
        } else {
            // A silent gateway sends no text, so the page's own is expected. Otherwise the text is
            // that of the "refused" row: a further "stay" row with another refusal needs its text
            // here too.
            const QString text = answer.kind == GatewayAnswer::Kind::Silent
                                     ? PVNewAPSetHomePageVC::kCheckNetwork
                                     : QStringLiteral("设备名称已存在");
            // Waits for the status first. The page is on top before the answer as well, so
            // checking the stack sooner would prove nothing.
            QTRY_VERIFY(f->hud.statuses.contains(text));
            QCOMPARE(f->nav->topViewController(), page);
            QCOMPARE(page->deviceNameTextFiledOutelt()->text(), name);
        }
    }

    // A save the person cancelled says nothing when its wait ends: the page stays as it was.
    void cancelledSaveSaysNothing() {
        PVNewSHAddDeviceVC* page = open(QVariantMap{});
        page->deviceNameTextFiledOutelt()->setText(QStringLiteral("台灯"));
        // Made before the click, so that the end of this save's wait is counted.
        WaitEnds ended;
        page->addBtnOutlet()->click();
        QTRY_COMPARE(f->commands().size(), 1);
        QVERIFY(ProgressHUD::pressCancel());
        // A missing status means something only once the wait is over, so the test waits for its
        // end before looking.
        QTRY_COMPARE(ended.count, 1);
        QVERIFY(!f->hud.statuses.contains(PVNewAPSetHomePageVC::kCheckNetwork));
        QCOMPARE(f->nav->topViewController(), page);
        QCOMPARE(page->deviceNameTextFiledOutelt()->text(), QStringLiteral("台灯"));
    }

    void checksBeforeSaving_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::newRow("empty") << "" << PVNewSHAddDeviceVC::kEnterName;
        QTest::newRow("blank") << "台 灯" << PVNewSHAddDeviceVC::kInvalidName;
        QTest::newRow("punctuation") << "台灯!" << PVNewSHAddDeviceVC::kInvalidName;
        // This character takes two QChars, a surrogate pair, so the rule is also tried on text
        // outside the basic plane.
        QTest::newRow("emoji") << "台灯😀" << PVNewSHAddDeviceVC::kInvalidName;
    }
    void checksBeforeSaving() {
        QFETCH(QString, name);
        QFETCH(QString, status);
        PVNewSHAddDeviceVC* page = open();
        page->deviceNameTextFiledOutelt()->setText(name);
        page->addBtnOutlet()->click();
        QVERIFY(f->hud.statuses.contains(status));
        // Commands arrive some time after a click, so an empty command list would prove little at
        // this point. A socket that was never made shows at once that no sending began.
        QVERIFY(!PVSHCommonMSg::share()->sender()->asyncSocket()); // nothing was sent
    }

    // A stored device of a class outside the table shows no class: saving asks for one.
    void unknownClassCannotBeSaved() {
        // The stored name passes the name check, so the status that follows can come from the
        // class alone.
        PVNewSHAddDeviceVC* page = open(storedDevice("6", "0", "0", "5A"));
        QCOMPARE(page->deviceTypeLblOutlet()->text(), PVNewSHAddDeviceVC::kChooseClass);
        page->addBtnOutlet()->click();
        QVERIFY(f->hud.statuses.contains(PVNewSHAddDeviceVC::kChooseClass));
        QVERIFY(!PVSHCommonMSg::share()->sender()->asyncSocket());
    }

    // In edit mode the class stays: its button only says so; the kind may change.
    void classIsFixedWhenEditing() {
        PVNewSHAddDeviceVC* page = open(storedDevice("2", "0", "0", "5A"));
        page->deviceTypeBtnOutlet()->click();
        QVERIFY(f->hud.statuses.contains(PVNewSHAddDeviceVC::kClassFixed));
        QCOMPARE(page->chooseDeviceTypeViewLocation(), PVNewSHAddDeviceVC::kPanelHidden);
        page->chooseDeviceBtnOutlet()->click();
        QCOMPARE(page->chooseDeviceViewLocation(), PVNewSHAddDeviceVC::kPanelShown);
        QCOMPARE(page->chooseDeviceTableViewOutlet()->numberOfRowsInSection(0), 4);
        // Row 2 of the infrared kinds is also type 2. The choice changes the kind, leaves the
        // class at 2 and closes the panel.
        page->didSelectRowAtIndexPath(page->chooseDeviceTableViewOutlet(), {0, 2});
        QCOMPARE(page->chooseDeviceLblOutlet()->text(), QStringLiteral("机顶盒"));
        QCOMPARE(page->deviceType(), 2);
        QCOMPARE(page->controlType(), 2);
        QCOMPARE(page->chooseDeviceViewLocation(), PVNewSHAddDeviceVC::kPanelHidden);
    }

    // The name field follows the editors' rule while typing.
    void nameRuleWhileTyping() {
        PVNewSHAddDeviceVC* page = open();
        QLineEdit* field = page->deviceNameTextFiledOutelt();
        // Six characters stand as they are. setText leaves the cursor at the end, so the seventh
        // would follow them if it were let in.
        field->setText(QStringLiteral("客厅吸顶灯一"));
        // What an input method does: commits a character at the cursor.
        QInputMethodEvent event;
        event.setCommitString(QStringLiteral("二"));
        // sendEvent returns after the field has handled the event, so the text and the status can
        // be compared without waiting.
        QCoreApplication::sendEvent(field, &event);
        QCOMPARE(field->text(), QStringLiteral("客厅吸顶灯一"));
        QVERIFY(f->hud.statuses.contains(SmartHomeNameRule::kTooLong));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc file has to be included after
// it, or its meta-object would be missing at link time.
NW_TEST(DeviceEditorTest)
#include "DeviceEditorTest.moc"
