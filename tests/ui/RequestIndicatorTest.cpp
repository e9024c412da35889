#include "ui/RequestIndicator.h"
#include "net/EndpointTable.h"
#include "net/RequestManager.h"
#include "net/UserAPI.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QJsonObject>
#include <QTest>

namespace {
// What a request's callback was called with, and how often.
struct Outcome {
    int calls = 0;
    HttpError error;
    UserAPI::Block block() {
        return [this](const QVariant&, const HttpError& e) {
            ++calls;
            error = e;
        };
    }
};
} // namespace

class RequestIndicatorTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_baseFixture = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_base = &m_baseFixture->server();
        m_base->setDefaultPayload(QVariantMap());
    }
    void cleanup() { m_baseFixture.reset(); }

    // "请稍后..." without a title and with a cancel, in place of what the indicator showed (a
    // page's own busy status with a cancel that does nothing); it stays after the answer, for the
    // page to take down.
    void showsTheWaitUntilThePageTakesItDown() {
        ProgressHUD::show(QString(), QStringLiteral("加载中"), [] {});
        Outcome outcome;
        RequestIndicator::show(
            UserAPI::getOrPost(0, QStringLiteral("user/msg/load"), QVariantMap(), outcome.block()));
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(ProgressHUD::title(), QString());
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QVERIFY(ProgressHUD::hasCancel());
        QTRY_COMPARE(outcome.calls, 1);
        QVERIFY(!outcome.error);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
    }

    // The cancel ends the request the indicator shows, through its connection to the server, and
    // no other request under way.
    void cancelEndsOnlyItsRequest() {
        m_base->setReply(QStringLiteral("user/ser/load"), SimResponse::silent());
        m_base->setReply(QStringLiteral("msg/check/news"),
                         SimResponse::json(QJsonObject{{"code", 200}}).withDelay(300));
        Outcome background, shown;
        UserAPI::getOrPost(0, QStringLiteral("msg/check/news"), QVariantMap{{"uid", "1"}, {"vid", "7"}},
                           background.block());
        const QPointer<RequestManager> manager =
            UserAPI::getOrPost(0, QStringLiteral("user/ser/load"), QVariantMap(), shown.block());
        RequestIndicator::show(manager);
        QVERIFY(m_base->waitForRequests(2));
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_COMPARE(shown.calls, 1);
        QVERIFY(shown.error.isCancelled());
        QTRY_VERIFY(!manager);
        QTRY_COMPARE(background.calls, 1);
        QVERIFY(!background.error);
    }

    // A cancel pressed after the request has ended finds nothing to cancel: the next request runs.
    void cancelAfterTheAnswerCancelsNothing() {
        Outcome first;
        const QPointer<RequestManager> manager =
            UserAPI::getOrPost(0, QStringLiteral("user/msg/load"), QVariantMap(), first.block());
        RequestIndicator::show(manager);
        QTRY_COMPARE(first.calls, 1);
        QTRY_VERIFY(!manager);
        QVERIFY(ProgressHUD::pressCancel());
        QCOMPARE(first.calls, 1);
        QVERIFY(!first.error);
        Outcome next;
        UserAPI::getOrPost(0, QStringLiteral("user/msg/load"), QVariantMap(), next.block());
        QTRY_COMPARE(next.calls, 1);
        QVERIFY(!next.error);
    }

private:
    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_baseFixture;
    BaseServerSim* m_base = nullptr;
};

NW_TEST(RequestIndicatorTest)
#include "RequestIndicatorTest.moc"
