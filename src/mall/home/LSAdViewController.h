#pragma once

#include "mall/catalog/product/ProductReturnPage.h"
#include "shell/LSBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class QPushButton;
class WebView;
class WebViewBridge;
struct Notification;

// The advert web page: a web address full screen (the web view fills the screen, the navigation
// bar and the tab bar are hidden while it is shown; its own back button "backButton" pops it).
// Openers make it, set advertiseUrl and the title and push it; it loads the address each time it
// is shown ("http://" put in front unless the address begins with "http"), with the busy indicator
// "请稍后..." (cancelling only hides it; it also hides when the load ends or fails) and the analytics
// event "advertising_iOS" {"url"}. Without network it shows the app's offline page "404.html"
// instead, without indicator or event. Once it has opened a product page (shouldRef) it keeps its
// content when shown again.
//
// The page's scripts talk back through the web view's bridge (handleMessage): "login", "shdz",
// "pvcs" (back to the mall tab), "toProductDetailPage" and "toOrderPage" (one activity product to
// the order confirmation). The notification "adview" loads the address of its "redictURL".
//
// A scene ("LSAdViewController" of "MainStoryboard") whose address is a property, so that pages
// below the mall open it by name.
//
// Object names for tests: "webView", "backButton".
class LSAdViewController final : public LSBaseViewController, public ProductReturnPage {
    Q_OBJECT
    Q_PROPERTY(QString advertiseUrl READ advertiseUrl WRITE setAdvertiseUrl)
public:
    static inline const QString kAnalyticsEvent = QStringLiteral("advertising_iOS");
    static inline const QString kReloadNotification = QStringLiteral("adview");
    static inline const QString kReloadTitle = QStringLiteral("详情");
    static inline const QString kOfflinePage = QStringLiteral("404");

    explicit LSAdViewController(QObject* parent = nullptr);
    ~LSAdViewController() override;

    QString advertiseUrl() const { return m_advertiseUrl; }
    void setAdvertiseUrl(const QString& advertiseUrl) { m_advertiseUrl = advertiseUrl; }
    bool shouldRef() const { return m_shouldRef; }
    void setShouldRef(bool shouldRef) { m_shouldRef = shouldRef; }
    WebView* webView() const;
    WebViewBridge* bridge() const;

    void loadUrl();
    void refill(const Notification& notification);
    void back();
    // One message of the page's scripts: a text (its command is the text up to the first "_") or
    // a dictionary (its command is "toPage", its other keys the command's fields).
    void handleMessage(const QVariant& message);

    // The command of a script message, "" when it has none.
    static QString commandOf(const QVariant& message);
    // The order line of a "toOrderPage" message, or nothing when the buyer's allowance is used up.
    static std::optional<QVariantMap> orderLine(const QVariantMap& message);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showOfflinePage();
    void backToMall();
    void openProduct(const QVariantMap& fields);
    void openOrder(const QVariantMap& fields);
    void hideBusy();

    QString m_advertiseUrl;
    bool m_shouldRef = false;
    bool m_busyShown = false;
    QPointer<WebView> m_webView;
    QPointer<QPushButton> m_backButton;
    QPointer<WebViewBridge> m_bridge;
};
