#include "PVKQWebViewController.h"

#include "WebPageSupport.h"
#include "platform/services/WebView.h"
#include "platform/ui/controls/ProgressHUD.h"

PVKQWebViewController::PVKQWebViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void PVKQWebViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    WebPageSupport::showNavigationBar(this);
    if (m_isFromYw) setTitle(QStringLiteral("业务咨询"));
    m_webView = WebPageSupport::makeWebView(this);
    m_webView->setGeometry(0, 0, view()->width(), view()->height());
    // Only the wait this page put up goes as a load ends: not one a page over it shows meanwhile.
    connect(m_webView, &WebView::didFinishLoad, this, [this] {
        if (LoadFailView* failure = loadFaildView()) failure->hide();
        ProgressHUD::dismissShowing(m_showing);
    });
    connect(m_webView, &WebView::didFailLoadWithError, this,
            [this] { ProgressHUD::dismissShowing(m_showing); });
    loadWebPageWithString(m_urlSt);
}

void PVKQWebViewController::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    WebPageSupport::showNavigationBar(this);
}

void PVKQWebViewController::loadWebPageWithString(const QString& address) {
    m_showing = WebPageSupport::load(m_webView, address, [this] { ProgressHUD::dismiss(this); });
}
