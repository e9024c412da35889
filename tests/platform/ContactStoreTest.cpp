/*
 * Asks for access to the contacts, saves and reads entries, and checks answers, errors and the
 * file on disk. Access is settled first: a request or a save on an undecided store asks once, the
 * answer is kept, and later calls go by it. Resetting the singletons stands for a relaunch, so
 * what the next store knows must come from disk, and the store is fetched anew afterwards. Answers
 * to access requests arrive later through the event loop, so tests wait for them, while saves
 * return their result directly.
 */
#include "platform/services/ContactStore.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QThread>

namespace {
using AccessStatus = ContactStore::AuthorizationStatus;
using Numbers = QList<Contact::PhoneNumber>;

Contact intercomEntry(const Numbers& numbers) {
    Contact contact;
    contact.givenName = QStringLiteral("栎邻居");
    contact.phoneNumbers = numbers;
    return contact;
}

// What an access request answered, and where.
struct Answer {
    int calls = 0;
    bool granted = false;
    QString error;
    bool onMainThread = false;
};

// The handler keeps the pointer, so the Answer has to live until the request has been answered.
// Counting the calls shows a missing answer as well as a repeated one.
ContactStore::AccessHandler recordInto(Answer* answer) {
    return [answer](bool granted, const QString& error) {
        ++answer->calls;
        answer->granted = granted;
        answer->error = error;
        answer->onMainThread = QThread::currentThread() == qApp->thread();
    };
}
} // namespace

// The macro must stand at global scope, so the unnamed namespace is closed before it and opened
// again after. It lets the status be a column of test data.
Q_DECLARE_METATYPE(ContactStore::AuthorizationStatus)

namespace {
class ContactStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // Cleared before the fresh state, so that the next store does not take up an old value. A
        // failed check leaves its test at once, so the clearing at the end of
        // theSandboxSetsTheAnswer may have been skipped.
        qunsetenv(ContactStore::kAnswerVariable);
        TestSupport::freshState();
    }

    void thePersonIsAskedOnceAndTheAnswerKept_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<AccessStatus>("status");
        QTest::newRow("granted") << true << AccessStatus::Authorized;
        QTest::newRow("denied") << false << AccessStatus::Denied;
    }
    void thePersonIsAskedOnceAndTheAnswerKept() {
        QFETCH(bool, answer);
        QFETCH(AccessStatus, status);
        ContactStore* store = ContactStore::shared();
        store->setAccessAnswer(answer);
        // Setting the prepared answer does not ask anyone: the status changes with the first
        // request.
        QCOMPARE(ContactStore::authorizationStatus(), AccessStatus::NotDetermined);

        QObject page;
        Answer first;
        store->requestAccess(&page, recordInto(&first));
        QCOMPARE(first.calls, 0); // never inside the call
        QCOMPARE(ContactStore::authorizationStatus(), status);
        QTRY_COMPARE(first.calls, 1);
        QCOMPARE(first.granted, answer);
        QCOMPARE(first.error.isEmpty(), answer);

        // Asked again, and after a relaunch: answered from what the person said, not asked.
        store->setAccessAnswer(!answer);
        // The prepared answer is now the opposite, so asking anew would show in the results.
        Answer second;
        store->requestAccess(&page, recordInto(&second));
        QCOMPARE(store->accessRequestCount(), 1);
        // The second answer has not been waited for here; it has to arrive although its store has
        // been reset.
        SingletonRegistry::resetAll();
        Answer third;
        ContactStore::shared()->requestAccess(&page, recordInto(&third));
        QTRY_COMPARE(third.calls, 1);
        QCOMPARE(second.calls, 1);
        QCOMPARE(second.granted, answer);
        QCOMPARE(third.granted, answer);
        // The count starts again at 0 with the new store and stays there, because the kept status
        // gave the answer.
        QCOMPARE(ContactStore::shared()->accessRequestCount(), 0);
        QCOMPARE(ContactStore::authorizationStatus(), status);
    }

    void restrictedIsNeverAskedAndNothingIsWritten() {
        ContactStore* store = ContactStore::shared();
        store->setAuthorizationStatus(AccessStatus::Restricted);
        Answer answer;
        store->requestAccess(nullptr, recordInto(&answer));
        QTRY_COMPARE(answer.calls, 1);
        QVERIFY(!answer.granted);
        QCOMPARE(answer.error, ContactStore::kAccessDeniedError);

        ContactSaveRequest request;
        request.addContact(intercomEntry({{"客服热线", "4008001234"}}));
        QString error;
        QVERIFY(!store->executeSaveRequest(request, &error));
        QCOMPARE(error, ContactStore::kAccessDeniedError);
        QCOMPARE(store->accessRequestCount(), 0);
        const QVariantMap file = PropertyList::readFile(ContactStore::filePath()).toMap();
        QVERIFY(file.value(QStringLiteral("contacts")).toList().isEmpty());
    }

    void savingBeforeAskingAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("granted") << true;
        QTest::newRow("denied") << false;
    }
    void savingBeforeAskingAsksFirst() {
        QFETCH(bool, answer);
        ContactStore* store = ContactStore::shared();
        store->setAccessAnswer(answer);
        ContactSaveRequest request;
        request.addContact(intercomEntry({{"东门", "057188001001"}}));
        QString error;
        // The save asks and returns the outcome in the same call, without a turn of the event
        // loop.
        QCOMPARE(store->executeSaveRequest(request, &error), answer);
        QCOMPARE(store->accessRequestCount(), 1);
        QCOMPARE(error.isEmpty(), answer);
        // After a denial the prepared answer is now true, yet reading finds nothing and the count
        // stays 1: the denial stands and the person is not asked again.
        store->setAccessAnswer(true);
        QCOMPARE(store->contactsMatchingName(QStringLiteral("栎邻居")).size(), answer ? 1 : 0);
        QCOMPARE(store->accessRequestCount(), 1);
    }

    void anEntryIsCreatedThenUpdatedAndSurvivesARelaunch() {
        ContactStore* store = ContactStore::shared();
        ContactSaveRequest create;
        const QString id =
            create.addContact(intercomEntry({{"东门", "057188001001"}, {"北门", "057188001002"}}));
        QVERIFY(!id.isEmpty());
        QVERIFY(store->executeSaveRequest(create));

        // Blanks around the name are ignored in the search.
        QList<Contact> found = store->contactsMatchingName(QStringLiteral(" 栎邻居 "));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).identifier, id);
        QCOMPARE(found.at(0).phoneNumbers, (Numbers{{"东门", "057188001001"}, {"北门", "057188001002"}}));

        // The update gives the whole list: a changed number, one left out, one new.
        Contact entry = found.at(0);
        // The copy keeps the saved identifier, by which the update finds its entry.
        entry.phoneNumbers = {{"东门", "057188001009"}, {"客服热线", "4008001234"}};
        entry.imageData = QByteArray("\x89PNG\r\n", 6);
        ContactSaveRequest update;
        update.updateContact(entry);
        QVERIFY(store->executeSaveRequest(update));

        SingletonRegistry::resetAll(); // the app starts again on the same files
        const QList<Contact> all = ContactStore::shared()->contacts();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.at(0), entry);
        QCOMPARE(ContactStore::shared()->accessRequestCount(), 0);
        // The file is a property list a person can read.
        const QVariantList saved =
            PropertyList::readFile(TestSupport::dataRoot() + QStringLiteral("/Library/Contacts.plist"))
                .toMap()
                .value(QStringLiteral("contacts"))
                .toList();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).toMap().value(QStringLiteral("givenName")).toString(), QStringLiteral("栎邻居"));
    }

    void aRequestIsSavedWhollyOrNotAtAll_data() {
        QTest::addColumn<bool>("missingUpdate");
        QTest::addColumn<bool>("takenIdentifier");
        QTest::newRow("update of an entry that is not there") << true << false;
        QTest::newRow("added identifier already saved") << false << true;
    }
    void aRequestIsSavedWhollyOrNotAtAll() {
        QFETCH(bool, missingUpdate);
        QFETCH(bool, takenIdentifier);
        ContactStore* store = ContactStore::shared();
        ContactSaveRequest first;
        const QString id = first.addContact(intercomEntry({{"东门", "1"}}));
        QVERIFY(store->executeSaveRequest(first));

        ContactSaveRequest request;
        Contact other = intercomEntry({{"西门", "2"}});
        other.givenName = QStringLiteral("物业");
        // A sound addition goes first in both rows; if the parts were saved one by one, it would
        // remain and the size below would be 2.
        request.addContact(other);
        Contact changed = intercomEntry({{"东门", "3"}});
        // With id the update itself is valid and the twin alone fails the request; with "gone" the
        // update matches no entry.
        changed.identifier = missingUpdate ? QStringLiteral("gone") : id;
        if (takenIdentifier) {
            Contact twin = intercomEntry({});
            twin.identifier = id;
            request.addContact(twin);
        }
        request.updateContact(changed);
        QString error;
        QVERIFY(!store->executeSaveRequest(request, &error));
        QVERIFY(!error.isEmpty());
        const QList<Contact> all = store->contacts();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.at(0).phoneNumbers, (Numbers{{"东门", "1"}}));
    }

    void backgroundQueuesAreServedOneAtATime() {
        // The intercom writer asks and saves from queues of its own; the answer comes to the main thread.
        Answer answer;
        QObject page;
        SerialQueue asking(QStringLiteral("asking"));
        // The request is made from the queue, but the handler must run on the main thread, whose
        // events QTRY_COMPARE processes while it waits.
        asking.sync([&] { ContactStore::shared()->requestAccess(&page, recordInto(&answer)); });
        QTRY_COMPARE(answer.calls, 1);
        QVERIFY(answer.onMainThread);
        QVERIFY(answer.granted);

        constexpr int kPerQueue = 15;
        QSemaphore done;
        auto writer = [&done](const QString& prefix) {
            // prefix is copied, as the parameter ends when writer returns and the block runs
            // later; done is shared by reference and outlives the queues, which end with the inner
            // block.
            return [&done, prefix] {
                for (int i = 0; i < kPerQueue; ++i) {
                    ContactSaveRequest request;
                    Contact contact;
                    contact.givenName = prefix + QString::number(i);
                    request.addContact(contact);
                    ContactStore::shared()->executeSaveRequest(request);
                }
                done.release();
            };
        };
        {
            SerialQueue a(QStringLiteral("a"));
            SerialQueue b(QStringLiteral("b"));
            a.async(writer(QStringLiteral("a")));
            b.async(writer(QStringLiteral("b")));
            // The main thread blocks here for up to 20 seconds without handling events, so a save
            // must not depend on them. Two permits mean that both writers are through.
            QVERIFY(done.tryAcquire(2, 20000));
        }
        // a0 to a14 and b0 to b14 are 30 different names; a save that overwrote the other queue's
        // work would leave fewer.
        QCOMPARE(ContactStore::shared()->contacts().size(), 2 * kPerQueue);
        QCOMPARE(ContactStore::shared()->accessRequestCount(), 1);
    }

    void aDamagedFileIsMovedAsideNotLost() {
        const QString path = ContactStore::filePath();
        // The folder may not exist yet in a fresh state, and opening a file does not create it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<plist><dict><key>contacts");
        file.close();
        // Announced before the save that logs it; the test fails if the message does not come.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("contacts: .* moved aside")));
        ContactSaveRequest request;
        request.addContact(intercomEntry({{"东门", "1"}}));
        // The damaged file does not stop the save: the store goes on with an empty list, hence the
        // one contact at the end.
        QVERIFY(ContactStore::shared()->executeSaveRequest(request));
        QFile aside(path + QStringLiteral(".damaged"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), QByteArray("<plist><dict><key>contacts"));
        QCOMPARE(ContactStore::shared()->contacts().size(), 1);
    }

    void theSandboxSetsTheAnswer_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("granted");
        QTest::newRow("unset") << QByteArray() << true;
        QTest::newRow("granted") << QByteArray("granted") << true;
        // Case does not matter here, and the next row shows that an unknown word counts as
        // granted.
        QTest::newRow("denied") << QByteArray("Denied") << false;
        QTest::newRow("unknown word") << QByteArray("maybe") << true;
    }
    void theSandboxSetsTheAnswer() {
        QFETCH(QByteArray, value);
        QFETCH(bool, granted);
        if (!value.isEmpty()) qputenv(ContactStore::kAnswerVariable, value);
        if (value == "maybe") QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("maybe")));
        // The variable and the expected message are set before this call, so that the store used
        // below starts with the value in place.
        TestSupport::freshState();
        QCOMPARE(ContactStore::shared()->accessAnswer(), granted);
        qunsetenv(ContactStore::kAnswerVariable);
    }
};
} // namespace

NW_TEST(ContactStoreTest)

#include "ContactStoreTest.moc"
