/*
 * Follows a payment from the request handed to WeChatLink to the answer read back out of a URL. A
 * sent request comes back later as a URL at the open-URL handler of UIApplication, which passes it
 * to handleOpenURL, and that turns it into a WeChatResponse. Link and application are shared
 * objects, so the state is reset before each test and data row. A test registers the app id before
 * sending, and installs the handler before a return can arrive.
 */
#include "platform/services/WeChatLink.h"
#include "platform/app/UIApplication.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// Serves both as the request's openID and as the scheme of the return URL. QUrl lowercases
// schemes, so the prefix checks below match only while this id has no capitals.
const QString kAppId = QStringLiteral("wx5e21d7f04c8b3a9e");

// Builds equal values on every call, so a test can alter its own copy or compare an answer with a
// fresh request.
WeChatPayRequest payRequest() {
    WeChatPayRequest request;
    request.openID = kAppId;
    request.partnerId = QStringLiteral("1630582417");
    request.prepayId = QStringLiteral("wx201410272009395522657a690389285100");
    request.nonceStr = QStringLiteral("5K8264ILTKCH16CQ2502SI8ZNMTM67VS");
    request.timeStamp = 1412000000;
    request.package = QStringLiteral("Sign=WXPay");
    request.sign = QStringLiteral("C380BEC2BFD727A4B6845133519F3AD6");
    return request;
}

// The app's side of the return: its open-URL entry hands WeChat's pay returns to the link.
struct ReturnPath {
    QObject delegate;
    QList<WeChatResponse> responses;
    // Counted before the prefix check, so zero means that no URL came in at all, not just no pay
    // return.
    int urls = 0;

    ReturnPath() {
        // The lambda captures this, so the ReturnPath has to stay alive while URLs can still
        // arrive.
        UIApplication::shared()->setOpenURLHandler(&delegate, [this](const QUrl& url, const QString&) {
            ++urls;
            if (url.toString().startsWith(kAppId + QStringLiteral("://pay/")))
                return WeChatLink::shared()->handleOpenURL(
                    url, [this](const WeChatResponse& response) { responses.append(response); });
            return true;
        });
    }
};
} // namespace

class WeChatLinkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void registersWithTheApplicationId() {
        WeChatLink* link = WeChatLink::shared();
        // The empty id comes first: after a successful registration isRegistered() could not show
        // that the refusal left the link unregistered.
        QVERIFY(!link->registerApp(QString(), QStringLiteral("testweiMM")));
        QVERIFY(!link->isRegistered());
        QVERIFY(link->registerApp(kAppId, QStringLiteral("testweiMM")));
        QCOMPARE(link->appId(), kAppId);
        QCOMPARE(link->appDescription(), QStringLiteral("testweiMM"));
    }

    void payResultComesBackThroughTheOpenURLEntry_data() {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<int>("errCode");
        QTest::addColumn<QString>("errStr");
        // Without a payment service and without a chosen answer nothing can pay.
        QTest::newRow("nothing chosen: not paid")
            << false << int(WeChatResponse::ErrorCommon) << WeChatLink::kNoService;
        QTest::newRow("paid") << true << 0 << QString();
        QTest::newRow("cancelled") << true << int(WeChatResponse::ErrorUserCancel) << QString();
        // Unescaped in a query, this text would end at the "&" and its "+" could be read as a
        // space, so the row shows that the text survives the trip through the URL.
        QTest::newRow("failed with a text")
            << true << int(WeChatResponse::ErrorCommon) << QStringLiteral("签名错误 a&b=c+d");
    }
    void payResultComesBackThroughTheOpenURLEntry() {
        QFETCH(bool, choose);
        QFETCH(int, errCode);
        QFETCH(QString, errStr);
        ReturnPath app;
        WeChatLink* link = WeChatLink::shared();
        link->registerApp(kAppId, QStringLiteral("testweiMM"));
        // In the row without a choice, errCode and errStr are only the expected outcome and are
        // not given to the link.
        if (choose) link->setNextPayResult(errCode, errStr);

        QVERIFY(link->sendReq(payRequest()));
        QCOMPARE(link->payRequests().size(), 1);
        const WeChatPayRequest sent = link->payRequests().first();
        QCOMPARE(sent.partnerId, QStringLiteral("1630582417"));
        QCOMPARE(sent.timeStamp, quint32(1412000000));
        QCOMPARE(sent.package, QStringLiteral("Sign=WXPay"));
        // sendReq has accepted the request but the answer needs the event loop, which first runs
        // in the QTRY_COMPARE below.
        QVERIFY(app.responses.isEmpty());

        QTRY_COMPARE(app.responses.size(), 1);
        const WeChatResponse response = app.responses.first();
        QCOMPARE(response.kind, WeChatResponse::Kind::Pay);
        QCOMPARE(response.errCode, errCode);
        QCOMPARE(response.errStr, errStr);
        QCOMPARE(response.prepayId, payRequest().prepayId); // the answer names its payment
        const UIApplication::ReceivedURL back = UIApplication::shared()->receivedURLs().first();
        QVERIFY(back.url.toString().startsWith(kAppId + QStringLiteral("://pay/")));
        QCOMPARE(back.sourceApplication, QStringLiteral("WeChat"));
        QVERIFY(back.handled);

        // The chosen answer was for that payment only: the next one is not paid.
        link->sendReq(payRequest());
        QTRY_COMPARE(app.responses.size(), 2);
        QCOMPARE(app.responses.last().errCode, int(WeChatResponse::ErrorCommon));
        QCOMPARE(app.responses.last().errStr, WeChatLink::kNoService);
    }

    void requestsThatCannotReachWeChatAreRefused() {
        ReturnPath app;
        WeChatLink* link = WeChatLink::shared();
        QVERIFY(!link->sendReq(payRequest())); // not registered
        link->registerApp(kAppId, QStringLiteral("testweiMM"));
        // Complete except for its openID, so the refusal can only come from the id differing from
        // the registered one.
        WeChatPayRequest other = payRequest();
        other.openID = QStringLiteral("wx0000000000000000");
        QVERIFY(!link->sendReq(other));
        QVERIFY(link->payRequests().isEmpty());
        // Queued work has to run before the count is read; otherwise a return still waiting in the
        // queue would go unnoticed.
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(app.urls, 0);
    }

    void onlyPayReturnsOfTheRegisteredAppAreHandled_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("errCode");
        QTest::newRow("pay return") << WeChatLink::payReturnURL(kAppId, -2) << true << -2;
        // A pay return without a code must not read as 0, the code of the "paid" row above.
        QTest::newRow("no code reads as failure") << QUrl(kAppId + QStringLiteral("://pay/?returnKey="))
                                                  << true << int(WeChatResponse::ErrorCommon);
        QTest::newRow("another app's id")
            << WeChatLink::payReturnURL(QStringLiteral("wx0000000000000000"), 0) << false << 0;
        QTest::newRow("another host") << QUrl(kAppId + QStringLiteral("://oauth?code=1")) << false << 0;
        QTest::newRow("payment app return") << QUrl(QStringLiteral("taVimo://safepay/?x")) << false << 0;
    }
    void onlyPayReturnsOfTheRegisteredAppAreHandled() {
        QFETCH(QUrl, url);
        QFETCH(bool, handled);
        QFETCH(int, errCode);
        WeChatLink* link = WeChatLink::shared();
        link->registerApp(kAppId, QStringLiteral("testweiMM"));
        QList<WeChatResponse> responses;
        // Called directly, without the prefix check in ReturnPath, so the link itself has to tell
        // the URLs apart. The size is compared right after the call, so the callback must run
        // before handleOpenURL returns.
        QCOMPARE(link->handleOpenURL(url, [&](const WeChatResponse& r) { responses.append(r); }), handled);
        QCOMPARE(responses.size(), handled ? 1 : 0);
        // Refused URLs leave the list empty, where first() would be invalid; the 0 in their rows
        // is never compared.
        if (handled) QCOMPARE(responses.first().errCode, errCode);
    }
};

NW_TEST(WeChatLinkTest)

#include "WeChatLinkTest.moc"
