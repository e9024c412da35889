#include "platform/app/Dialer.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/MQTTClient.h"
#include "platform/net/TcpClient.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/TapView.h"
#include "platform/ui/views/Window.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/http/SimHttpServer.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QJsonObject>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>
#include <memory>

namespace OneTap {

const QRect kButtonFrame(20, 300, 335, 44);

// A page with one button where a person taps, which does what the test gives it.
class ButtonPage final : public ViewController {
    Q_OBJECT
public:
    std::function<void(ButtonPage*)> action;
    QPointer<QPushButton> button;
    int clicks = 0;

protected:
    void viewDidLoad() override {
        button = new QPushButton(QStringLiteral("确定"), view());
        button->setGeometry(kButtonFrame);
        connect(button, &QPushButton::clicked, this, [this] {
            ++clicks;
            if (action) action(this);
        });
    }
};

// A sheet over the page: its dimmed background closes it, its own button (under the finger of
// a tap on the page's button) does what a pay button does.
class Sheet final : public ViewController {
    Q_OBJECT
public:
    int payments = 0;
    int closes = 0;
    // What its pay button does besides counting.
    std::function<void()> paid;

    Sheet() { setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext); }

protected:
    void viewDidLoad() override {
        auto* background = new TapView([this] { ++closes; }, view());
        background->setGeometry(view()->rect());
        auto* pay = new QPushButton(QStringLiteral("确认支付"), view());
        pay->setGeometry(kButtonFrame.adjusted(0, -10, 0, 10));
        connect(pay, &QPushButton::clicked, this, [this] {
            ++payments;
            if (paid) paid();
        });
    }
};

// One row whose tap does what the test gives it.
class OneRow final : public TableViewDataSource, public TableViewDelegate {
public:
    std::function<void()> selected;
    explicit OneRow(TableView* table) {
        table->registerCellFactory(QStringLiteral("row"), [] {
            return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        });
        table->setDataSource(this);
        table->setDelegate(this);
    }
    int numberOfSections(TableView*) override { return 1; }
    int numberOfRowsInSection(TableView*, int) override { return 1; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"), indexPath);
        cell->textLabel()->setText(QStringLiteral("客厅灯"));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath&) override {
        if (selected) selected();
    }
};

// The app's window with a navigation stack whose root is a button page.
struct Screen {
    Window window;
    NavigationController* nav = nullptr;
    ButtonPage* page = new ButtonPage;
    Screen() {
        nav = new NavigationController(page);
        window.setRootViewController(nav);
        window.show();
        page->view();
    }
    void doubleTapButton(const std::function<void()>& between = {}) {
        TestSupport::doubleTap(page->button, between);
    }
    // Where the page's button is, in the window.
    QPoint buttonSpot() const { return page->view()->mapTo(&window, kButtonFrame.center()); }
};

} // namespace OneTap

using namespace OneTap;

// One tap does one thing: a quick double tap whose first tap acted (sent a request, brought a page
// or a sheet up) does nothing more, wherever its second tap lands, even when the first tap's work
// was done before it; a double tap that did not act counts twice; a page that moves takes no touch,
// and a page asked for while another moves is refused.
class OneTapTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<SimHttpServer> m_server;
    std::unique_ptr<HttpClient> m_client;
    int m_sent = 0;
    int m_answered = 0;

    void send(const std::function<void()>& answered = {}) {
        ++m_sent;
        m_client->POST(QStringLiteral("order"), QVariantMap{},
                       [this, answered](const QVariant&, const HttpError&) {
                           ++m_answered;
                           if (answered) answered();
                       });
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_server = std::make_unique<SimHttpServer>();
        QVERIFY(m_server->listen());
        m_server->script(QStringLiteral("POST"), QStringLiteral("/order"),
                         SimResponse::json(QJsonObject{{"code", 200}}));
        m_client = std::make_unique<HttpClient>(m_server->origin());
        m_sent = m_answered = 0;
    }
    void cleanup() {
        m_client.reset();
        m_server.reset();
    }

    // The second tap comes after the first one's answer has landed (a quick server), or while its
    // request still runs; either way one request.
    void aDoubleTapSendsOnce_data() {
        QTest::addColumn<bool>("answeredBetween");
        QTest::newRow("answered before the second tap") << true;
        QTest::newRow("still running at the second tap") << false;
    }
    void aDoubleTapSendsOnce() {
        QFETCH(bool, answeredBetween);
        Screen s;
        s.page->action = [this](ButtonPage*) { send(); };
        s.doubleTapButton([&] {
            if (answeredBetween) QTRY_COMPARE(m_answered, 1);
        });
        QCOMPARE(s.page->clicks, 1);
        QTRY_COMPARE(m_answered, 1);
        QCOMPARE(m_server->requests().size(), 1);

        QTest::mouseClick(s.page->button, Qt::LeftButton); // after a pause
        QTRY_COMPARE(m_server->requests().size(), 2);
    }

    // A button that only changes what the page shows counts each quick tap (its title set again
    // as it was is no new title); so does a stepper that sends each step, once the step before has
    // been answered, or that shows each step on itself.
    void aDoubleTapThatDidNotActCountsTwice_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("sends");
        QTest::newRow("changes the page only") << "" << false;
        QTest::newRow("sets its own title again") << "same title" << false;
        QTest::newRow("a stepper that sends") << "stepper" << true;
        QTest::newRow("a stepper that counts on itself") << "stepper" << false;
    }
    void aDoubleTapThatDidNotActCountsTwice() {
        QFETCH(QString, kind);
        QFETCH(bool, sends);
        Screen s;
        if (kind == QLatin1String("stepper")) ActivationGuard::countEveryTap(s.page->button);
        s.page->action = [this, kind, sends](ButtonPage* page) {
            if (sends) send();
            if (kind == QLatin1String("same title")) page->button->setText(page->button->text());
            if (kind == QLatin1String("stepper") && !sends)
                page->button->setText(QString::number(page->clicks));
        };
        int tap = 0;
        TestSupport::quickTaps(s.window.windowHandle(), {s.buttonSpot(), s.buttonSpot(), s.buttonSpot()}, 40,
                               [&] {
                                   ++tap;
                                   if (sends) QTRY_COMPARE(m_answered, tap);
                               });
        QCOMPARE(s.page->clicks, 3);
        QTRY_COMPARE(m_server->requests().size(), sends ? 3 : 0);
    }

    // Whatever the first tap of a quick double tap does, the second does nothing more, even when
    // what the first did is over by then: a TCP connection (closed by its peer before the second
    // tap), one that cannot start, a message published, a call placed, a URL opened; a button that
    // takes a new title or picture as it is tapped (a row's "发表评论" that reads "确定发布" once the
    // row is open), or hides under the finger for another in its place.
    void everyKindOfActEndsTheBurst_data() {
        QTest::addColumn<QString>("act");
        for (const char* act : {"connection", "connection that cannot start", "publish", "call", "url",
                                "title", "picture", "hidden"})
            QTest::newRow(act) << QString::fromLatin1(act);
    }
    void everyKindOfActEndsTheBurst() {
        QFETCH(QString, act);
        Screen s;
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        std::unique_ptr<TcpClient> connection;
        MqttBrokerSim broker;
        std::unique_ptr<MQTTClient> link;
        if (act == QLatin1String("publish")) {
            QVERIFY(broker.listen());
            link = std::make_unique<MQTTClient>(QStringLiteral("app"));
            link->setPort(broker.port());
            link->connectToHost(QStringLiteral("127.0.0.1"), [](int) {});
            QTRY_VERIFY(link->connected());
        }
        auto* other = new QPushButton(QStringLiteral("确认支付"), s.page->view());
        other->setGeometry(kButtonFrame);
        other->hide();
        int otherClicks = 0;
        connect(other, &QPushButton::clicked, this, [&otherClicks] { ++otherClicks; });
        s.page->action = [&](ButtonPage* page) {
            if (act == QLatin1String("connection")) {
                connection = std::make_unique<TcpClient>();
                QVERIFY(connection->connectToHost(QStringLiteral("127.0.0.1"), peer.serverPort()));
            } else if (act == QLatin1String("connection that cannot start")) {
                QVERIFY(!TcpClient().connectToHost(QString(), peer.serverPort()));
            } else if (act == QLatin1String("publish")) {
                QVERIFY(link->publishString(QStringLiteral("{\"MT\":\"HDD\"}"), QStringLiteral("app"),
                                            MQTTClient::QualityOfService::AtMostOnce, false));
            } else if (act == QLatin1String("call")) {
                QVERIFY(Dialer::shared()->openURL(QStringLiteral("tel:0571-86001001")));
            } else if (act == QLatin1String("url")) {
                QVERIFY(UIApplication::shared()->openURL(
                    QUrl(QString::fromLatin1(UIApplication::OpenSettingsURLString))));
            } else if (act == QLatin1String("title")) {
                page->button->setText(QStringLiteral("确定发布"));
            } else if (act == QLatin1String("picture")) {
                page->button->setIcon(QIcon(QPixmap(8, 8)));
            } else if (act == QLatin1String("hidden")) {
                page->button->hide();
                other->show();
            }
        };
        s.doubleTapButton([&] {
            if (act == QLatin1String("connection")) {
                // Its peer takes it and closes it: the connection is over by the second tap.
                QTRY_VERIFY(peer.hasPendingConnections());
                delete peer.nextPendingConnection();
                QTRY_VERIFY(connection->isDisconnected());
                QTRY_VERIFY(!ActivationGuard::isHeld(s.page->button));
            }
            if (act == QLatin1String("publish")) QVERIFY(broker.waitForPublished(1));
        });
        QCOMPARE(s.page->clicks, 1);
        QCOMPARE(otherClicks, 0);
        QCOMPARE(Dialer::shared()->dialedNumbers().size(), act == QLatin1String("call") ? 1 : 0);
        QCOMPARE(UIApplication::shared()->openedURLs().size(), act == QLatin1String("url") ? 1 : 0);
        if (link) QTRY_COMPARE(broker.published().size(), 1);
    }

    // A connection holds the button whose tap made it until the connection ends: a tap after a
    // pause does nothing meanwhile, however long its peer is silent, and acts once it has ended.
    void aConnectionHoldsItsButtonUntilItEnds() {
        Screen s;
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        std::unique_ptr<TcpClient> connection;
        s.page->action = [&](ButtonPage*) {
            connection = std::make_unique<TcpClient>();
            QVERIFY(connection->connectToHost(QStringLiteral("127.0.0.1"), peer.serverPort()));
            connection->writeData("RBT", -1, 1);
            connection->readData(-1, 1);
        };
        TestSupport::quickTaps(s.window.windowHandle(), {s.buttonSpot()});
        QTRY_VERIFY(peer.hasPendingConnections());
        std::unique_ptr<QTcpSocket> accepted(peer.nextPendingConnection());
        QTRY_VERIFY(accepted->bytesAvailable() >= 3);
        QCOMPARE(accepted->readAll(), QByteArray("RBT"));
        TestSupport::quickTaps(s.window.windowHandle(), {s.buttonSpot()});
        QCOMPARE(s.page->clicks, 1);
        QVERIFY(ActivationGuard::isHeld(s.page->button));

        accepted->write("{}");
        accepted->close();
        QTRY_VERIFY(connection->isDisconnected());
        QTRY_VERIFY(!ActivationGuard::isHeld(s.page->button));
        TestSupport::quickTaps(s.window.windowHandle(), {s.buttonSpot()});
        QCOMPARE(s.page->clicks, 2);
    }

    // The first tap brings a sheet up over the button, at once or with its request's answer: the
    // second tap reaches neither its pay button nor its background.
    void theSecondTapDoesNotReachTheSheetTheFirstBroughtUp_data() {
        QTest::addColumn<bool>("afterAnswer");
        QTest::newRow("sheet at once") << false;
        QTest::newRow("sheet with the answer") << true;
    }
    void theSecondTapDoesNotReachTheSheetTheFirstBroughtUp() {
        QFETCH(bool, afterAnswer);
        Screen s;
        QPointer<Sheet> sheet = new Sheet;
        auto present = [&s, sheet] { s.page->presentViewController(sheet, false); };
        s.page->action = [&](ButtonPage*) {
            if (afterAnswer)
                send(present);
            else
                present();
        };
        s.doubleTapButton([&] { QTRY_VERIFY(sheet && sheet->presentingViewController()); });
        QCOMPARE(sheet->payments, 0);
        QCOMPARE(sheet->closes, 0);

        // A tap after a pause is the person's, on what they now see.
        TestSupport::quickTaps(s.window.windowHandle(), {s.buttonSpot()});
        QCOMPARE(sheet->payments, 1);
    }

    // The first tap closes the sheet over the page, at once or with its fade: the second tap does
    // not reach the page's button that the sheet no longer covers.
    void theSecondTapDoesNotReachThePageUnderTheSheetTheFirstClosed_data() {
        QTest::addColumn<bool>("animated");
        QTest::newRow("at once") << false;
        QTest::newRow("with its fade") << true;
    }
    void theSecondTapDoesNotReachThePageUnderTheSheetTheFirstClosed() {
        QFETCH(bool, animated);
        Screen s;
        QPointer<Sheet> sheet = new Sheet;
        s.page->presentViewController(sheet, false);
        QVERIFY(sheet->presentingViewController());
        sheet->paid = [sheet, animated] { sheet->dismissViewControllerAnimated(animated); };
        TestSupport::doubleTapInWindow(s.window.windowHandle(), s.buttonSpot(), [&] {
            QTRY_VERIFY(!sheet || !sheet->isViewLoaded() || !sheet->view()->isVisible());
        });
        QCOMPARE(s.page->clicks, 0);

        // A tap after a pause is the person's, on what they now see.
        TestSupport::quickTaps(s.window.windowHandle(), {s.buttonSpot()});
        QCOMPARE(s.page->clicks, 1);
    }

    // A row whose tap pushes a page, or sends a command: one page, one request. A row whose tap
    // only changes the page is tapped twice: the double click of the second press is no third.
    void aDoubleTapOnARowActsOnce_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("selections");
        QTest::newRow("opens a page") << "push" << 1;
        QTest::newRow("sends a request") << "send" << 1;
        QTest::newRow("changes the page only") << "" << 2;
    }
    void aDoubleTapOnARowActsOnce() {
        QFETCH(QString, action);
        QFETCH(int, selections);
        const bool pushes = action == QLatin1String("push");
        Screen s;
        auto* table = new TableView(s.page->view());
        table->setGeometry(0, 100, 375, 400);
        table->show();
        OneRow rows(table);
        int selected = 0;
        rows.selected = [&] {
            ++selected;
            if (pushes)
                s.nav->pushViewController(new ViewController, true);
            else if (action == QLatin1String("send"))
                send();
        };
        table->reloadData();
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
        QVERIFY(cell);
        TestSupport::doubleTap(cell, [&] {
            if (pushes)
                QTRY_VERIFY(!s.nav->isTransitioning());
            else if (!action.isEmpty())
                QTRY_COMPARE(m_answered, 1);
        });
        QTRY_VERIFY(!s.nav->isTransitioning());
        QCOMPARE(selected, selections);
        QCOMPARE(s.nav->viewControllers().size(), pushes ? 2 : 1);
        QCOMPARE(m_sent, action == QLatin1String("send") ? 1 : 0);
    }

    // While a page slides in, the window takes no touch; a push asked for meanwhile is refused and
    // logged, a pop is not.
    void aMovingPageTakesNoTouchAndNoSecondPush() {
        Screen s;
        auto* next = new ButtonPage;
        s.nav->pushViewController(next, true);
        QVERIFY(s.nav->isTransitioning());
        next->view();
        const QPoint spot = s.buttonSpot();
        QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, spot);
        QCOMPARE(next->clicks, 0);

        LogCapture log;
        QPointer<ViewController> third = new ViewController;
        s.nav->pushViewController(third, true);
        QCOMPARE(s.nav->viewControllers().size(), 2);
        QVERIFY(log.text().contains(QStringLiteral("refused")));
        QVERIFY(third); // kept with the stack, not deleted under its maker

        QTRY_VERIFY(!s.nav->isTransitioning());
        QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, spot);
        QCOMPARE(next->clicks, 1);
    }

    // A sheet asked for while a page moves is refused; an alert over the full screen is not.
    void aSheetAskedForWhileAPageMovesIsRefused() {
        Screen s;
        s.nav->pushViewController(new ViewController, true);
        QVERIFY(s.nav->isTransitioning());
        auto* sheet = new Sheet;
        s.nav->topViewController()->presentViewController(sheet, false);
        QVERIFY(!sheet->presentingViewController());

        auto* alert = new ViewController;
        alert->setModalPresentationStyle(ViewController::ModalPresentationStyle::OverFullScreen);
        s.nav->topViewController()->presentViewController(alert, false);
        QVERIFY(alert->presentingViewController());
    }

    // A touch that began before the page under it changed reaches only what took its press.
    void aTouchThatBeganBeforeAPageAppearedDoesNotReachIt() {
        Screen s;
        auto* next = new ViewController;
        int releases = 0;
        struct Catcher final : QWidget {
            int* count;
            explicit Catcher(int* c, QWidget* parent)
                : QWidget(parent)
                , count(c) {}
            void mouseReleaseEvent(QMouseEvent*) override { ++*count; }
        };
        auto* catcher = new Catcher(&releases, next->view());
        catcher->setGeometry(next->view()->rect());
        auto* opener = new TapView([&] { s.nav->pushViewController(next, false); }, s.page->view());
        opener->setGeometry(kButtonFrame);
        opener->show();
        delete s.page->button.data(); // the opener takes the spot

        const QPoint at = s.buttonSpot();
        QTest::mousePress(s.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(s.nav->topViewController(), next);
        opener->hide(); // what took the press is covered
        QTest::mouseRelease(s.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(releases, 0);
    }
};

NW_TEST(OneTapTest)

#include "OneTapTest.moc"
