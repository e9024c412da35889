#include "WebView.h"

#include "platform/app/Dialer.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"

#include <QFileInfo>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
constexpr int kNotConnected = -1009;
constexpr int kTimedOut = -1001;
constexpr int kCannotFindHost = -1003;
constexpr int kCannotConnect = -1004;
constexpr int kConnectionLost = -1005;
constexpr int kSecureConnectionFailed = -1200;
constexpr int kUnsupportedUrl = -1002;
constexpr int kFileDoesNotExist = -1100;
constexpr int kUnknown = -1;

// The engine's network error codes (negative, as its net library numbers them) in the phone's
// URL-loading codes.
int codeOf(int engineError) {
    switch (engineError) {
    case -106: // internet disconnected
        return kNotConnected;
    case -7:   // timed out
    case -118: // connection timed out
        return kTimedOut;
    case -102: // connection refused
    case -104: // connection failed
    case -109: // address unreachable
        return kCannotConnect;
    case -105: // name not resolved
    case -137: // name resolution failed
        return kCannotFindHost;
    case -100: // connection closed
    case -101: // connection reset
    case -103: // connection aborted
        return kConnectionLost;
    case -6: // file not found
        return kFileDoesNotExist;
    case -300: // invalid URL
    case -301: // disallowed URL scheme
    case -302: // unknown URL scheme
        return kUnsupportedUrl;
    case -107: // SSL protocol error
        return kSecureConnectionFailed;
    default:
        // -200 to -299: the certificate errors.
        return engineError <= -200 && engineError > -300 ? kSecureConnectionFailed : kUnknown;
    }
}

bool isPicture(const QUrl& url) {
    static const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("svg")};
    return suffixes.contains(QFileInfo(url.path()).suffix().toLower());
}

// The page's title and text, read once a load has finished.
const QString kReadPage = QStringLiteral("[document.title, document.body ? document.body.innerText : '']");
} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent)
    , m_view(new QWebEngineView(this)) {
    m_view->setObjectName(QStringLiteral("webContent"));
    m_view->setGeometry(rect());
    // A page's own "open in a new window" stays in this view, as on the phone.
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_view->page(), &QWebEnginePage::loadingChanged, this, &WebView::loadingChanged);
}

WebView::~WebView() {
    clearLoad();
    // Gone before this view is: the page's answers to scripts still on their way are dropped.
    ++m_generation;
    delete m_view;
}

void WebView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
}

void WebView::loadRequest(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("telprompt")) {
        Dialer::shared()->openURL(url.toString());
        return;
    }
    clearLoad();
    m_url = url;
    begin();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!web && !url.isLocalFile() && scheme != QLatin1String("qrc")) {
        failLater(kUnsupportedUrl, QStringLiteral("unsupported URL"));
        return;
    }
    // Nothing leaves the machine while the network is down: the phone answers at once.
    if (web && !Reachability::hasInternetAccess()) {
        failLater(kNotConnected, QStringLiteral("The Internet connection appears to be offline."));
        return;
    }
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        failLater(kFileDoesNotExist, QStringLiteral("The requested URL was not found"));
        return;
    }
    if (m_scalesPageToFit && isPicture(url)) {
        // A picture on its own is shown at its own size: put it in a page that fits it to the width.
        m_view->setHtml(QStringLiteral("<html><body style=\"margin:0\"><img src=\"%1\" style=\"width:100%\">"
                                       "</body></html>")
                            .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped()),
                        url);
        return;
    }
    m_view->load(url);
}

void WebView::begin() {
    ++m_generation;
    m_loading = true;
    m_timeout = Timer::scheduledTimer(kTimeoutSeconds, false, this, [this] {
        clearLoad();
        fail(kTimedOut, QStringLiteral("The request timed out."));
    });
    Q_EMIT didStartLoad();
}

void WebView::loadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // A load the page started itself (a link, a script): reported like one of ours.
        if (m_loading) return;
        m_url = info.url();
        begin();
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        return; // stopped by us or replaced by a newer load: no report, as on the phone
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        finish();
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (!m_loading || info.errorCode() == -3) return; // aborted for a newer load
        // An answer with an error status is still a page the view shows, as the phone does.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            finish();
            return;
        }
        clearLoad();
        fail(codeOf(info.errorCode()), info.errorString());
        return;
    }
}

void WebView::loadResource(const QString& fileName) {
    loadRequest(QUrl(QStringLiteral("qrc:/images/") + fileName));
}

void WebView::stopLoading() {
    clearLoad();
}

void WebView::reload() {
    if (m_url.isValid()) loadRequest(m_url);
}

QString WebView::stringByEvaluatingJavaScriptFromString(const QString& script) const {
    return script.trimmed() == QLatin1String("document.title") ? m_title : QString();
}

void WebView::finish() {
    if (!m_loading) return;
    if (m_timeout) delete m_timeout.data();
    // The load counts as finished once its title and text are read, so that whoever hears of it
    // reads the page it shows.
    const int generation = m_generation;
    m_view->page()->runJavaScript(kReadPage, [this, generation](const QVariant& result) {
        if (generation != m_generation || !m_loading) return;
        const QVariantList parts = result.toList();
        m_title = parts.value(0).toString();
        m_plainText = parts.value(1).toString();
        m_loading = false;
        Q_EMIT didFinishLoad();
    });
}

void WebView::fail(int code, const QString& description) {
    Q_EMIT didFailLoadWithError(code, description);
}

void WebView::failLater(int code, const QString& description) {
    // Reported after the start, as the phone does, so callers see the same order.
    m_loading = false;
    if (m_timeout) delete m_timeout.data();
    const int generation = m_generation;
    Timer::after(0, this, [this, generation, code, description] {
        if (generation == m_generation) fail(code, description);
    });
}

void WebView::clearLoad() {
    if (m_timeout) delete m_timeout.data();
    if (m_loading) {
        m_loading = false;
        m_view->stop();
    }
}
