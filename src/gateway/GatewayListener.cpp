/*
 * Two paths meet in postGatewayMessage(): answers the sender read from its connection, and broker
 * payloads that takeBrokerMessage() has decoded and checked. There the message's MT decides
 * whether it is posted to the pages, shown as a text after a delay, or both. The sender is used
 * without a null check, so it must outlive this object.
 */
#include "GatewayListener.h"

#include "GatewayCodec.h"
#include "GatewayHouse.h"
#include "GatewaySender.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "store/UserDefaultsKeys.h"
#include "ui/StatusMessage.h"

#include <optional>

namespace {
const QString kNoticeType = QStringLiteral("NTC");
const QString kShowOnlyType = QStringLiteral("ABS");
} // namespace

GatewayListener::GatewayListener(GatewaySender* sender, QObject* parent)
    : QObject(parent)
    , m_sender(sender) {
    // After the sender's step that read it, as a step of its own.
    connect(
        sender, &GatewaySender::answered, this,
        [this](const QVariantMap& answer) { postGatewayMessage(kLocal, answer); }, Qt::QueuedConnection);
}

void GatewayListener::takeBrokerMessage(const QByteArray& payload, const QString& houseKey) {
    const std::optional<QVariantMap> message = GatewayCodec::decode(payload);
    if (!message) {
        // No answer: the reply timer runs on and ends the wait.
        Log::write(Log::broker(), QStringLiteral("MQTT message is no JSON object: dropped"));
        return;
    }
    // Read, or queued, for the house before: no answer for the one now, whose wait runs on.
    if (!GatewayHouse::answersCurrent(houseKey)) {
        Log::write(Log::broker(), QStringLiteral("MQTT message for the house before dropped"));
        return;
    }
    // Comes after both checks, so a dropped message leaves the wait alone, but before the
    // isAPExist test, so a message that is then not posted still ends it. The message is not
    // compared with the command sent.
    m_sender->stopReplyTimer();
    if (UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist) != QLatin1String("1"))
        return;
    postGatewayMessage(kMQTT, *message);
}

void GatewayListener::postGatewayMessage(const QString& notificationName, const QVariantMap& message) {
    const QString type = Foundation::textOf(message.value(QStringLiteral("MT")));
    if (type != kShowOnlyType) NotificationCenter::defaultCenter()->post(notificationName, {}, message);
    // NTC passes both tests, ABS only this one; a message without an MT passes only the first, so
    // it is posted and not shown.
    if (type == kNoticeType || type == kShowOnlyType) mqttAndLocalBack(message);
}

void GatewayListener::mqttAndLocalBack(const QVariantMap& message) {
    Timer::after(kNoticeDelay, this, [this, message] { textNotification(message); });
}

void GatewayListener::textNotification(const QVariantMap& message) {
    const QString text = Foundation::textOf(message.value(QStringLiteral("TT")));
    if (text.isEmpty())
        ProgressHUD::dismiss(this);
    else
        StatusMessage::show(text);
}
