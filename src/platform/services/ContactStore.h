#pragma once

#include "Contact.h"
#include "ContactSaveRequest.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>

// The phone's contacts: entries with a name and labelled phone numbers, behind the person's
// permission. The entries live in one property-list file under the data root (kFileName), written
// atomically, so what the app saved can be read there; the person's answer to the permission
// request is kept in the same file, as the phone remembers it across launches.
//
// Permission: the person is asked once, on the first requestAccess() or on the first reading or
// saving while the status is not determined; the answer is the one set with setAccessAnswer()
// (tests) or NESTWICK_CONTACTS ("granted", the default, or "denied"). Afterwards the status stays
// as answered until setAuthorizationStatus() (the person in the phone's settings) changes it.
// Remove the file to be asked again. Restricted: the phone never asks and nothing is granted.
//
// Threads: every operation may be called from any thread (the intercom writer saves on a serial
// queue of its own); one at a time touches the file. requestAccess() answers on the main thread
// (the context's thread), after the call returns. Two callers that look an entry up and then add
// it must keep to one queue themselves, or both may add one.
class ContactStore final {
public:
    enum class AuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };
    using AccessHandler = std::function<void(bool granted, const QString& error)>;

    static inline const QString kFileName = QStringLiteral("Library/Contacts.plist");
    static constexpr const char* kAnswerVariable = "NESTWICK_CONTACTS";
    static inline const QString kAccessDeniedError = QStringLiteral("access to the contacts was not granted");

    static ContactStore* shared();
    ContactStore();

    static AuthorizationStatus authorizationStatus();
    // Asks the person when the status is not determined; then answers whether access is granted.
    // The completion is dropped when `context` is destroyed first.
    void requestAccess(QObject* context, AccessHandler completion);

    // The entries whose given name is `name` (ignoring case and surrounding spaces), in the order
    // they were added. Without access: none, and *error says why.
    QList<Contact> contactsMatchingName(const QString& name, QString* error = nullptr);
    QList<Contact> contacts(QString* error = nullptr);
    // Makes every change of the request, or none: false (and *error) without access, for an
    // update of an entry that is not there, an added identifier that is taken, or a failed write.
    bool executeSaveRequest(const ContactSaveRequest& request, QString* error = nullptr);

    static QString filePath();

    // Test and sandbox side.
    void setAccessAnswer(bool granted);
    bool accessAnswer() const;
    // The person changing the permission in the phone's settings (NotDetermined: never asked).
    void setAuthorizationStatus(AuthorizationStatus status);
    // How often the person was asked in this process.
    int accessRequestCount() const;

private:
    struct Book {
        AuthorizationStatus status = AuthorizationStatus::NotDetermined;
        QList<Contact> contacts;
    };

    Book read() const;
    bool write(const Book& book, QString* error) const;
    // Asks the person if the status is not determined yet; the status afterwards.
    AuthorizationStatus askIfNeeded(Book* book);
    bool checkAccess(Book* book, QString* error);

    mutable QMutex m_mutex;
    bool m_answer = true;
    int m_requestCount = 0;
};
