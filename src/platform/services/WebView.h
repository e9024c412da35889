#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QTimer;
class QWebEngineLoadingInfo;
class QWebEngineView;

// The phone's web view, kept to what the app's pages use, on Qt WebEngine: it loads an address
// (http, https, a local file or a resource of the app) and shows the page, reports the load's
// start, end and failure with the phone's URL-loading codes (-1009 with no network, -1001 after
// the time-out, -1004 when the host refuses, -1003 for an unknown host), stops a load, answers
// the script "document.title" and hands "tel:" addresses to the dialer. A picture is shown scaled
// to the view's width when scalesPageToFit is set. Links followed inside the page load in the
// same view and are reported as loads of their own.
class WebView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kTimeoutSeconds = 60;

    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool scales) { m_scalesPageToFit = scales; }

    // Starts loading `url` (any earlier load is stopped without a report). A "tel:" or
    // "telprompt:" address goes to the dialer and loads nothing.
    void loadRequest(const QUrl& url);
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

Q_SIGNALS:
    void didStartLoad();
    void didFinishLoad();
    void didFailLoadWithError(int code, const QString& description);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The script bridge works on the engine's page.
    friend class WebViewBridge;

    void begin();
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void finish();
    void fail(int code, const QString& description);
    void failLater(int code, const QString& description);
    void clearLoad();

    QWebEngineView* m_view;
    QPointer<QTimer> m_timeout;
    QUrl m_url;
    QString m_title;
    QString m_plainText;
    bool m_loading = false;
    bool m_scalesPageToFit = false;
    // Counts the loads, so that the page's answer to a script run for an earlier load is dropped.
    int m_generation = 0;
};
