#include "SourceLines.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// A call that cancels every running request of a client: a page that waits for one request
// would end the others of that shared client too (the cart count's, a list's). A wait's 取消
// cancels exactly the requests it waits for (ProgressHUD::showWaitFor).
const QRegularExpression kCancelEveryRequest(QStringLiteral(R"(\bcancelAll\s*\(\s*\))"));

// A wait shown with a 取消 that does nothing but close it, not by its named call: either the wait
// of a request (shown by the one call that ties its 取消 to that request, RequestIndicator::show or
// ProgressHUD::showWaitFor) or one whose 取消 only closes it (ProgressHUD::showClosable).
const QRegularExpression kWaitClosedByAnEmptyCancel(
    QStringLiteral(R"(ProgressHUD::show\s*\(.*\[\s*\]\s*(\(\s*\))?\s*(mutable\s*)?\{\s*\})"));

// The client that offers it, which the check leaves out.
const QStringList kHttpClientFolder{QStringLiteral("platform/net/")};
} // namespace

// No code of the app cancels every request of a client: a busy indicator's 取消 ends the requests
// it waits for and no other.
class RequestWaitsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noCodeCancelsEveryRequestOfAClient() {
        const QStringList found =
            sourceLinesMatching(QStringLiteral(NESTWICK_SOURCE_DIR), kCancelEveryRequest, kHttpClientFolder);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A wait whose 取消 only closes the indicator says so by its call; a request's wait is one call.
    void aWaitThatOnlyClosesSaysSo() {
        const QStringList found = sourceLinesMatching(QStringLiteral(NESTWICK_SOURCE_DIR), kWaitClosedByAnEmptyCancel);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
    void theWaitCheckFindsEachForm_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("found");
        QTest::newRow("an empty cancel") << "ProgressHUD::show(QString(), kBusy, [] {});" << true;
        QTest::newRow("braced") << "ProgressHUD::show({}, SmartHomeNames::kWaitStatus, [] {});" << true;
        QTest::newRow("with parameters") << "ProgressHUD::show(QString(), wait, []() { }, this);" << true;
        QTest::newRow("the named call") << "ProgressHUD::showClosable(RequestIndicator::kBusyStatus);" << false;
        QTest::newRow("a cancel that acts")
            << "ProgressHUD::show({}, kWait, [] { PVSHCommonMSg::share()->setRequestTimeOut(true); });" << false;
        QTest::newRow("no cancel") << "ProgressHUD::show(QString(), RequestIndicator::kBusyStatus);" << false;
        QTest::newRow("a request's wait") << "RequestIndicator::show(UserAPI::feedbackWithUserId(uid, text));" << false;
    }
    void theWaitCheckFindsEachForm() {
        QFETCH(QString, line);
        QFETCH(bool, found);
        QCOMPARE(kWaitClosedByAnEmptyCancel.match(line).hasMatch(), found);
    }

    void theCheckFindsEachForm_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("found");
        QTest::newRow("a wait's cancel")
            << "ProgressHUD::show(QString(), kBusy, [client] { client->cancelAll(); });" << true;
        QTest::newRow("a shared client") << "AppHTTPClient::sharePravo()->cancelAll();" << true;
        QTest::newRow("spaced") << "if (weakClient) weakClient->cancelAll ( );" << true;
        QTest::newRow("a wait for its request") << "ProgressHUD::showWaitFor({request}, kBusy);" << false;
        QTest::newRow("one request") << "if (m_loading) m_loading->cancel();" << false;
        QTest::newRow("the notifications")
            << "LocalNotificationCenter::shared()->cancelAllLocalNotifications();" << false;
        QTest::newRow("the operations") << "queue->cancelAllOperations();" << false;
    }
    void theCheckFindsEachForm() {
        QFETCH(QString, line);
        QFETCH(bool, found);
        QCOMPARE(kCancelEveryRequest.match(line).hasMatch(), found);
    }
};

NW_TEST(RequestWaitsTest)
#include "RequestWaitsTest.moc"
