#include "WebViewBridge.h"

#include "WebView.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {
const QString kScriptName = QStringLiteral("appBridge");
const QString kObjectName = QStringLiteral("appBridge");

// What runs in every page before its own scripts: Qt's channel client (shipped in the WebChannel
// library's resources), then `appBridge`, which queues messages until the channel is up.
QString pageScript() {
    QFile client(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    const QString clientSource =
        client.open(QIODevice::ReadOnly) ? QString::fromUtf8(client.readAll()) : QString();
    return clientSource + QStringLiteral(R"JS(
(function () {
    if (window.appBridge) return;
    var waiting = [];
    var target = null;
    window.appBridge = {
        send: function (message) {
            if (target) target.receive(message);
            else waiting.push(message);
        }
    };
    if (typeof QWebChannel === "undefined" || typeof qt === "undefined") return;
    new QWebChannel(qt.webChannelTransport, function (channel) {
        target = channel.objects.%1;
        waiting.forEach(function (message) { target.receive(message); });
        waiting = [];
    });
})();
)JS")
                              .arg(kObjectName);
}
} // namespace

// The object the pages' scripts call through the channel.
class WebViewBridgeEndpoint final : public QObject {
    Q_OBJECT
public:
    using Deliver = std::function<void(const QVariant&)>;
    WebViewBridgeEndpoint(Deliver deliver, QObject* parent)
        : QObject(parent)
        , m_deliver(std::move(deliver)) {}

    Q_INVOKABLE void receive(const QVariant& message) { m_deliver(message); }

private:
    Deliver m_deliver;
};

WebViewBridge::WebViewBridge(WebView* webView, Handler handler, QObject* parent)
    : QObject(parent)
    , m_webView(webView)
    , m_handler(std::move(handler)) {
    if (!webView) return;
    QWebEnginePage* page = webView->m_view->page();
    // Owned by the page, so that it never outlives it.
    m_channel = new QWebChannel(page);
    QPointer<WebViewBridge> self(this);
    // Handed on once the channel's own call has returned: the handler may delete the view.
    auto deliverLater = [self](const QVariant& message) {
        if (!self) return;
        QMetaObject::invokeMethod(
            self,
            [self, message] {
                if (self) self->deliver(message);
            },
            Qt::QueuedConnection);
    };
    m_channel->registerObject(kObjectName, new WebViewBridgeEndpoint(deliverLater, m_channel));
    page->setWebChannel(m_channel);
    QWebEngineScript script;
    script.setName(kScriptName);
    script.setSourceCode(pageScript());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
    connect(webView, &WebView::didStartLoad, this, &WebViewBridge::webViewDidStartLoad);
    connect(webView, &WebView::didFinishLoad, this, &WebViewBridge::webViewDidFinishLoad);
    connect(webView, &WebView::didFailLoadWithError, this, &WebViewBridge::webViewDidFailLoad);
}

WebViewBridge::~WebViewBridge() {
    if (!m_channel) return;
    if (m_webView) {
        QWebEnginePage* page = m_webView->m_view->page();
        page->setWebChannel(nullptr);
        for (const QWebEngineScript& script : page->scripts().find(kScriptName))
            page->scripts().remove(script);
    }
    delete m_channel.data();
}

void WebViewBridge::deliver(const QVariant& message) {
    if (m_handler) m_handler(message);
}

#include "WebViewBridge.moc"
