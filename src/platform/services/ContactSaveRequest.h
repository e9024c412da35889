#pragma once

#include "Contact.h"

#include <QList>
#include <QString>

// The changes that one ContactStore::executeSaveRequest() makes, all or none of them.
class ContactSaveRequest final {
public:
    enum class Kind { Add, Update };
    struct Change {
        Kind kind = Kind::Add;
        Contact contact;
    };

    // A new entry. A contact without an identifier is given a new one, which this returns.
    QString addContact(const Contact& contact);
    // Replaces the saved entry with the same identifier: its name, its numbers (the whole list:
    // numbers left out are removed) and its image.
    void updateContact(const Contact& contact);

    QList<Change> changes() const { return m_changes; }
    bool isEmpty() const { return m_changes.isEmpty(); }

private:
    QList<Change> m_changes;
};
