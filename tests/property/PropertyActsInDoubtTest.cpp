#include "RepairFixture.h"
#include "account/ActInDoubt.h"
#include "platform/ui/controls/ActGate.h"
#include "property/PVAdviceVC.h"
#include "property/PVFeedbackListViewController.h"
#include "property/PVFeedbackViewController.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <algorithm>

using namespace RepairTest;

namespace PropertyActsInDoubt {

const QString kText = QStringLiteral("电梯按钮不灵，请尽快检修");

// How many of the records have that "content".
qsizetype withContent(const QVariantList& records, const QString& content) {
    return std::count_if(records.cbegin(), records.cend(), [&content](const QVariant& record) {
        return record.toMap().value("content").toString() == content;
    });
}

} // namespace PropertyActsInDoubt

using namespace PropertyActsInDoubt;

// The property pages' acts whose wait the resident cancels (取消) while the demo estate acts: the
// page reads the server again and shows what it holds, an act that went through shows as done,
// and nothing is filed twice. When the server did not act, the page takes the act again.
class PropertyActsInDoubtTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<ActInDoubt::World> m_world;
    DemoEstateServer& server() { return m_world->server(); }
    Stack& stack() { return m_world->stack(); }

private Q_SLOTS:
    void init() {
        m_world = std::make_unique<ActInDoubt::World>(20);
        QVERIFY(ActInDoubt::World::logIn());
    }
    void cleanup() { m_world.reset(); }

    // 意见反馈: filed by the server, the form shows it sent and returns to 意见列表, which lists
    // the text once; not handled, the form stays filled and a second 提交 files it, once. A read
    // after the cancel that fails leaves it unknown: the next 提交 reads again, sending nothing.
    // Feedback of the same text sent before and listed already is not taken for the one sent.
    void feedback_data() {
        QTest::addColumn<bool>("acted");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<bool>("sentBefore");
        QTest::newRow("filed by the server") << true << false << false;
        QTest::newRow("not handled") << false << false << false;
        QTest::newRow("filed, its read failing") << true << true << false;
        QTest::newRow("not handled, its read failing") << false << true << false;
        QTest::newRow("not handled, the same text listed") << false << false << true;
    }
    void feedback() {
        QFETCH(bool, acted);
        QFETCH(bool, readFails);
        QFETCH(bool, sentBefore);
        auto* list = qobject_cast<PVFeedbackListViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVFeedbackListViewController"));
        QVERIFY(list);
        stack().push(list);
        QTRY_COMPARE(list->mData().size(), 2);
        const QString path = QStringLiteral("other/feedback");
        const auto openForm = [this] {
            const qsizetype listReads = server().requestsTo("feedback/list").size();
            tap(button(stack().window, "addFeedbackBtn"));
            // It reads the feedback listed before it sends.
            [&] { QTRY_COMPARE(server().requestsTo("feedback/list").size(), listReads + 1); }();
            auto* form = qobject_cast<PVFeedbackViewController*>(stack().top());
            if (!form) return form;
            // That read has ended when the form's gate opens.
            [&] { QTRY_VERIFY(ActGate::of(form)->isOpen()); }();
            form->view()->findChild<QPlainTextEdit*>("mTextView")->setPlainText(kText);
            return form;
        };
        if (sentBefore) {
            PVFeedbackViewController* first = openForm();
            QVERIFY(first);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            tap(button(first->view(), "submitBtn"));
            QTRY_COMPARE(stack().top(), static_cast<ViewController*>(list));
            QTRY_COMPARE(list->mData().size(), 3);
            QTRY_VERIFY(!ProgressHUD::isVisible());
        }
        const int before = sentBefore ? 1 : 0;
        PVFeedbackViewController* form = openForm();
        QVERIFY(form);
        QPushButton* submit = button(form->view(), "submitBtn");
        ActInDoubt::hold(server(), path, acted);
        if (readFails)
            server().setAfterHandling(server().fullPath("feedback/list"), SimResponse::Mode::Garbage, 0, 1);
        const qsizetype listReads = server().requestsTo("feedback/list").size();
        HudRecorder hud;
        // The form's reads of the feedback after the send, each with whether it got the list.
        QSignalSpy reads(ActGate::of(form), &ActGate::settled);
        tap(submit);
        ActInDoubt::cancel(server(), path, before + 1);
        if (readFails) {
            QTRY_COMPARE(reads.size(), 1);
            QCOMPARE(reads.first().first().toBool(), false);
            QCOMPARE(server().requestsTo("feedback/list").size(), listReads + 1);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(stack().top(), static_cast<ViewController*>(form));
            // What goes first after the tap is a read of the feedback (once it shows the record,
            // 意见列表 reads again as it comes back).
            const qsizetype received = server().requests().size();
            tap(submit);
            QTRY_VERIFY(server().requests().size() > received);
            QCOMPARE(server().requests().at(received).path, server().fullPath("feedback/list"));
            QCOMPARE(server().requestsTo(path).size(), before + 1);
        }
        if (!acted) {
            // The form reads the messages again.
            QTRY_COMPARE(reads.size(), readFails ? 2 : 1);
            QCOMPARE(reads.last().first().toBool(), true);
            QCOMPARE(server().requestsTo("feedback/list").size(), listReads + (readFails ? 2 : 1));
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(stack().top(), static_cast<ViewController*>(form));
            QVERIFY(!hud.statuses.contains(QStringLiteral("提交成功，感谢你的反馈")));
            QVERIFY(submit->isEnabled());
            tap(submit);
            QTRY_COMPARE(server().requestsTo(path).size(), before + 2);
        }
        QTRY_COMPARE(stack().top(), static_cast<ViewController*>(list));
        QVERIFY(hud.statuses.contains(QStringLiteral("提交成功，感谢你的反馈")));
        QTRY_COMPARE(list->mData().size(), 3 + before);
        QCOMPARE(withContent(list->mData(), kText), 1 + before);
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QCOMPARE(server().requestsTo(path).size(), before + (acted ? 1 : 2));
    }

    // 意见反馈 tapped before its read of the feedback listed has ended: the tap waits for that
    // read (busy) and sends nothing; the next tap sends the feedback, once.
    void feedbackTappedBeforeTheListCame() {
        auto* list = qobject_cast<PVFeedbackListViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVFeedbackListViewController"));
        QVERIFY(list);
        stack().push(list);
        QTRY_COMPARE(list->mData().size(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        const qsizetype listReads = server().requestsTo("feedback/list").size();
        server().setAfterHandling(server().fullPath("feedback/list"), SimResponse::Mode::Held, 0, 1);
        tap(button(stack().window, "addFeedbackBtn"));
        auto* form = qobject_cast<PVFeedbackViewController*>(stack().top());
        QVERIFY(form);
        QTRY_COMPARE(server().requestsTo("feedback/list").size(), listReads + 1);
        form->view()->findChild<QPlainTextEdit*>("mTextView")->setPlainText(kText);
        QPushButton* submit = button(form->view(), "submitBtn");
        tap(submit);
        QVERIFY(ProgressHUD::isVisible());
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_VERIFY(ActGate::of(form)->isOpen());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(server().requestsTo("other/feedback").size(), 0);
        QCOMPARE(stack().top(), static_cast<ViewController*>(form));
        tap(submit);
        QTRY_COMPARE(stack().top(), static_cast<ViewController*>(list));
        QCOMPARE(server().requestsTo("other/feedback").size(), 1);
    }

    // 意见列表's 删除 of its first message, cancelled while the server deletes it: the list is read
    // again and no longer shows it, "删除成功" is told, and 删除 on the first row now deletes the
    // message shown there, once (the deleted one is never sent again: the server would refuse it,
    // "删除失败").
    void feedbackDeletion() {
        auto* list = qobject_cast<PVFeedbackListViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVFeedbackListViewController"));
        QVERIFY(list);
        stack().push(list);
        QTRY_COMPARE(list->mData().size(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        const auto idAt = [list](int row) { return list->mData().value(row).toMap().value("id").toString(); };
        const QString first = idAt(0);
        const QString second = idAt(1);
        const QString path = QStringLiteral("feedback/delete");
        ActInDoubt::hold(server(), path, true);
        const qsizetype listReads = server().requestsTo("feedback/list").size();
        HudRecorder hud;
        QTest::ignoreMessage(QtInfoMsg,
                             qPrintable(QStringLiteral("demo estate: feedback %1 deleted").arg(first)));
        list->commitEditingStyle(list->mTableView(), TableViewCell::EditingStyle::Delete, {0, 0});
        ActInDoubt::cancel(server(), path, 1);
        QTRY_COMPARE(server().requestsTo("feedback/list").size(), listReads + 1);
        QTRY_COMPARE(list->mData().size(), 1);
        QCOMPARE(idAt(0), second);
        QCOMPARE(list->mTableView()->numberOfRowsInSection(0), 1);
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("删除成功")));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        QTest::ignoreMessage(QtInfoMsg,
                             qPrintable(QStringLiteral("demo estate: feedback %1 deleted").arg(second)));
        list->commitEditingStyle(list->mTableView(), TableViewCell::EditingStyle::Delete, {0, 0});
        QTRY_COMPARE(server().requestsTo(path).size(), 2);
        QTRY_VERIFY(list->mData().isEmpty());
        QCOMPARE(server().requestsTo(path).last().form.value("id").toString(), second);
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QVERIFY(!hud.statuses.contains(QStringLiteral("删除失败")));
    }

    // 我要投票 in the open poll of 17 residents: counted by the server, the poll shows its
    // results with 我已投票 disabled and 18 residents; no second vote goes ("您已经投过票了").
    void vote() {
        auto* advice = qobject_cast<PVAdviceVC*>(Storyboard::instantiate("MainStoryboard", "AdviceVC"));
        QVERIFY(advice);
        stack().push(advice);
        QTRY_COMPARE(advice->adviceTableVivew()->numberOfSections(), 4);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(advice->arryData().value(0).toMap().value("num").toString(), QStringLiteral("17"));
        tap(qobject_cast<QAbstractButton*>(Tag::find(pollCell(advice, 0, 1)->contentView(), 1002)));
        const QString path = QStringLiteral("user/vote/sub");
        ActInDoubt::hold(server(), path, true);
        HudRecorder hud;
        QTest::ignoreMessage(QtInfoMsg, "demo estate: demo voted 0,1,0 in poll 1");
        tap(qobject_cast<QAbstractButton*>(Tag::find(pollCell(advice, 0, 3)->contentView(), 1001)));
        ActInDoubt::cancel(server(), path, 1);
        QTRY_COMPARE(pollCell(advice, 0, 0)->reuseIdentifier(), QStringLiteral("resultCell"));
        QCOMPARE(advice->arryData().value(0).toMap().value("num").toString(), QStringLiteral("18"));
        auto* button = qobject_cast<QPushButton*>(Tag::find(pollCell(advice, 0, 3)->contentView(), 1001));
        QCOMPARE(button->text(), QStringLiteral("我已投票"));
        QVERIFY(!button->isEnabled());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QCOMPARE(server().requestsTo(path).size(), 1);
    }
};

NW_TEST(PropertyActsInDoubtTest)
#include "PropertyActsInDoubtTest.moc"
