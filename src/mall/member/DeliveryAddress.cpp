/*
 * Reads the id and default mark of address dictionaries and picks the address an order page goes
 * on with.
 */
#include "DeliveryAddress.h"

#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

namespace DeliveryAddress {

QString idOf(const QVariantMap& address) {
    return Values::textOrEmpty(address, Id);
}

bool isDefault(const QVariantMap& address) {
    return Numbers::saturatedInteger(address.value(IsDefault)) == 1;
}

QVariantMap keptOrDefault(const QVariantList& addresses, const QVariantMap& current) {
    const QString id = idOf(current);
    // Without an id this pass is skipped; otherwise an empty id would match the first address that
    // has none either.
    if (!id.isEmpty())
        for (const QVariant& address : addresses)
            if (idOf(address.toMap()) == id) return address.toMap();
    for (const QVariant& address : addresses)
        if (isDefault(address.toMap())) return address.toMap();
    return addresses.isEmpty() ? QVariantMap() : addresses.first().toMap();
}

} // namespace DeliveryAddress
