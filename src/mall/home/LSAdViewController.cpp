/*
 * Shows one web address full screen and acts on the messages its page sends back. An appearance
 * leads to loadUrl or, without network, to the offline page, until openProduct sets m_shouldRef
 * and later appearances keep the content. The bridge is given isOperatorPage to judge the sending
 * page, and handleMessage then picks the action by commandOf. m_busyShown records whether this
 * page's indicator is up, so that the end of a load, its failure, leaving the page and destruction
 * can each call hideBusy. Loading needs the web view from viewDidLoad and does nothing before
 * that.
 */
#include "LSAdViewController.h"

#include "mall/catalog/product/LSShopViewController.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/EndpointTable.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/WebView.h"
#include "platform/services/WebViewBridge.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "property/WebPageSupport.h"
#include "shell/LSRequestObj.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "ui/PopCancel.h"
#include "ui/RequestIndicator.h"

#include <QEvent>
#include <QPushButton>
#include <QUrl>

namespace {
const QString kToPage = QStringLiteral("toPage");
const QString kLogin = QStringLiteral("login");
const QString kAddress = QStringLiteral("shdz");
const QString kMall = QStringLiteral("pvcs");
const QString kProductDetail = QStringLiteral("toProductDetailPage");
const QString kOrder = QStringLiteral("toOrderPage");
constexpr int kMallTab = 1;
const QRect kBackButtonFrame(8, 24, 36, 36);

// The pages whose messages the bridge takes: the operator's own web and advert servers, never a
// page an advert links or redirects to.
bool isOperatorPage(const QUrl& page) {
    const QString scheme = page.scheme().toLower();
    // Other schemes are refused before a host is compared, which includes the qrc address of the
    // offline page.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    // An address without a port counts as its scheme's default: an https page with no port matches
    // a server on 443, but not one on 8443.
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    for (const EndpointTable::Server server : {EndpointTable::Server::Web, EndpointTable::Server::Advert}) {
        // Host and port must match the same server; the host of one with the port of the other is
        // not enough.
        if (page.host().compare(EndpointTable::host(server), Qt::CaseInsensitive) == 0 &&
            page.port(defaultPort) == EndpointTable::port(server))
            return true;
    }
    return false;
}
} // namespace

LSAdViewController::LSAdViewController(QObject* parent)
    : LSBaseViewController(parent) {
    // The page shows no tab bar while it is on screen.
    setHidesBottomBarWhenPushed(true);
}

WebView* LSAdViewController::webView() const {
    return m_webView;
}

WebViewBridge* LSAdViewController::bridge() const {
    return m_bridge;
}

LSAdViewController::~LSAdViewController() {
    // The observer's lambda holds a plain pointer to this page, so it has to be removed before the
    // object is gone.
    NotificationCenter::defaultCenter()->removeObserver(this);
    hideBusy();
}

void LSAdViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    m_webView = WebPageSupport::makeWebView(this);
    m_webView->setGeometry(0, 0, Screen::width(), Screen::height());
    view()->installEventFilter(this);
    // The observer stays until the destructor, so the notification also reloads a page that lies
    // under others in the stack.
    NotificationCenter::defaultCenter()->addObserver(
        this, kReloadNotification, [this](const Notification& notification) { refill(notification); });
    // The bar stays hidden on this page: the back button of the page's own layout is what shows.
    PopCancel::initPopToViewcontroller(this, false);
    auto* backButton = new QPushButton(view());
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setIcon(QIcon(Image::named(QStringLiteral("backBarBtn"))));
    backButton->setStyleSheet(QStringLiteral("QPushButton { background: rgba(0, 0, 0, 90); border: none; "
                                             "border-radius: 18px; }"));
    backButton->setGeometry(kBackButtonFrame);
    connect(backButton, &QPushButton::clicked, this, &LSAdViewController::back);
    // The web view covers the whole screen, so the button has to be stacked above it to be seen
    // and tapped.
    backButton->raise();
    m_backButton = backButton;

    // The callback holds the page weakly: a message that arrives after the page is gone is
    // dropped.
    QPointer<LSAdViewController> self(this);
    m_bridge = new WebViewBridge(
        m_webView, isOperatorPage,
        [self](const QVariant& message) {
            if (self) self->handleMessage(message);
        },
        this);
    connect(m_bridge, &WebViewBridge::webViewDidFinishLoad, this, &LSAdViewController::hideBusy);
    // A failed load keeps what the view shows, but nobody should have to cancel the indicator.
    connect(m_bridge, &WebViewBridge::webViewDidFailLoad, this, &LSAdViewController::hideBusy);
}

bool LSAdViewController::eventFilter(QObject* watched, QEvent* event) {
    // isViewLoaded is asked first so that view() is not called before the view exists. The new
    // size comes from the screen, not from the event, and the event still goes on to the base
    // class.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize && m_webView) {
        m_webView->setGeometry(0, 0, Screen::width(), Screen::height());
        if (m_backButton) m_backButton->raise();
    }
    return LSBaseViewController::eventFilter(watched, event);
}

void LSAdViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    // viewWillDisappear shows the bar again for the next page, so it must be hidden at each
    // appearance and not just once in viewDidLoad.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    // Returning from a product page ends here: no load, no indicator, no analytics event.
    if (m_shouldRef) return;
    if (LSRequestObj::defaultHelper()->IsEnableIntent())
        loadUrl();
    else
        showOfflinePage();
}

void LSAdViewController::viewWillDisappear(bool animated) {
    LSBaseViewController::viewWillDisappear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    // The load may still be running, and its indicator must not stay over the next page.
    hideBusy();
}

void LSAdViewController::loadUrl() {
    if (!m_webView) return;
    const QString address = WebPageSupport::withHttpScheme(m_advertiseUrl);
    // Sent once per load, so a return to the page or a reload notification counts again. The
    // address is the completed one that is also loaded.
    AnalyticsClient::shared()->event(kAnalyticsEvent, {{QStringLiteral("url"), address}});
    QPointer<LSAdViewController> self(this);
    // Cancelling only hides the indicator: the load goes on.
    ProgressHUD::show(QString(), RequestIndicator::kBusyStatus, [self] {
        // After a cancel hideBusy finds the flag false and dismisses nothing, so it cannot close
        // an indicator shown by someone else since.
        if (self) self->m_busyShown = false;
    });
    // Set before the load starts: if the load ended while the flag was still false, hideBusy would
    // return early and the indicator would stay.
    m_busyShown = true;
    m_webView->loadRequest(QUrl(address));
}

void LSAdViewController::showOfflinePage() {
    if (!m_webView) return;
    const QString path = Bundle::mainBundle()->pathForResource(kOfflinePage, QStringLiteral("html"));
    // A resource path such as ":/404.html" becomes the address "qrc:/404.html".
    m_webView->loadAppPage(QUrl(QStringLiteral("qrc") + path));
}

void LSAdViewController::hideBusy() {
    // The end of a load and leaving the page may both call this; the second call does nothing.
    if (!m_busyShown) return;
    m_busyShown = false;
    ProgressHUD::dismiss(this);
}

void LSAdViewController::refill(const Notification& notification) {
    // The new address replaces the old one for later appearances too. It loads even when
    // m_shouldRef is set, because only viewWillAppear looks at that flag.
    m_advertiseUrl = Foundation::textOf(notification.userInfo.value(QStringLiteral("redictURL")));
    setTitle(kReloadTitle);
    loadUrl();
}

void LSAdViewController::back() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// --- the page's messages ---

QString LSAdViewController::commandOf(const QVariant& message) {
    if (message.typeId() == QMetaType::QVariantMap) return Foundation::textOf(message.toMap().value(kToPage));
    if (message.typeId() != QMetaType::QString) return QString();
    const QString text = message.toString();
    // "login_1" gives "login". Without an underscore indexOf returns -1 and left(-1) returns the
    // whole text, so plain "login" works as well; "_x" gives an empty command.
    return text.left(text.indexOf(QLatin1Char('_')));
}

void LSAdViewController::handleMessage(const QVariant& message) {
    const QString command = commandOf(message);
    // The product and order commands need the fields of a dictionary; as bare texts they do nothing.
    const bool withFields = message.typeId() == QMetaType::QVariantMap;
    const QVariantMap fields = message.toMap();
    if (command == kLogin) {
        getAppDelegate()->logoutToRoot(QString(), QString());
    } else if (command == kMall) {
        backToMall();
    } else if (command == kProductDetail && withFields) {
        openProduct(fields);
    } else if (command == kOrder && withFields) {
        openOrder(fields);
    }
    // "shdz" and anything else: nothing.
}

void LSAdViewController::backToMall() {
    NavigationController* navigation = navigationController();
    Window* window = getAppDelegate()->window();
    // Null when there is no window or its root is not a tab bar; then only the pop below happens.
    auto* tabBar = window ? qobject_cast<TabBarController*>(window->rootViewController()) : nullptr;
    // Decided before the pop, while the page still exists. When the mall tab is already selected,
    // no notification is posted.
    const bool selectMall = tabBar && tabBar->selectedIndex() != kMallTab;
    // This page leaves the stack here: nothing of it is used afterwards.
    if (navigation) navigation->popToRootViewControllerAnimated(true);
    // Through the tab bar's own selection, so that its bottom buttons follow.
    if (selectMall)
        NotificationCenter::defaultCenter()->post(NotificationNames::TabbarSeletedButton, kMallTab);
}

void LSAdViewController::openProduct(const QVariantMap& fields) {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    // Set only after the navigation check, so a message that opens nothing does not stop the next
    // appearance from loading.
    m_shouldRef = true;
    auto* page = new LSShopViewController;
    page->setProductId(fields.value(QStringLiteral("productId")));
    page->setActivitiesId(fields.value(QStringLiteral("activitiesId")));
    page->setSkuCode(fields.value(QStringLiteral("skuCode")));
    navigation->pushViewController(page, true);
}

std::optional<QVariantMap> LSAdViewController::orderLine(const QVariantMap& message) {
    QVariantMap line;
    const auto copy = [&message, &line](const char* from, const char* to) {
        const QString key = QLatin1String(from);
        // A field absent from the message stays absent from the line, while one present with a
        // null value is copied as it is.
        if (message.contains(key)) line.insert(QLatin1String(to), message.value(key));
    };
    copy("activitiesId", "activitiesId");
    const qint64 preferential = Values::integer(message, "activitiesPreferentialNumber");
    // -1 is passed on as the limit without reading userBuyNumber; other values are reduced by what
    // the buyer already has.
    if (preferential == -1) {
        line.insert(QStringLiteral("limitCount"), QStringLiteral("-1"));
    } else {
        const qint64 allowance =
            Numbers::saturatedSubtract(preferential, Values::integer(message, "userBuyNumber"));
        // A preferential number of 5 with 2 bought gives limitCount "3"; 2 with 2 bought gives 0,
        // and no line is made.
        if (allowance < 1) return std::nullopt;
        line.insert(QStringLiteral("limitCount"), QString::number(allowance));
    }
    line.insert(QStringLiteral("activitiesType"), QStringLiteral("zx"));
    line.insert(QStringLiteral("isZXActivitie"), QStringLiteral("Y"));
    copy("pic", "mobileUrl");
    copy("productId", "productId");
    copy("activitiesProductName", "productName");
    copy("activitiesProductPrice", "productPrice");
    line.insert(QStringLiteral("productQuantity"), QStringLiteral("1"));
    copy("skuCode", "productSpecificationsCode");
    copy("groupName", "productSpecificationsGroupName");
    line.insert(QStringLiteral("productStatus"), QStringLiteral("up"));
    line.insert(QStringLiteral("shoppingCartId"), QStringLiteral(""));
    const qint64 stock = Numbers::saturatedSubtract(Values::integer(message, "activitiesAllNumber"),
                                                    Values::integer(message, "activitiesBuyNumber"));
    // 100 in all with 40 bought gives stock "60". At 0 or below the line is returned without the
    // keys "stock" and "shakeData".
    if (stock > 0) {
        line.insert(QStringLiteral("stock"), QString::number(stock));
        line.insert(QStringLiteral("shakeData"), QStringLiteral(""));
    }
    return line;
}

void LSAdViewController::openOrder(const QVariantMap& fields) {
    NavigationController* navigation = navigationController();
    const std::optional<QVariantMap> line = orderLine(fields);
    // Both checks come before the page is created, so a used-up allowance or a missing navigation
    // leaves no page behind.
    if (!navigation || !line) return;
    auto* page = new LSCurrentBuyViewController;
    page->setProducts({*line});
    // The line's quantity is fixed at "1", so the price of one product is also the price of the
    // order.
    page->setOrderPrice(Money::fromFen(fields, "activitiesProductPrice"));
    page->setIsZxLimit(true);
    // m_shouldRef is not touched here: coming back from the order loads the address again, unless
    // a product page was opened earlier.
    navigation->pushViewController(page, true);
}
