#include "RepairFixture.h"
#include "account/ActInDoubt.h"
#include "platform/ui/controls/ActGate.h"
#include "property/PVAddCompaintViewController.h"
#include "property/PVComplaintViewController.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <algorithm>

using namespace RepairTest;

namespace {

// How many of the records have `text` in `field`.
qsizetype withText(const QVariantList& records, const QString& field, const QString& text) {
    return std::count_if(records.cbegin(), records.cend(), [&](const QVariant& record) {
        return record.toMap().value(field).toString() == text;
    });
}

} // namespace

// The forms of a repair request and of a complaint whose 提交 the resident cancels (取消) while the
// demo estate files it, or before it has: the form reads the list it adds to again; a record the
// server filed shows as sent and the form returns to its list, which holds it once; one not filed
// leaves the form filled, and a second 提交 files it, once.
class RequestFormInDoubtTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<ActInDoubt::World> m_world;
    DemoEstateServer& server() { return m_world->server(); }
    Stack& stack() { return m_world->stack(); }

    // One form's world: its list's page, its paths and texts.
    struct Kind {
        ViewController* list = nullptr;
        QString path;     // the submit's
        QString listPath; // the list's
        QString field;    // the record's text
        QString done;     // told after a success
        bool repair = true;
        QVariantList rows() const {
            return repair ? qobject_cast<PVRepairVC*>(list)->arryData()
                          : qobject_cast<PVComplaintViewController*>(list)->mData();
        }
    };

    // The list of repair requests or of complaints, open and loaded.
    Kind openList(bool repair) {
        Kind kind;
        kind.repair = repair;
        kind.path = repair ? QStringLiteral("user/ser/sub") : QStringLiteral("advice/add");
        kind.listPath = repair ? kRepairListPath : kAdviceListPath;
        kind.field = repair ? QStringLiteral("cnt") : QStringLiteral("message");
        kind.done = repair ? PVAddRepairVC::kSubmitted : PVAddCompaintViewController::kSubmitted;
        kind.list =
            Storyboard::instantiate("MainStoryboard", repair ? "RepairVC" : "PVComplaintViewController");
        if (!kind.list) return kind;
        stack().push(kind.list);
        [&] {
            QTRY_VERIFY(!server().requestsTo(kind.listPath).isEmpty());
            QTRY_VERIFY(!ProgressHUD::isVisible());
        }();
        return kind;
    }

    // The list's add button taps open its form, filled with `text`, once it has read its house
    // and its list.
    RequestFormPage* openForm(const Kind& kind, const QString& text) {
        const qsizetype listReads = server().requestsTo(kind.listPath).size();
        tap(button(stack().window, kind.repair ? "addRepairBtn" : "addComplaintBtn"));
        auto* form = qobject_cast<RequestFormPage*>(stack().top());
        if (!form) return nullptr;
        bool ready = false;
        [&] {
            QTRY_VERIFY(!form->vInfoDic().isEmpty());
            // It has read the list it adds to (its gate opens as that read ends).
            QTRY_VERIFY(ActGate::of(form)->isOpen());
            QCOMPARE(server().requestsTo(kind.listPath).size(), listReads + 1);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            ready = true;
        }();
        if (!ready) return nullptr;
        form->view()
            ->findChild<QPlainTextEdit*>(kind.repair ? "contentTextView" : "mTextView")
            ->setPlainText(text);
        if (kind.repair) {
            form->view()->findChild<QLineEdit*>("callTextField")->setText(QStringLiteral("王先生"));
            form->view()->findChild<QLineEdit*>("mobileTextField")->setText(DemoEstateClient::kDemoPhone);
        }
        return form;
    }

private Q_SLOTS:
    void init() {
        m_world = std::make_unique<ActInDoubt::World>(20);
        QVERIFY(ActInDoubt::World::logIn());
    }
    void cleanup() { m_world.reset(); }

    void cancelledSubmit_data() {
        QTest::addColumn<bool>("repair");
        QTest::addColumn<bool>("acted");
        QTest::addColumn<bool>("readFails"); // the first read after the cancel fails
        QTest::newRow("repair filed by the server") << true << true << false;
        QTest::newRow("repair not handled") << true << false << false;
        QTest::newRow("complaint filed by the server") << false << true << false;
        QTest::newRow("complaint not handled") << false << false << false;
        QTest::newRow("repair filed, its read failing") << true << true << true;
        QTest::newRow("repair not handled, its read failing") << true << false << true;
        QTest::newRow("complaint filed, its read failing") << false << true << true;
        QTest::newRow("complaint not handled, its read failing") << false << false << true;
    }
    void cancelledSubmit() {
        QFETCH(bool, repair);
        QFETCH(bool, acted);
        QFETCH(bool, readFails);
        const QString text = QStringLiteral("楼道的灯不亮了，请尽快来修理一下");
        const Kind kind = openList(repair);
        QVERIFY(kind.list);
        RequestFormPage* form = openForm(kind, text);
        QVERIFY(form);
        QPushButton* submit = button(form->view(), "submitBtn");
        ActInDoubt::hold(server(), kind.path, acted);
        if (readFails)
            server().setAfterHandling(server().fullPath(kind.listPath), SimResponse::Mode::Garbage, 0, 1);
        const qsizetype listReads = server().requestsTo(kind.listPath).size();
        HudRecorder hud;
        // The form's reads of the list after the submit, each with whether it got the list.
        QSignalSpy reads(ActGate::of(form), &ActGate::settled);
        tap(submit);
        ActInDoubt::cancel(server(), kind.path, 1);
        if (readFails) {
            // The read after the cancel fails: whether it was filed stays unknown, and the next
            // 提交 reads the list again in place of sending.
            QTRY_COMPARE(reads.size(), 1);
            QCOMPARE(reads.first().first().toBool(), false);
            QCOMPARE(server().requestsTo(kind.listPath).size(), listReads + 1);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(stack().top(), static_cast<ViewController*>(form));
            QVERIFY(!hud.statuses.contains(kind.done));
            // What goes first after the tap is a read of the list (once it shows the record, the
            // list page reads again as it comes back).
            const qsizetype received = server().requests().size();
            tap(submit);
            QTRY_VERIFY(server().requests().size() > received);
            QCOMPARE(server().requests().at(received).path, server().fullPath(kind.listPath));
            QCOMPARE(server().requestsTo(kind.path).size(), 1);
        }
        if (!acted) {
            // The form reads the list again, and stays.
            QTRY_COMPARE(reads.size(), readFails ? 2 : 1);
            QCOMPARE(reads.last().first().toBool(), true);
            QCOMPARE(server().requestsTo(kind.listPath).size(), listReads + (readFails ? 2 : 1));
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(stack().top(), static_cast<ViewController*>(form));
            QVERIFY(submit->isEnabled());
            tap(submit);
            QTRY_COMPARE(server().requestsTo(kind.path).size(), 2);
        }
        QTRY_COMPARE(stack().top(), kind.list);
        QVERIFY(hud.statuses.contains(kind.done));
        QTRY_COMPARE(withText(kind.rows(), kind.field, text), 1);
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QCOMPARE(server().requestsTo(kind.path).size(), acted ? 1 : 2);
    }

    // A request like one filed before, never handled by the server, its wait cancelled: the list
    // holds the earlier one only, so nothing was filed: no "提交成功", the form stays, and 提交 files
    // it, once.
    void cancelledLikeAnEarlierOne_data() {
        QTest::addColumn<bool>("repair");
        QTest::newRow("repair") << true;
        QTest::newRow("complaint") << false;
    }
    void cancelledLikeAnEarlierOne() {
        QFETCH(bool, repair);
        const QString text = QStringLiteral("门口的路灯又坏了，请派人看看");
        const Kind kind = openList(repair);
        QVERIFY(kind.list);
        RequestFormPage* first = openForm(kind, text);
        QVERIFY(first);
        tap(button(first->view(), "submitBtn"));
        QTRY_COMPARE(stack().top(), kind.list);
        QTRY_COMPARE(withText(kind.rows(), kind.field, text), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        RequestFormPage* form = openForm(kind, text);
        QVERIFY(form);
        QPushButton* submit = button(form->view(), "submitBtn");
        ActInDoubt::hold(server(), kind.path, false);
        const qsizetype listReads = server().requestsTo(kind.listPath).size();
        HudRecorder hud;
        QSignalSpy reads(ActGate::of(form), &ActGate::settled);
        tap(submit);
        ActInDoubt::cancel(server(), kind.path, 2);
        QTRY_COMPARE(reads.size(), 1);
        QCOMPARE(reads.first().first().toBool(), true);
        QCOMPARE(server().requestsTo(kind.listPath).size(), listReads + 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(stack().top(), static_cast<ViewController*>(form));
        QVERIFY(!hud.statuses.contains(kind.done));
        QVERIFY(submit->isEnabled());
        tap(submit);
        QTRY_COMPARE(stack().top(), kind.list);
        QVERIFY(hud.statuses.contains(kind.done));
        QTRY_COMPARE(withText(kind.rows(), kind.field, text), 2);
        QCOMPARE(server().requestsTo(kind.path).size(), 3);
        QVERIFY(!ActInDoubt::toldFailure(hud));
    }
};

NW_TEST(RequestFormInDoubtTest)
#include "RequestFormInDoubtTest.moc"
