#pragma once

#include <QString>
#include <functional>

class ViewController;
class WebView;

// What the property web pages share: the tip of their load-failure views, the address made into
// a web address unchanged and logged, and the navigation bar they show.
namespace WebPageSupport {

inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");

// The address unchanged when it begins with "http" (also "https"), else "http://" put in front.
QString withHttpScheme(const QString& address);
// A web view that scales pages to fit, in `page`'s view.
WebView* makeWebView(ViewController* page);
// Logs `address`, shows the busy indicator "请稍后..." with `cancel` and starts the load. Returns
// the indicator's showing once the load has started: what the page takes down when the load ends
// (ProgressHUD::dismissShowing), never a wait that a page over it shows meanwhile.
quint64 load(WebView* webView, const QString& address, std::function<void()> cancel);
// Shows the navigation bar of the page's navigation controller (when it has one).
void showNavigationBar(ViewController* page);

} // namespace WebPageSupport
