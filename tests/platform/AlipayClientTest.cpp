/*
 * Sends payments out and brings their results back as URLs, checking which callback receives each
 * one. payOrder() records the payment and keeps its callback waiting; the result enters through
 * UIApplication's open-URL handler, which passes it to processOrderWithPaymentResult(). A result
 * is matched to its payment by the order string it carries, and goes to the standby callback when
 * no such payment is waiting. The client and the application are shared objects, so init() asks
 * for a fresh state before each test.
 */
#include "platform/services/AlipayClient.h"
#include "platform/app/UIApplication.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// Mixed case, while QUrl lowers schemes, so a returned URL is compared with kScheme.toLower().
const QString kScheme = QStringLiteral("taVimo");
// Contains "&", "=" and percent escapes of its own. It has to come back unchanged as a single
// value inside another URL, so it also tests the encoding.
const QString kOrder =
    QStringLiteral("app_id=2016&biz_content=%7B%22total_amount%22%3A%2219.99%22%7D&sign=abc%3D");

// The app's side of the return: its open-URL entry hands "safepay" URLs to the client.
struct SafepayReturn {
    // The object the open-URL handler is registered for. The handler also captures this, so a
    // SafepayReturn has to stay where it was built; the QObject member rules out copying it.
    QObject delegate;
    QList<QVariantMap> standby;
    // Counts every URL received, whatever its host. Tests wait on it when no callback is expected
    // and there is nothing else to wait for.
    int urls = 0;

    SafepayReturn() {
        UIApplication::shared()->setOpenURLHandler(&delegate, [this](const QUrl& url, const QString&) {
            ++urls;
            // Only the host decides. Other URLs are still counted and reported as handled, but
            // never reach the client.
            if (url.host() == QLatin1String("safepay"))
                AlipayClient::shared()->processOrderWithPaymentResult(
                    url, [this](const QVariantMap& result) { standby.append(result); });
            return true;
        });
    }
};
} // namespace

class AlipayClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void resultComesBackThroughTheOpenURLEntry_data() {
        QTest::addColumn<QVariantMap>("chosen"); // empty: none chosen
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("memo");
        // Without a payment service and without a chosen result nothing can pay.
        QTest::newRow("nothing chosen: not paid")
            << QVariantMap() << QStringLiteral("4000") << QStringLiteral("no payment service");
        QTest::newRow("paid") << AlipayClient::result(QStringLiteral("9000")) << QStringLiteral("9000")
                              << QString();
        QTest::newRow("cancelled") << AlipayClient::result(QStringLiteral("6001"),
                                                           QStringLiteral("用户中途取消"))
                                   << QStringLiteral("6001") << QStringLiteral("用户中途取消");
        // The memo is full of characters with a meaning in URLs. It comes back whole only if it is
        // escaped on the way out and unescaped once on the way in.
        QTest::newRow("failed, awkward memo")
            << AlipayClient::result(QStringLiteral("4000"), QStringLiteral("a&b=c?d #%"))
            << QStringLiteral("4000") << QStringLiteral("a&b=c?d #%");
    }
    void resultComesBackThroughTheOpenURLEntry() {
        QFETCH(QVariantMap, chosen);
        QFETCH(QString, status);
        QFETCH(QString, memo);
        SafepayReturn app;
        AlipayClient* alipay = AlipayClient::shared();
        // An empty map is not passed on, so the first row tests what the client does by itself.
        if (!chosen.isEmpty()) alipay->setNextResult(chosen);
        QList<QVariantMap> results;
        alipay->payOrder(kOrder, kScheme, [&](const QVariantMap& result) { results.append(result); });
        QCOMPARE(alipay->payments().size(), 1);
        QCOMPARE(alipay->payments().first().orderString, kOrder);
        QCOMPARE(alipay->payments().first().scheme, kScheme);
        QCOMPARE(alipay->waitingPayments(), 1);
        QVERIFY(results.isEmpty()); // the payment app has the phone now

        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(results.first().value(QStringLiteral("resultStatus")).toString(), status);
        // The status is a string but also has to read as a number. For "9000" both sides are true;
        // for "4000" and "6001" both are false.
        QCOMPARE(results.first().value(QStringLiteral("resultStatus")).toInt() == 9000,
                 status == QLatin1String("9000"));
        QCOMPARE(results.first().value(QStringLiteral("memo")).toString(), memo);
        QCOMPARE(results.first().value(QStringLiteral("result")).toString(), kOrder); // its payment
        QVERIFY(app.standby.isEmpty());
        QCOMPARE(alipay->waitingPayments(), 0);

        const UIApplication::ReceivedURL back = UIApplication::shared()->receivedURLs().first();
        QCOMPARE(back.url.scheme(), kScheme.toLower()); // schemes are not case-sensitive
        QCOMPARE(back.url.host(), QStringLiteral("safepay"));
        QCOMPARE(back.sourceApplication, QStringLiteral("Alipay"));
        // Parsing the raw URL again gives the same map the callback received, so nothing is added
        // or lost between the two.
        QCOMPARE(AlipayClient::resultFromURL(back.url), results.first());

        // The chosen result was for that payment only: the next one is not paid.
        alipay->payOrder(kOrder, kScheme, [&](const QVariantMap& result) { results.append(result); });
        QTRY_COMPARE(results.size(), 2);
        QCOMPARE(results.last().value(QStringLiteral("resultStatus")).toString(), QStringLiteral("4000"));
    }

    // Each result reaches the payment it names, whatever the order the results come back in; a
    // second result of a payment that has its result goes to the standby callback.
    void eachResultReachesItsOwnPayment() {
        // Three URLs arrive: the injected one and one for each payment. "second 9000" is answered
        // first, then "first 6001". The second payment's own return finds nothing waiting any more
        // and ends in standby.
        SafepayReturn app;
        AlipayClient* alipay = AlipayClient::shared();
        QStringList answers;
        // Set before the first payment, which uses it up. The second payment has no chosen result.
        alipay->setNextResult(AlipayClient::result(QStringLiteral("6001")));
        alipay->payOrder(QStringLiteral("first"), kScheme, [&](const QVariantMap& r) {
            answers.append(QStringLiteral("first ") + r.value(QStringLiteral("resultStatus")).toString());
        });
        alipay->payOrder(QStringLiteral("second"), kScheme, [&](const QVariantMap& r) {
            answers.append(QStringLiteral("second ") + r.value(QStringLiteral("resultStatus")).toString());
        });
        // The second payment's result comes back before either payment app returns.
        UIApplication::shared()->receiveURL(
            AlipayClient::resultURL(
                kScheme, AlipayClient::result(QStringLiteral("9000"), {}, QStringLiteral("second"))),
            QStringLiteral("Alipay"));
        // Waits for the URLs and not for the answers, because the last return adds no answer.
        QTRY_COMPARE(app.urls, 3);
        QCOMPARE(answers, (QStringList{QStringLiteral("second 9000"), QStringLiteral("first 6001")}));
        QCOMPARE(app.standby.size(), 1);
        QCOMPARE(app.standby.first().value(QStringLiteral("result")).toString(), QStringLiteral("second"));
        QCOMPARE(alipay->waitingPayments(), 0);
    }

    // No payment is made here. A readable result keeps its status, an unreadable one is turned
    // into "4000", and URLs with other hosts never reach the standby callback. Where zero calls
    // are expected, the status column is not read.
    void returnsNoPaymentWaitsForGoToTheStandbyCallback_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("standbyCalls");
        QTest::addColumn<QString>("status");
        QTest::newRow("result after a restart")
            << AlipayClient::resultURL(kScheme, AlipayClient::result(QStringLiteral("9000"))) << 1
            << QStringLiteral("9000");
        QTest::newRow("unreadable result")
            << QUrl(QStringLiteral("taVimo://safepay/?garbage")) << 1 << QStringLiteral("4000");
        QTest::newRow("another host")
            << QUrl(QStringLiteral("taVimo://platformapi/startapp")) << 0 << QString();
        QTest::newRow("own scheme") << QUrl(QStringLiteral("nestwick://open")) << 0 << QString();
    }
    void returnsNoPaymentWaitsForGoToTheStandbyCallback() {
        QFETCH(QUrl, url);
        QFETCH(int, standbyCalls);
        QFETCH(QString, status);
        SafepayReturn app;
        UIApplication::shared()->receiveURL(url, QStringLiteral("Alipay"));
        QTRY_COMPARE(app.urls, 1);
        QCOMPARE(int(app.standby.size()), standbyCalls);
        if (standbyCalls)
            QCOMPARE(app.standby.first().value(QStringLiteral("resultStatus")).toString(), status);
    }

    void paymentThatCannotComeBackFailsAtOnce_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("no scheme") << kOrder << QString();
        QTest::newRow("no order string") << QString() << kScheme;
    }
    void paymentThatCannotComeBackFailsAtOnce() {
        QFETCH(QString, order);
        QFETCH(QString, scheme);
        SafepayReturn app;
        QList<QVariantMap> results;
        AlipayClient::shared()->payOrder(order, scheme, [&](const QVariantMap& r) { results.append(r); });
        // Even an immediate failure is not reported from inside payOrder(). The caller's code
        // after the call always runs before its callback, as with a real payment.
        QVERIFY(results.isEmpty());
        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(results.first().value(QStringLiteral("resultStatus")).toString(), QStringLiteral("4000"));
        QCOMPARE(AlipayClient::shared()->waitingPayments(), 0);
        // Lets work that is still queued run first; otherwise a URL on its way could be missed by
        // the zero check.
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(app.urls, 0); // the payment app never opened
    }
};

NW_TEST(AlipayClientTest)

#include "AlipayClientTest.moc"
