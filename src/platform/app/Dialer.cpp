#include "Dialer.h"

#include "platform/foundation/Singleton.h"

Dialer* Dialer::shared() {
    return Singleton<Dialer>::instance();
}

bool Dialer::openURL(const QString& address) {
    for (const QString& scheme : {QStringLiteral("tel:"), QStringLiteral("telprompt:")}) {
        if (address.startsWith(scheme, Qt::CaseInsensitive)) {
            call(address.mid(scheme.size()));
            return true;
        }
    }
    return false;
}

void Dialer::call(const QString& number) {
    qInfo("dialer: call %s", qPrintable(number));
    m_numbers.append(number);
    Q_EMIT dialed(number);
}
