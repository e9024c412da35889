#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

// One entry of the phone's contacts, as ContactStore keeps it: a given name, labelled phone
// numbers in their order, and an image (PNG data, may be empty). The identifier is the store's;
// a contact that was never saved has none.
struct Contact {
    struct PhoneNumber {
        QString label;
        QString number;
        friend bool operator==(const PhoneNumber&, const PhoneNumber&) = default;
    };

    QString identifier;
    QString givenName;
    QList<PhoneNumber> phoneNumbers;
    QByteArray imageData;

    friend bool operator==(const Contact&, const Contact&) = default;

    // The property-list form of the contacts file.
    QVariantMap toPropertyList() const;
    static Contact fromPropertyList(const QVariantMap& map);
};
