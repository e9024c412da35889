/*
 * Sends a request through each listed client of the request layer to a simulated server and checks
 * how its end is heard, first when it is cancelled and then when the server drops it. An
 * ActObserver set in init() collects the started tasks in one shared list, from which
 * cancelStarted() cancels them. A Heard plays the page: it records the callback and tries to show
 * an error and a toast. A second table needs no server and checks which errors
 * RequestOutcome::unknown() treats as leaving an act's outcome open.
 */
#include "net/RequestOutcome.h"
#include "NetTestSupport.h"
#include "net/AppHTTPClient.h"
#include "net/MallRequest.h"
#include "net/RequestManager.h"
#include "net/UserAPI.h"
#include "platform/foundation/ActObserver.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Toast.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

namespace RequestOutcomeCheck {

const QString kFailureText = QStringLiteral("网络异常，请稍后再试");

// The requests started since the watch began (every sender's, whatever hands back a handle).
QList<QPointer<QObject>>& started() {
    // Guarded pointers, since a task may be deleted while it is still listed; its entry then reads
    // as null.
    static QList<QPointer<QObject>> tasks;
    return tasks;
}

// The cast passes over deleted tasks and handles that are not an HttpTask, so the list may hold
// both.
void cancelStarted() {
    for (const QPointer<QObject>& task : started())
        if (auto* running = qobject_cast<HttpTask*>(task.data())) running->cancel();
}

// How a page hears a request end: its failure path tells the failure as pages do (the error
// indicator and a toast), whatever the failure was.
struct Heard {
    // A count, not a flag: an end that is reported twice before the test looks gives 2 and fails
    // the comparison with 1.
    int calls = 0;
    bool cancelled = false;
    bool failed = false;
    // The toast's parent. The senders' callbacks keep a bare pointer to the Heard, so it has to
    // outlive the request it was handed to.
    QWidget view;

    // Asks for both messages without looking at isCancel. The cancelled half of the test can thus
    // only pass if something below the page holds them back.
    void failure(bool isCancel) {
        ++calls;
        cancelled = isCancel;
        failed = true;
        ProgressHUD::showError(kFailureText);
        Toast::show(&view, kFailureText, 1.0);
    }
};

// One sender of the request layer, asked for "/x" of its server's role.
using Send = std::function<void(Heard* heard)>;

// The role travels as an int and the sender inside a QVariant, to match the two columns; the test
// body converts both back.
void addSender(const char* name, EndpointTable::Server role, Send send) {
    QTest::newRow(name) << int(role) << QVariant::fromValue(send);
}

} // namespace RequestOutcomeCheck

Q_DECLARE_METATYPE(RequestOutcomeCheck::Send)

// The request layer's three outcomes for every role's client: a request the resident cancelled
// reaches its page as a cancel (the error's isCancelled(), a null failure text), and nothing the
// page's failure path shows for it shows (no error, no toast); a failure of the same request is
// told as before.
namespace RequestOutcomeCheck {

class RequestOutcomeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        NetTestSupport::storeUser(QStringLiteral("10001"), QStringLiteral("token-1"));
        // Emptied before the observer is set, so that the list starts with this row's tasks.
        started().clear();
        ActObserver::set([](QObject* task) { started() << task; });
    }
    void cleanup() {
        // Without this, tasks of later tests would still be added to the list. The dismissal after
        // it removes the error that the failed half leaves showing.
        ActObserver::set(nullptr);
        ProgressHUD::dismiss();
    }

    void cancelTellsNoFailure_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("send");
        // For clients that report an HttpError. A success is ignored, so a request that succeeds
        // against expectation leaves calls at 0 and the wait for 1 runs out.
        const auto block = [](Heard* heard) {
            return [heard](const QVariant&, const HttpError& error) {
                if (error) heard->failure(error.isCancelled());
            };
        };
        addSender("base request", EndpointTable::Server::Base, [block](Heard* heard) {
            UserAPI::getOrPost(1, QStringLiteral("x"), QVariantMap{{"uid", "10001"}}, block(heard));
        });
        addSender("base upload", EndpointTable::Server::Base, [block](Heard* heard) {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::red);
            UserAPI::changeUserHeadIconWithUserId("10001", "pwd", picture, block(heard));
        });
        addSender("advert request", EndpointTable::Server::Advert, [block](Heard* heard) {
            UserAPI::getOrPostOpenRedAD(1, QStringLiteral("x"), QVariantMap{{"uid", "10001"}}, block(heard));
        });
        // This client reports a failure as text only, so a null text is what marks the cancel.
        addSender("mall form post", EndpointTable::Server::MallApi, [](Heard* heard) {
            AppHTTPClient::sharePravo()->postMethod(
                QStringLiteral("x"), QVariantMap{{"userId", "10001"}}, [](const QVariant&) {},
                [heard](const QString& failure) { heard->failure(failure.isNull()); }, false);
        });
        addSender("mall JSON client", EndpointTable::Server::MallApi, [block](Heard* heard) {
            AppHTTPClient::sharePravoCookie()->POST(QStringLiteral("x"), QVariantMap{{"userId", "10001"}},
                                                    block(heard));
        });
        addSender("mall upload", EndpointTable::Server::MallApi, [block](Heard* heard) {
            AppHTTPClient::sharePravo()->commitOrderMsg({{"userId", "10001"}}, {}, QStringLiteral("x"),
                                                        block(heard));
        });
        // The failure side given to MallRequest::split() receives a FailedRequest, and the cancel
        // is read from the error inside it.
        addSender("mall REST", EndpointTable::Server::MallRest, [](Heard* heard) {
            MallRequest::sendOnNewManager(HttpClient::kGet, MallRequest::restUrl(QStringLiteral("x")), {},
                                          MallRequest::split({}, [heard](const FailedRequest& failed) {
                                              heard->failure(failed.error.isCancelled());
                                          }));
        });
        addSender("cloud", EndpointTable::Server::Cloud, [block](Heard* heard) {
            AppHTTPClient::shareSmartHomeBindAP()->POST(QStringLiteral("x"), QVariantMap{{"house_id", "H-1"}},
                                                        block(heard));
        });
        // One callback serves both ends: an invalid result means failure, and the text beside it
        // is null for a cancel. The role is Base, so the test expects this client's request at the
        // base server.
        addSender("smart-home branch", EndpointTable::Server::Base, [](Heard* heard) {
            AppHTTPClient::shareSmartHome()->getSmartHomeHandleMsg(
                {{"uid", "10001"}}, QStringLiteral("x"),
                [heard](const QVariant& result, const QString& failure) {
                    if (!result.isValid()) heard->failure(failure.isNull());
                });
        });
        addSender("request manager", EndpointTable::Server::Cloud, [block](Heard* heard) {
            RequestManager::initWithAPUrl()->GET(QStringLiteral("x"), {}, block(heard));
        });
    }
    // Runs the row's sender twice against a server of its role, so that the silence after a cancel
    // can be set against the messages of a real failure.
    void cancelTellsNoFailure() {
        QFETCH(int, role);
        QFETCH(QVariant, send);
        SimFixture server{EndpointTable::Server(role)};

        // Cancelled by the resident: heard as a cancel, told as nothing.
        server->setSilent(true);
        Heard cancelled;
        send.value<Send>()(&cancelled);
        // The cancel has to hit a request that is under way, so the server must have received it
        // first; being silent, it cannot answer ahead of the cancel.
        QVERIFY(server->waitForRequests(1));
        QList<ProgressHUD::Kind> shown;
        // Collects each change instead of reading the final state, so an error that appears and
        // vanishes again is caught too. It is connected after sending, which keeps earlier changes
        // out.
        const QMetaObject::Connection watch = connect(ProgressHUD::shared(), &ProgressHUD::changed, this,
                                                      [&shown] { shown << ProgressHUD::kind(); });
        cancelStarted();
        QTRY_COMPARE(cancelled.calls, 1);
        QVERIFY(cancelled.cancelled);
        QVERIFY2(shown.isEmpty(), "a cancel showed a message");
        QVERIFY(Toast::visibleTexts().isEmpty());
        // The second half is meant to change the indicator, so the watch ends here.
        disconnect(watch);

        // Failed: told as a failure.
        server->setSilent(false);
        server->setFallback([](const SimRequest&) { return SimResponse::drop(); });
        started().clear();
        Heard failed;
        send.value<Send>()(&failed);
        QTRY_COMPARE(failed.calls, 1);
        QVERIFY(!failed.cancelled);
        // The same Heard::failure() with the same text now brings up both messages, which shows
        // that the cancel was what kept them away before.
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
        QCOMPARE(ProgressHUD::status(), kFailureText);
        QCOMPARE(Toast::visibleTexts(), QStringList{kFailureText});
    }

    // Which failures of an act leave its outcome unknown: those after it may have reached the
    // server.
    void unknownOutcome_data() {
        // Kind and code are passed as plain numbers, and a status of 0 is used where no HTTP
        // answer came in.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("unknown");
        using K = HttpError::Kind;
        QTest::newRow("answered") << int(K::None) << 0 << 200 << false;
        // Cancelling ends the wait for an answer; it does not take back what the server may have
        // done by then.
        QTest::newRow("cancelled") << int(K::Cancelled) << HttpError::kCancelledCode << 0 << true;
        QTest::newRow("timed out") << int(K::TimedOut) << HttpError::kTimedOutCode << 0 << true;
        // The kind alone does not decide. This row and the next two are all Network, but a lost
        // connection may have carried the request, while without a connection it cannot have
        // arrived.
        QTest::newRow("answer lost") << int(K::Network) << HttpError::kConnectionLostCode << 0 << true;
        QTest::newRow("no connection")
            << int(K::Network) << HttpError::kCannotConnectToHostCode << 0 << false;
        QTest::newRow("no network") << int(K::Network) << HttpError::kNotConnectedCode << 0 << false;
        // Here the status decides: 404 counts as a settled refusal, 502 leaves open whether the
        // act was carried out.
        QTest::newRow("not found") << int(K::HttpStatus) << HttpError::kBadServerResponseCode << 404 << false;
        QTest::newRow("server fault")
            << int(K::HttpStatus) << HttpError::kBadServerResponseCode << 502 << true;
        // The server answered with 200, yet the answer cannot be read, so the result of the act
        // stays unknown.
        QTest::newRow("unreadable") << int(K::BadReply) << HttpError::kJsonReadCode << 200 << true;
    }
    void unknownOutcome() {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(int, status);
        QFETCH(bool, unknown);
        // No failure is the default-constructed HttpError, so the code 0 and status 200 of the
        // "answered" row are not used.
        const HttpError error = kind == int(HttpError::Kind::None)
                                    ? HttpError()
                                    : HttpError(HttpError::Kind(kind), code, {}, status);
        QCOMPARE(RequestOutcome::unknown(error), unknown);
    }
};

NW_TEST(RequestOutcomeTest)

} // namespace RequestOutcomeCheck

#include "RequestOutcomeTest.moc"
