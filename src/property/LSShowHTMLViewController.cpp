/*
 * Loads one address in a web view and ties the busy indicator to the load's signals. The
 * identifier kept at each load start lets a later end close that indicator and not one put up
 * elsewhere.
 */
#include "LSShowHTMLViewController.h"

#include "WebPageSupport.h"
#include "platform/services/WebView.h"
#include "platform/ui/controls/PageInFront.h"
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
    connect(m_webView, &WebView::didStartLoad, this, [this] {
        // A covered page must not put its indicator over the page in front.
        if (!PageInFront::shows(this)) return;
        ProgressHUD::show(QString(), kLoading);
        m_showing = ProgressHUD::showing();
    });
    connect(m_webView, &WebView::didFinishLoad, this, [this] { ProgressHUD::dismissShowing(m_showing); });
    connect(m_webView, &WebView::didFailLoadWithError, this, [this] {
        if (PageInFront::shows(this))
            ProgressHUD::showError(kNetworkError, kErrorSeconds);
        else
            ProgressHUD::dismissShowing(m_showing);
    });
    // Comes after the connections, so that no signal of this load is missed.
    m_webView->loadRequest(QUrl(WebPageSupport::withHttpScheme(m_advertiseUrl)));
}

void LSShowHTMLViewController::viewDidDisappear(bool animated) {
    LSBaseViewController::viewDidDisappear(animated);
    // Clears what is still showing when the page leaves in the middle of a load.
    ProgressHUD::dismissShownOver(this);
}
