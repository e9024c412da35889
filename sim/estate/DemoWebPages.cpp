/*
 * Registers the sandbox's fixed web pages as GET routes on the server it is given. Most responses
 * are built once, while serve() runs, and each route's lambda keeps its own copy, so a request
 * only hands back a ready page and nothing refers to serve()'s local variables afterwards. The
 * slow page is built anew at each request.
 */
#include "sim/estate/DemoWebPages.h"

#include "sim/estate/DemoAdvertPages.h"
#include "sim/http/SimHttpServer.h"

namespace {
// The title serves as both the page title and the heading. The two-argument arg() fills both
// places in one pass, so a "%1" inside the title or body would stay as it is. The body goes in as
// ready HTML.
SimResponse page(const QString& title, const QString& body) {
    return SimResponse::page(title, QStringLiteral("<h2>%1</h2>%2").arg(title, body));
}
} // namespace

namespace DemoWebPages {

void serve(SimHttpServer& server) {
    const SimResponse rent = page(QStringLiteral("栖木房产 · 房屋租售"),
                                  QStringLiteral("<p>栖木花园一期1栋1单元202室 出租 3200元/月</p>"
                                                 "<p>竹溪苑1幢2单元301室 出售 268万</p>"
                                                 "<p><a href=\"/consult.html\">业务咨询</a></p>"));
    server.route(QStringLiteral("GET"), QStringLiteral("/house/rentAndSale.html"),
                 [rent](const SimRequest&) { return rent; });
    const SimResponse consult =
        page(QStringLiteral("业务咨询"),
             QStringLiteral("<p>物业服务热线：0571-86001001（9:00-18:00）</p>"
                            "<p><a href=\"/house/rentAndSale.html\">房屋租售</a></p>"));
    server.route(QStringLiteral("GET"), QStringLiteral("/consult.html"),
                 [consult](const SimRequest&) { return consult; });
    const SimResponse partner = page(QStringLiteral("栎邻居合伙人"),
                                     QStringLiteral("<p>成为社区合伙人，和邻居一起经营身边的小生意。</p>"
                                                    "<p>报名电话：0571-86001002</p>"));
    server.route(QStringLiteral("GET"), QStringLiteral("/partner.html"),
                 [partner](const SimRequest&) { return partner; });
    const SimResponse lifePay =
        page(QStringLiteral("生活缴费"), QStringLiteral("<p>水费、电费、燃气费，在线缴纳。</p>"
                                                        "<p>缴费服务由合作机构提供。</p>"));
    server.route(QStringLiteral("GET"), QStringLiteral("/lifePay.html"),
                 [lifePay](const SimRequest&) { return lifePay; });
    // The pages the demo mall's adverts open.
    const std::pair<const char*, const char*> adverts[] = {
        {"/market.html",
         "<p>春日邻里市集：本周六 9:00-12:00，栖木花园中心花园。</p><p>二手好物、手作小吃、亲子游戏。</p>"},
        {"/fruit.html", "<p>当季水果满60元包邮，社区超市当日送达。</p>"},
        {"/cleaning.html", "<p>家政保洁首单8折，竹溪苑住户专享。</p>"},
    };
    const QStringList titles{QStringLiteral("春日邻里市集"), QStringLiteral("当季水果"),
                             QStringLiteral("家政保洁")};
    // Titles and adverts are matched by index, so both lists must keep the same order and length,
    // and the bound is that length: index 1 gives "/fruit.html" the title "当季水果".
    for (int i = 0; i < 3; ++i) {
        // The bodies are narrow literals with Chinese text, so they are read as UTF-8; the paths
        // are plain ASCII.
        const SimResponse advert = page(titles.at(i), QString::fromUtf8(adverts[i].second));
        server.route(QStringLiteral("GET"), QString::fromLatin1(adverts[i].first),
                     [advert](const SimRequest&) { return advert; });
    }
    DemoAdvertPages::serve(server);
    server.route(QStringLiteral("GET"), QStringLiteral("/slow.html"), [](const SimRequest&) {
        SimResponse slow = page(QStringLiteral("慢页面"), QStringLiteral("<p>终于到了</p>"));
        // The delay is in milliseconds; at 60000 or less the web view's time-out would no longer
        // be sure to come first.
        slow.delayMs = kSlowMs;
        return slow;
    });
}

} // namespace DemoWebPages
