#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class ActivityIndicatorView;
class QLabel;
class QTimer;
class QVariant;
class WebEngineContent;

// The phone's web view, kept to what the app's pages use: it loads an address and shows the page,
// reports the load's start, end and failure with the phone's URL-loading codes (-1009 with no
// network, -1001 after 60 s without progress, -1004 when the host refuses, -1003 for an unknown
// host), stops a load, answers the script "document.title" and hands "tel:" addresses to the
// dialer. A picture is shown scaled to the view's width when scalesPageToFit is set. Links
// followed inside the page load in the same view and are reported as loads of their own.
//
// Addresses from outside the app (servers, pushes, pages) go through loadRequest, which loads
// only http and https (WebAddress); the app's own pages (its resources, its files) through
// loadAppPage.
//
// The engine is a module loaded when the first web view needs it (WebEngineModule); until its
// first page has arrived the view shows a white cover with a busy indicator. Without the module
// every load fails (code -1) and the cover shows "加载失败".
class WebView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kTimeoutSeconds = 60;
    static constexpr int kEngineMissing = -1;

    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool scales) { m_scalesPageToFit = scales; }

    // Starts loading `url` (any earlier load is stopped without a report). A "tel:" or
    // "telprompt:" address goes to the dialer and loads nothing; any scheme but http and https
    // fails with -1002 (and is logged).
    void loadRequest(const QUrl& url);
    // The same for a page of the app's own: also a resource ("qrc:") or a local file.
    void loadAppPage(const QUrl& url);
    // A file of the app's compiled-in resources by name (e.g. "superBind.jpg").
    void loadResource(const QString& fileName);
    void stopLoading();
    void reload();
    bool isLoading() const { return m_loading; }
    QUrl url() const { return m_url; }

    // The page's title for "document.title" (as the page's script reads it: "" without a
    // <title>); any other script gives "".
    QString stringByEvaluatingJavaScriptFromString(const QString& script) const;
    // What the page shows, as plain text (for tests and the log), as of the last finished load.
    QString plainText() const { return m_plainText; }
    // True while the cover hides the engine's view (before its first page, or without engine).
    bool isCovered() const;

Q_SIGNALS:
    void didStartLoad();
    void didFinishLoad();
    void didFailLoadWithError(int code, const QString& description);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The script bridge works on the engine's content.
    friend class WebViewBridge;
    using BridgeReceiver = std::function<void(const QVariant& message, const QUrl& sender)>;
    void setBridge(BridgeReceiver receiver);

    void load(const QUrl& url, bool appPage);
    void withContent(std::function<void(WebEngineContent*)> action);
    void startEngine();
    void uncover();
    void begin();
    void restartTimeout();
    void engineStarted(const QUrl& url);
    void finish();
    void fail(int code, const QString& description);
    void failLater(int code, const QString& description);
    void clearLoad();

    WebEngineContent* m_content = nullptr;
    bool m_engineMissing = false;
    bool m_engineStarting = false;
    std::function<void(WebEngineContent*)> m_pending;
    BridgeReceiver m_bridge;
    QWidget* m_cover;
    ActivityIndicatorView* m_indicator;
    QLabel* m_coverMessage;
    QPointer<QTimer> m_timeout;
    QUrl m_url;
    QString m_title;
    QString m_plainText;
    bool m_loading = false;
    bool m_scalesPageToFit = false;
    // Counts the loads, so that the page's answer to a script run for an earlier load is dropped.
    int m_generation = 0;
};
