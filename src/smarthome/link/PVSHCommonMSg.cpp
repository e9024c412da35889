/*
 * Answers small questions for the smart-home pages from stored and platform state. Nothing read
 * here is kept in the object: the network is asked again and the chosen house's two ids are
 * fetched from user defaults on each call, so both forms of the house key follow the same stored
 * pair. The status message and the user record are passed straight on to ProgressHUD and
 * UserInfoHelper.
 */
#include "PVSHCommonMSg.h"

#include "platform/foundation/Singleton.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ProgressHUD.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <memory>

namespace {
const int kHouseKeyLength = 20;
// The host the internet watcher asks about (no host is ever probed here; see Reachability).
const QString kProbeHost = QStringLiteral("www.baidu.com");
} // namespace

PVSHCommonMSg* PVSHCommonMSg::share() {
    return Singleton<PVSHCommonMSg>::instance();
}

void PVSHCommonMSg::showStutaMsg(const QString& text) {
    ProgressHUD::showImage(QStringLiteral("public_showInfo"), text, 1.0);
}

QString PVSHCommonMSg::GetCurrntNet() {
    const std::unique_ptr<Reachability> host(Reachability::reachabilityWithHostName(kProbeHost));
    switch (host->currentReachabilityStatus()) {
    case Reachability::ReachableViaWiFi:
        return QStringLiteral("wifi");
    case Reachability::ReachableViaWWAN:
        return QStringLiteral("3G");
    case Reachability::NotReachable:
        // Leaves the switch instead of returning, so the local Wi-Fi question is put only when the
        // host is out of reach.
        break;
    }
    const std::unique_ptr<Reachability> local(Reachability::reachabilityForLocalWiFi());
    return local->currentReachabilityStatus() == Reachability::NotReachable ? QStringLiteral("notNetwork")
                                                                            : QStringLiteral("localWifi");
}

QString PVSHCommonMSg::getSHUserID() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    const QString joined = defaults->stringForKey(UserDefaultsKeys::ChooseRoomVID) +
                           defaults->stringForKey(UserDefaultsKeys::ChooseRoomID);
    if (joined.size() >= kHouseKeyLength) return joined;
    // The early return keeps this count at 1 or more. Ids "1234" and "56" join to 6 characters,
    // get 14 zeros and give "00000000000000123456".
    return QString(kHouseKeyLength - joined.size(), QLatin1Char('0')) + joined;
}

QString PVSHCommonMSg::getSHVidAndHid() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    // Both ids go into one arg call, which fills the places in a single pass, so a "%2" inside the
    // first id would stay as text.
    return QStringLiteral("%1_%2").arg(defaults->stringForKey(UserDefaultsKeys::ChooseRoomVID),
                                       defaults->stringForKey(UserDefaultsKeys::ChooseRoomID));
}

QVariantMap PVSHCommonMSg::getUserInfoAndBindInfo() {
    return UserInfoHelper::share()->getUserInfoAndBindInfo();
}
