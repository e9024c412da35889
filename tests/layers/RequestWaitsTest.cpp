#include "SourceLines.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// A call that cancels every running request of a client: a page that waits for one request
// would end the others of that shared client too (the cart count's, a list's). A wait's 取消
// cancels exactly the requests it waits for (ProgressHUD::showWaitFor).
const QRegularExpression kCancelEveryRequest(QStringLiteral(R"(\bcancelAll\s*\(\s*\))"));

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
