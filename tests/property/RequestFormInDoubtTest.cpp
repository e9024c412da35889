#include "RepairFixture.h"
#include "account/ActInDoubt.h"
#include "property/PVAddCompaintViewController.h"
#include "property/PVComplaintViewController.h"

#include <QLineEdit>
#include <QPlainTextEdit>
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

private Q_SLOTS:
    void init() {
        m_world = std::make_unique<ActInDoubt::World>(20);
        QVERIFY(ActInDoubt::World::logIn());
    }
    void cleanup() { m_world.reset(); }

    void cancelledSubmit_data() {
        QTest::addColumn<bool>("repair");
        QTest::addColumn<bool>("acted");
        QTest::newRow("repair filed by the server") << true << true;
        QTest::newRow("repair not handled") << true << false;
        QTest::newRow("complaint filed by the server") << false << true;
        QTest::newRow("complaint not handled") << false << false;
    }
    void cancelledSubmit() {
        QFETCH(bool, repair);
        QFETCH(bool, acted);
        const QString text = QStringLiteral("楼道的灯不亮了，请尽快来修理一下");
        const QString path = repair ? QStringLiteral("user/ser/sub") : QStringLiteral("advice/add");
        const QString listPath = repair ? kRepairListPath : kAdviceListPath;
        const QString field = repair ? QStringLiteral("cnt") : QStringLiteral("message");
        const QString done = repair ? PVAddRepairVC::kSubmitted : PVAddCompaintViewController::kSubmitted;

        ViewController* list =
            Storyboard::instantiate("MainStoryboard", repair ? "RepairVC" : "PVComplaintViewController");
        QVERIFY(list);
        stack().push(list);
        QTRY_VERIFY(!server().requestsTo(listPath).isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        const auto rows = [list, repair] {
            return repair ? qobject_cast<PVRepairVC*>(list)->arryData()
                          : qobject_cast<PVComplaintViewController*>(list)->mData();
        };
        tap(button(stack().window, repair ? "addRepairBtn" : "addComplaintBtn"));
        auto* form = qobject_cast<RequestFormPage*>(stack().top());
        QVERIFY(form);
        QTRY_VERIFY(!form->vInfoDic().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        form->view()
            ->findChild<QPlainTextEdit*>(repair ? "contentTextView" : "mTextView")
            ->setPlainText(text);
        if (repair) {
            form->view()->findChild<QLineEdit*>("callTextField")->setText(QStringLiteral("王先生"));
            form->view()->findChild<QLineEdit*>("mobileTextField")->setText(DemoEstateClient::kDemoPhone);
        }
        QPushButton* submit = button(form->view(), "submitBtn");
        ActInDoubt::hold(server(), path, acted);
        const qsizetype listReads = server().requestsTo(listPath).size();
        HudRecorder hud;
        tap(submit);
        ActInDoubt::cancel(server(), path, 1);
        if (!acted) {
            // The form reads the list again, and stays.
            QTRY_COMPARE(server().requestsTo(listPath).size(), listReads + 1);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(stack().top(), static_cast<ViewController*>(form));
            QVERIFY(submit->isEnabled());
            tap(submit);
            QTRY_COMPARE(server().requestsTo(path).size(), 2);
        }
        QTRY_COMPARE(stack().top(), list);
        QVERIFY(hud.statuses.contains(done));
        QTRY_COMPARE(withText(rows(), field, text), 1);
        QVERIFY(!ActInDoubt::toldFailure(hud));
        QCOMPARE(server().requestsTo(path).size(), acted ? 1 : 2);
    }
};

NW_TEST(RequestFormInDoubtTest)
#include "RequestFormInDoubtTest.moc"
