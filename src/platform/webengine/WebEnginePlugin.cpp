// The module that holds the web view's engine (Qt WebEngine) and its script bridge (Qt
// WebChannel), loaded by the app when its first web page opens (see WebEngineModule). It links
// nothing of the app: what it knows of the web view is the interface in WebEngineContent.h.
#include "platform/services/WebEngineContent.h"

#include <QFile>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <malloc.h>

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
constexpr int kAbortedForNewerLoad = -3;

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

// The page's title and text, read once a load has finished.
const QString kReadPage = QStringLiteral("[document.title, document.body ? document.body.innerText : '']");

const QString kBridgeScriptName = QStringLiteral("appBridge");
const QString kBridgeObjectName = QStringLiteral("appBridge");

// What runs in every page before its own scripts: Qt's channel client (shipped in the WebChannel
// library's resources), then `appBridge`, which queues messages until the channel is up.
QString bridgeScript() {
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
                              .arg(kBridgeObjectName);
}
} // namespace

// The object the pages' scripts call through the channel.
class BridgeEndpoint final : public QObject {
    Q_OBJECT
public:
    using Deliver = std::function<void(const QVariant&)>;
    BridgeEndpoint(Deliver deliver, QObject* parent)
        : QObject(parent)
        , m_deliver(std::move(deliver)) {}

    Q_INVOKABLE void receive(const QVariant& message) { m_deliver(message); }

private:
    Deliver m_deliver;
};

class EngineContent final : public QObject, public WebEngineContent {
    Q_OBJECT
public:
    EngineContent(QWidget* parent, QWebEngineProfile* profile, Events events)
        : QObject(parent)
        , m_view(new QWebEngineView(parent))
        , m_events(std::move(events)) {
        m_view->setObjectName(QStringLiteral("webContent"));
        // A page's own "open in a new window" stays in this view, as on the phone.
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        // Owned by the view, so that it goes with it.
        auto* page = new QWebEnginePage(profile, m_view);
        m_view->setPage(page);
        connect(page, &QWebEnginePage::loadingChanged, this, &EngineContent::loadingChanged);
        connect(page, &QWebEnginePage::loadProgress, this, [this] {
            if (m_events.progressed) m_events.progressed();
        });
    }
    ~EngineContent() override {
        setBridge({});
        if (!m_view) return;
        // Hidden, then discarded: the engine drops the page's document and ends its renderer
        // process at once instead of keeping it for a page that might come back.
        m_view->hide();
        QWebEnginePage* page = m_view->page();
        page->setVisible(false);
        page->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
        delete m_view.data();
    }

    QWidget* widget() override { return m_view; }
    void load(const QUrl& url) override { m_view->load(url); }
    void setHtml(const QString& html, const QUrl& baseUrl) override { m_view->setHtml(html, baseUrl); }
    void stop() override { m_view->stop(); }

    void readPage(std::function<void(const QString&, const QString&)> done) override {
        QPointer<EngineContent> self(this);
        m_view->page()->runJavaScript(kReadPage, [self, done = std::move(done)](const QVariant& result) {
            if (!self) return;
            const QVariantList parts = result.toList();
            done(parts.value(0).toString(), parts.value(1).toString());
        });
    }

    void setBridge(BridgeReceiver receiver) override {
        QWebEnginePage* page = m_view->page();
        if (m_channel) {
            page->setWebChannel(nullptr);
            for (const QWebEngineScript& script : page->scripts().find(kBridgeScriptName))
                page->scripts().remove(script);
            delete m_channel.data();
        }
        if (!receiver) return;
        // Owned by the page, so that it never outlives it.
        m_channel = new QWebChannel(page);
        QPointer<QWebEnginePage> sender(page);
        m_channel->registerObject(kBridgeObjectName, new BridgeEndpoint(
                                                         [sender, receiver](const QVariant& message) {
                                                             if (sender) receiver(message, sender->url());
                                                         },
                                                         m_channel));
        page->setWebChannel(m_channel);
        QWebEngineScript script;
        script.setName(kBridgeScriptName);
        script.setSourceCode(bridgeScript());
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        page->scripts().insert(script);
    }

private:
    void loadingChanged(const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            if (m_events.started) m_events.started(info.url());
            return;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            return; // stopped by the view or replaced by a newer load: no report, as on the phone
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            if (m_events.succeeded) m_events.succeeded();
            return;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (info.errorCode() == kAbortedForNewerLoad) return;
            // An answer with an error status is still a page the view shows, as the phone does.
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                if (m_events.succeeded) m_events.succeeded();
                return;
            }
            if (m_events.failed) m_events.failed(codeOf(info.errorCode()), info.errorString());
            return;
        }
    }

    QPointer<QWebEngineView> m_view;
    QPointer<QWebChannel> m_channel;
    Events m_events;
};

class EngineFactory final : public QObject, public WebEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NESTWICK_WEB_ENGINE_FACTORY_IID)
    Q_INTERFACES(WebEngineFactory)
public:
    WebEngineContent* create(QWidget* parent, WebEngineContent::Events events) override {
        if (m_started) return made(new EngineContent(parent, profile(), std::move(events)));
        m_started = true;
        // The engine starts with the first view's page and writes its start into the log at info
        // level: its whole context ("qt.webenginecontext": GL type, surface, its start flags) and,
        // on the default category, that its sandbox is off (as it must be when run as root).
        // Neither is the app's: logging rules keep both out while it starts (a few of the app's
        // own lines are the default category's too, so that rule holds only for the start).
        // QT_LOGGING_RULES still shows them.
        QLoggingCategory::setFilterRules(
            QStringLiteral("qt.webenginecontext.info=false\ndefault.info=false"));
        auto* content = new EngineContent(parent, profile(), std::move(events));
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
        return made(content);
    }

private:
    // The profile every page shares: off the record (nothing on disk: no cache, cookies or
    // storage outlive the run) with a small cache in memory. Made with the first page and kept:
    // dropping it with the last page gives back nothing measurable.
    QWebEngineProfile* profile() {
        if (!m_profile) {
            m_profile = new QWebEngineProfile(this);
            m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
            m_profile->setHttpCacheMaximumSize(kHttpCacheBytes);
            m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        }
        return m_profile;
    }

    // Counts the contents alive; once the last is gone the free pages of the heap, where the
    // engine's browser side kept the page's objects, go back to the system.
    EngineContent* made(EngineContent* content) {
        ++m_contents;
        connect(content, &QObject::destroyed, this, [this] {
            if (--m_contents == 0) malloc_trim(0);
        });
        return content;
    }

    static constexpr int kHttpCacheBytes = 2 * 1024 * 1024;
    bool m_started = false;
    int m_contents = 0;
    QWebEngineProfile* m_profile = nullptr;
};

#include "WebEnginePlugin.moc"
