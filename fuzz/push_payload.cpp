// Push messages as the push service hands them over (JSON): the payload's parts
// (PushNotification), the push client, and the app's handling of a message that arrives while it
// is in front (the unread total, the message list file, the top banner). Whatever the payload,
// nothing crashes, the message list file stays readable and the unread total never wraps.
#include "FuzzSupport.h"
#include "app/AppDelegate.h"
#include "app/PushRouter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/PushNotification.h"
#include "store/UserDefaultsKeys.h"

#include <QFile>
#include <QJsonDocument>
#include <limits>

namespace {
QByteArray json(const QVariantMap& payload) {
    return QJsonDocument::fromVariant(payload).toJson(QJsonDocument::Compact);
}
} // namespace

NW_FUZZ_SEEDS {
    auto aps = [](const QVariant& alert, const QVariant& badge) {
        return QVariantMap{{QStringLiteral("alert"), alert},
                           {QStringLiteral("badge"), badge},
                           {QStringLiteral("sound"), QStringLiteral("default")}};
    };
    return {json({{QStringLiteral("aps"), aps(QStringLiteral("门禁报警：东门"), 1)},
                  {QStringLiteral("type"), "9"}}),
            json({{QStringLiteral("aps"),
                   aps(QVariantMap{{QStringLiteral("title"), QStringLiteral("物业通知")},
                                   {QStringLiteral("body"), QStringLiteral("<b>停水</b>")}},
                       4294967496LL)},
                  {QStringLiteral("type"), 8},
                  {QStringLiteral("url"), QStringLiteral("http://127.0.0.1/notice?id=1")}}),
            json({{QStringLiteral("aps"), aps(QString(), 1e300)},
                  {QStringLiteral("type"), QStringLiteral("10")}})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::freshState();
    QVariant decoded;
    if (!HttpClient::decodeBody(Fuzz::bytes(data, size), false, &decoded)) return 0;
    const QVariantMap payload = decoded.toMap();
    const PushNotification notification = PushNotification::fromPayload(payload);
    if (notification.badge.isValid()) FUZZ_CHECK(notification.badge.typeId() == QMetaType::Int);

    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(QString::number(std::numeric_limits<qint64>::max() - 1),
                        UserDefaultsKeys::UnReadMsgNum);
    PushClient::shared()->handleRemoteNotification(payload);
    AppDelegate* app = AppDelegate::shared();
    app->pushRouter()->networkDidReceiveMessageSelf(payload);
    app->pushRouter()->networkDidReceiveMessageSelf(payload);
    FUZZ_CHECK(defaults->integerForKey(UserDefaultsKeys::UnReadMsgNum) > 0);

    // The message list file the next launch reads.
    Fuzz::relaunch();
    if (QFile::exists(PVAppDelegate::messageListFilePath()))
        FUZZ_CHECK(AppDelegate::shared()->getFirstPsgeNotificationMsg().has_value());
    return 0;
}
