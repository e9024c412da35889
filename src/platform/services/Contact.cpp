/*
 * Converts a contact to nested maps and lists for storage and back again. Both directions share
 * the keys below, so renaming one would lose that field from files already saved.
 */
#include "Contact.h"
#include "platform/foundation/Values.h"

#include <QVariantList>

namespace {
const QString kIdentifier = QStringLiteral("identifier");
const QString kGivenName = QStringLiteral("givenName");
const QString kPhoneNumbers = QStringLiteral("phoneNumbers");
const QString kImageData = QStringLiteral("imageData");
const QString kLabel = QStringLiteral("label");
const QString kNumber = QStringLiteral("number");
} // namespace

QVariantMap Contact::toPropertyList() const {
    QVariantList numbers;
    for (const PhoneNumber& phone : phoneNumbers)
        numbers.append(QVariantMap{{kLabel, phone.label}, {kNumber, phone.number}});
    QVariantMap map{{kIdentifier, identifier}, {kGivenName, givenName}, {kPhoneNumbers, numbers}};
    // An empty image is left out; reading the missing key gives empty bytes again, so the contact
    // still compares equal after a round trip.
    if (!imageData.isEmpty()) map.insert(kImageData, imageData);
    return map;
}

Contact Contact::fromPropertyList(const QVariantMap& map) {
    Contact contact;
    contact.identifier = map.value(kIdentifier).toString();
    contact.givenName = map.value(kGivenName).toString();
    // Missing texts become empty strings instead of failing the contact, and the numbers keep
    // their order.
    for (const QVariant& entry : Values::list(map, kPhoneNumbers)) {
        const QVariantMap phone = entry.toMap();
        contact.phoneNumbers.append({phone.value(kLabel).toString(), phone.value(kNumber).toString()});
    }
    contact.imageData = map.value(kImageData).toByteArray();
    return contact;
}
