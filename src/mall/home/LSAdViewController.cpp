#include "LSAdViewController.h"

#include "net/UserAPI.h"
#include "platform/services/WebView.h"
#include "platform/ui/ProgressHUD.h"
#include "property/WebPageSupport.h"
#include "ui/PopCancel.h"

#include <QUrl>

LSAdViewController::LSAdViewController(QObject* parent)
    : LSBaseViewController(parent) {}

void LSAdViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PopCancel::initPopToViewcontroller(this, false);
    m_webView = WebPageSupport::makeWebView(this);
    m_webView->setGeometry(view()->rect());
    connect(m_webView, &WebView::didStartLoad, this,
            [] { ProgressHUD::show(QString(), UserAPI::kBusyStatus); });
    connect(m_webView, &WebView::didFinishLoad, this, [] { ProgressHUD::dismiss(); });
    connect(m_webView, &WebView::didFailLoadWithError, this, [] { ProgressHUD::dismiss(); });
    m_webView->loadRequest(QUrl(WebPageSupport::withHttpScheme(m_advertiseUrl)));
}

void LSAdViewController::viewWillDisappear(bool animated) {
    LSBaseViewController::viewWillDisappear(animated);
    ProgressHUD::dismiss();
}
