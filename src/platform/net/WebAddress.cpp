/*
 * Accepts a URL by its scheme alone, in any letter case; a relative URL has no scheme and is
 * refused.
 */
#include "WebAddress.h"

namespace WebAddress {

bool isWeb(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

} // namespace WebAddress
