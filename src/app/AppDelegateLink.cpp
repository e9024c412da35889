// AppDelegate: the smart-home link's start: the link choice for the current house and the
// reachability handler. The probe for the gateway at home is PVAPTypeTester's, the MQTT connect
// AppDelegateMqtt.cpp's, the gateway's broadcasts AppDelegateBroadcast.cpp's.
#include "AppDelegate.h"

#include "gateway/PVAPTypeTester.h"
#include "gateway/PVSHAPHelper.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/AppHTTPClient.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

void AppDelegate::MQTTLogin(const Notification* notification) {
    Q_UNUSED(notification);
    m_noNetWork = false;
    scanSerViceAp(QStringLiteral("0"));
}

void AppDelegate::scanSerViceAp(const QVariant& argument) {
    Q_UNUSED(argument);
    // A user without a bound house has no smart-home link: one left from a house since unbound
    // closes.
    if (UserInfoHelper::share()->getBindInfo().isEmpty()) {
        closeMqttLink();
        return;
    }
    m_bConnected.store(false);
    const QString net = PVSHCommonMSg::share()->GetCurrntNet();
    if (net == QLatin1String("localWifi")) {
        setServerOrWifi(kLinkWifi);
        PVAPTypeTester::sharedInstance()->testApConnectLocal();
    } else if (net == QLatin1String("notNetwork")) {
        m_noNetWork = true;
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
            setServerOrWifi(kLinkServer);
            MQTTLoginServer();
            if (onWifi) PVAPTypeTester::sharedInstance()->testApConnectLocal();
        }
    }
}

void AppDelegate::queryCloudForGateway(bool thenProbe) {
    const QString houseKey = PVSHCommonMSg::share()->getSHUserID();
    const QVariantMap body{{QStringLiteral("method"), QStringLiteral("query_ap")},
                           {QStringLiteral("house_id"), houseKey}};
    QPointer<AppDelegate> self(this);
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
                self->setServerOrWifi(kLinkServer);
                self->MQTTLoginServer();
                PVSHAPHelper::saveAPExists(QStringLiteral("1"));
            } else {
                PVSHAPHelper::saveAPExists(QStringLiteral("0"));
                self->setServerOrWifi(kLinkNoNetWork);
            }
            if (thenProbe) PVAPTypeTester::sharedInstance()->testApConnectLocal();
        },
        [self, thenProbe, stillCurrent](const QString& failure) {
            Log::write(QStringLiteral("gateway query: %1").arg(failure));
            if (!stillCurrent()) return;
            PVSHAPHelper::saveAPExists(QStringLiteral("0"));
            if (!self) return;
            self->setServerOrWifi(kLinkNoNetWork);
            if (thenProbe) PVAPTypeTester::sharedInstance()->testApConnectLocal();
        },
        false);
}

void AppDelegate::reachabilityChangedApp(const Notification* notification) {
    Q_UNUSED(notification);
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        m_noNetWork = false;
        scanSerViceAp(QStringLiteral("1"));
        if (Reachability::networkStatus() == Reachability::ReachableViaWiFi) {
            const QVariantMap now = getWifiMac();
            if (now.value(QStringLiteral("SSID")) != m_wifiDic.value(QStringLiteral("SSID")) ||
                now.value(QStringLiteral("BSSID")) != m_wifiDic.value(QStringLiteral("BSSID")))
                m_wifiAndWifi = false;
            m_wifiDic = now;
        } else {
            m_wifiDic = QVariantMap();
            m_wifiAndWifi = false;
        }
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeNetWork);
    }
    NotificationCenter::defaultCenter()->post(NotificationNames::KWifiOpenDoorNotification);
}
