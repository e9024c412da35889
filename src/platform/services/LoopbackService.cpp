/*
 * Reads a service address from an environment variable and accepts only http on a numeric loopback
 * address with a port.
 */
#include "LoopbackService.h"

#include <QHostAddress>

namespace LoopbackService {

bool isNamed(const char* variable) {
    return !qEnvironmentVariableIsEmpty(variable);
}

QUrl address(const char* variable) {
    const QString named = qEnvironmentVariable(variable).trimmed();
    if (named.isEmpty()) return {};
    QUrl url =
        QUrl::fromUserInput(named.contains(QLatin1String("://")) ? named : QStringLiteral("http://") + named);
    // QHostAddress looks up no names, so "localhost" gives a null address and is refused.
    const QHostAddress host(url.host());
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.port() <= 0 || !host.isLoopback())
        return {};
    url.setPath(QString());
    url.setQuery(QString());
    return url;
}

} // namespace LoopbackService
