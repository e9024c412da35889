#include "door/PVSavePhoneNumHelper.h"
#include "AccountFixture.h"
#include "door/DoorFixture.h"
#include "net/EndpointTable.h"
#include "platform/foundation/ActObserver.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/ReplyAsker.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpTask.h"
#include "platform/services/ContactStore.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Window.h"
#include "shell/LSRequestObj.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QScopeGuard>
#include <memory>

using namespace AccountTest;

namespace {
using DoorTest::kDoorsPath;

using Numbers = QList<Contact::PhoneNumber>;
using Status = ContactStore::AuthorizationStatus;

const QString kName = QStringLiteral("栎邻居");

QVariantMap door(const QVariant& des, const QVariant& phone) {
    QVariantMap row{{"did", 9001}, {"type", 1}, {"species", 0}};
    if (des.isValid()) row.insert("des", des);
    if (phone.isValid()) row.insert("phone", phone);
    return row;
}

QVariantMap bindRecord(const QVariant& hid, const QVariant& vid) {
    QVariantMap record{{"hid", hid}, {"des", "小区"}};
    if (vid.isValid()) record.insert("vid", vid);
    return record;
}

Contact::PhoneNumber hotline() {
    return {PVSavePhoneNumHelper::kHotlineLabel, QString::fromLatin1(LSRequestObj::kServiceNumber)};
}

// The entries named as the intercom entry, read with access as a person's phone shows them.
QList<Contact> intercomEntries() {
    return ContactStore::shared()->contactsMatchingName(kName);
}

Numbers numbersOf(const QList<Contact>& entries) {
    return entries.isEmpty() ? Numbers() : entries.first().phoneNumbers;
}
} // namespace

Q_DECLARE_METATYPE(Numbers)
Q_DECLARE_METATYPE(ContactStore::AuthorizationStatus)

// The intercom numbers in the contacts: which villages are asked, when and how often the entry is
// written, what it keeps, and that overlapping passes still make one entry.
class PVSavePhoneNumHelperTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // The door list answered for each village id ("code" 200 unless a whole envelope is given).
    QHash<QString, QJsonObject> m_doors;

    BaseServerSim& base() { return m_base->server(); }
    void serveDoors(const QString& vid, const QVariantList& rows) {
        m_doors.insert(vid, base().successEnvelope(rows));
    }
    QStringList askedVillages() {
        QStringList vids;
        for (const SimRequest& request : base().requestsTo(kDoorsPath))
            vids << request.queryItems.value("vid").toString();
        return vids;
    }
    PVSavePhoneNumHelper* helper() { return PVSavePhoneNumHelper::share(); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_doors.clear();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        base().route(QStringLiteral("GET"), base().fullPath(kDoorsPath), [this](const SimRequest& request) {
            const QString vid = request.queryItems.value("vid").toString();
            return m_doors.contains(vid) ? SimResponse::json(m_doors.value(vid)) : SimResponse::drop();
        });
        ContactStore::shared()->setAccessAnswer(true);
    }
    void cleanup() {
        // The helper's queue finishes before the server goes.
        PVSavePhoneNumHelper::share()->waitForQueuedWrites();
        m_base.reset();
    }

    void villagesOfTheHouses_data() {
        QTest::addColumn<QVariantList>("houses");
        QTest::addColumn<QStringList>("villages");
        QTest::newRow("none") << QVariantList() << QStringList();
        QTest::newRow("two houses in one village, one in another")
            << QVariantList{bindRecord(1, 33), bindRecord(2, "33"), bindRecord(3, 34)}
            << QStringList{"33", "34"};
        QTest::newRow("order of first appearance")
            << QVariantList{bindRecord(1, "9"), bindRecord(2, "12"), bindRecord(3, "9")}
            << QStringList{"9", "12"};
        QTest::newRow("houses without a village")
            << QVariantList{bindRecord(1, QVariant()), bindRecord(2, Foundation::null()), bindRecord(3, 7)}
            << QStringList{"7"};
    }
    void villagesOfTheHouses() {
        QFETCH(QVariantList, houses);
        QFETCH(QStringList, villages);
        QCOMPARE(PVSavePhoneNumHelper::getBindVillageArryWithHouses(houses), villages);
    }

    // One village with three doors: fetched twice, each list written 2 s after it came; the first
    // write makes the entry (doors, then the hotline), the second finds it and gives it the picture.
    void oneVillageIsFetchedAndWrittenTwice() {
        Timer::setRate(10); // 2 s pass in 0.2 s
        logInAs(QStringLiteral("88"), {bindRecord(501, 33)});
        const QVariantList rows{door("东门", "057186000101"), door("南门", "057186000102"),
                                door("1栋1单元", 57186000111LL)};
        serveDoors("33", rows);
        QSignalSpy written(helper(), &PVSavePhoneNumHelper::writeEnded);

        helper()->saveAllPhoneNum();
        QVERIFY(base().waitForRequests(1));
        QElapsedTimer sinceAnswer;
        sinceAnswer.start();
        const SimRequest first = base().requestsTo(kDoorsPath).first();
        QCOMPARE(first.method, QStringLiteral("GET"));
        QCOMPARE(first.queryItems.value("uid").toString(), QStringLiteral("88"));
        QCOMPARE(first.queryItems.value("vid").toString(), QStringLiteral("33"));
        QCOMPARE(first.queryItems.value("special").toString(), QStringLiteral("1"));
        QVERIFY(!ProgressHUD::isVisible()); // a quiet request

        QTRY_COMPARE(intercomEntries().size(), 1);
        QVERIFY2(sinceAnswer.elapsed() >= 180, qPrintable(QString::number(sinceAnswer.elapsed())));
        const Numbers expected{
            {"东门", "057186000101"}, {"南门", "057186000102"}, {"1栋1单元", "57186000111"}, hotline()};
        QCOMPARE(numbersOf(intercomEntries()), expected);
        QVERIFY(intercomEntries().first().imageData.isEmpty());

        QTRY_COMPARE(written.size(), 2);
        QCOMPARE(askedVillages(), (QStringList{"33", "33"}));
        const QList<Contact> entries = intercomEntries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().phoneNumbers, expected);
        QVERIFY(entries.first().imageData.startsWith("\x89PNG"));
        QVERIFY(!base().waitForRequests(3, 200)); // no third fetch
    }

    // The pass is no page's: both its reads, the second one after the write on its queue too, are
    // asked from no page, whichever page is in front meanwhile.
    void readsAreAskedFromNoPage() {
        Timer::setRate(10);
        logInAs(QStringLiteral("88"), {bindRecord(501, 33)});
        serveDoors("33", {door("东门", "057186000101")});
        Window window;
        auto* page = new ViewController;
        window.setRootViewController(page);
        window.makeKeyAndVisible();
        QCOMPARE(ReplyAsker::now(), page);
        static QList<bool> fromAPage;
        fromAPage.clear();
        const ActObserver::Observer before = ActObserver::current();
        ActObserver::set([](QObject* waitingUntil) {
            if (qobject_cast<HttpTask*>(waitingUntil)) fromAPage << (ReplyAsker::now() != nullptr);
        });
        const auto restore = qScopeGuard([before] { ActObserver::set(before); });
        QSignalSpy written(helper(), &PVSavePhoneNumHelper::writeEnded);

        helper()->saveAllPhoneNum();
        QTRY_COMPARE(written.size(), 2);
        QCOMPARE(fromAPage, (QList<bool>{false, false}));
        QCOMPARE(ReplyAsker::now(), page);
    }

    // Several villages: one request each, no repeat, every village's doors in the one entry.
    void severalVillagesAreFetchedOnce() {
        logInAs(QStringLiteral("88"), {bindRecord(501, 33), bindRecord(502, "33"), bindRecord(601, 34)});
        serveDoors("33", {door("东门", "1001")});
        serveDoors("34", {door("正门", "2001"), door("后门", "2002")});
        QSignalSpy written(helper(), &PVSavePhoneNumHelper::writeEnded);
        helper()->saveAllPhoneNum();
        QTRY_COMPARE(written.size(), 2);
        QStringList asked = askedVillages();
        asked.sort();
        QCOMPARE(asked, (QStringList{"33", "34"}));
        QVERIFY(!base().waitForRequests(3, 200));
        const QList<Contact> entries = intercomEntries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().phoneNumbers.size(), 4);
        for (const Contact::PhoneNumber& number :
             Numbers{{"东门", "1001"}, {"正门", "2001"}, {"后门", "2002"}, hotline()})
            QVERIFY(entries.first().phoneNumbers.contains(number));
    }

    // Rows count only with a name and a number; a list whose first row has no number, or an
    // empty one, writes nothing.
    void rowsThatCount_data() {
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<Numbers>("doors"); // written before the hotline; none: no entry
        QTest::newRow("a row without number")
            << QVariantList{door("东门", "1001"), door("南门", QVariant()), door("西门", "1003")}
            << Numbers{{"东门", "1001"}, {"西门", "1003"}};
        QTest::newRow("null name or number")
            << QVariantList{door("东门", "1001"), door(Foundation::null(), "1002"),
                            door("西门", Foundation::null())}
            << Numbers{{"东门", "1001"}};
        QTest::newRow("the same door twice")
            << QVariantList{door("东门", "1001"), door("东门", "1001")} << Numbers{{"东门", "1001"}};
        QTest::newRow("first row without number")
            << QVariantList{door("东门", QVariant()), door("南门", "1002")} << Numbers();
        QTest::newRow("first row with null number")
            << QVariantList{door("东门", Foundation::null()), door("南门", "1002")} << Numbers();
        QTest::newRow("empty list") << QVariantList() << Numbers();
    }
    void rowsThatCount() {
        QFETCH(QVariantList, rows);
        QFETCH(Numbers, doors);
        logInAs(QStringLiteral("88"), {bindRecord(501, 33), bindRecord(601, 34)});
        serveDoors("33", rows);
        m_doors.insert("34", base().messageEnvelope(300, QStringLiteral("没有门禁")));
        QSignalSpy written(helper(), &PVSavePhoneNumHelper::writeEnded);
        helper()->saveAllPhoneNum();
        QTRY_COMPARE(written.size(), 1);
        if (doors.isEmpty()) {
            QVERIFY(intercomEntries().isEmpty());
            return;
        }
        QCOMPARE(numbersOf(intercomEntries()), doors + Numbers{hotline()});
    }

    // An entry that is there keeps every number it has; doors it lacks are added once, a new number
    // for a known door beside the old one; the hotline is not added again.
    void anExistingEntryKeepsItsNumbers() {
        Contact existing;
        existing.givenName = kName;
        existing.phoneNumbers = {{"家", "13900000000"}, {"东门", "1001"}, {"南门", "1002"}};
        ContactSaveRequest add;
        add.addContact(existing);
        QVERIFY(ContactStore::shared()->executeSaveRequest(add));
        logInAs(QStringLiteral("88"), {bindRecord(501, 33)});
        serveDoors("33",
                   {door("东门", "1001"), door("南门", "2002"), door("西门", "1003"), door("西门", "1003")});
        QSignalSpy written(helper(), &PVSavePhoneNumHelper::writeEnded);
        helper()->saveAllPhoneNum();
        QTRY_COMPARE(written.size(), 2);
        const QList<Contact> entries = intercomEntries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().phoneNumbers, (Numbers{{"家", "13900000000"},
                                                        {"东门", "1001"},
                                                        {"南门", "1002"},
                                                        {"南门", "2002"},
                                                        {"西门", "1003"}}));
        QVERIFY(!entries.first().imageData.isEmpty());
    }

    // The contacts permission: asked at most once; refused, nothing is written and nothing shown.
    void permission_data() {
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("asked");
        QTest::newRow("granted before") << Status::Authorized << true << true << 0;
        QTest::newRow("not asked yet, allowed") << Status::NotDetermined << true << true << 1;
        QTest::newRow("not asked yet, refused") << Status::NotDetermined << false << false << 1;
        QTest::newRow("refused before") << Status::Denied << true << false << 0;
        QTest::newRow("restricted") << Status::Restricted << true << false << 0;
    }
    void permission() {
        QFETCH(Status, status);
        QFETCH(bool, answer);
        QFETCH(bool, written);
        QFETCH(int, asked);
        ContactStore* store = ContactStore::shared();
        store->setAuthorizationStatus(status);
        store->setAccessAnswer(answer);
        logInAs(QStringLiteral("88"), {bindRecord(501, 33), bindRecord(601, 34)});
        serveDoors("33", {door("东门", "1001")});
        serveDoors("34", {door("正门", "2001")});
        QSignalSpy writes(helper(), &PVSavePhoneNumHelper::writeEnded);
        helper()->saveAllPhoneNum();
        QTRY_COMPARE(writes.size(), 2);
        QCOMPARE(store->accessRequestCount(), asked);
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(!alert());
        // Read the entries back as the person would, with access.
        store->setAuthorizationStatus(Status::Authorized);
        QCOMPARE(intercomEntries().size(), written ? 1 : 0);
        if (written) QCOMPARE(numbersOf(intercomEntries()).size(), 3);
    }

    // Failed or refused fetches end that village's pass: nothing written, no second try.
    void failedFetchesWriteNothing_data() {
        QTest::addColumn<bool>("refused"); // else the connection drops
        QTest::newRow("code 300") << true;
        QTest::newRow("dropped connection") << false;
    }
    void failedFetchesWriteNothing() {
        QFETCH(bool, refused);
        logInAs(QStringLiteral("88"), {bindRecord(501, 33)});
        if (refused) m_doors.insert("33", base().messageEnvelope(300, QStringLiteral("没有门禁")));
        helper()->saveAllPhoneNum();
        QVERIFY(base().waitForRequests(1));
        // A dropped connection may be sent again once by the HTTP client itself; the helper asks
        // no more than that.
        QVERIFY(!base().waitForRequests(3, 300));
        QVERIFY(intercomEntries().isEmpty());
    }

    // No user, or a user without a bound house: nothing is asked.
    void nothingToAskWithoutHouses_data() {
        QTest::addColumn<bool>("user");
        QTest::newRow("no user") << false;
        QTest::newRow("no bound house") << true;
    }
    void nothingToAskWithoutHouses() {
        QFETCH(bool, user);
        if (user) logInAs(QStringLiteral("88"), {});
        serveDoors("33", {door("东门", "1001")});
        helper()->saveAllPhoneNum();
        QVERIFY(!base().waitForRequests(1, 200));
        QVERIFY(intercomEntries().isEmpty());
    }

    // Two passes at once (a login while the home tab's first pass runs, started from a background
    // queue) write one after another: one entry, each door once.
    void overlappingPassesMakeOneEntry() {
        logInAs(QStringLiteral("88"), {bindRecord(501, 33), bindRecord(601, 34)});
        serveDoors("33", {door("东门", "1001"), door("南门", "1002")});
        serveDoors("34", {door("正门", "2001")});
        QSignalSpy written(helper(), &PVSavePhoneNumHelper::writeEnded);
        PVSavePhoneNumHelper* shared = helper();
        GlobalQueue::async([shared] { shared->saveAllPhoneNum(); });
        shared->saveAllPhoneNum();
        QTRY_COMPARE(written.size(), 4);
        QCOMPARE(base().requestsTo(kDoorsPath).size(), 4);
        const QList<Contact> entries = ContactStore::shared()->contacts();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().phoneNumbers.size(), 4);
        QCOMPARE(entries.first().phoneNumbers.count(hotline()), 1);
    }
};

NW_TEST(PVSavePhoneNumHelperTest)

#include "PVSavePhoneNumHelperTest.moc"
