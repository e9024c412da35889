#include "DeliveryAddress.h"

#include "account/AccountSupport.h"
#include "platform/foundation/Numbers.h"

namespace DeliveryAddress {

QString text(const QVariantMap& address, const QString& key) {
    return AccountSupport::textOf(address.value(key));
}

QString idOf(const QVariantMap& address) {
    return text(address, Id);
}

bool isDefault(const QVariantMap& address) {
    return Numbers::saturatedInteger(address.value(IsDefault)) == 1;
}

} // namespace DeliveryAddress
