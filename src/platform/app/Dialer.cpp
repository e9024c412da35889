/*
 * Checks telephone addresses and records the numbers to call. openURL() strips the scheme, decodes
 * and checks the number, then hands it to call(), which does no check of its own.
 */
#include "Dialer.h"

#include "platform/foundation/ActObserver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"

#include <QUrl>

Dialer* Dialer::shared() {
    return Singleton<Dialer>::instance();
}

namespace {
// A number as a "tel:" address may carry it: digits and the dialling signs, at least one digit.
bool isPhoneNumber(const QString& number) {
    static const QString signs = QStringLiteral("+*#,;-(). ");
    bool digit = false;
    for (const QChar c : number) {
        // ASCII digits only; QChar::isDigit() would let digits of other scripts through.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (!signs.contains(c))
            return false;
    }
    return digit;
}
} // namespace

bool Dialer::openURL(const QString& address) {
    for (const QString& scheme : {QStringLiteral("tel:"), QStringLiteral("telprompt:")}) {
        if (!address.startsWith(scheme, Qt::CaseInsensitive)) continue;
        // Decoded before the check, so "tel:%2B123" is tested and recorded as "+123".
        const QString number = QUrl::fromPercentEncoding(address.mid(scheme.size()).toUtf8());
        if (!isPhoneNumber(number)) {
            Log::write(QStringLiteral("dialer: refused ") + address);
            return false;
        }
        call(number);
        return true;
    }
    return false;
}

void Dialer::call(const QString& number) {
    qCInfo(Log::areaOf(__FILE__), "dialer: call %s", qPrintable(number));
    ActObserver::acted();
    // Appended before the signal, so a slot on dialed() already finds it as lastNumber().
    m_numbers.append(number);
    Q_EMIT dialed(number);
}
