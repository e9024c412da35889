#include "OrderFixture.h"
#include "mall/order/Mall_cancleOrderAlert.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>

using namespace OrderTest;

// The reason panel: its placeholder, what each button hands back, and the one shared panel.
class CancelReasonAlertTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<Stack> m_stack;
    QList<QVariantMap> m_reasons;

    Mall_cancleOrderAlert* present() {
        Mall_cancleOrderAlert* panel = Mall_cancleOrderAlert::shareAlertController();
        m_stack->top()->presentViewController(panel, false);
        return panel;
    }
    void listen(Mall_cancleOrderAlert* panel) {
        panel->setReturnResonDic([this](const QVariantMap& reason) { m_reasons << reason; });
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_stack = std::make_unique<Stack>();
        m_reasons.clear();
    }
    void cleanup() { m_stack.reset(); }

    void confirmWithoutTyping() {
        Mall_cancleOrderAlert* panel = present();
        listen(panel);
        QCOMPARE(panel->mTextView()->toPlainText(), Mall_cancleOrderAlert::kPlaceholder);
        tap(panel->sureBtn());
        QCOMPARE(m_reasons, (QList<QVariantMap>{{{"reson", ""}}}));
        QVERIFY(!m_stack->top()->presentedViewController());
    }

    // The placeholder goes when editing begins and comes back for an empty box; a line break is
    // kept and closes the keyboard; the cancel button hands nothing back.
    void typingAndCancel() {
        Mall_cancleOrderAlert* panel = present();
        listen(panel);
        QPlainTextEdit* box = panel->mTextView();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->toPlainText(), QString());
        box->clearFocus();
        QCOMPARE(box->toPlainText(), Mall_cancleOrderAlert::kPlaceholder);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("size"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->toPlainText(), QStringLiteral("size\n"));
        QTRY_VERIFY(!box->hasFocus());
        // No caret is left drawn in the box.
        const QImage ended = box->viewport()->grab().toImage();
        box->setFocus();
        box->clearFocus();
        QCOMPARE(box->viewport()->grab().toImage(), ended);
        tap(panel->cancelBtn());
        QVERIFY(m_reasons.isEmpty());
        QVERIFY(!m_stack->top()->presentedViewController());
    }

    // One panel for the process: shown again it has the same callback and text.
    void sharedPanelKeepsItsState() {
        Mall_cancleOrderAlert* panel = present();
        listen(panel);
        panel->mTextView()->setPlainText(QStringLiteral("买错了"));
        tap(panel->cancelBtn());
        QTRY_VERIFY(!m_stack->top()->presentedViewController());
        QCOMPARE(present(), panel);
        QVERIFY(panel->returnResonDic());
        QCOMPARE(panel->mTextView()->toPlainText(), QStringLiteral("买错了"));
        tap(panel->sureBtn());
        QCOMPARE(m_reasons, (QList<QVariantMap>{{{"reson", "买错了"}}}));
    }
};

NW_TEST(CancelReasonAlertTest)
#include "CancelReasonAlertTest.moc"
