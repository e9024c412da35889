/*
 * Builds three fixed advert pages whose buttons send script messages to the app, and registers a
 * GET route for each. Every page comes from one template that also carries the script for pressing
 * a button by query. The pages are built once, when the routes are set up, and each handler
 * returns its stored copy whatever the request holds.
 */
#include "sim/estate/DemoAdvertPages.h"

#include "sim/http/SimHttpServer.h"

namespace {
// The message is a JavaScript expression, not bare text: a string needs its own single quotes, as
// in "'pvcs'", and an object is written as a literal.
struct Button {
    const char* id;
    const char* title;
    const char* message; // the script text sent
};

// A page of buttons, each sending its message; "?press=<id>" presses one after the load.
SimResponse buttonPage(const QString& title, const QString& text, std::initializer_list<Button> buttons) {
    // Escaping keeps the message inside the double-quoted onclick attribute; the browser undoes it
    // before running the script. All values go into one arg call, so a "%1" within a value would
    // not be replaced in turn.
    QString body;
    for (const Button& button : buttons)
        body += QStringLiteral("<p><button id=\"%1\" style=\"font-size:16px;padding:8px 16px\" "
                               "onclick=\"appBridge.send(%3)\">%2</button></p>")
                    .arg(QLatin1String(button.id), QString::fromUtf8(button.title),
                         QString::fromUtf8(button.message).toHtmlEscaped());
    // The title and text go in as raw HTML, which the market page needs for its link. An id that
    // matches no button presses nothing.
    return SimResponse::page(title,
                             QStringLiteral("<h2>%1</h2><p>%2</p>%3"
                                            "<script>window.addEventListener('load', function () {"
                                            "var id = new URLSearchParams(location.search).get('press');"
                                            "var button = id && document.getElementById(id);"
                                            "if (button) button.click();});</script>")
                                 .arg(title, text, body),
                             QStringLiteral("padding:56px 16px 16px"));
}

// The cherry activity of the demo mall: 5 for each buyer (2 bought), 50 in all (12 sold).
const char kBuyCherries[] =
    "{toPage: 'toOrderPage', activitiesId: 'act01', activitiesPreferentialNumber: 5, userBuyNumber: 2, "
    "pic: '/mall/product-cherry.png', productId: 'p1012', activitiesProductName: '智利车厘子', "
    "activitiesProductPrice: 7990, skuCode: 'p1012-1', groupName: 'JJ级1kg', activitiesAllNumber: 50, "
    "activitiesBuyNumber: 12}";
const char kCherryDetail[] =
    "{toPage: 'toProductDetailPage', productId: 'p1012', activitiesId: 'act01', skuCode: 'p1012-1'}";
} // namespace

namespace DemoAdvertPages {

void serve(SimHttpServer& server) {
    const SimResponse market = buttonPage(
        QStringLiteral("春日邻里市集"),
        QStringLiteral("本周六 9:00-12:00，栖木花园中心花园。<a href=\"/ad/flash.html\">车厘子限时抢购</a>"),
        {{"pvcsText", "回到商城", "'pvcs'"},
         {"pvcsUnderscore", "商城首页", "'pvcs_market'"},
         {"pvcsObject", "去商城逛逛", "{toPage: 'pvcs'}"},
         {"product", "看看车厘子", kCherryDetail},
         {"login", "重新登录", "'login'"},
         {"address", "收货地址", "'shdz'"}});
    server.route(QStringLiteral("GET"), QStringLiteral("/ad/market.html"),
                 [market](const SimRequest&) { return market; });
    // The price in this text repeats the one in kBuyCherries, 7990 in hundredths for 79.90, and
    // the limit of 5 is there too; change them together.
    const SimResponse flash = buttonPage(QStringLiteral("车厘子限时抢购"),
                                         QStringLiteral("智利车厘子 JJ级1kg，活动价79.90元，每人限购5件。"),
                                         {{"buy", "立即抢购", kBuyCherries},
                                          {"detail", "查看详情", kCherryDetail},
                                          {"mall", "回到商城", "'pvcs'"}});
    server.route(QStringLiteral("GET"), QStringLiteral("/ad/flash.html"),
                 [flash](const SimRequest&) { return flash; });
    const SimResponse lucky =
        buttonPage(QStringLiteral("幸运大转盘"), QStringLiteral("每天一次，转出社区好礼。"),
                   {{"mall", "回到商城", "'pvcs'"}});
    server.route(QStringLiteral("GET"), QStringLiteral("/ad/lucky.html"),
                 [lucky](const SimRequest&) { return lucky; });
}

} // namespace DemoAdvertPages
