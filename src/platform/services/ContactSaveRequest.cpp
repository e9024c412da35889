/*
 * Collects changes in call order without touching the store. A new contact gets its identifier
 * here, so a later update in the same request can already name it.
 */
#include "ContactSaveRequest.h"

#include <QUuid>

QString ContactSaveRequest::addContact(const Contact& contact) {
    Change change{Kind::Add, contact};
    if (change.contact.identifier.isEmpty())
        change.contact.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_changes.append(change);
    return change.contact.identifier;
}

void ContactSaveRequest::updateContact(const Contact& contact) {
    m_changes.append({Kind::Update, contact});
}
