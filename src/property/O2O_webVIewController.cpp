#include "O2O_webVIewController.h"

#include "WebPageSupport.h"
#include "platform/services/WebView.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Screen.h"
#include "ui/RequestIndicator.h"

O2O_webVIewController::O2O_webVIewController(QObject* parent)
    : PVBaseViewController(parent) {}

void O2O_webVIewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_webView = WebPageSupport::makeWebView(this);
    m_webView->setGeometry(view()->rect());
    connect(m_webView, &WebView::didStartLoad, this,
            [] { ProgressHUD::show(QString(), RequestIndicator::kBusyStatus); });
    connect(m_webView, &WebView::didFinishLoad, this, [this] {
        setTitle(m_webView->stringByEvaluatingJavaScriptFromString(QStringLiteral("document.title")));
        if (LoadFailView* failure = loadFaildView()) failure->hide();
        ProgressHUD::dismiss(this);
    });
    connect(m_webView, &WebView::didFailLoadWithError, this, [this] {
        ProgressHUD::dismiss(this);
        addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 1, QStringLiteral("加载失败"));
    });
    loadWebPageWithString(m_urlStr);
}

void O2O_webVIewController::loadWebPageWithString(const QString& address) {
    WebPageSupport::load(m_webView, address, [this] { ProgressHUD::dismiss(this); });
}

void O2O_webVIewController::reloadData(QAbstractButton*) {
    loadWebPageWithString(m_urlStr);
}
