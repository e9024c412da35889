/*
 * Drives the bind page through its own widgets against a simulated server and checks both sides:
 * what the page shows and which requests arrived. init() builds a new server and logs in, a test
 * then opens the page on a local Stack, taps fields and buttons, and reads the recorded requests
 * through base(). Answers arrive through the event loop, so their effects are awaited with the
 * QTRY macros, while effects of the tap itself are checked at once. Slots ending in _data supply
 * the rows for the slot of the same name.
 */
#include "BindFixture.h"
#include "HudRecorder.h"
#include "account/SmsCountdown.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "sim/DemoEstateClient.h"
#include "support/TestSupport.h"

#include <memory>

using namespace AccountTest;

namespace {
using DemoEstateClient::kDemoPassword;

using DemoEstateClient::kGuestPhone;
} // namespace

// The bind page against the demo estate: the structure walk, the refusals before anything is
// sent, the SMS code and the bind request's outcomes.
class BindingHouseTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    // Valid only between init() and cleanup(), because m_base is empty outside a test.
    DemoEstateServer& base() { return m_base->server(); }

    // The qualified call is needed: inside the class the plain name finds this three-argument
    // member first and hides the helper of the same name in AccountTest.
    PVBindingHouseVC* openBindPage(Stack& stack, const QString& vid, const QString& name) {
        return AccountTest::openBindPage(stack, base(), vid, name);
    }
    // The row counts from zero: in village 101, row 0 of the building list is 1栋 and row 1 is 2栋.
    void choose(PVBindingHouseVC* page, const QString& fieldName, int row) {
        chooseInList(page, fieldName, row);
    }

    // Needs at least one structure request on record, since last() must not be called on an empty
    // list. Opening the page already sends one.
    QVariantMap lastStructureRequest() { return base().requestsTo("village/struct/load").last().queryItems; }

private Q_SLOTS:
    // Qt Test runs this before each test and again before each data row, so no row sees the
    // requests or prepared replies of another.
    void init() {
        TestSupport::freshState();
        // Set anew each time, so a test that changes the rate, as codeSentStartsTheWait() does,
        // leaves the next one unaffected.
        Timer::setRate(50);
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        // Needs the server created just above. A failed comparison here makes Qt Test skip the
        // test function. The later requests carry this login as uid 10002.
        QCOMPARE(DemoEstateClient::logIn(kGuestPhone, kDemoPassword).code(), 200);
    }
    // The Stack and its pages are locals of the test function, so they are already gone when the
    // server is destroyed here.
    void cleanup() { m_base.reset(); }

    // Each pid after the first is the id of the entry picked one level up, always row 0. In the
    // first row, picking 一期 makes the next request 201/2, and picking 1栋 makes the one after it
    // 301/3. The ids therefore depend on the order of the estate's lists.
    void structureWalk_data() {
        QTest::addColumn<QString>("vid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("phases");
        QTest::addColumn<QStringList>("requests"); // "pid/type" of each list, top to bottom
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("a village with phases")
            << "101"
            << "栖木花园" << true << QStringList{"101/1", "201/2", "301/3", "401/4", "501/5"}
            << QStringList{"一期", "1栋", "1单元", "1层", "101室"};
        // The first request is still type 1 with the village's id, but it brings buildings. Type 2
        // is then skipped: the units are asked for with 304/3, where 304 is the chosen building.
        QTest::newRow("a village without phases: no phase row, buildings of the village")
            << "102"
            << "竹溪苑" << false << QStringList{"102/1", "304/3", "405/4", "513/5"}
            << QStringList{"1幢", "1单元", "1层", "101室"};
    }
    // Level by level through the pop-up lists: each names its level, asks for the children of the
    // entry chosen above and shows its choice in the field.
    void structureWalk() {
        QFETCH(QString, vid);
        QFETCH(QString, name);
        QFETCH(bool, phases);
        QFETCH(QStringList, requests);
        QFETCH(QStringList, texts);
        Stack stack;
        PVBindingHouseVC* page = openBindPage(stack, vid, name);
        QCOMPARE(page->title(), QStringLiteral("绑定房间"));
        QCOMPARE(page->villageId(), vid);
        QCOMPARE(label(page->view(), "nowVillageNameLabel")->text(), name);
        // No field has been touched yet, so this request comes from opening the page.
        QCOMPARE(lastStructureRequest().value("pid").toString(), vid);
        QCOMPARE(lastStructureRequest().value("type").toString(), QStringLiteral("1"));
        QCOMPARE(page->hasPhaseLevel(), phases);
        QWidget* phaseRow = page->view()->findChild<QWidget*>("fenqiView");
        QCOMPARE(phaseRow->isVisible(), phases);
        // Hiding alone is not enough here: the height must drop to 0 as well, so that the row
        // leaves no gap.
        QCOMPARE(phaseRow->height(), phases ? PVBindingHouseVC::kRowHeight : 0);

        const QStringList titles{"选择小区分期", "选择小区楼栋", "选择小区单元", "选择小区楼层",
                                 "选择小区房间"};
        // The phase comes first in both lists. Dropping it with mid(1) keeps index 0 of fields,
        // titles, requests and texts on the same level, which is the building in a village without
        // phases.
        const QStringList fields = phases ? kStructureFields : kStructureFields.mid(1);
        const QStringList listTitles = phases ? titles : titles.mid(1);
        for (int level = 0; level < fields.size(); ++level) {
            // Opening the page has already sent the same pid and type that the first level asks
            // for. Only the count shows that the choice sent a request of its own and that the
            // last one on record is not an old one.
            const qsizetype before = base().requestsTo("village/struct/load").size();
            choose(page, fields.at(level), 0);
            QCOMPARE(base().requestsTo("village/struct/load").size(), before + 1);
            const QVariantMap asked = lastStructureRequest();
            QCOMPARE(asked.value("pid").toString() + QLatin1Char('/') + asked.value("type").toString(),
                     requests.at(level));
            // The list keeps the parent it loaded, and the level.
            QCOMPARE(page->chooseViewController()->identifyStr(), asked.value("pid").toString());
            QCOMPARE(page->chooseViewController()->type(), asked.value("type").toString());
            QCOMPARE(page->chooseViewController()->titleLabel()->text(), listTitles.at(level));
            QCOMPARE(field(page->view(), fields.at(level))->text(), texts.at(level));
        }
        // The texts only show what is displayed. This checks that the page also holds the entry of
        // the last level.
        QVERIFY(!page->chosenEntry(PVBindHouseChooseViewController::kRoomTag).isEmpty());
    }

    // Another building empties unit, floor and room; the same building again keeps them.
    void aNewChoiceClearsTheLevelsBelow() {
        Stack stack;
        PVBindingHouseVC* page = openBindPage(stack, "101", QStringLiteral("栖木花园"));
        chooseRoom(page);
        // Picks row 0 again, which is taken to be the row chooseRoom() used. The room's text and
        // the unit's entry must both survive, so clearing depends on a changed entry and not on
        // the list having been used.
        choose(page, "buildingTfd", 0); // the same building
        QCOMPARE(field(page->view(), "houseNumTfd")->text(), QStringLiteral("101室"));
        QVERIFY(!page->chosenEntry(PVBindHouseChooseViewController::kUnitTag).isEmpty());

        // Row 1 is a different building, id 302. The phase above it has to stay, and the three
        // levels below must lose both the field text and the stored entry.
        choose(page, "buildingTfd", 1);
        QCOMPARE(field(page->view(), "buildingTfd")->text(), QStringLiteral("2栋"));
        QCOMPARE(field(page->view(), "fenqiTfd")->text(), QStringLiteral("一期"));
        for (const char* name : {"danyuanTfd", "floorTfd", "houseNumTfd"})
            QCOMPARE(field(page->view(), name)->text(), QString());
        for (int tag : {PVBindHouseChooseViewController::kUnitTag, PVBindHouseChooseViewController::kFloorTag,
                        PVBindHouseChooseViewController::kRoomTag})
            QVERIFY(page->chosenEntry(tag).isEmpty());
        QCOMPARE(page->chosenEntry(PVBindHouseChooseViewController::kBuildingTag).value("id").toInt(), 302);
    }

    // The message names the level directly above, not the topmost one missing: in village 101 the
    // unit field asks for the building although no phase is chosen either. The building row needs
    // 101, because 102 has no phases.
    void aLevelNeedsTheOneAbove_data() {
        QTest::addColumn<QString>("vid");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("message");
        QTest::newRow("phase without a village") << ""
                                                 << "fenqiTfd"
                                                 << "请先选择小区";
        QTest::newRow("building before the phase") << "101"
                                                   << "buildingTfd"
                                                   << "请先选择分期！";
        QTest::newRow("unit before the building") << "101"
                                                  << "danyuanTfd"
                                                  << "请先选择楼栋！";
        QTest::newRow("floor before the unit") << "102"
                                               << "floorTfd"
                                               << "请先选择单元！";
        QTest::newRow("room before the floor") << "102"
                                               << "houseNumTfd"
                                               << "请先选择楼层！";
    }
    // A field whose level above is empty answers with an alert and sends nothing.
    void aLevelNeedsTheOneAbove() {
        QFETCH(QString, vid);
        QFETCH(QString, fieldName);
        QFETCH(QString, message);
        Stack stack;
        PVBindingHouseVC* page = openBindPage(stack, vid, QStringLiteral("小区"));
        tap(field(page->view(), fieldName));
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), QString());
        QCOMPARE(alertMessage(), message);
        QCOMPARE(alert()->buttonTitles(), QStringList{QStringLiteral("确定")});
        QVERIFY(PopupPresenter::popupViewControllers(page).isEmpty());
        QVERIFY(baseMarkerAnswered());
        // The one request is the one sent by opening the page, also in the row with an empty
        // village id. A second would mean that the refused tap had still asked for a list.
        QCOMPARE(base().requestsTo("village/struct/load").size(), 1);
        QVERIFY(!field(page->view(), fieldName)->hasFocus());
    }

    // The phone field takes the keyboard only once a room is chosen, and 11 characters at most.
    void phoneFieldWaitsForTheRoom() {
        Stack stack;
        // A widget has the keyboard focus only in an active window. Without this the check that
        // the phone field has no focus would pass whatever the page did.
        stack.window->activateWindow();
        PVBindingHouseVC* page = openBindPage(stack, "102", QStringLiteral("竹溪苑"));
        QLineEdit* phone = field(page->view(), "phoneNumTf");
        tap(phone);
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), QStringLiteral("请先选择房间！"));
        QVERIFY(!phone->hasFocus());
        // The first alert has to be gone before the second tap, otherwise the later check for no
        // alert would find this one.
        alert()->pressButton(QStringLiteral("确定"));
        QTRY_VERIFY(!alert());

        chooseRoom(page);
        tap(phone);
        QVERIFY(!alert());
        // Thirteen characters are typed and the last two, 99, are dropped at the limit of 11.
        QTest::keyClicks(phone, QStringLiteral("1380000000299"));
        QCOMPARE(phone->text(), QStringLiteral("13800000002"));
        // A full field must still accept deletion: the limit holds back additional characters
        // only, so 11 become 10.
        QTest::keyClick(phone, Qt::Key_Backspace);
        QCOMPARE(phone->text(), QStringLiteral("1380000000"));
        QVERIFY(KeyboardManager::shared()->isEnabled());
        // The keyboard manager is a shared object that outlives the page, so leaving the page has
        // to switch it off again for the pages that follow.
        stack.nav->popViewControllerAnimated(false);
        QVERIFY(!KeyboardManager::shared()->isEnabled());
        QVERIFY(!KeyboardManager::shared()->isAutoToolbarEnabled());
    }

    // One target that opens nothing, one that opens a list and one that is refused with an alert:
    // the focus has to go in each case.
    void aTapOnThePageEndsEditing_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("the page's background") << "nowVillageNameLabel";
        QTest::newRow("a structure field") << "buildingTfd";
        QTest::newRow("the phone field before a room") << "phoneNumTf";
    }
    // Wherever the page is tapped, the field being edited gives up the keyboard, also when the
    // tap opens a list or an alert instead.
    void aTapOnThePageEndsEditing() {
        QFETCH(QString, target);
        Stack stack;
        stack.window->activateWindow();
        PVBindingHouseVC* page = openBindPage(stack, "102", QStringLiteral("竹溪苑"));
        QLineEdit* code = field(page->view(), "vertifyCodeTf");
        tap(code);
        // The code field takes the focus without a chosen room, unlike the phone field. Checking
        // it first gives the later loss of focus a meaning.
        QVERIFY(code->hasFocus());
        tap(page->view()->findChild<QWidget*>(target));
        QVERIFY(!code->hasFocus());
        QVERIFY(!field(page->view(), "phoneNumTf")->hasFocus());
        // The label opens nothing, so its row passes by name. For the other two targets either a
        // list or an alert has to appear.
        QTRY_VERIFY(alert() || !PopupPresenter::popupViewControllers(page).isEmpty() ||
                    target == QLatin1String("nowVillageNameLabel"));
    }

    // Each row breaks one condition only: the first has a valid number but no room, the second a
    // room but a number starting with 128. That number has the full 11 digits, so a check of the
    // length alone would let it through.
    void codeRequestRefusedLocally_data() {
        QTest::addColumn<bool>("room");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        QTest::newRow("no room") << false << "13800000002"
                                 << "请完成小区信息";
        QTest::newRow("not a phone number") << true << "12800000002"
                                            << "请输入正确的手机号码！";
    }
    void codeRequestRefusedLocally() {
        QFETCH(bool, room);
        QFETCH(QString, phone);
        QFETCH(QString, message);
        Stack stack;
        PVBindingHouseVC* page = openBindPage(stack, "102", QStringLiteral("竹溪苑"));
        if (room) chooseRoom(page);
        // Setting the text directly goes past the field's own refusal to take input before a room
        // is chosen, which makes the row without a room possible.
        field(page->view(), "phoneNumTf")->setText(phone);
        tap(button(page->view(), "sendMsgBtn"));
        QTRY_VERIFY(alert());
        QCOMPARE(alertMessage(), message);
        QVERIFY(baseMarkerAnswered());
        QCOMPARE(base().requestsTo("user/bind/verify").size(), 0);
    }

    // A code sent: the request, the success text, the 90 s wait on the button and its end.
    void codeSentStartsTheWait() {
        Stack stack;
        PVBindingHouseVC* page = openBindPage(stack, "102", QStringLiteral("竹溪苑"));
        chooseRoom(page);
        field(page->view(), "phoneNumTf")->setText(kGuestPhone);
        // Created before the tap, so that the success text is among the recorded messages.
        HudRecorder hud;
        QPushButton* send = button(page->view(), "sendMsgBtn");
        // Has to be registered before the tap. Qt Test also fails the test if this exact message
        // never comes, so the line proves that the server issued the code for this number.
        QTest::ignoreMessage(QtInfoMsg,
                             "demo estate: SMS code 123456 sent to 13800000002 (user/bind/verify)");
        // Changed only now, so that opening the page and choosing the room still run at rate 50.
        // At rate 1 the checks below are done before the first tick replaces the 90 in the title.
        Timer::setRate(1); // the first second of the wait
        tap(send);
        QTRY_VERIFY(!send->isEnabled());
        const SimRequest asked = base().requestsTo("user/bind/verify").first();
        QCOMPARE(asked.method, QStringLiteral("GET"));
        QCOMPARE(asked.queryItems.value("uid").toString(), QStringLiteral("10002"));
        // The id of the room reached by the choices in chooseRoom(); bindingNeedsACode() expects
        // the same one in its form.
        QCOMPARE(asked.queryItems.value("hid").toString(), QStringLiteral("6025"));
        QCOMPARE(asked.queryItems.value("phone").toString(), kGuestPhone);
        QCOMPARE(asked.queryItems.value("type").toString(), QStringLiteral("0"));
        QCOMPARE(send->text(), QStringLiteral("90秒后可重发"));
        QCOMPARE(page->sessionId(), QStringLiteral("sms-1"));
        QVERIFY(page->countdown()->isRunning());
        QCOMPARE(hud.find(QStringLiteral("验证码已发送成功！")).kind, ProgressHUD::Kind::Success);
        // The ticks, one by one.
        for (int tick = 1; tick < 90; ++tick) {
            // Calling the tick by hand avoids a real wait of 90 seconds. Tick 1 leaves 89 and tick
            // 89 leaves 1, with the button disabled throughout.
            page->timerUpdate();
            QVERIFY(!send->isEnabled());
            QCOMPARE(send->text(), SmsCountdown::waitingTitle(90 - tick));
        }
        // The ninetieth tick brings the count to 0, which restores the title, enables the button
        // and stops the countdown.
        page->timerUpdate();
        QVERIFY(send->isEnabled());
        QCOMPARE(send->text(), QStringLiteral("获取验证码"));
        QVERIFY(!page->countdown()->isRunning());
    }

    // In each row just one of alertText and hudText is filled, and that decides where the answer
    // is expected. With a message it is an alert, without one a general error text in the status
    // message.
    void codeRequestAnswers_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("msg"); // null: none
        QTest::addColumn<QString>("alertText");
        QTest::addColumn<QString>("hudText");
        QTest::newRow("refused with a message") << 300 << "该手机号码与物业登记的业主手机号码不一致"
                                                << "该手机号码与物业登记的业主手机号码不一致"
                                                << "";
        QTest::newRow("refused without a message") << 300 << QString() << ""
                                                   << "出错了，请稍后再试";
        QTest::newRow("login taken over") << 400 << "您的账号已在其他地方登录"
                                          << "您的账号已在其他地方登录"
                                          << "";
    }
    void codeRequestAnswers() {
        QFETCH(int, code);
        QFETCH(QString, msg);
        QFETCH(QString, alertText);
        QFETCH(QString, hudText);
        Stack stack;
        PVBindingHouseVC* page = openBindPage(stack, "102", QStringLiteral("竹溪苑"));
        chooseRoom(page);
        field(page->view(), "phoneNumTf")->setText(kGuestPhone);
        // Tests for a null string, not an empty one: the row with QString() gets a reply whose
        // "msg" is a JSON null, the others a reply with their text.
        if (msg.isNull())
            base().setReply("user/bind/verify", SimResponse::json(QVariantMap{
                                                    {"code", code}, {"msg", QVariant::fromValue(nullptr)}}));
        else
            base().setMessage("user/bind/verify", code, msg);
        HudRecorder hud;
        tap(button(page->view(), "sendMsgBtn"));
        if (!alertText.isEmpty()) {
            QTRY_VERIFY(alert());
            QCOMPARE(alertMessage(), alertText);
            QTRY_VERIFY(!ProgressHUD::isVisible());
        } else {
            QTRY_VERIFY(hud.statuses.contains(hudText));
            QCOMPARE(hud.find(hudText).kind, ProgressHUD::Kind::Error);
        }
        // A refused request must not start the wait, so the button can be tapped again at once,
        // and no session id may be kept for a later binding.
        QVERIFY(button(page->view(), "sendMsgBtn")->isEnabled());
        QVERIFY(page->sessionId().isNull());
    }

    // Nothing goes without a code; without a code request the binding goes without a session id.
    void bindingNeedsACode() {
        Stack stack;
        PVBindingHouseVC* page = openBindPage(stack, "102", QStringLiteral("竹溪苑"));
        chooseRoom(page);
        HudRecorder hud;
        tap(button(page->view(), "bindBtn"));
        // Read without waiting: the page refuses an empty code during the tap itself, before any
        // request.
        QCOMPARE(hud.find(QStringLiteral("验证码不能为空")).image, QStringLiteral("public_showInfo"));
        QVERIFY(baseMarkerAnswered());
        QCOMPARE(base().requestsTo("user/bind").size(), 0);

        // A code is typed although none was requested, so the page has no session id. The form
        // must then lack the sessionId field altogether, and the server's refusal is shown as an
        // alert.
        field(page->view(), "vertifyCodeTf")->setText(QStringLiteral("123456"));
        tap(button(page->view(), "bindBtn"));
        QTRY_VERIFY(alert());
        const SimRequest asked = base().requestsTo("user/bind").first();
        QCOMPARE(asked.method, QStringLiteral("POST"));
        QCOMPARE(asked.form.value("uid").toString(), QStringLiteral("10002"));
        QCOMPARE(asked.form.value("hid").toString(), QStringLiteral("6025"));
        QCOMPARE(asked.form.value("code").toString(), QStringLiteral("123456"));
        QVERIFY(!asked.form.contains("sessionId"));
        QCOMPARE(alertMessage(), QStringLiteral("请先获取验证码"));
    }

    // The answer column selects the reply prepared in the test: 400 and 300 are refusals with a
    // message, and any other value drops the connection. An empty alertText means that the status
    // message is expected instead.
    void theBindButtonComesBackAfterEveryFailure_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("alertText");
        QTest::addColumn<QString>("hudText");
        QTest::newRow("login taken over (400)") << "400"
                                                << "您的账号已在其他地方登录"
                                                << "";
        QTest::newRow("refused (300)") << "300"
                                       << "验证码错误"
                                       << "";
        QTest::newRow("no answer") << "drop"
                                   << ""
                                   << "网络不给力，请稍后再试!";
    }
    // A refused or failed binding leaves the bind button ready for another try, 400 included.
    void theBindButtonComesBackAfterEveryFailure() {
        QFETCH(QString, answer);
        QFETCH(QString, alertText);
        QFETCH(QString, hudText);
        Stack stack;
        PVBindingHouseVC* page = openBindPage(stack, "102", QStringLiteral("竹溪苑"));
        chooseRoom(page);
        if (answer == QLatin1String("400"))
            base().setMessage("user/bind", 400, QStringLiteral("您的账号已在其他地方登录"));
        else if (answer == QLatin1String("300"))
            base().setMessage("user/bind", 300, QStringLiteral("验证码错误"));
        else
            base().setReply("user/bind", SimResponse::drop());
        field(page->view(), "vertifyCodeTf")->setText(QStringLiteral("654321"));
        QPushButton* bind = button(page->view(), "bindBtn");
        HudRecorder hud;
        tap(bind);
        // Checked before the answer is processed: the button is off while the request is under
        // way, so a second tap cannot send a second binding.
        QVERIFY(!bind->isEnabled());
        if (alertText.isEmpty()) {
            QTRY_VERIFY(hud.statuses.contains(hudText));
        } else {
            QTRY_VERIFY(alert());
            QCOMPARE(alertMessage(), alertText);
        }
        // The button is checked only after the busy indicator has gone, when the failure has been
        // handled to its end.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(bind->isEnabled());
        QCOMPARE(stack.top(), page);
    }

    void back_data() {
        QTest::addColumn<QString>("signStr");
        QTest::addColumn<bool>("toRoot");
        QTest::newRow("from the door pop-up: to the root") << "doorList" << true;
        QTest::newRow("from anywhere else: one page back") << "" << false;
    }
    void back() {
        QFETCH(QString, signStr);
        QFETCH(bool, toRoot);
        Stack stack;
        // Without a page in between, one page back and back to the root would end on the same page
        // and the two rows could not be told apart.
        ViewController* middle = stack.push(rootPage(QStringLiteral("中间")));
        selectVillage("102", QStringLiteral("竹溪苑"));
        auto* page = new PVBindingHouseVC;
        // Set before the push, which is why the page is built here and not by openBindPage().
        page->setSignStr(signStr);
        stack.push(page);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(stack.nav->navigationBar()->findChild<QPushButton*>("backBarBtn"));
        QTRY_COMPARE(stack.top(), toRoot ? stack.nav->viewControllers().first() : middle);
    }

    // A village the estate does not know: its message as the status message, nothing else.
    void firstStructureRequestRefused() {
        // The recorder has to exist before the push, because the refused request is sent by
        // opening the page and not by a tap.
        HudRecorder hud;
        Stack stack;
        selectVillage("999", QStringLiteral("无此小区"));
        stack.push(new PVBindingHouseVC);
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("小区不存在")));
        QCOMPARE(hud.find(QStringLiteral("小区不存在")).image, QStringLiteral("public_showInfo"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }

    // The bar's button leads to binding by invite code.
    void inviteCodeButton() {
        Stack stack;
        PVBindingHouseVC* page = openBindPage(stack, "102", QStringLiteral("竹溪苑"));
        auto* invite = stack.nav->navigationBar()->findChild<QPushButton*>("inviteBtn");
        QVERIFY(invite);
        QCOMPARE(invite->text(), QStringLiteral("邀请码绑定"));
        QCOMPARE(invite->size(), QSize(67, 24));
        tap(invite);
        // The new page is identified by the class name in its meta-object, so this test does not
        // need that class's header.
        QTRY_VERIFY(stack.top() != page);
        QCOMPARE(QString::fromLatin1(stack.top()->metaObject()->className()),
                 QStringLiteral("PVInviteBindVC"));
    }
};

// The class has Q_OBJECT but is defined in a .cpp file, so its moc output must be included after
// the definition, as the line below does.
NW_TEST(BindingHouseTest)
#include "BindingHouseTest.moc"
