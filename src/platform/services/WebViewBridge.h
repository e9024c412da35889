#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class WebView;

// The script bridge of a web view: every page the view loads gets the function
// `appBridge.send(message)`, which the page's scripts call with a text or an object (also before
// the bridge has connected: the page keeps the messages until then). A message from a page that
// `accepts` (given the page's address) reaches the handler on the main thread, after the call that
// delivered it has returned (so the handler may close the page that holds the view): a text as a
// QString, an object as a QVariantMap (numbers as doubles). A message from any other page is
// logged and dropped. Nothing goes back to the page. The view's load events are handed on as the
// bridge's own signals, so the owner hears everything from one place.
//
// The bridge belongs to its owner (its parent); a view has at most one bridge.
class WebViewBridge final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QVariant& message)>;
    using Sender = std::function<bool(const QUrl& page)>;

    static inline const QString kFunction = QStringLiteral("appBridge.send");

    WebViewBridge(WebView* webView, Sender accepts, Handler handler, QObject* parent = nullptr);
    ~WebViewBridge() override;

    WebView* webView() const { return m_webView; }

Q_SIGNALS:
    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void webViewDidFailLoad(int code, const QString& description);

private:
    void deliver(const QVariant& message);

    QPointer<WebView> m_webView;
    Sender m_accepts;
    Handler m_handler;
};
