#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class HttpTask;
class QObject;
class VillageReads;

// The service checkouts' read of the delivery addresses an account has in a village
// ("delivery/address/delivery/address/village/addresses", `fields` naming both), under the busy
// indicator "请稍后...". Only the newest read of `reads` (the page's) answers, and only while its
// village is still the selected one: `answered` gets the reply; a failure shows "网络异常，请稍后再试"
// and the address stays as it was. Nothing answers once `page` is gone.
namespace VillageAddressRead {

inline const QString kPath = QStringLiteral("delivery/address/delivery/address/village/addresses");

HttpTask* start(QObject* page, VillageReads& reads, const QVariantMap& fields,
                std::function<void(const QVariant& reply)> answered);

} // namespace VillageAddressRead
