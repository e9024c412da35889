/*
 * Puts three small HTML pages on an HTTP server as GET routes. Two are built once, when serve()
 * runs, and link to each other; the third is built at each request and carries a delay.
 */
#include "DemoWebPages.h"

#include "SimHttpServer.h"

namespace {
SimResponse page(const QString& title, const QString& body) {
    // The title fills both places of %1. Title and body go into one arg() call, so a "%2" within
    // the title is not taken for a place to fill.
    const QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                        "<body><h2>%1</h2>%2</body></html>")
                             .arg(title, body);
    return SimResponse::bytes(html.toUtf8(), QByteArrayLiteral("text/html; charset=utf-8"));
}
} // namespace

namespace DemoWebPages {

void serve(SimHttpServer& server) {
    const SimResponse rent = page(QStringLiteral("栖木房产 · 房屋租售"),
                                  QStringLiteral("<p>栖木花园一期1栋1单元202室 出租 3200元/月</p>"
                                                 "<p>竹溪苑1幢2单元301室 出售 268万</p>"
                                                 "<p><a href=\"/consult.html\">业务咨询</a></p>"));
    // The handler keeps its own copy of the page, since rent is gone once serve() returns.
    server.route(QStringLiteral("GET"), QStringLiteral("/house/rentAndSale.html"),
                 [rent](const SimRequest&) { return rent; });
    const SimResponse consult =
        page(QStringLiteral("业务咨询"),
             QStringLiteral("<p>物业服务热线：0571-86001001（9:00-18:00）</p>"
                            "<p><a href=\"/house/rentAndSale.html\">房屋租售</a></p>"));
    server.route(QStringLiteral("GET"), QStringLiteral("/consult.html"),
                 [consult](const SimRequest&) { return consult; });
    server.route(QStringLiteral("GET"), QStringLiteral("/slow.html"), [](const SimRequest&) {
        SimResponse slow = page(QStringLiteral("慢页面"), QStringLiteral("<p>终于到了</p>"));
        slow.delayMs = kSlowMs;
        return slow;
    });
}

} // namespace DemoWebPages
