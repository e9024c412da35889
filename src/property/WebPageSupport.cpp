/*
 * Makes the web view of a property page and starts its loads under a busy indicator that can be
 * cancelled. The page keeps the number load() returns, to take down that indicator and no other.
 */
#include "WebPageSupport.h"

#include "platform/foundation/Log.h"
#include "platform/services/WebView.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"
#include "ui/RequestIndicator.h"

#include <QUrl>

namespace WebPageSupport {

QString withHttpScheme(const QString& address) {
    return address.startsWith(QLatin1String("http")) ? address : QStringLiteral("http://") + address;
}

WebView* makeWebView(ViewController* page) {
    // A child of the page's view, so Qt deletes it together with that view.
    auto* webView = new WebView(page->view());
    webView->setObjectName(QStringLiteral("webView"));
    webView->setScalesPageToFit(true);
    webView->show();
    return webView;
}

// Uses the address as given and adds no scheme; that is withHttpScheme()'s part.
quint64 load(WebView* webView, const QString& address, std::function<void()> cancel) {
    Log::write(address);
    ProgressHUD::show(QString(), RequestIndicator::kBusyStatus, std::move(cancel));
    webView->loadRequest(QUrl(address));
    return ProgressHUD::showing();
}

void showNavigationBar(ViewController* page) {
    if (NavigationController* navigation = page->navigationController())
        navigation->setNavigationBarHidden(false, false);
}

} // namespace WebPageSupport
