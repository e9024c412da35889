/*
 * Runs the owner verification pages against the demo estate's server, from the list of requests to
 * the form that adds one. init() starts the server and logs the demo user in; a test then scripts
 * a reply where the estate's own won't do, opens the list or the form on a Stack, taps, and
 * compares the widgets with the requests the server received. HudRecorder keeps the status
 * messages, which may be gone when a test looks. The later tests hold and cancel a submission, so
 * the page has to find out from the list of requests whether it was taken.
 */
#include "ActInDoubt.h"
#include <QSignalSpy>
#include "platform/ui/controls/ActGate.h"
#include "BindFixture.h"
#include "HudRecorder.h"
#include "account/PVSendBindingHouseVC.h"
#include "account/PVSendBindingListViewController.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "sim/DemoEstateClient.h"
#include "sim/estate/DemoEstate.h"
#include "support/TestSupport.h"
#include "ui/C_lableHight.h"

#include <memory>

using namespace AccountTest;
using BindingList = PVSendBindingListViewController;

namespace {
using DemoEstateClient::kDemoPassword;
using DemoEstateClient::kDemoPhone;

// Long enough to wrap to two lines at both tested widths, which auditRows() verifies before it
// relies on the height.
const QString kLongReason = QStringLiteral("业主姓名与物业登记的不一致，请核对房产证上的姓名后重新提交申请");

// The reason is filled in whatever the audit state, so a row that hides it does so because of the
// state and not for want of a text.
QVariantMap auditRecord(const QVariant& audit) {
    return {{"villageName", "栖木花园"},
            {"buildingName", "一期1栋"},
            {"unitName", "1单元"},
            {"floorName", "2层"},
            {"houseName", "201室"},
            {"auditorName", "李敏"},
            {"ownerName", "王建国"},
            {"phoneOne", "13912345678"},
            {"createTime", "2024-05-12 09:30:00"},
            {"audit", audit},
            {"reason", kLongReason}};
}

// Null when the row has no cell at the moment, or when the tag is missing or not on a label.
QLabel* rowLabel(BindingList* list, int row, int tag) {
    TableViewCell* cell = list->tableView()->cellForRowAtIndexPath({0, row});
    return cell ? qobject_cast<QLabel*>(Tag::find(cell->contentView(), tag)) : nullptr;
}

} // namespace

// Owner verification: the list of requests with their audit states, and the request page's
// checks and request, against the demo estate (scripted where a test needs another answer).
class OwnerVerificationTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    DemoEstateServer& base() { return m_base->server(); }

    BindingList* openList(Stack& stack) {
        auto* list = stack.push(new BindingList);
        // The QTRY macros leave with a plain "return;", which a function returning a pointer can't
        // contain, so each sits in a lambda of its own. A failed wait therefore ends the lambda,
        // not openList(). The count of exactly one makes this usable for the first load in a test
        // only.
        [&] { QTRY_COMPARE(base().requestsTo("owner/audit/info").size(), 1); }();
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return list;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Timers run five times as fast: a message shown for 1 s is gone after 0.2 s.
        Timer::setRate(5);
        registerScenes();
        // The server has to be up before the login below, which is answered by it. A login that
        // fails here keeps the test function from running.
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        QCOMPARE(DemoEstateClient::logIn(kDemoPhone, kDemoPassword).code(), 200);
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
    }
    void cleanup() { m_base.reset(); }

    void auditRows_data() {
        QTest::addColumn<QVariant>("audit");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        // At 375 the row height is unscaled; 414 shows that it grows with the screen.
        for (int width : {375, 414}) {
            const QByteArray at = " at " + QByteArray::number(width);
            QTest::newRow(QByteArray("pending" + at).constData()) << QVariant(0) << width << "待审核";
            QTest::newRow(QByteArray("passed" + at).constData()) << QVariant(1) << width << "通过审核";
            QTest::newRow(QByteArray("refused" + at).constData()) << QVariant(2) << width << "拒绝审核";
            // A number outside 0 to 2 gives an empty state text and is laid out like a row that
            // isn't refused.
            QTest::newRow(QByteArray("another state" + at).constData()) << QVariant(7) << width << "";
        }
        QTest::newRow("no state") << Foundation::null() << 375 << "";
    }
    // The row's texts; the reason line only for a refusal, whose row grows by the reason's height.
    void auditRows() {
        QFETCH(QVariant, audit);
        QFETCH(int, width);
        QFETCH(QString, state);
        // Set before the list is made, so that its rows are laid out for this width.
        Screen::setProfile(width == 375 ? Screen::kProfile375x667 : Screen::kProfile414x736);
        base().setPayload("owner/audit/info", QVariantList{auditRecord(audit)});
        Stack stack;
        BindingList* list = openList(stack);
        const SimRequest request = base().requestsTo("owner/audit/info").first();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.form.value("uid").toString(), QStringLiteral("10001"));
        QTRY_COMPARE(list->tableView()->numberOfRowsInSection(0), 1);
        // The village, "--", then building, unit, floor and house joined without a separator:
        // "一期1栋" + "1单元" + "2层" + "201室".
        QCOMPARE(rowLabel(list, 0, BindingList::kRoomTag)->text(),
                 QStringLiteral("栖木花园--一期1栋1单元2层201室"));
        QCOMPARE(rowLabel(list, 0, BindingList::kAuditorTag)->text(), QStringLiteral("李敏"));
        QCOMPARE(rowLabel(list, 0, BindingList::kOwnerTag)->text(), QStringLiteral("王建国"));
        QCOMPARE(rowLabel(list, 0, BindingList::kPhoneTag)->text(), QStringLiteral("13912345678"));
        QCOMPARE(rowLabel(list, 0, BindingList::kTimeTag)->text(), QStringLiteral("2024-05-12 09:30:00"));
        QCOMPARE(rowLabel(list, 0, BindingList::kStateTag)->text(), state);

        const bool refused = state == QStringLiteral("拒绝审核");
        QCOMPARE(rowLabel(list, 0, BindingList::kReasonTag)->isVisible(), refused);
        QCOMPARE(rowLabel(list, 0, BindingList::kReasonTitleTag)->isVisible(), refused);
        // The label puts the reason in brackets, but the row height below is measured from the
        // bare text.
        if (refused) QCOMPARE(rowLabel(list, 0, BindingList::kReasonTag)->text(), "(" + kLongReason + ")");
        // A refusal: the reason's height in the system font of 13 within (width − 75) × 100,
        // plus 119; else 117; both scaled by width / 375.
        const qreal reasonHeight =
            C_lableHight::textHightWithFont(Font::systemFontOfSize(13), kLongReason, QSizeF(width - 75, 100));
        // Two characters measured with the same font and width give the height of one line. Two
        // lines come to about twice that, so 1.5 separates them whatever the font's exact metrics.
        const qreal oneLine = C_lableHight::textHightWithFont(
            Font::systemFontOfSize(13), QStringLiteral("原因"), QSizeF(width - 75, 100));
        QVERIFY(reasonHeight > 1.5 * oneLine); // two lines
        // Both branches become qreal, so nothing is cut off: a row without a reason is 117 at
        // width 375 and 117 × 414 / 375 = 129.168 at 414.
        const qreal expected = (refused ? reasonHeight + 119 : 117) * width / 375;
        QCOMPARE(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), expected);
    }

    void listStates_data() {
        QTest::addColumn<QVariant>("reply"); // a payload, or a code
        QTest::addColumn<QString>("tip");
        QTest::newRow("an empty list") << QVariant(QVariantList()) << "亲，还没有你要的数据哦";
        // A payload that is a map and not a list counts as empty rather than as an error.
        QTest::newRow("no list") << QVariant(QVariantMap{{"audit", 0}}) << "亲，还没有你要的数据哦";
        // The scripted message is "出错了", yet the tip expected is the page's own text.
        QTest::newRow("refused") << QVariant(300) << "数据异常";
        // An invalid variant stands for a connection dropped without a reply.
        QTest::newRow("dropped") << QVariant() << "网络异常，请稍后再试";
    }
    // The load-failure view with its tip; reloading to a list removes it and shows the rows.
    void listStates() {
        QFETCH(QVariant, reply);
        QFETCH(QString, tip);
        // Validity is tested first, then the type: an int is a reply code, anything else a
        // payload.
        if (!reply.isValid())
            base().setReply("owner/audit/info", SimResponse::drop());
        else if (reply.typeId() == QMetaType::Int)
            base().setMessage("owner/audit/info", reply.toInt(), QStringLiteral("出错了"));
        else
            base().setPayload("owner/audit/info", reply);
        Stack stack;
        // Pushed directly and not by openList(), which waits for exactly one request: a dropped
        // connection may be sent again by the HTTP client.
        auto* list = stack.push(new BindingList);
        QTRY_COMPARE(failureTip(list), tip);
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 0);

        // With the script gone the estate answers for itself; it holds two requests for the demo
        // user, the count the other tests build on too.
        base().clearScript("owner/audit/info");
        tap(list->loadFaildView()->reloadBtn());
        QTRY_COMPARE(list->tableView()->numberOfRowsInSection(0), 2);
        QVERIFY(failureTip(list).isEmpty());
    }

    void submitChecks_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("room");
        QTest::addColumn<QString>("message");
        // Phone and name are both wrong here, and the phone's message is expected: that check
        // comes first.
        QTest::newRow("10 digits, no name") << "1391234567"
                                            << "" << true << "请输入正确的手机号码！";
        // One digit too many, with the rest in order; together with the row above it pins the
        // length to exactly 11.
        QTest::newRow("12 digits") << "139123456789"
                                   << "王建国" << true << "请输入正确的手机号码！";
        QTest::newRow("no name") << "13912345678"
                                 << "" << true << "请输入待认证业主姓名";
        QTest::newRow("no room") << "13912345678"
                                 << "王建国" << false << "请选取完整楼栋信息";
    }
    // In this order, each a status message; nothing is sent.
    void submitChecks() {
        QFETCH(QString, phone);
        QFETCH(QString, name);
        QFETCH(bool, room);
        QFETCH(QString, message);
        // Made before the tap, so that the refusal is recorded when it appears.
        HudRecorder hud;
        Stack stack;
        auto* page = openBindPage<PVSendBindingHouseVC>(stack, base(), "102", QStringLiteral("竹溪苑"));
        if (room) chooseRoom(page);
        field(page->view(), "phoneNumTf")->setText(phone);
        field(page->view(), "vertifyCodeTf")->setText(name);
        tap(button(page->view(), "bindBtn"));
        QCOMPARE(hud.find(message).image, QStringLiteral("public_showInfo"));
        // Comes before the count: a zero read straight after the tap could just mean that a
        // request was still on its way.
        QVERIFY(baseMarkerAnswered());
        QCOMPARE(base().requestsTo("upload/owner/info").size(), 0);
        QVERIFY(button(page->view(), "bindBtn")->isEnabled());
    }

    // The page's own code button: a phone number of 11 characters, else a status message and
    // nothing sent (no room check here: without a room no "hid" goes); a refusal's "msg" is an
    // alert "提示", one without a "msg" the error indicator, code 400 the re-login alert; a code sent
    // starts the wait.
    void codeButton_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("room");
        QTest::addColumn<int>("code");           // scripted; 0: the demo estate's own answer
        QTest::addColumn<QString>("msg");        // scripted; null: none
        QTest::addColumn<QString>("alertTitle"); // empty: no alert
        QTest::addColumn<QString>("alertText");
        QTest::addColumn<QString>("hudText"); // empty: the indicator only ends
        const QString owner = QStringLiteral("13912345678");
        QTest::newRow("10 digits") << "1391234567" << true << 0 << QString() << ""
                                   << ""
                                   << "请输入正确的手机号码！";
        QTest::newRow("12 digits") << "139123456789" << true << 0 << QString() << ""
                                   << ""
                                   << "请输入正确的手机号码！";
        // The missing room isn't checked by the page: the request goes out without "hid" and the
        // refusal is the estate's own.
        QTest::newRow("no room: the estate's refusal")
            << owner << false << 0 << QString() << "提示" << DemoEstate::kNoHouse << "";
        QTest::newRow("refused with a message") << owner << true << 300 << "该手机号码与物业登记的不一致"
                                                << "提示"
                                                << "该手机号码与物业登记的不一致"
                                                << "";
        QTest::newRow("refused without a message") << owner << true << 300 << QString() << ""
                                                   << ""
                                                   << "出错了，请稍后再试";
        // The scripted "账号异常" must not show: code 400 has a fixed title and text of its own.
        QTest::newRow("login taken over") << owner << true << 400 << "账号异常"
                                          << "异常提示"
                                          << "您的账号已在其他地方登录"
                                          << "";
        QTest::newRow("sent") << owner << true << 0 << QString() << ""
                              << ""
                              << "验证码已发送成功！";
    }
    void codeButton() {
        QFETCH(QString, phone);
        QFETCH(bool, room);
        QFETCH(int, code);
        QFETCH(QString, msg);
        QFETCH(QString, alertTitle);
        QFETCH(QString, alertText);
        QFETCH(QString, hudText);
        // Code 0 leaves the path unscripted. A null msg becomes a JSON null, the case that has to
        // fall back to the indicator's text.
        if (code != 0 && msg.isNull())
            base().setReply("user/bind/verify", SimResponse::json(QVariantMap{
                                                    {"code", code}, {"msg", QVariant::fromValue(nullptr)}}));
        else if (code != 0)
            base().setMessage("user/bind/verify", code, msg);
        Stack stack;
        auto* page = openBindPage<PVSendBindingHouseVC>(stack, base(), "102", QStringLiteral("竹溪苑"));
        if (room) chooseRoom(page);
        field(page->view(), "phoneNumTf")->setText(phone);
        HudRecorder hud;
        // Has to be set up before the tap. It is also a check: Qt Test fails the function if the
        // message doesn't come, so the estate must have sent the code to this very number.
        if (hudText == QStringLiteral("验证码已发送成功！"))
            QTest::ignoreMessage(
                QtInfoMsg,
                qPrintable(
                    QStringLiteral("demo estate: SMS code 123456 sent to %1 (user/bind/verify)").arg(phone)));
        QPushButton* send = button(page->view(), "sendMsgBtn");
        tap(send);

        // The local refusals end here: the button stays on, so the number can be corrected and
        // tried at once.
        if (phone.size() != 11) {
            QCOMPARE(hud.find(hudText).image, QStringLiteral("public_showInfo"));
            QVERIFY(baseMarkerAnswered());
            QCOMPARE(base().requestsTo("user/bind/verify").size(), 0);
            QVERIFY(send->isEnabled());
            return;
        }
        QTRY_COMPARE(base().requestsTo("user/bind/verify").size(), 1);
        const SimRequest asked = base().requestsTo("user/bind/verify").first();
        // This request carries its values in the query, unlike the submission, which sends a form.
        QCOMPARE(asked.queryItems.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(asked.queryItems.value("phone").toString(), phone);
        QCOMPARE(asked.queryItems.value("type").toString(), QStringLiteral("0"));
        // "hid" is present exactly when a room was chosen; it isn't sent empty.
        QCOMPARE(asked.queryItems.contains("hid"), room);
        if (!alertTitle.isEmpty()) {
            QTRY_VERIFY(alert());
            QCOMPARE(alert()->title(), alertTitle);
            QCOMPARE(alertMessage(), alertText);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QVERIFY(send->isEnabled());
        } else if (hudText == QStringLiteral("验证码已发送成功！")) {
            QTRY_VERIFY(!send->isEnabled());
            QCOMPARE(hud.find(hudText).kind, ProgressHUD::Kind::Success);
            // Read as soon as the button is off, since a countdown leaves its first number
            // quickly.
            QCOMPARE(send->text(), QStringLiteral("90秒后可重发"));
            QVERIFY(!page->sessionId().isEmpty());
        } else {
            // Looks through the recorded messages and not at the current one, which could vanish
            // between two polls.
            QTRY_VERIFY(hud.statuses.contains(hudText));
            QCOMPARE(hud.find(hudText).kind, ProgressHUD::Kind::Error);
            QVERIFY(alert() == nullptr);
            QVERIFY(send->isEnabled());
        }
    }

    // In a village without phases: the nine fields with "verId" "0" and no code; "提交认证申请成功",
    // the page pops and the list, loaded again, shows the request pending on top.
    void submitInAVillageWithoutPhases() {
        // Chosen before the pages open, because the form works on the selected village.
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        HudRecorder hud;
        Stack stack;
        BindingList* list = openList(stack);
        QCOMPARE(list->title(), QStringLiteral("认证列表"));
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 2);
        // The list's add button is the custom view of the bar item, so it is tapped as a plain
        // button.
        tap(qobject_cast<QPushButton*>(list->navigationItem()->rightBarButtonItem()->customView()));
        auto* page = qobject_cast<PVSendBindingHouseVC*>(stack.top());
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("添加认证"));
        // A value kept for the opener, read by nothing here.
        QVERIFY(page->titleLable().isEmpty());
        // Setting it must leave the page's visible title as it was.
        page->setTitleLable(QStringLiteral("业主认证"));
        QCOMPARE(page->titleLable(), QStringLiteral("业主认证"));
        QCOMPARE(page->title(), QStringLiteral("添加认证"));
        // Whether the village has phases is known only after the form has loaded, so wait for that
        // before choosing a room.
        QTRY_VERIFY(!page->hasPhaseLevel());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        chooseRoom(page);
        field(page->view(), "phoneNumTf")->setText(QStringLiteral("13912345678"));
        field(page->view(), "vertifyCodeTf")->setText(QStringLiteral("周明"));
        tap(button(page->view(), "bindBtn"));

        // The form's leaving is the sign that the submission was accepted; the request is looked
        // at afterwards.
        QTRY_COMPARE(stack.top(), list);
        QVERIFY(hud.statuses.contains(QStringLiteral("提交认证申请成功")));
        QCOMPARE(hud.find(QStringLiteral("提交认证申请成功")).kind, ProgressHUD::Kind::Success);
        const SimRequest sent = base().requestsTo("upload/owner/info").first();
        QCOMPARE(sent.method, QStringLiteral("POST"));
        const QVariantMap expected{{"uid", "10001"},      {"villageId", "102"},  {"verId", "0"},
                                   {"buildingId", "304"}, {"unitId", "405"},     {"floorId", "513"},
                                   {"houseId", "6025"},   {"ownerName", "周明"}, {"phone", "13912345678"}};
        // QVariantMap keeps its keys sorted, so the two key lists can be compared directly,
        // whatever order the fields were written in. A field too many fails here; the loop below
        // compares the values as text.
        QStringList names = sent.form.keys();
        names.removeAll(QStringLiteral("imei"));
        QCOMPARE(names, expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(sent.form.value(it.key()).toString(), it.value().toString());

        // The list's read, the form's as it opened, and the list's again.
        QTRY_COMPARE(base().requestsTo("owner/audit/info").size(), 3);
        // The estate's two and the new one, which comes first.
        QTRY_COMPARE(list->tableView()->numberOfRowsInSection(0), 3);
        QCOMPARE(rowLabel(list, 0, BindingList::kStateTag)->text(), QStringLiteral("待审核"));
        // No phase before the building, in line with the "verId" of "0" sent above.
        QCOMPARE(rowLabel(list, 0, BindingList::kRoomTag)->text(),
                 QStringLiteral("竹溪苑--1幢1单元1层101室"));
        QCOMPARE(rowLabel(list, 0, BindingList::kOwnerTag)->text(), QStringLiteral("周明"));
    }

    // 取消 on the request's wait while the estate takes it: the page reads the requests made and,
    // finding it pending, shows it sent and leaves; the list shows it once. Not handled, the form
    // stays and a second 提交认证 sends it, once.
    void cancelledRequest_data() {
        QTest::addColumn<bool>("acted");
        QTest::newRow("taken by the server") << true;
        QTest::newRow("not handled") << false;
    }
    void cancelledRequest() {
        QFETCH(bool, acted);
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        Stack stack;
        BindingList* list = openList(stack);
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 2);
        tap(qobject_cast<QPushButton*>(list->navigationItem()->rightBarButtonItem()->customView()));
        auto* page = qobject_cast<PVSendBindingHouseVC*>(stack.top());
        QVERIFY(page);
        QTRY_VERIFY(!page->hasPhaseLevel());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        chooseRoom(page);
        field(page->view(), "phoneNumTf")->setText(QStringLiteral("13912345678"));
        field(page->view(), "vertifyCodeTf")->setText(QStringLiteral("周明"));
        const QString path = QStringLiteral("upload/owner/info");
        // Arranged before the tap, so that the submission meets the held reply; "acted" decides
        // whether the server takes the request although the page gets no answer.
        ActInDoubt::hold(base(), path, acted);
        HudRecorder hud;
        tap(button(page->view(), "bindBtn"));
        ActInDoubt::cancel(base(), path, 1);
        if (!acted) {
            // The page reads the requests made again (after the list's read and its own as it opened).
            QTRY_COMPARE(base().requestsTo("owner/audit/info").size(), 3);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(stack.top(), page);
            QVERIFY(button(page->view(), "bindBtn")->isEnabled());
            // The form is still filled, so the second try needs no input. It makes the second
            // request to the path.
            tap(button(page->view(), "bindBtn"));
            QTRY_COMPARE(base().requestsTo(path).size(), 2);
        }
        // Both ways meet here: the taken request was found in the list read again, the other one
        // went through on the second try.
        QTRY_COMPARE(stack.top(), list);
        QVERIFY(hud.statuses.contains(QStringLiteral("提交认证申请成功")));
        // The cancelled wait is in doubt, not failed, so no failure may be told at any point.
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QTRY_COMPARE(list->tableView()->numberOfRowsInSection(0), 3);
        int requestsOfZhouMing = 0;
        // Adds one for each row with this owner. Along with the row count of three it shows that
        // the request was entered once and not twice.
        for (int row = 0; row < 3; ++row)
            requestsOfZhouMing +=
                rowLabel(list, row, BindingList::kOwnerTag)->text() == QStringLiteral("周明");
        QCOMPARE(requestsOfZhouMing, 1);
        // A request that was taken must not be sent again: one for that case, two when the first
        // was not handled.
        QCOMPARE(base().requestsTo(path).size(), acted ? 1 : 2);
    }

    // A refusal (300) is its message for 1 s; any other code only ends the busy indicator. The
    // form stays filled and takes a new try.
    void submitRefused_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("300") << 300;
        QTest::newRow("another code") << 500;
    }
    void submitRefused() {
        QFETCH(int, code);
        // Both codes come with the same message, so whether it shows depends on the code alone.
        base().setMessage("upload/owner/info", code, QStringLiteral("该房间已有待审核的认证申请"));
        HudRecorder hud;
        Stack stack;
        // Opened without the list below it. This village has phases, hence the "verId" of "201"
        // checked further down where the other village sends "0".
        auto* page = openBindPage<PVSendBindingHouseVC>(stack, base(), "101", QStringLiteral("栖木花园"));
        chooseRoom(page);
        field(page->view(), "phoneNumTf")->setText(QStringLiteral("13912345678"));
        field(page->view(), "vertifyCodeTf")->setText(QStringLiteral("周明"));
        tap(button(page->view(), "bindBtn"));
        QTRY_COMPARE(base().requestsTo("upload/owner/info").size(), 1);
        QCOMPARE(base().requestsTo("upload/owner/info").first().form.value("verId").toString(),
                 QStringLiteral("201"));
        // Covers both endings: the message of a 300 running out and the busy indicator simply
        // going away.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Compared with the condition itself, so it fails both when a 300 shows nothing and when a
        // 500 shows the message.
        QCOMPARE(hud.statuses.contains(QStringLiteral("该房间已有待审核的认证申请")), code == 300);
        QCOMPARE(stack.top(), page);
        QVERIFY(button(page->view(), "bindBtn")->isEnabled());
        QCOMPARE(field(page->view(), "vertifyCodeTf")->text(), QStringLiteral("周明"));
        QCOMPARE(field(page->view(), "houseNumTfd")->text(), QStringLiteral("101室"));
    }

    // A request for a room, owner and phone that are pending already (sent before from this
    // form), sent again and never handled, 取消: the requests read again hold none that was not
    // there before, so the page tells nothing sent and stays.
    void cancelledRequestLikeAPendingOne() {
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        Stack stack;
        BindingList* list = openList(stack);
        // Opens a new form from the list and fills it with the same values each time, so the
        // second request can't be told from the first by room, owner or phone. Null if the form
        // didn't come on top.
        const auto fillForm = [&]() -> PVSendBindingHouseVC* {
            tap(qobject_cast<QPushButton*>(list->navigationItem()->rightBarButtonItem()->customView()));
            auto* page = qobject_cast<PVSendBindingHouseVC*>(stack.top());
            if (!page) return nullptr;
            // The waits are in a lambda because fillForm returns a pointer. The gate has to be
            // open as well before the form is used.
            [&] {
                QTRY_VERIFY(!page->hasPhaseLevel());
                QTRY_VERIFY(ActGate::of(page)->isOpen());
                QTRY_VERIFY(!ProgressHUD::isVisible());
            }();
            chooseRoom(page);
            field(page->view(), "phoneNumTf")->setText(QStringLiteral("13912345678"));
            field(page->view(), "vertifyCodeTf")->setText(QStringLiteral("周明"));
            return page;
        };
        PVSendBindingHouseVC* first = fillForm();
        QVERIFY(first);
        // This one goes through normally and leaves the pending request that the second resembles:
        // two rows become three.
        tap(button(first->view(), "bindBtn"));
        QTRY_COMPARE(stack.top(), list);
        QTRY_COMPARE(list->tableView()->numberOfRowsInSection(0), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // A QPointer turns null when the page is deleted, so the check after the cancel can ask
        // whether it is still there without touching a dead object.
        const QPointer<PVSendBindingHouseVC> page = fillForm();
        QVERIFY(page);
        const QString path = QStringLiteral("upload/owner/info");
        ActInDoubt::hold(base(), path, false);
        // Connected after the form has opened and its gate is open, so the one signal waited for
        // belongs to the read that follows the cancel.
        QSignalSpy reads(ActGate::of(page), &ActGate::settled);
        // Made after the first submission: its "提交认证申请成功" would otherwise be on record and break
        // the check below.
        HudRecorder hud;
        tap(button(page->view(), "bindBtn"));
        // The number is 2 because the path has by then had the first form's request and this one.
        ActInDoubt::cancel(base(), path, 2);
        // Wait for the read to end before looking at the page: until then it stays on top whatever
        // it is going to decide.
        QTRY_COMPARE(reads.size(), 1);
        QCOMPARE(reads.first().first().toBool(), true);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY2(page && stack.top() == page.data(), "the form left as if the request was taken");
        QVERIFY(!hud.statuses.contains(QStringLiteral("提交认证申请成功")));
        QVERIFY(!ActInDoubt::toldFailure(hud));
        // The form can be sent again, as the request was not taken.
        QVERIFY(button(page->view(), "bindBtn")->isEnabled());
    }
};

NW_TEST(OwnerVerificationTest)
#include "OwnerVerificationTest.moc"
