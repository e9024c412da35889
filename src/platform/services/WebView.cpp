#include "WebView.h"

#include "platform/app/Dialer.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

namespace {
constexpr int kNotConnected = -1009;
constexpr int kTimedOut = -1001;
constexpr int kCancelled = -999;
constexpr int kCannotFindHost = -1003;
constexpr int kCannotConnect = -1004;
constexpr int kConnectionLost = -1005;
constexpr int kSecureConnectionFailed = -1200;
constexpr int kUnsupportedUrl = -1002;
constexpr int kFileDoesNotExist = -1100;
constexpr int kUnknown = -1;

int codeOf(QNetworkReply::NetworkError error) {
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::ConnectionRefusedError:
        return kCannotConnect;
    case E::RemoteHostClosedError:
        return kConnectionLost;
    case E::HostNotFoundError:
        return kCannotFindHost;
    case E::TimeoutError:
        return kTimedOut;
    case E::OperationCanceledError:
        return kCancelled;
    case E::SslHandshakeFailedError:
        return kSecureConnectionFailed;
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
        return kNotConnected;
    case E::ProtocolUnknownError:
        return kUnsupportedUrl;
    default:
        return kUnknown;
    }
}

bool isPicture(const QString& contentType, const QString& path) {
    if (contentType.startsWith(QLatin1String("image/"))) return true;
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ||
           suffix == QLatin1String("png") || suffix == QLatin1String("gif") || suffix == QLatin1String("svg");
}

QString textOf(const QByteArray& body, const QString& contentType) {
    const qsizetype at = contentType.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
    if (at >= 0) {
        const QByteArray charset =
            contentType.mid(at + 8).section(QLatin1Char(';'), 0, 0).trimmed().toLatin1();
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}
} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent)
    , m_browser(new QTextBrowser(this))
    , m_network(new QNetworkAccessManager(this)) {
    m_browser->setObjectName(QStringLiteral("webContent"));
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->setOpenLinks(false);
    m_browser->setGeometry(rect());
    // A link in the page loads in this view, relative to the page's own address.
    connect(m_browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { loadRequest(m_url.resolved(link)); });
}

WebView::~WebView() {
    clearLoad();
}

void WebView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_browser->setGeometry(rect());
}

void WebView::loadRequest(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("telprompt")) {
        Dialer::shared()->openURL(url.toString());
        return;
    }
    clearLoad();
    m_url = url;
    Q_EMIT didStartLoad();
    if (url.isLocalFile() || scheme == QLatin1String("qrc")) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QLatin1Char(':') + url.path();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // Reported after the start, as the phone does, so callers see the same order.
            Timer::after(0, this, [this] {
                fail(kFileDoesNotExist, QStringLiteral("The requested URL was not found"));
            });
            return;
        }
        const QByteArray body = file.readAll();
        Timer::after(0, this, [this, body, path] {
            display(body, isPicture(QString(), path) ? QStringLiteral("image/") : QStringLiteral("text/html"));
            finish();
        });
        return;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        Timer::after(0, this, [this] { fail(kUnsupportedUrl, QStringLiteral("unsupported URL")); });
        return;
    }
    if (!Reachability::hasInternetAccess()) {
        Timer::after(0, this, [this] {
            fail(kNotConnected, QStringLiteral("The Internet connection appears to be offline."));
        });
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    QNetworkReply* reply = m_reply;
    m_timeout = Timer::scheduledTimer(kTimeoutSeconds, false, reply, [this] {
        clearLoad();
        fail(kTimedOut, QStringLiteral("The request timed out."));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply != m_reply) return;
        const QNetworkReply::NetworkError error = reply->error();
        // An answer with an error status is still a page the view shows, as the phone does.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        const QByteArray body = reply->readAll();
        const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        const QString description = reply->errorString();
        clearLoad();
        if (error != QNetworkReply::NoError && !answered) {
            fail(codeOf(error), description);
            return;
        }
        display(body, contentType);
        finish();
    });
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

QString WebView::plainText() const {
    return m_browser->toPlainText();
}

void WebView::display(const QByteArray& body, const QString& contentType) {
    if (isPicture(contentType, m_url.path())) {
        const QImage picture = QImage::fromData(body);
        QTextDocument* document = m_browser->document();
        document->clear();
        document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("webview:picture")), picture);
        const int shown =
            m_scalesPageToFit ? qMax(1, width() - 2 * int(document->documentMargin())) : picture.width();
        m_browser->setHtml(QStringLiteral("<img src=\"webview:picture\" width=\"%1\">").arg(shown));
        m_title = QString();
        return;
    }
    m_browser->setHtml(textOf(body, contentType));
    m_title = m_browser->document()->metaInformation(QTextDocument::DocumentTitle);
}

void WebView::finish() {
    Q_EMIT didFinishLoad();
}

void WebView::fail(int code, const QString& description) {
    Q_EMIT didFailLoadWithError(code, description);
}

void WebView::clearLoad() {
    if (m_timeout) delete m_timeout.data();
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        reply->abort();
        reply->deleteLater();
    }
}
