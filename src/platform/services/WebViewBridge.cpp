/*
 * Gives the view a receiver that screens messages by their sender's address and queues the
 * accepted ones for the handler, while the view's load signals are chained straight to the
 * bridge's own.
 */
#include "WebViewBridge.h"

#include "WebView.h"
#include "platform/foundation/Log.h"

WebViewBridge::WebViewBridge(WebView* webView, Sender accepts, Handler handler, QObject* parent)
    : QObject(parent)
    , m_webView(webView)
    , m_accepts(std::move(accepts))
    , m_handler(std::move(handler)) {
    if (!webView) return;
    QPointer<WebViewBridge> self(this);
    // Handed on once the channel's own call has returned: the handler may delete the view.
    webView->setBridge([self](const QVariant& message, const QUrl& sender) {
        if (!self) return;
        // An empty `accepts` refuses every sender; calling it unset would throw.
        if (!self->m_accepts || !self->m_accepts(sender)) {
            Log::write(QStringLiteral("web view bridge: dropped a message of %1").arg(Log::url(sender)));
            return;
        }
        QMetaObject::invokeMethod(
            self,
            [self, message] {
                if (self) self->deliver(message);
            },
            Qt::QueuedConnection);
    });
    connect(webView, &WebView::didStartLoad, this, &WebViewBridge::webViewDidStartLoad);
    connect(webView, &WebView::didFinishLoad, this, &WebViewBridge::webViewDidFinishLoad);
    connect(webView, &WebView::didFailLoadWithError, this, &WebViewBridge::webViewDidFailLoad);
}

WebViewBridge::~WebViewBridge() {
    // Null when the view died first; otherwise the empty receiver replaces the one that refers to
    // this bridge.
    if (m_webView) m_webView->setBridge({});
}

void WebViewBridge::deliver(const QVariant& message) {
    if (m_handler) m_handler(message);
}
