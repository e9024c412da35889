#include "platform/ui/controls/ActivationGuard.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

// A small form in a window of its own: a button and a line edit whose return key each send a
// request to the simulator, as a page's would.
struct Form {
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("发送"), &window);
    QLineEdit* field = new QLineEdit(&window);
    QPointer<HttpClient> client;
    QPointer<HttpTask> task; // the last request sent
    int sent = 0;
    int answered = 0;

    explicit Form(const QString& base)
        : client(new HttpClient(base)) {
        window.resize(375, 667);
        button->setGeometry(20, 300, 335, 40);
        field->setGeometry(20, 200, 335, 40);
        QObject::connect(button, &QPushButton::clicked, [this] { send(); });
        QObject::connect(field, &QLineEdit::returnPressed, [this] { send(); });
        window.show();
    }
    ~Form() { delete client.data(); }

    void send() {
        ++sent;
        task = client->GET(QStringLiteral("slow"), QVariant(),
                           [this](const QVariant&, const HttpError&) { ++answered; });
    }

    // A tap where a person taps: through the window, at the centre of the widget.
    void tap(QWidget* target) {
        const QPoint at = target->mapTo(&window, target->rect().center());
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }
};

} // namespace

// A control that sends a request sends it once: while the request runs, further taps on it (and
// its keys) do nothing; its look stays; once the request has ended, however, it sends again.
class ActivationGuardTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<SimHttpServer> m_server;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_server = std::make_unique<SimHttpServer>();
        QVERIFY(m_server->listen());
    }
    void cleanup() { m_server.reset(); }

    void aTapHoldsTheButtonUntilItsRequestEnds_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("answer") << "answer";
        QTest::newRow("failure status") << "failure";
        QTest::newRow("dropped connection") << "drop";
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("timed out") << "timeout";
        QTest::newRow("client gone") << "client gone";
    }
    void aTapHoldsTheButtonUntilItsRequestEnds() {
        QFETCH(QString, end);
        SimResponse reply = SimResponse::silent();
        if (end == QLatin1String("answer"))
            reply = SimResponse::json(QJsonObject{{"ok", true}}).withDelay(300);
        if (end == QLatin1String("failure")) reply = SimResponse::json(QJsonObject(), 500).withDelay(300);
        if (end == QLatin1String("drop")) reply = SimResponse::drop(300);
        m_server->script(QStringLiteral("GET"), QStringLiteral("/slow"), reply);
        Form form(m_server->origin());
        if (end == QLatin1String("timeout")) {
            Timer::setAnswerRate(50);
            form.client->setTimeoutInterval(5); // 0.1 s
        }

        for (int tap = 0; tap < 3; ++tap)
            form.tap(form.button);
        QCOMPARE(form.sent, 1);
        QVERIFY(form.button->isEnabled()); // the look stays
        QVERIFY(!form.button->isDown());
        QVERIFY(ActivationGuard::isHeld(form.button));

        if (end == QLatin1String("cancel")) form.task->cancel();
        if (end == QLatin1String("client gone")) delete form.client.data();
        QTRY_VERIFY(!ActivationGuard::isHeld(form.button));
        QCOMPARE(form.answered, end == QLatin1String("client gone") ? 0 : 1);

        m_server->script(QStringLiteral("GET"), QStringLiteral("/slow"), SimResponse::json(QJsonObject()));
        if (!form.client) form.client = new HttpClient(m_server->origin());
        form.tap(form.button);
        QCOMPARE(form.sent, 2);
    }

    // The return key of a line edit that sends is held the same way; typing goes on.
    void theReturnKeyOfALineEditIsHeld() {
        m_server->script(QStringLiteral("GET"), QStringLiteral("/slow"),
                         SimResponse::json(QJsonObject()).withDelay(300));
        Form form(m_server->origin());
        form.field->setFocus();
        QTest::keyClick(form.field, Qt::Key_Return);
        QTest::keyClick(form.field, Qt::Key_Enter);
        QTest::keyClicks(form.field, QStringLiteral("ab"));
        QTest::keyClick(form.field, Qt::Key_Return);
        QCOMPARE(form.sent, 1);
        QCOMPARE(form.field->text(), QStringLiteral("ab"));
        QTRY_COMPARE(form.answered, 1);
        QTest::keyClick(form.field, Qt::Key_Return);
        QCOMPARE(form.sent, 2);
    }

    // Keys that click a focused button are refused too.
    void theKeysOfAHeldButtonAreRefused() {
        m_server->script(QStringLiteral("GET"), QStringLiteral("/slow"), SimResponse::silent());
        Form form(m_server->origin());
        form.button->setFocus();
        QTest::keyClick(form.button, Qt::Key_Space);
        QCOMPARE(form.sent, 1);
        QTest::keyClick(form.button, Qt::Key_Space);
        form.tap(form.button);
        QCOMPARE(form.sent, 1);
        QVERIFY(!form.button->isDown());
    }

    // Code that sends on a button's behalf holds it too; a request sent on no control's behalf
    // holds nothing.
    void codeActsForAButtonOnlyWhenItSaysSo() {
        m_server->script(QStringLiteral("GET"), QStringLiteral("/slow"), SimResponse::silent());
        Form form(m_server->origin());
        form.send();
        form.tap(form.button);
        QCOMPARE(form.sent, 2);

        Form other(m_server->origin());
        {
            const ActivationGuard::Scope asTapped(other.button);
            other.send();
        }
        other.tap(other.button);
        QCOMPARE(other.sent, 1);
    }

    // A button that goes while its request runs takes its hold with it; the answer still lands.
    void aButtonGoneWhileHeld() {
        m_server->script(QStringLiteral("GET"), QStringLiteral("/slow"),
                         SimResponse::json(QJsonObject()).withDelay(200));
        Form form(m_server->origin());
        QPointer<QPushButton> button(form.button);
        form.tap(button);
        delete button.data();
        QVERIFY(!ActivationGuard::isHeld(button));
        QTRY_COMPARE(form.answered, 1);
    }

    // A button that leaves the screen (its page covered by the page it opened, say) is let go.
    void aButtonThatLeavesTheScreenIsLetGo() {
        m_server->script(QStringLiteral("GET"), QStringLiteral("/slow"), SimResponse::silent());
        Form form(m_server->origin());
        auto* page = new QWidget(&form.window);
        page->setGeometry(form.window.rect());
        form.button->setParent(page);
        page->show();
        form.button->show();
        form.tap(form.button);
        QVERIFY(ActivationGuard::isHeld(form.button));
        page->hide();
        QVERIFY(!ActivationGuard::isHeld(form.button));
        page->show();
        form.tap(form.button);
        QCOMPARE(form.sent, 2);
    }

    // What comes up over a held button while it is tapped (the busy indicator's "取消", say) takes
    // no tap of a quick burst on the button's spot; a tap after a pause reaches it.
    void aBurstOfTapsDoesNotReachWhatCameUpOverTheButton() {
        m_server->script(QStringLiteral("GET"), QStringLiteral("/slow"), SimResponse::silent());
        Form form(m_server->origin());
        auto* cover = new QPushButton(QStringLiteral("取消"), &form.window);
        cover->setGeometry(form.button->geometry().adjusted(100, 5, -100, -5));
        int cancels = 0;
        connect(cover, &QPushButton::clicked, [&] { ++cancels; });
        connect(form.button, &QPushButton::clicked, cover, &QWidget::show);
        cover->hide();

        const QPoint spot = form.button->geometry().center();
        TestSupport::quickTaps(form.window.windowHandle(), {spot, spot + QPoint(0, 5), spot + QPoint(0, 10)});
        QVERIFY(cover->isVisible());
        QCOMPARE(cancels, 0);
        QCOMPARE(form.sent, 1);

        form.tap(form.button);
        QCOMPARE(cancels, 1);
    }
};

NW_TEST(ActivationGuardTest)

#include "ActivationGuardTest.moc"
