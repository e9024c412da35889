#include "PVSHAPHelper.h"

#include "platform/foundation/UserDefaults.h"
#include "store/UserDefaultsKeys.h"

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
    return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist);
}

void PVSHAPHelper::saveAPExists(const QString& value) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(value, UserDefaultsKeys::IsAPExist);
    defaults->synchronize();
}
