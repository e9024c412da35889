#pragma once

class SimHttpServer;

// The pages of the operator's web server in the sandbox, for the app's web pages: the house
// rent-and-sale site "/house/rentAndSale.html", the business consultation "/consult.html" (both
// with titles and a link between them), the partner article "/partner.html", the life-payment page
// "/lifePay.html", the demo mall's advert pages ("/market.html", "/fruit.html", "/cleaning.html", and
// those under "/ad/" that talk back to the app, DemoAdvertPages) and
// "/slow.html", which answers after 70 s (past the web view's 60 s time-out). Any other path gets the
// server's 404.
namespace DemoWebPages {

constexpr int kSlowMs = 70000;

void serve(SimHttpServer& server);

} // namespace DemoWebPages
