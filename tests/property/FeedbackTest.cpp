/*
 * Exercises app feedback from end to end: the list with its unread clearing and deletion, the form
 * with its checks and replies, and the page showing one entry. A simulated base server answers
 * with what each test scripts, and the tests compare its record of requests with the texts and
 * hints on screen. Several counts of list requests depend on the form reading the list once as it
 * opens, so they are higher than the number of times the list page itself loads. Text is put into
 * the form either directly, which gets past the typing limit, or by key events, which are subject
 * to it.
 */
#include "account/AccountFixture.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Tag.h"
#include "property/FeedbackListCell.h"
#include "property/PVFeedbackDetailViewController.h"
#include "property/PVFeedbackListViewController.h"
#include "property/PVFeedbackViewController.h"
#include "shell/PVAppDelegate.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>

using namespace AccountTest;

namespace {
const QString kFeedbackListPath = QStringLiteral("feedback/list");
const QString kFeedbackDeletePath = QStringLiteral("feedback/delete");
const QString kSend = QStringLiteral("other/feedback");

// The reply text and its time are filled in for every status, even 0. A page that shows no reply
// for a waiting entry must therefore go by the status and not by whether a reply is there.
QVariantMap feedbackRecord(int id, const QVariant& status,
                           const QString& content = QStringLiteral("开门太慢了")) {
    return {{"id", id},
            {"content", content},
            {"time", QStringLiteral("2026-12-01 09:00")},
            {"status", status},
            {"message", QStringLiteral("已处理")},
            {"sendTime", QStringLiteral("2026-12-02 10:00")}};
}

// A missing cell or label gives an empty string, so a wrong row or tag fails the comparison and
// does not crash the test.
QString cellText(TableView* table, int row, int tag) {
    TableViewCell* cell = table->cellForRowAtIndexPath({0, row});
    auto* label = cell ? qobject_cast<QLabel*>(Tag::find(cell->contentView(), tag)) : nullptr;
    return label ? label->text() : QString();
}
} // namespace

// App feedback: the list and its unread clearing, deleting, the form's checks and replies, the detail.
class FeedbackTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Owns the window and the pages, and is reset ahead of the server that the pages send their
    // requests to.
    std::unique_ptr<Stack> m_stack;

    BaseServerSim& server() { return m_base->server(); }

    PVFeedbackListViewController* openList() {
        auto* list = qobject_cast<PVFeedbackListViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVFeedbackListViewController"));
        if (list) m_stack->push(list);
        return list;
    }

    // Opens the form and waits until it accepts taps, as a tap made too early would not submit.
    // The wait sits in a lambda because QTRY_VERIFY returns without a value on failure, which this
    // function, having a result, could not do.
    PVFeedbackViewController* openForm() {
        auto* form = qobject_cast<PVFeedbackViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVFeedbackViewController"));
        if (!form) return form;
        m_stack->push(form);
        // The form reads the feedback listed as it opens; a tap waits for that read.
        [&] { QTRY_VERIFY(ActGate::of(form)->isOpen()); }();
        return form;
    }

    // Sets the texts directly instead of typing them. The limits on typing do not apply then,
    // which is how a text of 71 characters can reach the submit check.
    void type(PVFeedbackViewController* form, const QString& text, const QString& phone) {
        auto* box = form->view()->findChild<QPlainTextEdit*>("mTextView");
        box->setPlainText(text);
        QLineEdit* phoneField = field(form->view(), "phoneTextField");
        phoneField->setText(phone);
    }

private Q_SLOTS:
    // The user is logged in without any house or chosen village, and feedback still works: nothing
    // in these tests depends on either.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"));
    }
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    // A successful list shows the rows with their reply state, clears the feedback counter and
    // drops the feedback entries of the message list file; "feedback/list" goes without "imei".
    void listShowsRowsAndClearsUnread() {
        // A counter of 2 and one stored message of type 4 are the unread state that a successful
        // list must clear. The message of type 2 is there to show that other kinds are kept.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("2"),
                                                        QStringLiteral("UnReadTaVimoMsgNum"));
        PVAppDelegate::shared()->writeFirstPageMsg(
            {QVariantMap{{"msg", "意见回复"}, {"type", "4"}}, QVariantMap{{"msg", "报修"}, {"type", "2"}}});
        // The two records differ in status: 2 has to read as answered, 0 as waiting.
        server().setPayload(
            kFeedbackListPath,
            QVariantList{feedbackRecord(7, 2), feedbackRecord(8, 0, QStringLiteral("希望加个夜间模式"))});
        PVFeedbackListViewController* list = openList();
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("意见列表"));
        QTRY_COMPARE(list->mData().size(), 2);
        // value(0) gives an empty request if none was recorded, so the comparison below fails in
        // an orderly way where first() would not be allowed.
        const SimRequest request = server().requestsTo(kFeedbackListPath).value(0);
        QCOMPARE(request.form.value("uid").toString(), QStringLiteral("10001"));
        QVERIFY(!request.form.contains("imei"));
        QCOMPARE(cellText(list->mTableView(), 0, FeedbackListCell::kReplyTag), QStringLiteral("已回复"));
        QCOMPARE(cellText(list->mTableView(), 1, FeedbackListCell::kReplyTag), QStringLiteral("未回复"));
        QCOMPARE(cellText(list->mTableView(), 1, FeedbackListCell::kContentTag),
                 QStringLiteral("希望加个夜间模式"));
        QVERIFY(Tag::find(list->mTableView()->cellForRowAtIndexPath({0, 1})->contentView(),
                          FeedbackListCell::kDotTag)
                    ->isVisible());
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(QStringLiteral("UnReadTaVimoMsgNum")),
                 QStringLiteral("0"));
        const QVariantList left =
            PVAppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList());
        // Of the two messages one is left. Checking its type as well makes sure that the right one
        // was removed.
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().toMap().value("type").toString(), QStringLiteral("2"));
    }

    // Failures and empty results in the load-failure view.
    void listFailures_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tip");
        QTest::newRow("dropped") << 0 << "网络异常，请稍后再试";
        QTest::newRow("refused") << 1 << "数据异常";
        QTest::newRow("taken over") << 2 << "数据异常";
        QTest::newRow("empty") << 3 << "亲，还没有你要的数据哦";
    }
    // The kinds stand for a dropped connection, a 300, a 400 and an empty list. The server's own
    // message is not shown for the 300 or the 400: both give the same general tip.
    void listFailures() {
        QFETCH(int, kind);
        QFETCH(QString, tip);
        if (kind == 0) server().setReply(kFeedbackListPath, SimResponse::drop());
        if (kind == 1) server().setMessage(kFeedbackListPath, 300, QStringLiteral("不行"));
        if (kind == 2) server().setMessage(kFeedbackListPath, 400, QStringLiteral("请重新登录"));
        if (kind == 3) server().setPayload(kFeedbackListPath, QVariantList());
        PVFeedbackListViewController* list = openList();
        QTRY_COMPARE(failureTip(list), tip);
        QVERIFY(!ProgressHUD::isVisible());
        // No alert may show for the 400 either, unlike the form, where the same code raises the
        // re-login alert.
        QVERIFY(!alert());
    }

    // Deleting the last row sends its id and leaves the empty look; a refusal keeps the row, and
    // the list is read again before the next deletion goes.
    void deleteRows() {
        // The list starts with a single row, so the deletion that succeeds later also leads to the
        // empty state.
        server().setPayload(kFeedbackListPath, QVariantList{feedbackRecord(7, 0)});
        PVFeedbackListViewController* list = openList();
        QTRY_COMPARE(list->mData().size(), 1);
        // The deletion is refused first. The row must still be there afterwards, and the list is
        // requested a second time: once on opening, once after the refusal.
        server().setMessage(kFeedbackDeletePath, 300, QStringLiteral("不行"));
        list->commitEditingStyle(list->mTableView(), TableViewCell::EditingStyle::Delete, {0, 0});
        QTRY_COMPARE(hudText(), QStringLiteral("删除失败"));
        QCOMPARE(list->mData().size(), 1);
        QTRY_COMPARE(server().requestsTo(kFeedbackListPath).size(), 2);
        // The list has to be read again before another deletion goes out, so the test waits for
        // the progress mark to leave before it tries a second time.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(list->mData().size(), 1);
        QCOMPARE(server().requestsTo(kFeedbackDeletePath).size(), 1);
        server().setPayload(kFeedbackDeletePath, QVariant());
        list->commitEditingStyle(list->mTableView(), TableViewCell::EditingStyle::Delete, {0, 0});
        QTRY_COMPARE(hudText(), QStringLiteral("删除成功"));
        // The data, the table's row count and the empty tip must agree right after the success
        // message, with no further wait.
        QCOMPARE(list->mData().size(), 0);
        QCOMPARE(list->mTableView()->numberOfRowsInSection(0), 0);
        QCOMPARE(failureTip(list), QStringLiteral("亲，还没有你要的数据哦"));
        const SimRequest request = server().requestsTo(kFeedbackDeletePath).last();
        QCOMPARE(request.form.value("id").toString(), QStringLiteral("7"));
        QVERIFY(!request.form.contains("imei"));
    }

    // The form's checks, in order; nothing is sent while one fails.
    void formChecks_data() {
        // An empty refusal means that the input passes and is sent. The other rows name the hint
        // that must show, which also tells which of the checks stopped the text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("emoji") << QStringLiteral("很好用😀谢谢") << "13800000001"
                               << "输入内容不能含有表情";
        // Repeats the emoji row for each symbol of a shared collection, placed between ordinary
        // characters, with the symbol's name as the row name.
        for (const auto& [name, emoji] : TestSupport::commonEmoji())
            QTest::newRow(qPrintable(name))
                << QStringLiteral("很好用") + emoji + QStringLiteral("谢谢") << "13800000001"
                << "输入内容不能含有表情";
        QTest::newRow("empty") << QString() << "13800000001"
                               << "请输入反馈内容";
        // Blanks, line breaks and full-width spaces only: nothing to read, however long.
        QTest::newRow("ten spaces") << QString(10, QChar(u' ')) << "13800000001"
                                    << "请输入反馈内容";
        // These nine characters lie within the allowed length, so it is the check for blank text
        // that refuses them and not the one for length.
        QTest::newRow("blanks and line breaks") << QStringLiteral(" \n\u3000\t  \n  ") << "13800000001"
                                                << "请输入反馈内容";
        // Blanks around a text are kept and counted as typed.
        QTest::newRow("text among blanks") << QStringLiteral("  一二三四五  ") << "13800000001" << QString();
        // Five characters are refused here, yet the row above passes with the same five: its four
        // spaces count too, which makes nine. With the rows for 6, 70 and 71, this pins down both
        // ends of the range, and 6 and 70 are still allowed.
        QTest::newRow("5 characters") << QStringLiteral("一二三四五") << "13800000001"
                                      << "请输入6～70个字符";
        QTest::newRow("71 characters") << QString(71, QChar(u'好')) << "13800000001"
                                       << "请输入6～70个字符";
        // The text is just long enough, so the check of the phone number is reached. The next row
        // has the right length of 11 but ends in a letter, so counting characters is not enough.
        QTest::newRow("empty phone") << QStringLiteral("一二三四五六") << QString() << "请输入正确的手机号码";
        QTest::newRow("bad phone") << QStringLiteral("一二三四五六") << "1380000000x"
                                   << "请输入正确的手机号码";
        QTest::newRow("6 characters") << QStringLiteral("一二三四五六") << "13800000001" << QString();
        QTest::newRow("70 characters") << QString(70, QChar(u'好')) << "13800000001" << QString();
    }
    void formChecks() {
        QFETCH(QString, text);
        QFETCH(QString, phone);
        QFETCH(QString, refusal);
        server().setPayload(kSend, QVariant());
        PVFeedbackViewController* form = openForm();
        QVERIFY(form);
        type(form, text, phone);
        tap(button(form->view(), "submitBtn"));
        // The checks run within the tap, so the hint is compared without waiting. The button has
        // to stay enabled, since the user must be able to correct the text and try again.
        if (!refusal.isEmpty()) {
            QCOMPARE(hudText(), refusal);
            QVERIFY(button(form->view(), "submitBtn")->isEnabled());
            QCOMPARE(server().requestsTo(kSend).size(), 0);
            return;
        }
        QTRY_COMPARE(server().requestsTo(kSend).size(), 1);
        const SimRequest request = server().requestsTo(kSend).first();
        // The send uses "uId" and carries its values in the query, while the list request has
        // "uid" in its form. The two spellings are not interchangeable.
        QCOMPARE(request.queryItems.value("uId").toString(), QStringLiteral("10001"));
        // Compared with the text as typed: surrounding blanks are sent along and not trimmed.
        QCOMPARE(request.queryItems.value("content").toString(), text);
        QCOMPARE(request.queryItems.value("contact").toString(), phone);
        QVERIFY(request.queryItems.contains("imei"));
        QTRY_COMPARE(hudText(), QStringLiteral("提交成功，感谢你的反馈"));
    }

    // Typing adds to the text only below 70 characters; deleting always works.
    void textLimit() {
        PVFeedbackViewController* form = openForm();
        auto* box = form->view()->findChild<QPlainTextEdit*>("mTextView");
        box->setFocus();
        QTest::keyClicks(box, QString(69, QChar(u'a')));
        // With 69 characters present, "b" becomes the 70th and is taken, while "c" would be the
        // 71st and is refused.
        QTest::keyClicks(box, QStringLiteral("bc"));
        QCOMPARE(box->toPlainText(), QString(69, QChar(u'a')) + QStringLiteral("b"));
        // Backspace must work on a full box, where further typing is refused. It brings the length
        // from 70 back to 69.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->toPlainText().size(), 69);
        // The hint is a separate label whose text is emptied while the box holds something and put
        // back when the box is cleared.
        QCOMPARE(label(form->view(), "holderLabel")->text(), QString());
        box->clear();
        QCOMPARE(label(form->view(), "holderLabel")->text(), PVFeedbackViewController::kPlaceholder);
        QLineEdit* phone = field(form->view(), "phoneTextField");
        phone->clear();
        phone->setFocus();
        // Thirteen digits are typed and the first 11 stay: the surplus is refused at the end, and
        // nothing already typed is pushed out.
        QTest::keyClicks(phone, QStringLiteral("1380000000123"));
        QCOMPARE(phone->text(), QStringLiteral("13800000001"));
    }

    // A Return typed in the text box ends editing; its line break enters the text while the text
    // holds fewer than 70 characters. The keys typed after it reach the box no more.
    void returnEndsEditing_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("short text") << "door"
                                    << "door\n";
        // At 69 characters there is room for the line break, which becomes the 70th. In the next
        // row the box is full, so the break is left out, but editing must end all the same.
        QTest::newRow("69 characters") << QString(69, QChar(u'a')) << QString(69, QChar(u'a')) + "\n";
        QTest::newRow("70 characters") << QString(70, QChar(u'a')) << QString(70, QChar(u'a'));
    }
    void returnEndsEditing() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        PVFeedbackViewController* form = openForm();
        auto* box = form->view()->findChild<QPlainTextEdit*>("mTextView");
        // The keys go to the window and not to the box, so that they reach whatever has the focus.
        // Sent to the box directly, the "x" below would arrive there even after editing had ended.
        QWindow* window = m_stack->window->windowHandle();
        ShellTest::tapInWindow(box);
        QTRY_VERIFY(box->hasFocus());
        // Typed one key at a time, through the same path as real input. toLatin1() turns each
        // character into a key, so the sample texts have to be plain ASCII.
        for (const QChar c : before)
            QTest::keyClick(window, c.toLatin1());
        QCOMPARE(box->toPlainText(), before);
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(box->toPlainText(), after);
        QTRY_VERIFY(!box->hasFocus());
        QTest::keyClick(window, 'x');
        QCOMPARE(box->toPlainText(), after);
        // No caret is left drawn in the box: it looks as a box that was never edited with this text.
        const QImage ended = box->viewport()->grab().toImage();
        // Giving the box the focus and taking it away again brings about an ordinary unfocused
        // look with the same text, which the earlier picture must match.
        box->setFocus();
        box->clearFocus();
        QCOMPARE(box->viewport()->grab().toImage(), ended);
    }

    // Replies to a send: the button comes back after every failure, 400 included (after the
    // re-login alert); a refusal shows the server's message or a default one.
    void sendReplies_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        // The server's own message is shown when there is one. In the next row "msg" is a JSON
        // null, and a default text takes its place.
        QTest::newRow("refused") << 0 << "内容重复";
        QTest::newRow("refused without msg") << 1 << "出错了，请稍后再试";
        QTest::newRow("dropped") << 2 << "网络不给力，请稍后再试!";
        QTest::newRow("taken over") << 3 << QString();
    }
    void sendReplies() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        if (kind == 0) server().setMessage(kSend, 300, QStringLiteral("内容重复"));
        if (kind == 1)
            server().setReply(kSend, SimResponse::json(QJsonObject{{"code", 300}, {"msg", QJsonValue()}}));
        if (kind == 2) server().setReply(kSend, SimResponse::drop());
        if (kind == 3) server().setMessage(kSend, 400, QStringLiteral("请重新登录"));
        PVFeedbackViewController* form = openForm();
        type(form, QStringLiteral("一二三四五六七"), QStringLiteral("13800000001"));
        QPushButton* submit = button(form->view(), "submitBtn");
        tap(submit);
        // The tap disables the button at once, before any reply, which keeps a second tap from
        // sending the text again. Checking this first also gives the next wait its meaning: the
        // button comes back because the reply was handled.
        QVERIFY(!submit->isEnabled());
        QTRY_VERIFY(submit->isEnabled());
        // For a 400 the alert takes the place of the hint, so the progress mark must be gone and
        // the row's empty text is not compared.
        if (kind == 3) {
            QTRY_VERIFY(alert());
            QVERIFY(!ProgressHUD::isVisible());
        } else {
            QCOMPARE(hudText(), shown);
            QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
        }
    }

    // After a successful send the list on the stack loads again and the form leaves.
    void sentFormReturnsToList() {
        server().setPayload(kFeedbackListPath, QVariantList{feedbackRecord(7, 0)});
        server().setPayload(kSend, QVariant());
        PVFeedbackListViewController* list = openList();
        // First of three list requests: the list page opening, then the form opening, then the
        // list loading again after the send.
        QTRY_COMPARE(server().requestsTo(kFeedbackListPath).size(), 1);
        // The form is reached through the list's own button, so that the list lies beneath it on
        // the stack and can be returned to.
        tap(button(m_stack->window, "addFeedbackBtn"));
        auto* form = qobject_cast<PVFeedbackViewController*>(m_stack->top());
        QVERIFY(form);
        type(form, QStringLiteral("一二三四五六七"), QStringLiteral("13800000001"));
        // (The form reads the list once, for what it holds before the send.)
        QTRY_COMPARE(server().requestsTo(kFeedbackListPath).size(), 2);
        // Sent only after the form's own read has been requested. A success takes the form off the
        // stack, and the list page already there comes to the top; no new one is made.
        tap(button(form->view(), "submitBtn"));
        QTRY_COMPARE(m_stack->top(), list);
        QTRY_COMPARE(server().requestsTo(kFeedbackListPath).size(), 3);
    }

    // The detail shows the reply, or a note that none came; status 2 counts as answered.
    void detail_data() {
        // The status is a QVariant so that a number and a text can both be tried: 2 and "1" count
        // as answered, 0 as waiting.
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("time");
        QTest::newRow("answered") << QVariant(2) << "已回复"
                                  << "已处理"
                                  << "2026-12-02 10:00";
        QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << "已回复"
                                << "已处理"
                                << "2026-12-02 10:00";
        // The record still holds "已处理" and a time here, but the page must show the waiting note
        // and leave the time blank.
        QTest::newRow("waiting") << QVariant(0) << "未回复"
                                 << "暂未回复，请等待！"
                                 << "";
    }
    void detail() {
        QFETCH(QVariant, status);
        QFETCH(QString, state);
        QFETCH(QString, reply);
        QFETCH(QString, time);
        auto* page = new PVFeedbackDetailViewController;
        // The record is set before the page is pushed, because the labels are compared straight
        // afterwards without any waiting.
        page->setMDic(feedbackRecord(7, status));
        m_stack->push(page);
        QCOMPARE(page->title(), QStringLiteral("意见详情"));
        QCOMPARE(label(page->view(), "feedbackContentLabel")->text(), QStringLiteral("开门太慢了"));
        QCOMPARE(label(page->view(), "repeatLabel")->text(), state);
        QCOMPARE(label(page->view(), "repeatContentLabel")->text(), reply);
        QCOMPARE(label(page->view(), "repeatTimeLabel")->text(), time);
    }
};

NW_TEST(FeedbackTest)

#include "FeedbackTest.moc"
