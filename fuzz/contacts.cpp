// The contacts file (Library/Contacts.plist) as the app finds it on disk: whatever it holds,
// nothing crashes, the entries read, an entry can be added, and the file then reads with it.
#include "FuzzSupport.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/ContactStore.h"

#include <QFile>

NW_FUZZ_SEEDS {
    ContactStore* store = ContactStore::shared();
    store->setAccessAnswer(true);
    ContactSaveRequest request;
    request.addContact(
        {{},
         QStringLiteral("栎邻居"),
         {{QStringLiteral("东门"), QStringLiteral("0571-1")}, {QStringLiteral("物业"), "95000"}},
         QByteArray("\x89PNG", 4)});
    request.addContact({{}, QStringLiteral("O'Brien \"east\""), {}, {}});
    store->executeSaveRequest(request);
    QFile file(ContactStore::filePath());
    return {
        file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(),
        PropertyList::toXml(QVariantMap{{QStringLiteral("authorizationStatus"), QStringLiteral("denied")}})};
}

namespace {
// The store reads and writes its file and nothing else: a first launch for it is the file as the
// input gives it and no store made yet, the next launch a store made anew on the file it wrote.
void launch() {
    Fuzz::drainEvents();
    Singleton<ContactStore>::reset();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (Fuzz::freshState(), true);
    Q_UNUSED(started);
    launch();
    Fuzz::writeDataFile(ContactStore::kFileName, Fuzz::bytes(data, size));
    ContactStore* store = ContactStore::shared();
    store->setAccessAnswer(true);
    QString error;
    const QList<Contact> before = store->contacts(&error);
    if (!error.isEmpty()) return 0; // access denied in the file
    store->contactsMatchingName(QStringLiteral("栎邻居"));
    ContactSaveRequest request;
    request.addContact({{}, QStringLiteral("fuzz"), {{QStringLiteral("a"), QStringLiteral("1")}}, {}});
    FUZZ_CHECK(store->executeSaveRequest(request, &error));
    launch();
    FUZZ_CHECK(ContactStore::shared()->contacts().size() == before.size() + 1);
    return 0;
}
