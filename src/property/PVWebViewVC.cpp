#include "PVWebViewVC.h"

#include "WebPageSupport.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/WebView.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"

namespace {
constexpr int kNotConnected = -1009;
constexpr int kTimedOut = -1001;
} // namespace

PVWebViewVC::PVWebViewVC(QObject* parent)
    : PVBaseViewController(parent) {}

void PVWebViewVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    AnalyticsClient::shared()->event(kAnalyticsEvent, {{QStringLiteral("url"), m_urlSt}});
    WebPageSupport::showNavigationBar(this);
    setTitle(QStringLiteral("房屋租售"));
    m_webView = WebPageSupport::makeWebView(this);
    m_webView->setGeometry(0, 0, view()->width(),
                           view()->height() - NavigationController::kContentTopUnderOpaqueBar);
    // Only the wait this page put up goes as a load ends: not one a page over it shows meanwhile.
    connect(m_webView, &WebView::didFinishLoad, this, [this] {
        if (LoadFailView* failure = loadFaildView()) failure->hide();
        ProgressHUD::dismissShowing(m_showing);
    });
    connect(m_webView, &WebView::didFailLoadWithError, this, [this](int code) {
        ProgressHUD::dismissShowing(m_showing);
        if (code == kNotConnected || code == kTimedOut) showFailure();
    });
    loadWebPageWithString(m_urlSt);
}

void PVWebViewVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    WebPageSupport::showNavigationBar(this);
}

void PVWebViewVC::loadWebPageWithString(const QString& address) {
    const QPointer<PVWebViewVC> self(this);
    m_showing = WebPageSupport::load(m_webView, address, [self] {
        ProgressHUD::dismiss(self);
        if (!self) return;
        self->m_webView->stopLoading();
        self->showFailure();
    });
}

void PVWebViewVC::reloadData(QAbstractButton*) {
    loadWebPageWithString(m_urlSt);
}

void PVWebViewVC::showFailure() {
    addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 1, WebPageSupport::kNetworkTip);
}
