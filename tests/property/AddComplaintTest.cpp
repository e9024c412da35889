/*
 * Drives the complaint form on a navigation stack against a simulated estate server, checking both
 * what the user sees and what the server receives. Before each test, init builds the simulator,
 * the stack, a logged-in user and a default bind list. A test then replaces replies where it needs
 * to, and only after that opens the form, because the form asks for the bind list as it loads. The
 * data functions feed rows to the test of the same name, and the simulator's recorded requests
 * show whether a submission went out and with which fields.
 */
#include "RepairFixture.h"
#include "account/HudRecorder.h"
#include "account/PVChooseVillageViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Machine.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/lists/ScrollView.h"
#include "property/PVAddCompaintViewController.h"
#include "property/PVComplaintViewController.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QJsonObject>
#include <QPlainTextEdit>

using namespace RepairTest;

namespace {
// Tests script the reply under this path, then read the requests recorded for it to see whether a
// submission was sent.
const QString kAdviceAddPath = QStringLiteral("advice/add");
} // namespace

// The complaint form: the village from the bind list, the checks in order, the photo strip and the
// answers to a submission.
class AddComplaintTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Declared after m_base, so it would be destroyed first even without cleanup: the controllers
    // on it talk to the simulator that m_base holds.
    std::unique_ptr<Stack> m_stack;

    // Usable only between init and cleanup, as m_base is null outside them.
    BaseServerSim& server() { return m_base->server(); }

    // Replies must be scripted before this call, since the bind list is fetched while the form
    // loads. The outcome of the wait is not reported: after a timeout the form is returned all the
    // same, so a test that depends on the village compares it itself.
    PVAddCompaintViewController* openForm() {
        auto* form = qobject_cast<PVAddCompaintViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVAddCompaintViewController"));
        m_stack->push(form);
        // Loaded: the label names the village or asks for one.
        [[maybe_unused]] const bool loaded = QTest::qWaitFor([form] { return !villageText(form).isEmpty(); });
        return form;
    }

    static QString villageText(PVAddCompaintViewController* form) {
        return label(form->view(), "villageNameLabel")->text();
    }
    // Replaces the whole text in one go instead of sending keys, as QTest key events cover ASCII
    // only and the rows hold Chinese text and emoji.
    static void type(PVAddCompaintViewController* form, const QString& text) {
        form->view()->findChild<QPlainTextEdit*>("mTextView")->setPlainText(text);
    }
    static QPushButton* submitButton(PVAddCompaintViewController* form) {
        return button(form->view(), "submitBtn");
    }

private Q_SLOTS:
    // The order matters: state left by an earlier test is cleared first, then the server and stack
    // are built, and only then are the login, the village and the reply put in place. A test that
    // needs another village or reply overrides these before openForm.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"), {house()});
        selectVillage("102", QStringLiteral("竹溪苑"));
        // Two houses in 栖木花园: the village keeps the one listed last.
        server().setPayload(
            kBindsPath,
            QVariantList{house("6001", "101"),
                         QVariantMap{{"hid", "6031"}, {"vid", 102}, {"des", QStringLiteral("竹溪苑")}},
                         house("6002", "101", QStringLiteral("栖木花园"), "102室")});
    }
    // The stack goes before the server, because a form may still have a request open, as after the
    // silent replies in checksInOrder.
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    // The bind list: stored as "bind", one record per village (the last of each, in order), the
    // selected village preselected, else the first; without houses or on a failure "请选择小区".
    void villageFromTheBindList_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("vid");
        // "two" has no branch in the test, so the list from init stays. Its records 6001 (101),
        // 6031 (102) and 6002 (101) reduce to 6031, 6002. Village 101 is therefore at index 1, and
        // showing it proves that the selection was followed and not just the first entry taken.
        QTest::newRow("selected village") << "101"
                                          << "two" << QStringLiteral("栖木花园") << "101";
        // Village 103 is not in the list, so the form falls back to index 0, which is 102.
        QTest::newRow("selected without a house") << "103"
                                                  << "two" << QStringLiteral("竹溪苑") << "102";
        // Village 102 is still the selected one here, yet without a bind record it is not shown
        // and the form holds no vid.
        QTest::newRow("empty list") << "102"
                                    << "empty" << QStringLiteral("请选择小区") << "";
        QTest::newRow("300") << "102"
                             << "300" << QStringLiteral("请选择小区") << "";
        QTest::newRow("transport error") << "102"
                                         << "drop" << QStringLiteral("请选择小区") << "";
    }
    void villageFromTheBindList() {
        QFETCH(QString, selected);
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        QFETCH(QString, vid);
        // The village's name is left empty, so a name on the label has to come from the bind list
        // and not from the stored selection.
        selectVillage(selected, QString());
        if (reply == "empty") server().setPayload(kBindsPath, QVariantList());
        if (reply == "300") server().setMessage(kBindsPath, 300, "x");
        if (reply == "drop") server().setReply(kBindsPath, SimResponse::drop());
        PVAddCompaintViewController* form = openForm();
        QCOMPARE(form->title(), QStringLiteral("添加投诉建议"));
        QTRY_COMPARE(villageText(form), shown);
        QCOMPARE(Values::textOrEmpty(form->vInfoDic(), "vid"), vid);
        // The other rows have no villages, so there is nothing to reduce or pick from.
        if (reply != "two") return;
        QCOMPARE(form->mData().size(), 2);
        QCOMPARE(form->mData().at(0).toMap().value("hid").toString(), QStringLiteral("6031"));
        QCOMPARE(form->mData().at(1).toMap().value("hid").toString(), QStringLiteral("6002"));
        // All three records stay in the stored bind info; only the form's own list is cut down to
        // one per village.
        QCOMPARE(UserInfoHelper::share()->getBindInfo().size(), 3);

        // The picker lists the same villages and hands one back.
        tap(button(form->view(), "chooseVillageBtn"));
        QTRY_VERIFY(qobject_cast<PVChooseVillageViewController*>(m_stack->top()));
        auto* picker = qobject_cast<PVChooseVillageViewController*>(m_stack->top());
        QCOMPARE(picker->toVcName(), QStringLiteral("addComVC"));
        QCOMPARE(picker->mData(), form->mData());
        // The other village.
        const int other = vid == "102" ? 1 : 0;
        tapRow(picker->tableView(), other);
        QTRY_COMPARE(m_stack->top(), form);
        QCOMPARE(form->vInfoDic(), form->mData().at(other).toMap());
        QCOMPARE(villageText(form), form->mData().at(other).toMap().value("des").toString());
    }

    // The checks run in order; the first that fails shows its text and nothing is sent. A text of
    // blanks only is no text; lengths are UTF-16 units, nothing trimmed.
    void checksInOrder_data() {
        QTest::addColumn<bool>("withVillage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: sent
        const QString smile = QStringLiteral("😀");
        // Three checks would fail here: the emoji, the length (the emoji is 2 units) and the
        // missing village. The emoji message shows which runs first.
        QTest::newRow("emoji before the length") << false << smile << "输入内容不能含有表情";
        QTest::newRow("emoji in a long text")
            << true << QString(120, u'字') + smile << "输入内容不能含有表情";
        // Ten plain characters come before each emoji, so the text is not too short and a refusal
        // has to come from the emoji check.
        for (const auto& [name, emoji] : TestSupport::commonEmoji())
            QTest::newRow(qPrintable(name)) << true << QString(10, u'字') + emoji << "输入内容不能含有表情";
        // These symbols lie outside plain Chinese text but are not emoji. The row guards against
        // an emoji check that is too broad.
        QTest::newRow("CJK and symbols") << true << QStringLiteral("①号楼室温26℃，电梯→坏了") << "";
        // The village is missing as well, so this row also places the empty-text check before the
        // village check.
        QTest::newRow("empty") << false << ""
                               << "请输入投诉或建议内容！";
        // Longer than ten units, so the length check alone would let it through; only the check
        // for blanks can refuse it.
        QTest::newRow("blanks and line breaks only")
            << true << QStringLiteral("          \n\n  ") << "请输入投诉或建议内容！";
        QTest::newRow("9 units") << true << QString(9, u'字') << "内容请输入10～100个字符！";
        QTest::newRow("10 units") << true << QString(10, u'字') << "";
        // 98 characters and 2 blanks make 100, the longest text accepted. The test compares the
        // sent msg with the whole text, so a trimmed one would fail.
        QTest::newRow("100 units with blanks") << true << QString(98, u'字') + "  "
                                               << "";
        QTest::newRow("101 units") << true << QString(101, u'a') << "内容请输入10～100个字符！";
        // The text is just long enough and has no emoji, which leaves the village as the only
        // thing to refuse. With the rows above, this puts the village check last.
        QTest::newRow("no village") << false << QString(10, u'字') << "请先选择小区";
    }
    void checksInOrder() {
        QFETCH(bool, withVillage);
        QFETCH(QString, text);
        QFETCH(QString, message);
        if (!withVillage) server().setPayload(kBindsPath, QVariantList());
        // The submission is left unanswered, so the waiting message and the disabled button can be
        // checked without racing a reply.
        server().setReply(kAdviceAddPath, SimResponse::silent());
        PVAddCompaintViewController* form = openForm();
        type(form, text);
        tap(submitButton(form));
        if (!message.isEmpty()) {
            QCOMPARE(hudText(), message);
            QCOMPARE(ProgressHUD::imageName(), QStringLiteral("public_showInfo"));
            QVERIFY(submitButton(form)->isEnabled());
            // Comes before the look at the requests: a submission sent by mistake travels
            // asynchronously, and an immediate look could miss it.
            QVERIFY(baseMarkerAnswered());
            QVERIFY(server().requestsTo(kAdviceAddPath).isEmpty());
            return;
        }
        QCOMPARE(hudText(), QStringLiteral("请稍后..."));
        QVERIFY(!submitButton(form)->isEnabled());
        QTRY_COMPARE(server().requestsTo(kAdviceAddPath).size(), 1);
        const SimRequest request = server().requestsTo(kAdviceAddPath).first();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.form.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(request.form.value("vid").toString(), QStringLiteral("102"));
        // "0" is the type when neither type button is touched; submissionReplies taps the
        // suggestion button and expects "1".
        QCOMPARE(request.form.value("type").toString(), QStringLiteral("0"));
        QCOMPARE(request.form.value("msg").toString(), text);
        QVERIFY(request.form.contains("imei"));
        for (const SimPart& part : request.parts)
            QVERIFY(!part.isFile()); // no photo: the fields only
    }

    // The add button's action: editing ends and the photo sources are offered.
    void addPhotoActionOffersTheSources() {
        PVAddCompaintViewController* form = openForm();
        QVERIFY(form);
        // The action is passed as a lambda because the two forms name it differently, while the
        // shared check stays the same.
        checkAddPhotoAction(form, "mTextView", [form] { form->addPictureAction(); });
    }

    // The photo strip: 45-point slots 20 apart; six photos hide the add button (three on a small
    // device); deleting the middle one of three moves the third forward and keeps tags = places.
    void photoLimits_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("limit");
        QTest::newRow("phone") << "iPhone7,2" << 6;
        QTest::newRow("small device") << "iPhone3,1" << 3;
    }
    void photoLimits() {
        QFETCH(QString, machine);
        QFETCH(int, limit);
        // Set before the form opens, so that the limit of this device applies from the first
        // photo.
        Machine::setName(machine);
        PVAddCompaintViewController* form = openForm();
        QWidget* strip = form->mScrollView()->contentView();
        QCOMPARE(form->addPictureBtn()->geometry(), QRect(0, 2, 50, 50));
        for (int k = 1; k <= limit; ++k) {
            QVERIFY(form->addPictureBtn()->isVisible());
            // A hue of its own for each photo (40, 80, 120 and so on) lets a photo be recognised
            // after the others have moved.
            form->saveImage(picture(QColor::fromHsv(k * 40, 200, 200)));
            // A slot starts every 45 + 20 = 65 points, so the third photo is at 130. Its delete
            // button, tagged 8000 + k, sits inside the photo tagged 9000 + k.
            QCOMPARE(Tag::find(strip, 9000 + k)->geometry(), QRect((k - 1) * 65, 2, 45, 45));
            QVERIFY(Tag::find(Tag::find(strip, 9000 + k), 8000 + k));
        }
        QVERIFY(!form->addPictureBtn()->isVisible());
        // One photo beyond the limit: the button is hidden, but saveImage can still be called and
        // must leave the list as it is.
        form->saveImage(picture(Qt::black));
        QCOMPARE(form->imageArry().size(), limit);
        QCOMPARE(form->chooseImg().size(), QSize(90, 90));

        tap(qobject_cast<QPushButton*>(Tag::find(Tag::find(strip, 9002), 8002)));
        QTRY_COMPARE(form->imageArry().size(), limit - 1);
        QVERIFY(form->addPictureBtn()->isVisible());
        // With a limit of 6, five photos remain, so the button moves to 5 * 65 = 325 and the
        // content is 325 + 50 + 30 = 405 wide.
        QCOMPARE(form->addPictureBtn()->x(), (limit - 1) * 65);
        QCOMPARE(form->mScrollView()->contentSize().width(), (limit - 1) * 65 + 50 + 30.0);
        QCOMPARE(Tag::find(strip, 9002)->x(), 65);
        // Hue 120 is 3 * 40, the third photo, now at index 1. The rgb values are compared because
        // QColor's own equality also looks at the colour model, which differs here.
        QCOMPARE(form->imageArry().at(1).pixelColor(0, 0).rgb(), QColor::fromHsv(120, 200, 200).rgb());
        // The tags close up after the deletion: with a limit of 6, tag 9006 is gone and the last
        // photo is 9005 with button 8005 inside.
        QVERIFY(!Tag::find(strip, 9000 + limit));
        QVERIFY(Tag::find(Tag::find(strip, 9000 + limit - 1), 8000 + limit - 1));
    }

    // The answers to a submission: the photos go as "file" parts; every answer but a success lets
    // the form be sent again, code 400 too; a success returns to the list, which loads again.
    void submissionReplies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabledAgain");
        // The last column also chooses the branch at the end of the test: false means that the
        // form closes and the list reloads, true that it stays open.
        QTest::newRow("200") << "200"
                             << "提交成功！" << false;
        QTest::newRow("300") << "300"
                             << "内容有误" << true;
        QTest::newRow("300 with null msg") << "300null"
                                           << "出错了,请稍后再试！" << true;
        QTest::newRow("300 without msg") << "300none"
                                         << "出错了,请稍后再试！" << true;
        // No message is expected here, because code 400 is told in an alert and not in the HUD.
        QTest::newRow("400") << "400"
                             << "" << true;
        QTest::newRow("transport error") << "drop"
                                         << "亲，网络不给力哦！" << true;
    }
    void submissionReplies() {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        QFETCH(bool, enabledAgain);
        if (reply == "200") server().setPayload(kAdviceAddPath, QVariantMap());
        if (reply == "300") server().setMessage(kAdviceAddPath, 300, "内容有误");
        // The JSON is written out by hand so that msg is a real null; the next case leaves the key
        // out. Both must end in the same fallback text.
        if (reply == "300null")
            server().setReply(kAdviceAddPath,
                              SimResponse::json(QJsonObject{{"code", 300}, {"msg", QJsonValue::Null}}));
        if (reply == "300none")
            server().setReply(kAdviceAddPath, SimResponse::json(QJsonObject{{"code", 300}}));
        if (reply == "400") server().setMessage(kAdviceAddPath, 400, "x");
        if (reply == "drop") server().setReply(kAdviceAddPath, SimResponse::drop());
        // The list is pushed below the form, so that a successful submission has a screen to
        // return to.
        auto* list = qobject_cast<PVComplaintViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVComplaintViewController"));
        m_stack->push(list);
        QTRY_VERIFY(!server().requestsTo(kAdviceListPath).isEmpty()); // the list's own first load
        // Created before the submission, so that a message which has already gone when the test
        // looks for it can still be found.
        HudRecorder hud;
        PVAddCompaintViewController* form = openForm();
        // The two photos differ in size, so their order can be told from the decoded data; colours
        // would not survive JPEG exactly.
        form->saveImage(picture(Qt::red, QSize(50, 40)));
        form->saveImage(picture(Qt::green, QSize(30, 60)));
        tap(button(form->view(), "chooseSuggestionBtn"));
        QVERIFY(!button(form->view(), "chooseComplaintBtn")->isChecked());
        type(form, QStringLiteral("建议在小区花园增设几张长椅"));
        // Counted just before the submission, so that a later rise can be put down to the return
        // to the list.
        const int listLoads = int(server().requestsTo(kAdviceListPath).size());
        tap(submitButton(form));
        QTRY_VERIFY(!server().requestsTo(kAdviceAddPath).isEmpty());
        const SimRequest request = server().requestsTo(kAdviceAddPath).first();
        QCOMPARE(request.form.value("type").toString(), QStringLiteral("1"));
        QList<SimPart> files;
        for (const SimPart& part : request.parts)
            if (part.isFile()) files.append(part);
        QCOMPARE(files.size(), 2);
        for (const SimPart& part : files) {
            QCOMPARE(part.name, QStringLiteral("file"));
            QCOMPARE(part.filename, QStringLiteral("image.jpg"));
            QCOMPARE(part.contentType, QStringLiteral("image/jpeg"));
        }
        QCOMPARE(QImage::fromData(files.at(1).data).size(), QSize(30, 60));

        if (reply == "400") {
            QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
            QVERIFY(!ProgressHUD::isVisible());
        } else {
            QTRY_VERIFY(hud.find(shown).kind != ProgressHUD::Kind::Hidden);
            QCOMPARE(hud.find(shown).kind,
                     reply == "200" ? ProgressHUD::Kind::Success : ProgressHUD::Kind::Error);
        }
        if (enabledAgain) {
            QTRY_VERIFY(submitButton(form)->isEnabled());
            // After a failure the form stays on top with both photos, so the user can send again
            // without picking them anew.
            QCOMPARE(m_stack->top(), form);
            QCOMPARE(form->imageArry().size(), 2);
        } else {
            QTRY_COMPARE(m_stack->top(), list);
            QTRY_VERIFY(server().requestsTo(kAdviceListPath).size() > listLoads);
        }
    }
};

NW_TEST(AddComplaintTest)

#include "AddComplaintTest.moc"
