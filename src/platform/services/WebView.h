#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <QNetworkReply>
#include <QTimer>

class QNetworkAccessManager;
class QTextBrowser;

// The phone's web view, kept to what the app's pages use: it loads an address (http, https, a
// local file or a resource of the app) and shows the page, reports the load's start, end and
// failure with the phone's URL-loading codes (-1009 with no network, -1001 after the time-out,
// -1004 when the host refuses, -999 when stopped), stops a load, answers the script
// "document.title" and hands "tel:" addresses to the dialer. Pages are drawn as rich text (HTML
// without scripts); a picture is shown scaled to the view's width when scalesPageToFit is set.
// Links followed inside the page load in the same view.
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
    bool isLoading() const { return m_reply != nullptr; }
    QUrl url() const { return m_url; }

    // The page's title for "document.title"; any other script gives "".
    QString stringByEvaluatingJavaScriptFromString(const QString& script) const;
    // What the page shows, as plain text (for tests and the log).
    QString plainText() const;

Q_SIGNALS:
    void didStartLoad();
    void didFinishLoad();
    void didFailLoadWithError(int code, const QString& description);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void finish();
    void fail(int code, const QString& description);
    void display(const QByteArray& body, const QString& contentType);
    void clearLoad();

    QTextBrowser* m_browser;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QPointer<QTimer> m_timeout;
    QUrl m_url;
    QString m_title;
    bool m_scalesPageToFit = false;
};
