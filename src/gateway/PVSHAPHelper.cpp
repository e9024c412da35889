/*
 * Keeps the gateway address and the connection flag in user defaults through static methods, so no
 * object is needed. The flag for a known gateway takes another path: it is read and written
 * through CurrentHouse, which owns its storage, and not under a key of this helper.
 */
#include "PVSHAPHelper.h"

#include "platform/foundation/UserDefaults.h"
#include "store/CurrentHouse.h"

namespace {
const QString kHost = QStringLiteral("host");
const QString kApIsConnect = QStringLiteral("apIsConnect");
} // namespace

void PVSHAPHelper::saveHost(const QString& host) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(host, kHost);
    defaults->synchronize();
}

QString PVSHAPHelper::getHost() {
    return UserDefaults::standardUserDefaults()->stringForKey(kHost);
}

void PVSHAPHelper::saveAPConnectStatus(bool connected) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setBool(connected, kApIsConnect);
    defaults->synchronize();
}

bool PVSHAPHelper::getApConnectStatus() {
    return UserDefaults::standardUserDefaults()->boolForKey(kApIsConnect);
}

QString PVSHAPHelper::apExists() {
    return CurrentHouse::apExists();
}

void PVSHAPHelper::saveAPExists(const QString& value) {
    CurrentHouse::setAPExists(value);
}
