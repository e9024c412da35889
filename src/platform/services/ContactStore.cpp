/*
 * Keeps the contacts and the access decision together in one property-list file. Each operation
 * locks the mutex, reads the whole file into a Book and works on that copy; changes last only once
 * write() has stored it. Reading or saving contacts first passes checkAccess(), which settles an
 * undecided status with the preset answer and stores the decision. No book is kept between calls,
 * so the file is the only source of contacts and status.
 */
#include "ContactStore.h"

#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Values.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QVariantList>
#include <array>

namespace {
const QString kStatusKey = QStringLiteral("authorizationStatus");
const QString kContactsKey = QStringLiteral("contacts");

using ContactAuthorization = ContactStore::AuthorizationStatus;

// These texts are the file's format: changing one makes statuses saved under the old text read as
// not determined.
constexpr std::array<std::pair<ContactAuthorization, const char*>, 4> kStatusNames{{
    {ContactAuthorization::NotDetermined, "notDetermined"},
    {ContactAuthorization::Restricted, "restricted"},
    {ContactAuthorization::Denied, "denied"},
    {ContactAuthorization::Authorized, "authorized"},
}};

QString statusName(ContactAuthorization status) {
    for (const auto& [value, name] : kStatusNames)
        if (value == status) return QString::fromLatin1(name);
    return {};
}

ContactAuthorization statusNamed(const QString& text) {
    for (const auto& [value, name] : kStatusNames)
        if (text == QLatin1String(name)) return value;
    // A missing or unknown text counts as undecided, so the next use that needs access asks again.
    return ContactAuthorization::NotDetermined;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}
} // namespace

ContactStore* ContactStore::shared() {
    // The intercom writer may reach the store first from its own queue.
    static QMutex creation;
    const QMutexLocker lock(&creation);
    return Singleton<ContactStore>::instance();
}

ContactStore::ContactStore() {
    // Spaces and letter case do not matter: " Denied " counts as "denied".
    const QString answer = qEnvironmentVariable(kAnswerVariable).trimmed().toLower();
    if (answer == QLatin1String("denied"))
        m_answer = false;
    else if (!answer.isEmpty() && answer != QLatin1String("granted"))
        Log::write(
            QStringLiteral("contacts: %1=%2 is neither \"granted\" nor \"denied\"; access will be granted")
                .arg(QLatin1String(kAnswerVariable), answer));
}

QString ContactStore::filePath() {
    return DataRoot::filePath(kFileName);
}

// Call with m_mutex held, since this may also move the file. A missing file gives a default Book.
ContactStore::Book ContactStore::read() const {
    Book book;
    const QString path = filePath();
    if (!QFile::exists(path)) return book;
    const QVariant root = PropertyList::readFile(path);
    if (root.typeId() != QMetaType::QVariantMap) {
        // Keep what is there for a person to look at, and start afresh.
        const QString aside = path + QStringLiteral(".damaged");
        // QFile::rename() does not overwrite an existing file, so an earlier damaged copy has to
        // go first; only the latest one is kept.
        QFile::remove(aside);
        QFile::rename(path, aside);
        Log::write(QStringLiteral("contacts: %1 could not be read; moved aside to %2").arg(path, aside));
        return book;
    }
    const QVariantMap map = root.toMap();
    book.status = statusNamed(map.value(kStatusKey).toString());
    for (const QVariant& entry : Values::list(map, kContactsKey))
        book.contacts.append(Contact::fromPropertyList(entry.toMap()));
    return book;
}

// Replaces the whole file with the given book, so pass one that came from read() under the same
// lock; otherwise changes made in between are lost.
bool ContactStore::write(const Book& book, QString* error) const {
    QVariantList contacts;
    for (const Contact& contact : book.contacts)
        contacts.append(contact.toPropertyList());
    const QVariantMap root{{kStatusKey, statusName(book.status)}, {kContactsKey, contacts}};
    if (PropertyList::writeFile(filePath(), root)) return true;
    const QString text = QStringLiteral("the contacts could not be written to %1").arg(filePath());
    Log::write(QStringLiteral("contacts: ") + text);
    setError(error, text);
    return false;
}

ContactStore::AuthorizationStatus ContactStore::askIfNeeded(Book* book) {
    // A decision already made is final here: it is neither asked for nor counted again.
    if (book->status != ContactAuthorization::NotDetermined) return book->status;
    ++m_requestCount;
    book->status = m_answer ? ContactAuthorization::Authorized : ContactAuthorization::Denied;
    Log::write(QStringLiteral("contacts: access asked for, %1")
                   .arg(m_answer ? QStringLiteral("granted") : QStringLiteral("denied")));
    // A failed write is only logged and this call still uses the answer; the file then holds no
    // decision, so the next call asks again.
    write(*book, nullptr);
    return book->status;
}

bool ContactStore::checkAccess(Book* book, QString* error) {
    if (askIfNeeded(book) == ContactAuthorization::Authorized) return true;
    setError(error, kAccessDeniedError);
    return false;
}

ContactStore::AuthorizationStatus ContactStore::authorizationStatus() {
    ContactStore* store = shared();
    const QMutexLocker lock(&store->m_mutex);
    // Only looks: an undecided status is returned as it is, without asking.
    return store->read().status;
}

void ContactStore::requestAccess(QObject* context, AccessHandler completion) {
    bool granted = false;
    {
        // The lock covers only the reading and asking. The completion runs later from the event
        // loop, outside this lock, so it can call the store itself.
        const QMutexLocker lock(&m_mutex);
        Book book = read();
        granted = askIfNeeded(&book) == ContactAuthorization::Authorized;
    }
    // Without a completion the access has still been asked for and the decision stored.
    if (!completion) return;
    const QString error = granted ? QString() : kAccessDeniedError;
    // A call queued to a context that is destroyed first is dropped with it.
    QMetaObject::invokeMethod(
        context ? context : QCoreApplication::instance(),
        [completion = std::move(completion), granted, error] { completion(granted, error); },
        Qt::QueuedConnection);
}

QList<Contact> ContactStore::contactsMatchingName(const QString& name, QString* error) {
    const QString wanted = name.trimmed();
    QList<Contact> matches;
    // contacts() takes the lock itself, so none is held here. It also runs for a blank name, which
    // matches nothing but can still ask for access or set the error. Otherwise the whole name must
    // match apart from case and outer spaces: " anna " finds "Anna" but not "Anna B".
    for (const Contact& contact : contacts(error))
        if (!wanted.isEmpty() && contact.givenName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            matches.append(contact);
    return matches;
}

QList<Contact> ContactStore::contacts(QString* error) {
    const QMutexLocker lock(&m_mutex);
    Book book = read();
    // Refused access and an empty book both return an empty list; only the error text tells them
    // apart.
    if (!checkAccess(&book, error)) return {};
    return book.contacts;
}

bool ContactStore::executeSaveRequest(const ContactSaveRequest& request, QString* error) {
    const QMutexLocker lock(&m_mutex);
    Book book = read();
    if (!checkAccess(&book, error)) return false;
    // Searches the book as changed so far, so an update finds a contact added earlier in the same
    // request, and adding one identifier twice fails.
    auto indexOf = [&book](const QString& identifier) {
        for (qsizetype i = 0; i < book.contacts.size(); ++i)
            if (book.contacts.at(i).identifier == identifier) return i;
        return qsizetype(-1);
    };
    for (const ContactSaveRequest::Change& change : request.changes()) {
        const qsizetype index = indexOf(change.contact.identifier);
        if (change.kind == ContactSaveRequest::Kind::Add) {
            if (index >= 0) {
                setError(error, QStringLiteral("a contact with the identifier %1 is already saved")
                                    .arg(change.contact.identifier));
                // Leaving before write() is what makes the request all or nothing: earlier changes
                // exist only in the local book and vanish with it.
                return false;
            }
            book.contacts.append(change.contact);
        } else {
            if (index < 0) {
                setError(error,
                         QStringLiteral("no contact with the identifier %1").arg(change.contact.identifier));
                return false;
            }
            // The entry is replaced whole and keeps its place in the list.
            book.contacts[index] = change.contact;
        }
    }
    return write(book, error);
}

void ContactStore::setAccessAnswer(bool granted) {
    const QMutexLocker lock(&m_mutex);
    // Used only when access is next asked for; a decision already in the file stands.
    m_answer = granted;
}

bool ContactStore::accessAnswer() const {
    const QMutexLocker lock(&m_mutex);
    return m_answer;
}

void ContactStore::setAuthorizationStatus(AuthorizationStatus status) {
    const QMutexLocker lock(&m_mutex);
    Book book = read();
    // Sets the decision directly, without counting a request. Setting it to NotDetermined makes
    // the next use that needs access ask again.
    book.status = status;
    write(book, nullptr);
}

int ContactStore::accessRequestCount() const {
    const QMutexLocker lock(&m_mutex);
    // Counts the times this object asked, not the calls to requestAccess(); the number is not
    // saved in the file.
    return m_requestCount;
}
