#pragma once

#include <QUrl>

// The one rule for addresses that come from outside data (a server's reply, a push message, a
// page): the app loads them only from the web, over http or https. Resources ("qrc:"), local files
// ("file:") and inline data ("data:") are the app's own to name; an outside address never makes
// it read or show one.
namespace WebAddress {

bool isWeb(const QUrl& url);

} // namespace WebAddress
