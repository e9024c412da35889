#include "WebView.h"

#include "WebEngineContent.h"
#include "WebEngineModule.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebAddress.h"
#include "platform/ui/views/ActivityIndicatorView.h"

#include <QFileInfo>
#include <QLabel>
#include <QTimer>

namespace {
constexpr int kNotConnected = -1009;
constexpr int kTimedOut = -1001;
constexpr int kUnsupportedUrl = -1002;
constexpr int kFileDoesNotExist = -1100;

// What the cover says when the engine cannot be loaded: the pages' own words for a failed load.
const QString kEngineMissingText = QStringLiteral("加载失败");

bool isPicture(const QUrl& url) {
    static const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("svg")};
    return suffixes.contains(QFileInfo(url.path()).suffix().toLower());
}
} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent)
    , m_cover(new QWidget(this))
    , m_indicator(new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, m_cover))
    , m_coverMessage(new QLabel(kEngineMissingText, m_cover)) {
    m_cover->setObjectName(QStringLiteral("webCover"));
    m_cover->setAutoFillBackground(true);
    QPalette palette = m_cover->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_cover->setPalette(palette);
    m_coverMessage->setObjectName(QStringLiteral("webCoverMessage"));
    m_coverMessage->setAlignment(Qt::AlignCenter);
    m_coverMessage->hide();
    m_cover->setGeometry(rect());
}

WebView::~WebView() {
    clearLoad();
    // Gone before this view is: the page's answers to scripts still on their way are dropped.
    ++m_generation;
    delete m_content;
}

void WebView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_content) m_content->widget()->setGeometry(rect());
    m_cover->setGeometry(rect());
    m_indicator->setGeometry(rect());
    m_coverMessage->setGeometry(rect());
}

bool WebView::isCovered() const {
    return !m_cover->isHidden();
}

void WebView::loadRequest(const QUrl& url) {
    load(url, false);
}

void WebView::loadAppPage(const QUrl& url) {
    load(url, true);
}

void WebView::loadResource(const QString& fileName) {
    loadAppPage(QUrl(QStringLiteral("qrc:/images/") + fileName));
}

void WebView::load(const QUrl& url, bool appPage) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("telprompt")) {
        Dialer::shared()->openURL(url.toString());
        return;
    }
    clearLoad();
    m_url = url;
    begin();
    const bool web = WebAddress::isWeb(url);
    const bool ownPage = appPage && (url.isLocalFile() || scheme == QLatin1String("qrc"));
    if (!web && !ownPage) {
        Log::write(QStringLiteral("web view: refused %1").arg(Log::url(url)));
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
        const QString html =
            QStringLiteral("<html><body style=\"margin:0\"><img src=\"%1\" style=\"width:100%\">"
                           "</body></html>")
                .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped());
        withContent([html, url](WebEngineContent* content) { content->setHtml(html, url); });
        return;
    }
    withContent([url](WebEngineContent* content) { content->load(url); });
}

void WebView::withContent(std::function<void(WebEngineContent*)> action) {
    if (m_content) {
        action(m_content);
        return;
    }
    if (m_engineMissing) {
        failLater(kEngineMissing, QStringLiteral("The web engine could not be loaded."));
        return;
    }
    // The engine starts at the loop's next turn, so that the cover and its indicator are drawn
    // before it; the latest load waits for it.
    m_pending = std::move(action);
    if (m_engineStarting) return;
    m_engineStarting = true;
    QMetaObject::invokeMethod(this, &WebView::startEngine, Qt::QueuedConnection);
}

void WebView::startEngine() {
    m_engineStarting = false;
    if (m_content) return;
    QString error;
    WebEngineFactory* factory = WebEngineModule::factory(&error);
    if (!factory) {
        m_engineMissing = true;
        m_pending = nullptr;
        m_indicator->stopAnimating();
        m_coverMessage->show();
        if (m_loading) {
            clearLoad();
            fail(kEngineMissing, QStringLiteral("The web engine could not be loaded: ") + error);
        }
        return;
    }
    WebEngineContent::Events events;
    events.started = [this](const QUrl& url) { engineStarted(url); };
    events.progressed = [this] { restartTimeout(); };
    events.succeeded = [this] {
        uncover();
        finish();
    };
    events.failed = [this](int code, const QString& description) {
        uncover();
        if (!m_loading) return;
        clearLoad();
        fail(code, description);
    };
    m_content = factory->create(this, std::move(events));
    m_content->widget()->setGeometry(rect());
    m_content->widget()->show();
    m_cover->raise();
    // The engine's start counts as progress of the load that waited for it.
    restartTimeout();
    if (m_bridge) m_content->setBridge(m_bridge);
    if (m_pending) std::exchange(m_pending, nullptr)(m_content);
}

void WebView::uncover() {
    m_indicator->stopAnimating();
    m_cover->hide();
}

void WebView::setBridge(BridgeReceiver receiver) {
    m_bridge = std::move(receiver);
    if (m_content) m_content->setBridge(m_bridge);
}

void WebView::begin() {
    ++m_generation;
    m_loading = true;
    if (isCovered() && !m_engineMissing) m_indicator->startAnimating();
    restartTimeout();
    Q_EMIT didStartLoad();
}

void WebView::restartTimeout() {
    if (!m_loading) return;
    // Sixty seconds without progress, not for the whole load: a slow line still gets its page.
    if (m_timeout) delete m_timeout.data();
    m_timeout = Timer::answerTimer(kTimeoutSeconds, false, this, [this] {
        clearLoad();
        fail(kTimedOut, QStringLiteral("The request timed out."));
    });
}

void WebView::engineStarted(const QUrl& url) {
    // A load the page started itself (a link, a script): reported like one of ours.
    if (m_loading) return;
    m_url = url;
    begin();
}

void WebView::stopLoading() {
    clearLoad();
}

void WebView::reload() {
    if (!m_url.isValid()) return;
    load(m_url, !WebAddress::isWeb(m_url));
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
    m_content->readPage([this, generation](const QString& title, const QString& text) {
        if (generation != m_generation || !m_loading) return;
        m_title = title;
        m_plainText = text;
        m_loading = false;
        Q_EMIT didFinishLoad();
    });
}

void WebView::fail(int code, const QString& description) {
    if (isCovered()) m_indicator->stopAnimating();
    Q_EMIT didFailLoadWithError(code, description);
}

void WebView::failLater(int code, const QString& description) {
    // Reported after the start, as the phone does, so callers see the same order.
    m_loading = false;
    m_pending = nullptr;
    if (m_timeout) delete m_timeout.data();
    const int generation = m_generation;
    Timer::after(0, this, [this, generation, code, description] {
        if (generation == m_generation) fail(code, description);
    });
}

void WebView::clearLoad() {
    if (m_timeout) delete m_timeout.data();
    m_pending = nullptr;
    if (m_loading) {
        m_loading = false;
        if (m_content) m_content->stop();
    }
}
