/*
 * Loads an address in a web view and keeps the title, the busy indicator and the failure view in
 * step with the load. m_showing links them: each indicator put up replaces the identifier there,
 * and closeIndicator() closes only that one.
 */
#include "O2O_webVIewController.h"

#include "WebPageSupport.h"
#include "platform/services/WebView.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Screen.h"
#include "ui/RequestIndicator.h"

namespace {
const QString kLoadFailed = QStringLiteral("加载失败");
} // namespace

O2O_webVIewController::O2O_webVIewController(QObject* parent)
    : PVBaseViewController(parent) {}

void O2O_webVIewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_webView = WebPageSupport::makeWebView(this);
    m_webView->setGeometry(view()->rect());
    connect(m_webView, &WebView::didStartLoad, this, [this] {
        if (!PageInFront::shows(this)) return;
        ProgressHUD::show(QString(), RequestIndicator::kBusyStatus);
        m_showing = ProgressHUD::showing();
    });
    connect(m_webView, &WebView::didFinishLoad, this, [this] {
        // Read only once the load has finished, when the document has its title. A failure view
        // from an earlier attempt is hidden here, not when the retry starts.
        setTitle(m_webView->stringByEvaluatingJavaScriptFromString(QStringLiteral("document.title")));
        if (LoadFailView* failure = loadFaildView()) failure->hide();
        closeIndicator();
    });
    connect(m_webView, &WebView::didFailLoadWithError, this, [this] {
        closeIndicator();
        addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 1, kLoadFailed);
    });
    // Issued last, with the handlers already connected.
    loadWebPageWithString(m_urlStr);
}

void O2O_webVIewController::loadWebPageWithString(const QString& address) {
    // Its cancel only closes the indicator: the load goes on.
    m_showing = WebPageSupport::load(m_webView, address, [] {});
}

void O2O_webVIewController::reloadData(QAbstractButton*) {
    // Retries m_urlStr, not an address passed directly to loadWebPageWithString() or a link
    // followed since.
    loadWebPageWithString(m_urlStr);
}

void O2O_webVIewController::closeIndicator() {
    // Only the wait this page put up: not one a page over it shows meanwhile.
    ProgressHUD::dismissShowing(m_showing);
}
