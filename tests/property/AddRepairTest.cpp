/*
 * Drives the repair request form on a navigation stack against a simulated estate server, from its
 * opening state to the reload of the list below it. Before each test, init sets up the simulator,
 * the stack, a logged-in user with a phone number and two houses in different villages. Tests
 * change the replies first and then call openForm, which pushes the list and the form and waits
 * for the house row to fill. What the form shows is read from its widgets by object name, and what
 * it sends from the requests the simulator recorded.
 */
#include "RepairFixture.h"
#include "account/HudRecorder.h"
#include "account/PVChooseVillageViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/services/ImagePickerController.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace RepairTest;

namespace {
// Replies for a submission are scripted under this path, and the requests recorded for it show
// what was sent, or that nothing was.
const QString kRepairSubmitPath = QStringLiteral("user/ser/sub");
} // namespace

// The new repair request: the house, the checks, the photos and the submission.
class AddRepairTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Declared after m_base and so destroyed before it, as its controllers depend on the
    // simulator.
    std::unique_ptr<Stack> m_stack;

    BaseServerSim& server() { return m_base->server(); }

    // The form over the list, once its bind list has come.
    PVAddRepairVC* openForm() {
        // The list asks for its first page when it is shown, so an empty page is scripted before
        // the push. The list lies under the form because a successful submission goes back to it.
        server().setPayload(kRepairListPath,
                            QVariantMap{{"pageNo", 1}, {"totalPage", 1}, {"result", QVariantList()}});
        auto* list = qobject_cast<PVRepairVC*>(Storyboard::instantiate("MainStoryboard", "RepairVC"));
        m_stack->push(list);
        auto* form = qobject_cast<PVAddRepairVC*>(Storyboard::instantiate("MainStoryboard", "PVAddRepairVC"));
        // Callers that check the result fail cleanly here, instead of crashing in the wait below,
        // which reads the form's label.
        if (!form) return nullptr;
        m_stack->push(form);
        // The bind list has been answered once the house row shows a house or asks for one.
        [[maybe_unused]] const bool loaded = QTest::qWaitFor([form] { return !villageText(form).isEmpty(); });
        return form;
    }

    // Also overwrites the user's own phone number, which the form fills in at the start; without
    // that the rows with a wrong mobile would not test anything.
    static void fill(PVAddRepairVC* form, const QString& name, const QString& text, const QString& mobile) {
        form->view()->findChild<QLineEdit*>("callTextField")->setText(name);
        form->view()->findChild<QPlainTextEdit*>("contentTextView")->setPlainText(text);
        form->view()->findChild<QLineEdit*>("mobileTextField")->setText(mobile);
    }

    static QPushButton* submitButton(PVAddRepairVC* form) { return button(form->view(), "submitBtn"); }

    static QString villageText(PVAddRepairVC* form) { return label(form->view(), "villageLabel")->text(); }

private Q_SLOTS:
    // The user's phone is stored because the form prefills it. The house of the selected village
    // 102 comes second in the bind list, so preselecting it cannot be mistaken for taking the
    // first entry.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<Stack>();
        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"id", "10001"}, {"phone", "13800000001"}}},
             {"bind", QVariantList{house()}}});
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        selectVillage("102", QStringLiteral("竹溪苑"));
        server().setPayload(kBindsPath, QVariantList{house(), house("6031", "102", QStringLiteral("竹溪苑"),
                                                                    QStringLiteral("1幢2单元201室"))});
    }
    // The controllers go before the simulator, since one of them may still be waiting for a reply.
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    // The form at start: house repair chosen, the placeholder, the user's phone, the add button.
    void startsReady() {
        PVAddRepairVC* form = openForm();
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("报修"));
        // The type codes do not follow the order of the buttons: house repair is "3", public
        // repair "1" and water and gas "2".
        QCOMPARE(form->repairType(), QStringLiteral("3"));
        QVERIFY(button(form->view(), "houseRepairBtn")->isChecked());
        QVERIFY(!button(form->view(), "publicRrpairBtn")->isChecked());
        QCOMPARE(label(form->view(), "placeholderLabel")->text(), PVAddRepairVC::kPlaceholder);
        QCOMPARE(field(form->view(), "mobileTextField")->text(), QStringLiteral("13800000001"));
        // Only the left edge and the size are fixed; y is taken from the button itself, as it
        // depends on the layout above it.
        QCOMPARE(form->addPictureBtn()->geometry(), QRect(18, form->addPictureBtn()->y(), 54, 45));
        // The selected village's house is preselected.
        QCOMPARE(villageText(form), QStringLiteral("竹溪苑 1幢2单元201室"));
        QCOMPARE(server().requestsTo(kBindsPath).first().queryItems.value("uid").toString(),
                 QStringLiteral("10001"));

        tap(button(form->view(), "publicRrpairBtn"));
        QCOMPARE(form->repairType(), QStringLiteral("1"));
        QVERIFY(button(form->view(), "publicRrpairBtn")->isChecked());
        QVERIFY(!button(form->view(), "houseRepairBtn")->isChecked());
        // A second tap on the chosen button must leave it checked: one type is always chosen, as
        // with radio buttons.
        tap(button(form->view(), "publicRrpairBtn"));
        QVERIFY(button(form->view(), "publicRrpairBtn")->isChecked());
        tap(button(form->view(), "waterGassRepairBtn"));
        QCOMPARE(form->repairType(), QStringLiteral("2"));

        // The hint is a label of its own whose text is emptied and put back as the description
        // changes, so both directions are checked.
        form->view()->findChild<QPlainTextEdit*>("contentTextView")->setPlainText("x");
        QCOMPARE(label(form->view(), "placeholderLabel")->text(), QString());
        form->view()->findChild<QPlainTextEdit*>("contentTextView")->setPlainText(QString());
        QCOMPARE(label(form->view(), "placeholderLabel")->text(), PVAddRepairVC::kPlaceholder);
    }

    // A tap on the placeholder starts editing the description, and what is typed goes there.
    void tapOnThePlaceholderStartsEditing() {
        PVAddRepairVC* form = openForm();
        QVERIFY(form);
        QLabel* hint = label(form->view(), "placeholderLabel");
        auto* text = form->view()->findChild<QPlainTextEdit*>("contentTextView");
        QWidget* window = form->view()->window();
        window->activateWindow();
        // Widgets get keyboard focus only in an active window, so the focus check further down
        // depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The click goes to the native window at the hint's position, so Qt itself decides which
        // widget receives it. A click sent straight to the text field would pass even if the label
        // swallowed real taps.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          hint->mapTo(window, hint->rect().center()));
        QTRY_VERIFY(text->hasFocus());
        // Typed keys go to the focus widget (QTest types ASCII keys only).
        QTest::keyClicks(nullptr, QStringLiteral("pipe leaks"));
        QCOMPARE(text->toPlainText(), QStringLiteral("pipe leaks"));
        QCOMPARE(hint->text(), QString());
    }

    void houseFromTheBindList_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("label");
        // Village 103 has no house in the list, so the first house, in another village, is shown.
        QTest::newRow("no house of the selected village")
            << "other" << QStringLiteral("栖木花园 一期1栋1单元101室");
        QTest::newRow("empty list") << "empty" << PVAddRepairVC::kChooseHouse;
        QTest::newRow("refused") << "300" << PVAddRepairVC::kChooseHouse;
        QTest::newRow("transport error") << "drop" << PVAddRepairVC::kChooseHouse;
    }
    void houseFromTheBindList() {
        QFETCH(QString, reply);
        // This local hides the label() helper for the rest of the test, which is why the row's
        // text is read through villageText.
        QFETCH(QString, label);
        if (reply == "other") selectVillage("103", QStringLiteral("云栖里"));
        if (reply == "empty") server().setPayload(kBindsPath, QVariantList());
        if (reply == "300") server().setMessage(kBindsPath, 300, "x");
        if (reply == "drop") server().setReply(kBindsPath, SimResponse::drop());
        PVAddRepairVC* form = openForm();
        QTRY_COMPARE(villageText(form), label);
        // A failed load of the houses is not announced; the row just asks for a house.
        QVERIFY(!ProgressHUD::isVisible());
        if (label != PVAddRepairVC::kChooseHouse) return;
        // The rest is filled in validly, so the missing house is the only reason to refuse.
        fill(form, QStringLiteral("张三"), QStringLiteral("漏水"), QStringLiteral("13800000001"));
        tap(submitButton(form));
        QCOMPARE(hudText(), QStringLiteral("请先选择房间"));
    }

    // The house row opens the room picker in "repairVC" mode; the room tapped there becomes the house.
    void housePickedInThePicker() {
        PVAddRepairVC* form = openForm();
        tap(button(form->view(), "chooseVillageBtn"));
        QTRY_VERIFY(qobject_cast<PVChooseVillageViewController*>(m_stack->top()));
        auto* picker = qobject_cast<PVChooseVillageViewController*>(m_stack->top());
        QCOMPARE(picker->toVcName(), PVChooseVillageViewController::kRepairVC);
        QTRY_COMPARE(picker->tableView()->numberOfRowsInSection(0), 2);
        // Row 0 is house 6001, while 6031 was preselected, so the change of house can be seen on
        // the form.
        tapRow(picker->tableView(), 0);
        QTRY_COMPARE(m_stack->top(), form);
        QCOMPARE(villageText(form), QStringLiteral("栖木花园 一期1栋1单元101室"));
        QCOMPARE(form->vInfoDic().value("hid").toString(), QStringLiteral("6001"));
    }

    // The checks run in order; the first that fails shows its text and nothing is sent.
    void checksInOrder_data() {
        QTest::addColumn<bool>("withHouse");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message"); // empty: sent
        const QString smile = QStringLiteral("😀");
        // Everything is wrong in this row: no house, an emoji in the name, no text and a bad
        // mobile. The message shows that the house is checked first.
        QTest::newRow("no house first") << false << smile << ""
                                        << "x"
                                        << "请先选择房间";
        // The mobile and the text are wrong too, so the emoji check has to come before both of
        // them.
        QTest::newRow("emoji in the name") << true << "张" + smile << ""
                                           << "x"
                                           << "输入内容不能含有表情";
        // The name is empty, yet the emoji in the text is reported: both fields are searched for
        // emoji before the name is checked for blanks.
        QTest::newRow("emoji in the text") << true << ""
                                           << "漏水" + smile << "x"
                                           << "输入内容不能含有表情";
        // The name is reported ahead of the wrong mobile and the empty text.
        QTest::newRow("blank name") << true << " \t "
                                    << ""
                                    << "x"
                                    << "请输入您的称呼";
        // Without its spaces this would be an eleven-digit number, so the row shows that they are
        // not stripped. The text is empty as well, which puts the mobile check before the text
        // check.
        QTest::newRow("mobile with spaces") << true << "张三"
                                            << ""
                                            << "138 0000 0001"
                                            << "请输入正确的手机号码";
        // Eleven digits starting with 1 are not enough: the prefix 128 is refused.
        QTest::newRow("mobile not a mobile") << true << "张三"
                                             << ""
                                             << "12800000001"
                                             << "请输入正确的手机号码";
        QTest::newRow("mobile with a letter") << true << "张三"
                                              << ""
                                              << "1380000000a"
                                              << "请输入正确的手机号码";
        // Everything before it is valid, so this is the last check in the order.
        QTest::newRow("empty text") << true << "张三"
                                    << ""
                                    << "13800000001"
                                    << "内容不能为空";
        QTest::newRow("blank text") << true << "张三"
                                    << " \t"
                                    << "13800000001"
                                    << "内容不能为空";
        // Line breaks and wide spaces say nothing either: no blank repair is filed.
        QTest::newRow("line breaks only") << true << "张三"
                                          << "\n\n"
                                          << "13800000001"
                                          << "内容不能为空";
        // U+3000 is the full-width space of Chinese input methods, which a test for ASCII blanks
        // alone would let through as a name.
        QTest::newRow("wide spaces only") << true << QStringLiteral("\u3000") << "漏水"
                                          << "13800000001"
                                          << "请输入您的称呼";
        // Blanks around real content are accepted, and the test then finds them unchanged in the
        // request.
        QTest::newRow("blanks around") << true << " 张三 "
                                       << "  水管漏水 "
                                       << "13800000001"
                                       << "";
    }
    void checksInOrder() {
        QFETCH(bool, withHouse);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        if (!withHouse) server().setPayload(kBindsPath, QVariantList());
        // With no answer coming, the form stays in its sending state long enough for the message
        // and the button to be checked.
        server().setReply(kRepairSubmitPath, SimResponse::silent());
        PVAddRepairVC* form = openForm();
        fill(form, name, text, mobile);
        tap(submitButton(form));
        if (!message.isEmpty()) {
            QCOMPARE(hudText(), message);
            QCOMPARE(ProgressHUD::imageName(), QStringLiteral("public_showInfo"));
            QVERIFY(submitButton(form)->isEnabled());
            // Must run before the requests are counted: a submission sent in error arrives
            // asynchronously and could be missed by looking at once.
            QVERIFY(baseMarkerAnswered());
            QVERIFY(server().requestsTo(kRepairSubmitPath).isEmpty());
            return;
        }
        QCOMPARE(hudText(), QStringLiteral("请稍后..."));
        QVERIFY(!submitButton(form)->isEnabled());
        QTRY_COMPARE(server().requestsTo(kRepairSubmitPath).size(), 1);
        const SimRequest request = server().requestsTo(kRepairSubmitPath).first();
        // Sent as typed, blanks and line breaks included.
        QCOMPARE(request.form.value("cnt").toString(), text);
        QCOMPARE(request.form.value("call").toString(), name);
        // The house of the preselected village 102, which nothing in this test has picked by hand.
        QCOMPARE(request.form.value("hid").toString(), QStringLiteral("6031"));
        QCOMPARE(request.form.value("type").toString(), QStringLiteral("3"));
        QCOMPARE(request.form.value("mobile").toString(), mobile);
        QCOMPARE(request.form.value("uid").toString(), QStringLiteral("10001"));
        QVERIFY(request.form.contains("imei"));
        // The seven are cnt, call, hid, type, mobile, uid and imei, so a photo part or an extra
        // field would change the number.
        QVERIFY(request.parts.size() == 7); // the fields only
    }

    // Three photos hide the add button; deleting the middle one moves the third forward.
    void photosAddAndDelete() {
        PVAddRepairVC* form = openForm();
        QWidget* content = form->view()->findChild<QWidget*>("contentView");
        // Read once before the first photo, so the photos can be checked to share the row of the
        // button.
        const int top = form->addPictureBtn()->y();
        form->saveImage(picture(Qt::red));
        form->saveImage(picture(Qt::green));
        // A slot is 54 wide with a gap of 20, so after two photos the button is at 18 + 2 * 74 =
        // 166, the place of the third photo.
        QCOMPARE(form->addPictureBtn()->x(), 166);
        QVERIFY(form->addPictureBtn()->isVisible());
        form->saveImage(picture(Qt::blue));
        QVERIFY(!form->addPictureBtn()->isVisible());
        // Twice the 54 by 45 slot in each direction.
        QCOMPARE(form->chooseImg().size(), QSize(108, 90));
        for (int k = 1; k <= 3; ++k) {
            QWidget* photo = Tag::find(content, 9000 + k);
            QVERIFY(photo);
            QCOMPARE(photo->geometry(), QRect(18 + (k - 1) * 74, top, 54, 45));
            QVERIFY(Tag::find(photo, 8000 + k));
        }

        tap(qobject_cast<QPushButton*>(Tag::find(Tag::find(content, 9002), 8002)));
        // Polled, as the photo's widget need not be gone by the time the tap returns. Widgets and
        // stored images are counted separately, so a photo removed from just one of the two is
        // noticed.
        QTRY_COMPARE(content->findChildren<QLabel*>("repairPhoto").size(), 2);
        QCOMPARE(form->imageArry().size(), 2);
        QCOMPARE(form->imageArry().at(0).pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(form->imageArry().at(1).pixelColor(0, 0), QColor(Qt::blue));
        QWidget* second = Tag::find(content, 9002);
        QCOMPARE(second->geometry(), QRect(92, top, 54, 45));
        // Looks at the picture shown in the second slot, as the stored list could be right while
        // the widget still shows the deleted green photo.
        QCOMPARE(shownColour(second), QColor(Qt::blue));
        // Tags and places stay in step: the former third photo is now 9002 with button 8002, and
        // 9003 no longer exists. Otherwise the next delete would hit the wrong photo.
        QVERIFY(Tag::find(second, 8002));
        QVERIFY(Tag::find(content, 9001) && Tag::find(Tag::find(content, 9001), 8001));
        QVERIFY(!Tag::find(content, 9003));
        QVERIFY(form->addPictureBtn()->isVisible());
        QCOMPARE(form->addPictureBtn()->x(), 166);
        // The place computed for the button agrees with where it is, back at 166 now that two
        // photos are left.
        QCOMPARE(form->addButtonLeft(), 166);

        // The first goes too: the blue one is first now, and a new photo takes the second slot.
        tap(qobject_cast<QPushButton*>(Tag::find(Tag::find(content, 9001), 8001)));
        QTRY_COMPARE(content->findChildren<QLabel*>("repairPhoto").size(), 1);
        QCOMPARE(Tag::find(content, 9001)->geometry().x(), 18);
        form->saveImage(picture(Qt::yellow));
        QCOMPARE(Tag::find(content, 9002)->geometry().x(), 92);
        QCOMPARE(form->addPictureBtn()->x(), 166);
    }

    // "+" offers the library (and the camera only when there is one); a picked picture lands in the
    // row 0.5 s later.
    void photoFromTheLibrary() {
        QTemporaryDir library;
        QVERIFY(picture(Qt::magenta, QSize(64, 48)).save(library.filePath("sample.png")));
        // The library is pointed at a folder with a single picture, so item 0 is known to be the
        // 64 by 48 sample.
        ImagePickerController::setPhotoLibraryFolder(library.path());
        PVAddRepairVC* form = openForm();
        tap(form->addPictureBtn());
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->buttonTitles(), (QStringList{"从相册中选择", "取消"}));
        QVERIFY(alert()->pressButton("从相册中选择"));
        QTRY_VERIFY(qobject_cast<ImagePickerController*>(form->presentedViewController()));
        auto* picker = qobject_cast<ImagePickerController*>(form->presentedViewController());
        QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
        QVERIFY(!picker->allowsEditing());
        QVERIFY(picker->pickItem(0));
        // The picker closes first and the picture follows later, so the two are waited for
        // separately.
        QTRY_VERIFY(!form->presentedViewController());
        QTRY_COMPARE(form->imageArry().size(), 1);
        // The size is unchanged: a library picture is neither cropped nor scaled on its way into
        // the list.
        QCOMPARE(form->imageArry().first().size(), QSize(64, 48));

        // Switched on while the form is open: the sources are worked out at each tap, so the next
        // one offers the camera too.
        ImagePickerController::setCameraAvailable(true);
        tap(form->addPictureBtn());
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->buttonTitles(), (QStringList{"从相册中选择", "拍照", "取消"}));
        QVERIFY(alert()->pressButton("拍照"));
        QTRY_VERIFY(qobject_cast<ImagePickerController*>(form->presentedViewController()));
        // Fetched again, because the earlier pointer belongs to the picker that has been
        // dismissed.
        picker = qobject_cast<ImagePickerController*>(form->presentedViewController());
        QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::Camera);
        QVERIFY(picker->allowsEditing());
        picker->cancel();
        QTRY_VERIFY(!form->presentedViewController()); // dismissed: its completion has run
        // A cancelled picker adds nothing; the one photo is the one from the library.
        QCOMPARE(form->imageArry().size(), 1);
    }

    // The add button's action: editing ends and the photo sources are offered.
    void addPhotoActionOffersTheSources() {
        PVAddRepairVC* form = openForm();
        QVERIFY(form);
        // The same shared check as for the complaint form, given this form's text view and its own
        // action.
        checkAddPhotoAction(form, "contentTextView", [form] { form->addPiction(); });
    }

    // The answers to a submission. Every failure lets the form be sent again, code 400 too.
    void submissionReplies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabledAgain");
        QTest::newRow("200") << "200"
                             << "提交成功" << false;
        QTest::newRow("300") << "300"
                             << "房间信息有误" << true;
        // The reply carries msg as a JSON null, which must lead to the fallback text and not to an
        // empty message.
        QTest::newRow("300 without msg") << "300null"
                                         << "出错了，请稍后再试" << true;
        // Code 400 is answered with an alert about the account, so no HUD text is expected.
        QTest::newRow("400") << "400"
                             << "" << true;
        QTest::newRow("transport error") << "drop"
                                         << "网络不给力，请稍后再试!" << true;
    }
    void submissionReplies() {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        QFETCH(bool, enabledAgain);
        if (reply == "200") server().setPayload(kRepairSubmitPath, QVariantMap());
        if (reply == "300") server().setMessage(kRepairSubmitPath, 300, "房间信息有误");
        if (reply == "300null")
            server().setReply(kRepairSubmitPath,
                              SimResponse::json(QJsonObject{{"code", 300}, {"msg", QJsonValue::Null}}));
        if (reply == "400") server().setMessage(kRepairSubmitPath, 400, "x");
        if (reply == "drop") server().setReply(kRepairSubmitPath, SimResponse::drop());
        // Must exist before the submission: it is asked later for a message that may no longer be
        // on the screen.
        HudRecorder hud;
        PVAddRepairVC* form = openForm();
        // Different sizes make the order of the uploads checkable: the second file has to decode
        // to 30 by 60.
        form->saveImage(picture(Qt::red, QSize(50, 40)));
        form->saveImage(picture(Qt::green, QSize(30, 60)));
        fill(form, QStringLiteral("张三"), QStringLiteral("水管漏水"), QStringLiteral("13800000001"));
        // The count before sending, against which the reload after a success is measured.
        const int listLoads = int(server().requestsTo(kRepairListPath).size());
        tap(submitButton(form));
        QTRY_VERIFY(!server().requestsTo(kRepairSubmitPath).isEmpty());

        const SimRequest request = server().requestsTo(kRepairSubmitPath).first();
        QList<SimPart> files;
        // Form fields and photos arrive as parts of one request, so the photos are sorted out
        // before they are counted.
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
            // Hidden stands for a message that has not been recorded yet, so this waits for it to
            // turn up before its kind is compared.
            QTRY_VERIFY(hud.find(shown).kind != ProgressHUD::Kind::Hidden);
            QCOMPARE(hud.find(shown).kind,
                     reply == "200" ? ProgressHUD::Kind::Success : ProgressHUD::Kind::Error);
        }
        // After a success the button stays disabled, so the same repair cannot be sent again in
        // the time before the form closes.
        QTRY_COMPARE(submitButton(form)->isEnabled(), enabledAgain);
        if (reply != "200") {
            QTRY_VERIFY(!ProgressHUD::isVisible()); // the told second is over: later than a pop
            QCOMPARE(m_stack->top(), form);
            QCOMPARE(form->imageArry().size(), 2);
            // What was typed survives a failure as the photos do, so a second try needs no
            // retyping.
            QCOMPARE(field(form->view(), "callTextField")->text(), QStringLiteral("张三"));
            return;
        }
        // 0.5 s later back to the list, which loads its first page again.
        QTRY_VERIFY(qobject_cast<PVRepairVC*>(m_stack->top()));
        // Exactly one more request is expected, and it asks for page 1, so the list starts over
        // instead of going on to a further page.
        QTRY_COMPARE(int(server().requestsTo(kRepairListPath).size()), listLoads + 1);
        QCOMPARE(server().requestsTo(kRepairListPath).last().queryItems.value("pageNo").toString(),
                 QStringLiteral("1"));
    }
};

NW_TEST(AddRepairTest)

#include "AddRepairTest.moc"
