#pragma once

class SimHttpServer;

// The web server's pages that the demo mall's adverts open and that talk back to the app through
// its script bridge (`appBridge.send`): "/ad/market.html" (a button for every command, as a text,
// as a text with "_" and as an object), "/ad/flash.html" (an activity product: buy it now, or its
// detail page) and "/ad/lucky.html" (the try-your-luck link). A query "press=<button id>" presses
// that button once the page has loaded, for tests.
namespace DemoAdvertPages {

void serve(SimHttpServer& server);

} // namespace DemoAdvertPages
