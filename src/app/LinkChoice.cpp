/*
 * Chooses how the app reaches the smart-home gateway and records the choice in the delegate's link
 * state. A login notification and a network change both lead to scanSerViceAp, which reads the
 * kind of network and starts the broker link, the local probe or both. When the stored gateway
 * flag is not "1", queryCloudForGateway asks first and its callbacks finish the choice later, so
 * they check that this object still exists and that the house is still the current one.
 */
#include "LinkChoice.h"

#include "BrokerSession.h"

#include "gateway/PVAPTypeTester.h"
#include "gateway/PVSHAPHelper.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/AppHTTPClient.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

LinkChoice::LinkChoice(PVAppDelegate* delegate, BrokerSession* session, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_session(session) {}

void LinkChoice::MQTTLogin(const Notification* notification) {
    Q_UNUSED(notification);
    m_delegate->setNoNetWork(false);
    scanSerViceAp(QStringLiteral("0"));
}

// The argument changes nothing: the "0" from MQTTLogin and the "1" from reachabilityChangedApp
// take the same path.
void LinkChoice::scanSerViceAp(const QVariant& argument) {
    Q_UNUSED(argument);
    // A user without a bound house has no smart-home link: one left from a house since unbound
    // closes.
    if (UserInfoHelper::share()->getBindInfo().isEmpty()) {
        m_session->closeMqttLink();
        return;
    }
    m_delegate->setBConnected(false);
    const QString net = PVSHCommonMSg::share()->GetCurrntNet();
    // A network name that none of the branches lists leaves the link mode as it was, with only
    // bConnected cleared.
    if (net == QLatin1String("localWifi")) {
        m_delegate->setServerOrWifi(PVAppDelegate::kLinkWifi);
        PVAPTypeTester::sharedInstance()->testApConnectLocal();
    } else if (net == QLatin1String("notNetwork")) {
        m_delegate->setNoNetWork(true);
        NotificationCenter::defaultCenter()->post(NotificationNames::APNetworkChang,
                                                  QStringLiteral("noNetwork"));
    } else if (net == QLatin1String("3G") || net == QLatin1String("wifi")) {
        const bool onWifi = net == QLatin1String("wifi");
        // Not known to have a gateway: the cloud says. A flag that holds nothing yet (the first
        // launch after an update, before the launch writes "0") is not known either: without the
        // query nothing would write "1" for the link that comes up.
        if (PVSHAPHelper::apExists() != QLatin1String("1")) {
            queryCloudForGateway(onWifi);
        } else {
            // With a known gateway the broker link starts at once; on Wi-Fi the local probe runs
            // as well, while on "3G" the broker is the only way tried.
            m_delegate->setServerOrWifi(PVAppDelegate::kLinkServer);
            m_session->MQTTLoginServer();
            if (onWifi) PVAPTypeTester::sharedInstance()->testApConnectLocal();
        }
    }
}

void LinkChoice::queryCloudForGateway(bool thenProbe) {
    const QString houseKey = PVSHCommonMSg::share()->getSHUserID();
    const QVariantMap body{{QStringLiteral("method"), QStringLiteral("query_ap")},
                           {QStringLiteral("house_id"), houseKey}};
    QPointer<LinkChoice> self(this);
    // The answer is about the house asked for: once another is current (or none), the link
    // choice made for that one holds.
    const auto stillCurrent = [houseKey] {
        if (PVSHCommonMSg::share()->getSHUserID() == houseKey) return true;
        Log::write(QStringLiteral("gateway query: the answer for the house before is dropped"));
        return false;
    };
    AppHTTPClient::shareSmartHomeBindAP()->postMethod(
        QStringLiteral("query"), body,
        [self, thenProbe, stillCurrent](const QVariant& reply) {
            if (!self || !stillCurrent()) return;
            if (Foundation::describe(reply.toMap().value(QStringLiteral("ret"))) == QLatin1String("200")) {
                self->m_delegate->setServerOrWifi(PVAppDelegate::kLinkServer);
                self->m_session->MQTTLoginServer();
                PVSHAPHelper::saveAPExists(QStringLiteral("1"));
            } else {
                // Any flag other than "1" makes the next scanSerViceAp on "3G" or "wifi" ask the
                // cloud again, so a "0" is not final.
                PVSHAPHelper::saveAPExists(QStringLiteral("0"));
                self->m_delegate->setServerOrWifi(PVAppDelegate::kLinkNoNetWork);
            }
            if (thenProbe) PVAPTypeTester::sharedInstance()->testApConnectLocal();
        },
        [self, thenProbe, stillCurrent](const QString& failure) {
            Log::write(QStringLiteral("gateway query: %1").arg(failure));
            // The house is checked before the object: a failed query for the current house stores
            // "0" even when this LinkChoice is gone, and only the steps after that are skipped.
            if (!stillCurrent()) return;
            PVSHAPHelper::saveAPExists(QStringLiteral("0"));
            if (!self) return;
            self->m_delegate->setServerOrWifi(PVAppDelegate::kLinkNoNetWork);
            if (thenProbe) PVAPTypeTester::sharedInstance()->testApConnectLocal();
        },
        false);
}

void LinkChoice::reachabilityChangedApp(const Notification* notification) {
    Q_UNUSED(notification);
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        m_delegate->setNoNetWork(false);
        scanSerViceAp(QStringLiteral("1"));
        if (Reachability::networkStatus() == Reachability::ReachableViaWiFi) {
            const QVariantMap now = m_delegate->getWifiMac();
            const QVariantMap before = m_delegate->wifiDic();
            // Either value is enough: the same SSID with another BSSID counts as a different
            // network.
            if (now.value(QStringLiteral("SSID")) != before.value(QStringLiteral("SSID")) ||
                now.value(QStringLiteral("BSSID")) != before.value(QStringLiteral("BSSID")))
                m_delegate->setWifiAndWifi(false);
            // Stored only after the comparison, which needs the network seen before.
            m_delegate->setWifiDic(now);
        } else {
            // With the stored network emptied, the next Wi-Fi that has an SSID counts as a
            // different one.
            m_delegate->setWifiDic(QVariantMap());
            m_delegate->setWifiAndWifi(false);
        }
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeNetWork);
    }
    // Outside the login check, so it is posted for a logged-out user too.
    NotificationCenter::defaultCenter()->post(NotificationNames::KWifiOpenDoorNotification);
}
