#include "LSShowHTMLViewController.h"

#include "WebPageSupport.h"
#include "platform/services/WebView.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "ui/PopCancel.h"

#include <QUrl>

LSShowHTMLViewController::LSShowHTMLViewController(QObject* parent)
    : LSBaseViewController(parent) {}

void LSShowHTMLViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PopCancel::initPopToViewcontroller(this, false);
    m_webView = WebPageSupport::makeWebView(this);
    m_webView->setGeometry(view()->rect());
    connect(m_webView, &WebView::didStartLoad, this,
            [] { ProgressHUD::show(QString(), QStringLiteral("加载中..")); });
    connect(m_webView, &WebView::didFinishLoad, this, [this] { ProgressHUD::dismiss(this); });
    connect(m_webView, &WebView::didFailLoadWithError, this,
            [] { ProgressHUD::showError(QStringLiteral("网络异常"), 1.5); });
    m_webView->loadRequest(QUrl(WebPageSupport::withHttpScheme(m_advertiseUrl)));
}

void LSShowHTMLViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    ProgressHUD::dismissShownOver(this);
}
