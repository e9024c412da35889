// What the gateway sends, through every reader of it: the sender's accumulation of an answer over
// the home network (PVSHCommonMSg, the input in two pieces), the MQTT message handler, the
// broadcast listener (alarms into the object store, the message list file and the unread total)
// and the probe's answer handler (PVAPTypeTester). The first byte says where the answer is cut;
// the rest is the message. Whatever the bytes, nothing crashes, and bytes that do not start with
// a whole JSON object (what follows one is not read) post nothing, store nothing and change no
// setting.
#include "FuzzSupport.h"
#include "app/AppDelegate.h"
#include "app/BrokerSession.h"
#include "app/GatewayBroadcastListener.h"
#include "gateway/PVAPTypeTester.h"
#include "gateway/PVSHAPHelper.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/EndpointTable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "sim/gateway/GatewayScript.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QScopeGuard>
#include <utility>

namespace {
const QString kHouseKey = QStringLiteral("00000000000000012301"); // village 12, house 301

QByteArray input(char cut, const QByteArray& message) {
    return cut + message;
}

// The resident at home in house 301 of village 12, with a gateway, once for the process.
void enterHouse() {
    // The probe's discovery goes to loopback, where nothing answers; its socket binds there too.
    EndpointTable::setDiscoveryBroadcastAddress(QStringLiteral("127.0.0.1"));
    EndpointTable::setListenAddress(QStringLiteral("127.0.0.1"));
    EndpointTable::setPort(EndpointTable::Port::GatewayDiscovery, 9);
    EndpointTable::setPort(EndpointTable::Port::GatewayProbeLocal, 0);
    UserInfoHelper::share()->saveUserInfoWith(
        {{QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), QStringLiteral("88")},
                                              {QStringLiteral("username"), QStringLiteral("demo")}}},
         {QStringLiteral("bind"),
          QVariantList{QVariantMap{{QStringLiteral("hid"), QStringLiteral("301")},
                                   {QStringLiteral("vid"), QStringLiteral("12")},
                                   {QStringLiteral("des"), QStringLiteral("青松小区")}}}}});
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(QStringLiteral("301"), UserDefaultsKeys::ChooseRoomID);
    defaults->setObject(QStringLiteral("12"), UserDefaultsKeys::ChooseRoomVID);
}

// After each input (and before the first): the readers' objects made anew (no wait, timer or buffer
// of the input is left), the rest of the app kept as launched once (its settings, the open object
// store), and what the input stored put back as the house had it: no alarm, no message list, no
// gateway host, the gateway known and four unread messages. An input leaves what it found.
void putBack() {
    Fuzz::drainEvents();
    Singleton<PVAPTypeTester>::reset();
    Singleton<PVSHCommonMSg>::reset();
    Singleton<AppDelegate>::reset();
    // The alarm's status message, up for a second: it goes with the input that showed it.
    Singleton<ProgressHUD>::reset();
    Fuzz::drainEvents();
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    for (const auto& [key, value] : {std::pair{UserDefaultsKeys::IsAPExist, QStringLiteral("1")},
                                     std::pair{UserDefaultsKeys::UnReadMsgNum, QStringLiteral("4")}})
        if (defaults->stringForKey(key) != value) defaults->setObject(value, key);
    if (!PVSHAPHelper::getHost().isEmpty()) PVSHAPHelper::saveHost(QString());
    QFile::remove(PVAppDelegate::messageListFilePath());
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    if (!store->getAllAlarmData(1, 1).isEmpty()) store->deleteAllAlarmData();
    // The settings' save that putting them back asked for.
    Fuzz::drainEvents();
}

} // namespace

NW_FUZZ_SEEDS {
    const QByteArray alarm = R"({"MT":"BCM","RS":"200","TT":"烟感报警","DA":{"UI":"00000000000000012301",)"
                             R"("TM":"2024-06-01 08:30:00","DT":"a===b===17===Smoke===6===30"}})";
    return {input(9, alarm),
            input(3, R"({"MT":"DSC","RS":"200","DA":{"UI":"00000000000000012301","DI":"5","DS":"2"}})"),
            input(5, R"({"MT":"NTC","RS":"200","TT":"网关已布防","DA":{"UI":"00000000000000012301"}})"),
            input(7, R"({"MT":"SCN","RS":"200","DA":{"UI":"00000000000000012301","MC":"5CCF","ID":"NULL"}})"),
            input(1, R"({"MT":"HDD","RS":"200","TT":"开灯成功"})"),
            input(4, QByteArray(R"({"MT":"HDD","RS":"200"})") + '\0'),
            input(6, R"({"MT":"HDD","RS":"200"}{"MT":"DSC","RS":"200"})"),
            input(0, "SCN MC not json")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const bool atHome = (Fuzz::freshState(), enterHouse(), putBack(), true);
    Q_UNUSED(atHome);
    const auto putBackAfter = qScopeGuard(putBack);
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    FUZZ_CHECK(PVSHCommonMSg::share()->getSHUserID() == kHouseKey);

    int posted = 0;
    QObject observer;
    for (const QString& name :
         {PVSHCommonMSg::kLocal, PVSHCommonMSg::kMQTT, NotificationNames::ScrollDisplay})
        NotificationCenter::defaultCenter()->addObserver(&observer, name,
                                                         [&posted](const Notification&) { ++posted; });
    // The center keeps a gone observer's entries until its next post: this one's go with the input.
    const auto unobserved =
        qScopeGuard([&observer] { NotificationCenter::defaultCenter()->removeObserver(&observer); });

    const QByteArray all = Fuzz::bytes(data, size);
    const QByteArray message = all.mid(1);
    const qsizetype cut = message.isEmpty() ? 0 : quint8(all.at(0)) % message.size();
    const QHostAddress gateway(QHostAddress::LocalHost);
    AppDelegate* app = AppDelegate::shared();
    PVSHCommonMSg* codec = PVSHCommonMSg::share();

    app->broadcastListener()->udpSocketDidReceiveData(message, gateway);
    codec->listener()->takeBrokerMessage(message, codec->getSHUserID());
    codec->sender()->sendAsyncWithMsg(QString(), GatewaySender::kCommandTag, GatewaySender::kWifiTimeout);
    codec->sender()->socketDidReadData(codec->sender()->asyncSocket(), message.left(cut),
                                       GatewaySender::kCommandTag);
    codec->sender()->socketDidReadData(codec->sender()->asyncSocket(), message.mid(cut),
                                       GatewaySender::kCommandTag);
    PVAPTypeTester* tester = PVAPTypeTester::sharedInstance();
    tester->testApConnectLocal();
    tester->udpSocketDidReceiveData(message, gateway);
    if (tester->socket()) tester->didFindApWithMacAddress({});
    QCoreApplication::processEvents();

    if (!GatewayAnswer::startsWithObject(message)) {
        // The answer in two pieces may start with an object in either piece on its own.
        if (!GatewayAnswer::startsWithObject(message.left(cut)) &&
            !GatewayAnswer::startsWithObject(message.mid(cut)))
            FUZZ_CHECK(posted == 0);
        FUZZ_CHECK(PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).isEmpty());
        FUZZ_CHECK(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum) == QLatin1String("4"));
        FUZZ_CHECK(PVSHAPHelper::getHost().isEmpty());
        FUZZ_CHECK(!QFile::exists(PVAppDelegate::messageListFilePath()));
    }
    // The message list file (which the next launch reads as it is) is still a list.
    if (QFile::exists(PVAppDelegate::messageListFilePath()))
        FUZZ_CHECK(AppDelegate::shared()->getFirstPsgeNotificationMsg().has_value());
    return 0;
}
