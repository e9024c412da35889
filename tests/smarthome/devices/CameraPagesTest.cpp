/*
 * Drives the camera pages through their own buttons and slots and checks what they show, where
 * they lead and what they keep. A fresh fixture supplies the navigation stack; pages are pushed
 * onto it without animation or reached by clicking, then picked up from its top once they are
 * still. The simulated network is state shared by the whole process, so a test sets it before the
 * page that reads it appears, and cleanup puts it back. Tables of rows supply the cases where one
 * path has several outcomes.
 */
#include "DevicePageFixture.h"
#include "platform/net/Reachability.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "smarthome/devices/PVNewAnFangDeviceListVC.h"
#include "smarthome/devices/PVNewCamaraHelpVC.h"
#include "smarthome/devices/PVNewCamaraMesageVC.h"
#include "smarthome/devices/PVNewCamaraSecurityAlarmTimeVC.h"
#include "smarthome/devices/PVNewCamaraSecurityLingminDuVC.h"
#include "smarthome/devices/PVNewCamaraSecurityVC.h"
#include "smarthome/devices/PVNewCamaraSetAutoVC.h"
#include "smarthome/devices/PVNewCamraAddOverVC.h"
#include "smarthome/devices/PVNewCamraAddWiFiVC.h"
#include "smarthome/devices/PVNewCamraSetVc.h"
#include "smarthome/devices/PVNewCamraShowVC.h"
#include "smarthome/devices/PVNewSHAddAnFangDeviceVC.h"
#include "smarthome/devices/PVVNewCamraAddGetDeviceVC.h"
#include "smarthome/pages/PVNewDefineTimeSceneRepeatVC.h"

#include <QLineEdit>

using namespace DevicePageTest;

namespace {
// Tests for null, not for empty: QString() means mobile data, while an empty but non-null name
// would still be Wi-Fi. The hotspot rows depend on this for "no Wi-Fi".
void onWifi(const QString& ssid) {
    if (ssid.isNull())
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
    else
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, ssid);
}

// Goes through the sections in order and returns the text of the first row with a visible check
// mark, so a second marked row would go unnoticed. The caller gives the number of sections; the
// rows are asked of the table.
QString chosenText(TableView* table, int sections) {
    for (int section = 0; section < sections; ++section)
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            auto* cell = table->cellForRowAtIndexPath({section, row});
            // A row without a cell, or a cell without a check mark, counts as not chosen.
            // Visibility is taken relative to the cell, so the result does not depend on whether
            // the window itself is shown.
            auto* check = cell ? cell->findChild<QLabel*>("checkMark") : nullptr;
            if (check && check->isVisibleTo(cell)) return cell->findChild<QLabel*>("choiceText")->text();
        }
    // With no row chosen the text is empty, which fails a comparison with any expected label.
    return {};
}
} // namespace

// The camera's screens: the hotspot test of the first step, leaving the add flow, the way to the
// live view and back, and the settings pages' choices. No camera is reached.
class CameraPagesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    // setUp runs before the page goes on the stack, so what it sets is already there when the page
    // first appears. The push is not animated, so a test can use the returned page at once.
    template <class Page> Page* push(const std::function<void(Page*)>& setUp = {}) {
        auto* page = new Page;
        if (setUp) setUp(page);
        f->nav->pushViewController(page, false);
        return page;
    }
    // Waits for the page that a click leads to, since the change may be animated. The QtTest
    // macros leave a function with a plain return, which one returning a pointer cannot have, so
    // each sits in a lambda of its own. The cast also accepts subclasses: top<ViewController>()
    // takes whatever page is on top at that moment.
    template <class Page> Page* top() {
        Page* page = nullptr;
        [&] { QTRY_VERIFY((page = qobject_cast<Page*>(f->nav->topViewController()))); }();
        // A person acts on a page once it has come to rest.
        [&] { QVERIFY(TestSupport::waitUntilStill(page->view())); }();
        return page;
    }
    // Step 1 of the add flow, with the device name that step 2 must show unchanged. The network
    // has to be set before this call, because the page tests it when it appears.
    PVVNewCamraAddGetDeviceVC* getDevice() {
        return push<PVVNewCamraAddGetDeviceVC>(
            [](auto* page) { page->setDeviceName(QStringLiteral("客厅摄像头")); });
    }

private Q_SLOTS:
    // QtTest calls this before each data row too, so no row sees the stack or the commands of
    // another.
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() {
        // The pages go first, so none is left to see the network change. The reset to Wi-Fi then
        // keeps a test that ended on mobile data or a hotspot from deciding the next one's
        // outcome.
        f.reset();
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi);
    }

    // Next only on a Wi-Fi whose name holds "QOB_" (case counts), tested at each appearance.
    void hotspot_data() {
        QTest::addColumn<QString>("ssid"); // null: mobile data
        QTest::addColumn<bool>("enabled");
        QTest::newRow("QOB_ first") << "QOB_8A21" << true;
        QTest::newRow("QOB_ inside") << "cam-QOB_8A21" << true;
        QTest::newRow("lower case") << "qob_8a21" << false;
        QTest::newRow("home Wi-Fi") << "QIMU-101" << false;
        QTest::newRow("no Wi-Fi") << QString() << false;
    }
    void hotspot() {
        QFETCH(QString, ssid);
        QFETCH(bool, enabled);
        // Has to come before the page is pushed; a change made afterwards would not show until the
        // page's next appearance.
        onWifi(ssid);
        PVVNewCamraAddGetDeviceVC* page = getDevice();
        QCOMPARE(page->title(), QStringLiteral("连接到设备"));
        QCOMPARE(page->nextBtnOutlet()->isEnabled(), enabled);
        QCOMPARE(Animation::currentAlpha(page->nextBtnOutlet()), enabled ? 1.0 : 0.5);
        // Back from the LED help after leaving the hotspot: tested again.
        page->helpBtnOutlet()->click();
        auto* help = top<PVNewCamaraHelpVC>();
        QCOMPARE(help->title(), QStringLiteral("LED指示灯状态说明"));
        // The network changes while the help page covers step 1, so it is the return that must
        // bring the new state. In the two rows that start enabled, the button goes from enabled at
        // alpha 1.0 to disabled at 0.5.
        onWifi(QStringLiteral("QIMU-101"));
        help->sureBtnOutlet()->click();
        QTRY_COMPARE(f->nav->topViewController(), page);
        QVERIFY(!page->nextBtnOutlet()->isEnabled());
        QCOMPARE(Animation::currentAlpha(page->nextBtnOutlet()), 0.5);
    }

    // Through the flow to the live view, whose back goes straight to the sensor list.
    void flowToTheLiveView() {
        onWifi(QStringLiteral("QOB_8A21"));
        // The sensor list lies below the flow so that the live view's back has a page to return
        // to.
        push<PVNewAnFangDeviceListVC>([](auto* page) { page->setSelectRoomMsg({{"class_id", "2"}}); });
        PVVNewCamraAddGetDeviceVC* first = getDevice();
        first->nextBtnOutlet()->click();
        auto* wifi = top<PVNewCamraAddWiFiVC>();
        QCOMPARE(wifi->title(), QStringLiteral("配置设备WIFI"));
        QCOMPARE(wifi->camaraNameTextFiledOutlet()->text(), QStringLiteral("客厅摄像头"));
        // The name was given in step 1 and is shown here as fixed text; the Wi-Fi name comes from
        // the simulated network.
        QVERIFY(!wifi->camaraNameTextFiledOutlet()->isEnabled());
        QCOMPARE(wifi->wifiNameLblOutlet()->text(), QStringLiteral("QOB_8A21"));
        QCOMPARE(wifi->tableViewOutlet()->numberOfRowsInSection(0), 3);
        wifi->nextBtnOutlet()->click();
        auto* binding = top<PVNewCamraAddOverVC>();
        QCOMPARE(binding->title(), QStringLiteral("绑定设备"));
        QCOMPARE(binding->camaraGifImgOutlet()->imageName(), QStringLiteral("SH_camaraConnect.gif"));
        QVERIFY(binding->camaraGifImgOutlet()->isAnimating());
        // On the binding page it is the help button that leads on to the live view.
        binding->helpBtnOutlet()->click();
        auto* live = top<PVNewCamraShowVC>();
        QCOMPARE(live->title(), QStringLiteral("视频显示"));
        // The camera id kept for a camera service: nothing sets it here, nothing reads it.
        QVERIFY(live->cameraCid().isEmpty());
        live->setCameraCid(QStringLiteral("QOB-8A21"));
        QCOMPARE(live->cameraCid(), QStringLiteral("QOB-8A21"));
        QCOMPARE(live->title(), QStringLiteral("视频显示"));
        // The history button opens nothing: the live view stays on top.
        live->historyBtnOutlet()->click();
        QCOMPARE(f->nav->topViewController(), live);
        live->back(nullptr);
        QTRY_COMPARE(f->topScene(), QStringLiteral("PVNewAnFangDeviceListVC"));
        // The three pages of the flow and the live view are all off the stack, not just the top
        // one.
        QCOMPARE(stackNames(f->nav), (QStringList{"ViewController", "PVNewAnFangDeviceListVC"}));
    }

    // Leaving steps 1 and 2: "继续" keeps everything, "放弃" leaves the flow: back to the sensor
    // editor below it, or without one to the page below step 1; step 3 goes back without asking.
    void leaving_data() {
        // "editor" stands for the sensor list with the editor above it, "list" for the list alone,
        // and an empty text for the fixture's own first page.
        QTest::addColumn<QString>("below"); // the page under the flow, if any
        QTest::addColumn<QStringList>("after");
        QTest::newRow("editor below")
            << "editor"
            << QStringList{"ViewController", "PVNewAnFangDeviceListVC", "PVNewSHAddAnFangDeviceVC"};
        QTest::newRow("sensor list below")
            << "list" << QStringList{"ViewController", "PVNewAnFangDeviceListVC"};
        QTest::newRow("nothing below") << "" << QStringList{"ViewController"};
    }
    void leaving() {
        QFETCH(QString, below);
        QFETCH(QStringList, after);
        onWifi(QStringLiteral("QOB_8A21"));
        if (!below.isEmpty())
            push<PVNewAnFangDeviceListVC>([](auto* page) { page->setSelectRoomMsg({{"class_id", "2"}}); });
        if (below == QStringLiteral("editor")) push<PVNewSHAddAnFangDeviceVC>();
        getDevice()->nextBtnOutlet()->click();
        auto* wifi = top<PVNewCamraAddWiFiVC>();
        wifi->nextBtnOutlet()->click();
        // Step 3 is left first: it returns to the same step 2 page, and no alert may have opened
        // on the way.
        top<PVNewCamraAddOverVC>()->back(nullptr);
        QTRY_COMPARE(f->nav->topViewController(), wifi);
        QVERIFY(AlertController::visibleAlerts().isEmpty());
        // Typed before leaving is tried, so that "继续" can be shown to keep the page together with
        // its input.
        wifi->wifiPassWdLblOutlet()->setText(QStringLiteral("secret88"));
        wifi->back(nullptr);
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().first();
        QCOMPARE(alert->message(), QStringLiteral("添加设备尚未完成，确认放弃吗？"));
        QCOMPARE(alert->buttonTitles(), (QStringList{"放弃", "继续"}));
        QVERIFY(alert->pressButton(QStringLiteral("继续")));
        QTRY_VERIFY(AlertController::visibleAlerts().isEmpty());
        QCOMPARE(f->nav->topViewController(), wifi);
        QCOMPARE(wifi->wifiPassWdLblOutlet()->text(), QStringLiteral("secret88"));
        // Asks again after "继续": the first answer must not have used up the question. This time
        // "放弃" takes the flow off the stack, down to the page named in the row.
        wifi->back(nullptr);
        QTRY_COMPARE(AlertController::visibleAlerts().size(), 1);
        QVERIFY(AlertController::visibleAlerts().first()->pressButton(QStringLiteral("放弃")));
        QTRY_COMPARE(stackNames(f->nav), after);
    }

    // Sensitivity and alarm sound: their default row at each opening; "静音" has no duration.
    void choices_data() {
        // The content is the text the page is opened with: "1" makes it the sensitivity list, "2"
        // the alarm sound list, which alone shows the sound area.
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("sound");
        QTest::newRow("sensitivity") << "1"
                                     << "灵敏度"
                                     << "高" << false;
        QTest::newRow("alarm sound") << "2"
                                     << "设备提示音"
                                     << "汪汪声" << true;
    }
    void choices() {
        QFETCH(QString, content);
        QFETCH(QString, title);
        QFETCH(QString, first);
        QFETCH(bool, sound);
        auto* security = push<PVNewCamaraSecurityVC>();
        // Both openers lead to the same page class; which list it shows depends on the content
        // text the opener passes.
        QPushButton* opener = content == "1" ? security->lingminduBtnOutlet() : security->noSoundBtnOutlet();
        opener->click();
        auto* page = top<PVNewCamaraSecurityLingminDuVC>();
        QCOMPARE(page->pageContentStr(), content); // the opener's choice of the page
        QCOMPARE(page->title(), title);
        QCOMPARE(chosenText(page->tableViewOutlet(), 1), first);
        QCOMPARE(page->soundViewOutlet()->isVisibleTo(page->view()), sound);
        // Picking a row moves the check mark to it. For the sound list, row 0 also hides the
        // duration and row 2 brings it back.
        page->didSelectRowAtIndexPath(page->tableViewOutlet(), {0, 0});
        QCOMPARE(chosenText(page->tableViewOutlet(), 1), page->contentMsgArr().first());
        if (sound) {
            QVERIFY(!page->soundContentViewOutlet()->isVisibleTo(page->view()));
            page->didSelectRowAtIndexPath(page->tableViewOutlet(), {0, 2});
            QVERIFY(page->soundContentViewOutlet()->isVisibleTo(page->view()));
        }
        // The opener is clicked again after a different row may have been picked, and the default
        // must be chosen once more: a pick is not carried over to the next opening.
        f->nav->popViewControllerAnimated(false);
        opener->click();
        QCOMPARE(chosenText(top<PVNewCamaraSecurityLingminDuVC>()->tableViewOutlet(), 1), first);
    }

    // The duration panel: "循环播放" and 1秒 to 15秒; a pick shows at once, closing keeps it.
    void duration() {
        // Opened directly, without the security page below, so the content that its opener would
        // pass is set here.
        auto* page =
            push<PVNewCamaraSecurityLingminDuVC>([](auto* p) { p->setPageContentStr(QStringLiteral("2")); });
        page->view()->findChild<QPushButton*>("chooseTimeBtnOutlet")->click();
        QCOMPARE(page->chooseTimeViewLocation(), PVNewCamaraSecurityLingminDuVC::kPanelShown);
        // The list behind the panel is disabled while the panel is shown and enabled again once it
        // closes.
        QVERIFY(!page->tableViewOutlet()->isEnabled());
        PickerView* picker = page->pickerViewOutlet();
        // viewForRow takes the row first, then the component. Component 0 holds "循环播放" and
        // component 1 the seconds, whose rows count from 0: row 14 is "15秒".
        QCOMPARE(qobject_cast<QLabel*>(picker->viewForRow(0, 0))->text(), QStringLiteral("循环播放"));
        QCOMPARE(picker->numberOfRowsInComponent(1), 15);
        QCOMPARE(qobject_cast<QLabel*>(picker->viewForRow(14, 1))->text(), QStringLiteral("15秒"));
        // The duration texts the picker shows: "1秒" to "15秒".
        QStringList durations;
        for (int second = 1; second <= 15; ++second)
            durations << QStringLiteral("%1秒").arg(second);
        QCOMPARE(page->chooseTimeContentMsgArr(), durations);
        const QString before = page->chooseTimeLblOutlet()->text();
        // A pick in component 0 leaves the duration label as it was; one in component 1 writes it,
        // row 6 giving "7秒".
        page->didSelectRow(picker, 0, 0);
        QCOMPARE(page->chooseTimeLblOutlet()->text(), before);
        page->didSelectRow(picker, 6, 1);
        QCOMPARE(page->chooseTimeLblOutlet()->text(), QStringLiteral("7秒"));
        // The cancel button just closes the panel. The label was written at the pick, so it is
        // still "7秒" afterwards.
        page->view()->findChild<QPushButton*>("chooseTimeCancleViewOutlet")->click();
        QCOMPARE(page->chooseTimeViewLocation(), PVNewCamaraSecurityLingminDuVC::kPanelHidden);
        QVERIFY(page->tableViewOutlet()->isEnabled());
        QCOMPARE(page->chooseTimeLblOutlet()->text(), QStringLiteral("7秒"));
    }

    // The security switch shows the settings area 123 high, or collapses it.
    void securitySwitch() {
        auto* page = push<PVNewCamaraSecurityVC>();
        QCOMPARE(page->title(), QStringLiteral("安全防护"));
        QVERIFY(!page->switchBtnOutlet()->isOn());
        QCOMPARE(page->contentViewHeight(), 0);
        QVERIFY(!page->contentViewOutlet()->isVisibleTo(page->view()));
        // A real mouse click, so the switch changes its own state as it would for a person. The
        // height the page reports and the height of the widget are both checked, as is visibility,
        // since a collapsed area must also be hidden.
        QTest::mouseClick(page->switchBtnOutlet(), Qt::LeftButton);
        QCOMPARE(page->contentViewHeight(), 123);
        QCOMPARE(page->contentViewOutlet()->height(), 123);
        QVERIFY(page->contentViewOutlet()->isVisibleTo(page->view()));
        QTest::mouseClick(page->switchBtnOutlet(), Qt::LeftButton);
        QCOMPARE(page->contentViewHeight(), 0);
        QVERIFY(!page->contentViewOutlet()->isVisibleTo(page->view()));
    }

    // The alarm period: the picker opens on the label's numbers and writes its picks; the days
    // are the security page's own list, shown as the repeat text when the weekday page returns.
    void alarmPeriod_data() {
        // Days are indexes from 0 to 6, with 1 to 5 for Monday to Friday. The repeat text sums up
        // the whole set, so five days become one phrase.
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QString>("repeat");
        QTest::newRow("weekdays") << QList<int>{1, 2, 3, 4, 5} << "周一至周五";
        QTest::newRow("every day") << QList<int>{0, 1, 2, 3, 4, 5, 6} << "每天";
        QTest::newRow("none") << QList<int>{} << "永不";
    }
    void alarmPeriod() {
        QFETCH(QList<int>, days);
        QFETCH(QString, repeat);
        auto* security = push<PVNewCamaraSecurityVC>();
        security->alarmTimeBtnOutlet()->click();
        auto* page = top<PVNewCamaraSecurityAlarmTimeVC>();
        // The period page works on the security page's list itself, not on a copy. That is how the
        // days picked further on reach the security page without being handed back.
        QCOMPARE(page->timePriodArr(), security->timePriodArr());
        QCOMPARE(page->hourMsgArr().size(), 24);
        QCOMPARE(page->miniteMsgArr().at(5), QStringLiteral("05"));
        // The picker starts from the label's number: "08" opens it at row 8 of the hours.
        // Component 0 is the hour and component 1 the minute, so row 30 of component 1 writes
        // "30".
        page->startTimeHourLblOutlet()->setText(QStringLiteral("08"));
        page->view()->findChild<QPushButton*>("chooseStartTimeBtnOutlet")->click();
        QCOMPARE(page->chooseTimeLblOutlet()->text(), QStringLiteral("开始时间"));
        QCOMPARE(page->chooseTimePickerOutlet()->selectedRowInComponent(0), 8);
        QCOMPARE(page->chooseTimeViewLocation(), PVNewCamaraSecurityAlarmTimeVC::kPanelShown);
        page->didSelectRow(page->chooseTimePickerOutlet(), 30, 1);
        QCOMPARE(page->startTimeMiniteLblOutlet()->text(), QStringLiteral("30"));
        // A label that holds no number opens the picker at row 0.
        page->endTimeHourLblOutlet()->setText(QStringLiteral("--"));
        page->view()->findChild<QPushButton*>("chooseEndTimeBtnOutlet")->click();
        QCOMPARE(page->chooseTimeLblOutlet()->text(), QStringLiteral("结束时间"));
        QCOMPARE(page->chooseTimePickerOutlet()->selectedRowInComponent(0), 0);
        // The pick goes to the time whose button was clicked last: the end hour becomes "22" while
        // the start hour stays "08".
        page->didSelectRow(page->chooseTimePickerOutlet(), 22, 0);
        QCOMPARE(page->endTimeHourLblOutlet()->text(), QStringLiteral("22"));
        QCOMPARE(page->startTimeHourLblOutlet()->text(), QStringLiteral("08"));
        page->view()->findChild<QPushButton*>("cancleChooseTimeBtnOutlet")->click();
        QCOMPARE(page->chooseTimeViewLocation(), PVNewCamaraSecurityAlarmTimeVC::kPanelHidden);

        page->view()->findChild<QPushButton*>("chooseRepretBtnOutlet")->click();
        auto* weekdays = top<PVNewDefineTimeSceneRepeatVC>();
        // A day's row in the weekday table is its index plus one, so Friday, index 5, is row 6.
        // Row 0 stands for none of these days and is left alone.
        for (int day : days)
            weekdays->didSelectRowAtIndexPath(weekdays->tableViewOutlet(), {0, day + 1});
        // The picks reach the period page when the weekday page is left, so the repeat text is
        // read after the return. With no day picked it must read "永不".
        weekdays->back(nullptr);
        QTRY_COMPARE(f->nav->topViewController(), page);
        QCOMPARE(page->repretLblOutlet()->text(), repeat);
        // The security page keeps the days for the next opening of the period.
        QStringList flags(7, QStringLiteral("0"));
        // One flag for each day, at the day's index: Monday to Friday give 0,1,1,1,1,1,0, and no
        // days give seven zeros.
        for (int day : days)
            flags[day] = QStringLiteral("1");
        QCOMPARE(*security->timePriodArr(), flags);
        // The second opening must start from the kept days, unlike the sensitivity and sound
        // pages, which go back to their default.
        f->nav->popViewControllerAnimated(false);
        security->alarmTimeBtnOutlet()->click();
        QCOMPARE(*top<PVNewCamaraSecurityAlarmTimeVC>()->timePriodArr(), flags);
    }

    // Function settings, recording mode, device name and the camera messages.
    void settingsPages() {
        auto* settings = push<PVNewCamraSetVc>();
        QCOMPARE(settings->deviceshidianLblOutlet()->text(), PVNewCamraSetVc::kMainsNote);
        // The Wi-Fi button leads nowhere: the settings page stays on top.
        settings->view()->findChild<QPushButton*>("wifiBtnOutlet")->click();
        QCOMPARE(f->nav->topViewController(), settings);
        settings->view()->findChild<QPushButton*>("deviceLuxiangBtnOutlet")->click();
        auto* recording = top<PVNewCamaraSetAutoVC>();
        QCOMPARE(recording->title(), QStringLiteral("自动录像"));
        // The recording choices are spread over three sections, so all three are searched. The
        // mark has to move between sections when "从不" in section 2 is picked.
        QCOMPARE(chosenText(recording->tableViewOutlet(), 3), QStringLiteral("侦测到异常时"));
        QWidget* footer = recording->viewForFooterInSection(recording->tableViewOutlet(), 0);
        QCOMPARE(footer->height(), 70);
        QCOMPARE(footer->findChild<QLabel*>("footerLabel")->text(),
                 QStringLiteral("移动侦测到异常时，启用录像，待画面恢复到正常是停止"));
        // The test asked for this footer itself and deletes it once its height and text are
        // checked.
        delete footer;
        recording->didSelectRowAtIndexPath(recording->tableViewOutlet(), {2, 0});
        QCOMPARE(chosenText(recording->tableViewOutlet(), 3), QStringLiteral("从不"));
        f->nav->popViewControllerAnimated(false);
        settings->view()->findChild<QPushButton*>("deviceNameBtnOutlet")->click();
        ViewController* name = top<ViewController>();
        QCOMPARE(name->title(), QStringLiteral("设备名称"));
        name->view()->findChild<QLineEdit*>("deviceNameTextFiledOutlet")->setText(QStringLiteral("客厅"));
        // The save control is a button inside the navigation bar item, so it is reached through
        // the item's custom view. Clicking it neither leaves the page nor sends a command.
        qobject_cast<QPushButton*>(name->navigationItem()->rightBarButtonItem()->customView())->click();
        QCOMPARE(f->nav->topViewController(), name);
        QCOMPARE(f->commands().size(), 0);
        auto* messages = push<PVNewCamaraMesageVC>();
        QCOMPARE(messages->title(), QStringLiteral("摄像头"));
        QCOMPARE(messages->tableViewOutlet()->numberOfRowsInSection(0), 3);
        // The height is optional; a page that gave none would count as 0 and fail here.
        QCOMPARE(messages->heightForRowAtIndexPath(messages->tableViewOutlet(), {0, 0}).value_or(0), 219.0);
    }
};

// A Q_OBJECT class declared in a .cpp needs its moc output included in the same file, after the
// class.
NW_TEST(CameraPagesTest)
#include "CameraPagesTest.moc"
