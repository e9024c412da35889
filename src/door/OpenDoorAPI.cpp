/*
 * Sends the open request and ties the busy indicator to it, with a cancel that ends either the
 * request or just the wait; a separate test tells the caller whether the reply's result carries a
 * prize.
 */
#include "OpenDoorAPI.h"

#include "net/IdentityFields.h"
#include "platform/foundation/Singleton.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "ui/RequestIndicator.h"

namespace {
constexpr int kPost = 1;

// An empty dictionary counts as no prize: "card" {} beside a filled "cash" still wins, through
// "cash" alone.
bool isPrize(const QVariant& part) {
    return part.typeId() == QMetaType::QVariantMap && !part.toMap().isEmpty();
}
} // namespace

OpenDoorAPI* OpenDoorAPI::share() {
    return Singleton<OpenDoorAPI>::instance();
}

void OpenDoorAPI::openDoorWithUserId(const QVariant& userId, const QVariant& villageId,
                                     const QVariant& deviceId, UserAPI::Block block,
                                     std::function<void()> waitEnded) {
    QVariantMap fields;
    // A missing value leaves its field out, as every base-server operation does.
    for (const auto& [key, value] :
         {std::pair{IdentityFields::kBaseUser, userId}, std::pair{IdentityFields::kBaseVillage, villageId},
          std::pair{QStringLiteral("did"), deviceId}})
        if (value.isValid()) fields.insert(key, value);
    // The request starts before the indicator is shown, because the plain form of the indicator
    // needs it for its cancel.
    const QPointer<RequestManager> request =
        UserAPI::getOrPost(kPost, QStringLiteral("user/opendoor/sub"), fields, std::move(block));
    // This form is given the callback and not the request, so its cancel has no way to stop the
    // request.
    if (waitEnded)
        ProgressHUD::show(QString(), RequestIndicator::kBusyStatus, std::move(waitEnded));
    else
        RequestIndicator::show(request);
}

bool OpenDoorAPI::hasRedPacket(const QVariant& result) {
    const QVariantMap record = result.toMap();
    if (result.typeId() != QMetaType::QVariantMap) return false;
    return isPrize(record.value(QStringLiteral("card"))) || isPrize(record.value(QStringLiteral("cash")));
}
