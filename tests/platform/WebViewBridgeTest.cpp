#include "platform/services/WebViewBridge.h"
#include "platform/services/WebView.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The script bridge: what a page's scripts send reaches the handler, on every page the view loads,
// and the view's load events reach the bridge's owner.
namespace {
bool anyPage(const QUrl&) {
    return true;
}
} // namespace

class WebViewBridgeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QUrl file(const QString& name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Sent while the page is still being read, before the bridge has connected.
        QVERIFY(TestSupport::writeFile(
            m_dir.filePath("first.html"),
            "<html><body><p>一</p><script>"
            "appBridge.send('pvcs_tab');"
            "appBridge.send({toPage: 'toOrderPage', productId: 'p1', count: 5, nested: {a: [1, '二']}});"
            "</script></body></html>"));
        // Sent from a timer, after the load.
        QVERIFY(TestSupport::writeFile(m_dir.filePath("second.html"),
                                       "<html><body><p>二</p><script>"
                                       "setTimeout(function () { appBridge.send('第二页'); }, 10);"
                                       "</script></body></html>"));
    }
    void init() { TestSupport::freshState(); }

    void messagesOfEveryPage() {
        WebView view;
        view.resize(320, 480);
        QVariantList received;
        WebViewBridge bridge(&view, anyPage, [&received](const QVariant& message) { received << message; });
        QSignalSpy started(&bridge, &WebViewBridge::webViewDidStartLoad);
        QSignalSpy finished(&bridge, &WebViewBridge::webViewDidFinishLoad);

        view.loadAppPage(file("first.html"));
        QCOMPARE(started.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 10000);
        QCOMPARE(received.at(0), QVariant(QStringLiteral("pvcs_tab")));
        const QVariantMap order = received.at(1).toMap();
        QCOMPARE(order.value("toPage").toString(), QStringLiteral("toOrderPage"));
        QCOMPARE(order.value("productId").toString(), QStringLiteral("p1"));
        QCOMPARE(order.value("count").toInt(), 5);
        QCOMPARE(order.value("nested").toMap().value("a").toList(), (QVariantList{1, QStringLiteral("二")}));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);

        view.loadAppPage(file("second.html"));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3, 10000);
        QCOMPARE(received.at(2), QVariant(QStringLiteral("第二页")));
        QCOMPARE(started.size(), 2);
    }

    // A failed load reaches the owner too.
    void failedLoad() {
        WebView view;
        WebViewBridge bridge(&view, anyPage, [](const QVariant&) {});
        QSignalSpy failed(&bridge, &WebViewBridge::webViewDidFailLoad);
        view.loadAppPage(QUrl::fromLocalFile(m_dir.filePath("missing.html")));
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().first().toInt(), -1100);
    }

    // The handler may close what holds the view (here the view itself): the message comes after
    // the channel's call has returned, and nothing is delivered afterwards.
    void handlerDeletesTheView() {
        auto* holder = new QWidget;
        auto* view = new WebView(holder);
        QPointer<QWidget> watched(holder);
        int calls = 0;
        auto* bridge = new WebViewBridge(
            view, anyPage,
            [&calls, &watched](const QVariant&) {
                ++calls;
                if (watched) watched->deleteLater();
            },
            holder);
        Q_UNUSED(bridge);
        view->loadAppPage(file("first.html"));
        QTRY_VERIFY_WITH_TIMEOUT(!watched, 10000);
        QVERIFY(calls >= 1);
    }
};

NW_TEST(WebViewBridgeTest)
#include "WebViewBridgeTest.moc"
