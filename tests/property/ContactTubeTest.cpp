/*
 * Checks the page that lists an estate office's phone numbers, from the comma-separated text the
 * server sends to the rows stored per village, the grid, the count line and the call made by a
 * tap. Several tests hold a reply back on the server and change the chosen village meanwhile, to
 * pin down which village the numbers end up under. Stored rows are read straight from the phone
 * store and shown ones from the grid's cells, so the two can be compared separately. Calls are
 * observed through the shared dialer's record of numbers.
 */
#include "account/AccountFixture.h"
#include "net/EndpointTable.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "property/LA_ContactTubeViewController.h"
#include "property/LA_lianXiWuYeCell.h"
#include "sim/estate/BaseServerSim.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace AccountTest;

namespace {
const QString kContactsPath = QStringLiteral("load/village/contacts");

// Only the village id varies. The house id is the same in every record, so two of these differ in
// nothing but the village they belong to.
QVariantMap boundHouse(const QString& vid) {
    return {{"hid", "6001"}, {"vid", vid}, {"des", "栖木花园"}, {"det", "一期1栋1单元101室"}};
}

// Keeps the order in which the store returns the rows. The tests compare against sorted lists, so
// that order is part of what they check.
QStringList stored(const QString& vid) {
    QStringList phones;
    for (const QVariantMap& row : PVDoorShortKeyAPI::share()->getManageCenterData(vid))
        phones.append(row.value("phone").toString());
    return phones;
}

// An item without a cell adds a marker text and is not skipped. The list therefore has as many
// entries as the grid has items, and a number scrolled out of view shows up as a mismatch.
QStringList shownPhones(LA_ContactTubeViewController* page) {
    QStringList phones;
    CollectionView* grid = page->mCollectionView();
    for (int item = 0; item < grid->numberOfItemsInSection(0); ++item) {
        auto* cell = qobject_cast<LA_lianXiWuYeCell*>(grid->cellForItemAtIndexPath({0, item}));
        phones.append(cell ? cell->phoneLable()->text() : QStringLiteral("<not in view>"));
    }
    return phones;
}
} // namespace

// The estate office's phones: parsing the text, storing per village, the count line, dialling.
class ContactTubeTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Owns the window and its pages. It is reset before the server in cleanup(), as the pages use
    // the server.
    std::unique_ptr<Stack> m_stack;

    BaseServerSim& server() { return m_base->server(); }

    // Returns without waiting for the reply. Tests that hold the reply rely on this to act between
    // the request and its answer.
    LA_ContactTubeViewController* open() {
        auto* page = new LA_ContactTubeViewController;
        m_stack->push(page);
        m_stack->window->resize(m_stack->window->size()); // laid out on screen
        return page;
    }

private Q_SLOTS:
    // The user has a bound house in village 101 and that village is chosen. Both matter: the
    // request carries the chosen village, and numbers are stored only for a village where the user
    // has a house.
    void init() {
        TestSupport::freshState();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"), {boundHouse(QStringLiteral("101"))});
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    void replies_data() {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QStringList>("phones");
        // Cut at the commas, the text gives "120 ", "110", "", " 120 " and a line break. Blank
        // pieces are dropped, while the others keep their spaces, so "120 " and " 120 " remain two
        // numbers.
        QTest::newRow("messy") << QVariant(QStringLiteral("120 ,110,, 120 ,\n"))
                               << QStringList{" 120 ", "110", "120 "};
        // Equal numbers are not merged: both are stored, shown and counted.
        QTest::newRow("equal numbers") << QVariant(QStringLiteral("110,110")) << QStringList{"110", "110"};
        QTest::newRow("null") << QVariant::fromValue(nullptr) << QStringList();
        QTest::newRow("only blanks") << QVariant(QStringLiteral(" , ,\n")) << QStringList();
    }
    void replies() {
        QFETCH(QVariant, result);
        QFETCH(QStringList, phones);
        server().setPayload(kContactsPath, result);
        LA_ContactTubeViewController* page = open();
        QCOMPARE(page->title(), QStringLiteral("联系物管"));
        // The optional has no value until a reply has been handled, and an empty result still sets
        // one. Waiting for the value therefore also works for the rows that expect no phones.
        QTRY_VERIFY(page->managerPhoneListArr().has_value());
        // Stored and shown numbers come in text order, not in the order sent. A space sorts before
        // the digits, so " 120 " stands ahead of "110".
        QStringList sorted = phones;
        sorted.sort();
        QCOMPARE(stored("101"), sorted);
        QCOMPARE(shownPhones(page), sorted);
        QCOMPARE(page->allPhoneNumLable()->text(), QStringLiteral("共%1个物业电话").arg(phones.size()));
        QVERIFY(!ProgressHUD::isVisible());
        const SimRequest request = server().requestsTo(kContactsPath).first();
        QCOMPARE(request.queryItems.value("vid").toString(), QStringLiteral("101"));
        QVERIFY(!request.queryItems.contains("imei"));
    }

    // Odd counts cycle the four backgrounds; even counts keep the cell's own.
    void backgrounds() {
        // Five is odd, so the four backgrounds are used in turn: items 0 to 3 take rect00 to
        // rect03, and item 4 starts over with rect00.
        server().setPayload(kContactsPath, QStringLiteral("1,2,3,4,5"));
        LA_ContactTubeViewController* page = open();
        QTRY_COMPARE(shownPhones(page).size(), 5);
        auto background = [page](int item) {
            return qobject_cast<LA_lianXiWuYeCell*>(
                       page->mCollectionView()->cellForItemAtIndexPath({0, item}))
                ->backgroundName();
        };
        QCOMPARE(background(0), QStringLiteral("index_rect00"));
        QCOMPARE(background(3), QStringLiteral("index_rect03"));
        QCOMPARE(background(4), QStringLiteral("index_rect00"));
        // Reloading the same page with two numbers also checks that the default background comes
        // back for an even count, after an odd count had set others.
        server().setPayload(kContactsPath, QStringLiteral("1,2"));
        page->getManagerPhoneList();
        QTRY_COMPARE(shownPhones(page).size(), 2);
        QCOMPARE(background(1), LA_lianXiWuYeCell::kDefaultBackground);
    }

    // A village without a bound house of the user: its stored rows go and nothing is stored.
    void villageWithoutHouse() {
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        // The save takes no village: it files the numbers under the one chosen at that moment. The
        // selection above must come first, or the 999 would land under 101.
        PVDoorShortKeyAPI::share()->saveManageCenterData({QStringLiteral("999")});
        QCOMPARE(stored("102"), QStringList{"999"});
        server().setPayload(kContactsPath, QStringLiteral("110,120"));
        LA_ContactTubeViewController* page = open();
        // The reply does carry two numbers, but without a house in 102 they are dropped, and the
        // row stored before is removed as well.
        QTRY_VERIFY(page->managerPhoneListArr().has_value());
        QCOMPARE(stored("102"), QStringList());
        QCOMPARE(shownPhones(page), QStringList());
        QCOMPARE(page->allPhoneNumLable()->text(), QStringLiteral("共0个物业电话"));
    }

    // A reply belongs to the village it was asked for: the numbers are kept and shown for that
    // village even when another one was chosen while the reply was on its way, whose rows stay.
    void villageChosenWhileWaiting() {
        // Village 102 needs a house here too. Without one its numbers would not be stored in any
        // case, and an untouched 102 would prove nothing about where the reply went.
        logInAs(QStringLiteral("10001"),
                {boundHouse(QStringLiteral("101")), boundHouse(QStringLiteral("102"))});
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        PVDoorShortKeyAPI::share()->saveManageCenterData({QStringLiteral("999")});
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        server().setPayload(kContactsPath, QStringLiteral("120,110"));
        // Holds the answer on the server until releaseHeld() is called, which opens the gap in
        // which the village is changed.
        server().setAfterHandling(server().fullPath(kContactsPath), SimResponse::Mode::Held, 0, 1);
        LA_ContactTubeViewController* page = open();
        // The request has to reach the server before the village changes, so that it is the one
        // sent for 101.
        QVERIFY(server().waitForRequests(1));
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_VERIFY(page->managerPhoneListArr().has_value());
        QCOMPARE(stored("101"), (QStringList{"110", "120"}));
        QCOMPARE(stored("102"), QStringList{"999"});
        QCOMPARE(shownPhones(page), (QStringList{"110", "120"}));
        QCOMPARE(page->allPhoneNumLable()->text(), QStringLiteral("共2个物业电话"));
    }

    // Another village chosen while a page covers the phones, the old village's answer on its way:
    // shown again, the page shows none of the old village's numbers, reads the chosen village's
    // and shows those, and a tap calls that village's office. The old answer is still kept for
    // its own village.
    void villageChangedWhileCovered() {
        logInAs(QStringLiteral("10001"),
                {boundHouse(QStringLiteral("101")), boundHouse(QStringLiteral("102"))});
        BaseServerSim* base = &server();
        // Answers by the village asked for, 101 with two numbers and any other with one, and holds
        // each answer. The handler keeps a pointer to the server, which it needs to wrap the text
        // in the usual success envelope.
        base->route(QStringLiteral("GET"), base->fullPath(kContactsPath), [base](const SimRequest& request) {
            const bool first = request.queryItems.value("vid").toString() == QLatin1String("101");
            return SimResponse::json(base->successEnvelope(first ? QStringLiteral("120,110")
                                                                 : QStringLiteral("0571-86001102")))
                .held();
        });
        LA_ContactTubeViewController* page = open();
        QVERIFY(server().waitForRequests(1));
        m_stack->push(new ViewController);
        // The selection is changed first and announced second, so that whoever reacts to the
        // notification already finds 102 chosen.
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QCOMPARE(server().releaseHeld(), 1);
        // Waiting for the stored rows makes sure that the old village's answer was handled while
        // the page was still covered. Only then is the page shown again.
        QTRY_COMPARE(stored("101"), (QStringList{"110", "120"}));

        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(server().requestsTo(kContactsPath).size(), 2);
        QCOMPARE(server().requestsTo(kContactsPath).last().queryItems.value("vid").toString(),
                 QStringLiteral("102"));
        // The second answer is still held, so this in-between state can be checked without a race.
        // The count line is blank here and does not say 0, as the number of phones is not known
        // yet.
        QCOMPARE(shownPhones(page), QStringList());
        QCOMPARE(page->allPhoneNumLable()->text(), QString());
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_COMPARE(shownPhones(page), QStringList{"0571-86001102"});
        QCOMPARE(page->allPhoneNumLable()->text(), QStringLiteral("共1个物业电话"));
        QCOMPARE(stored("102"), QStringList{"0571-86001102"});
        QCOMPARE(stored("101"), (QStringList{"110", "120"}));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        CollectionViewCell* cell = page->mCollectionView()->cellForItemAtIndexPath({0, 0});
        // The point to tap is worked out from the cell's position in the window, so the cell must
        // have stopped moving first.
        QVERIFY(TestSupport::waitUntilStill(cell));
        TestSupport::quickTaps(m_stack->window->windowHandle(),
                               {cell->mapTo(m_stack->window, QPoint(10, 10))}, 0);
        QTRY_COMPARE(Dialer::shared()->lastNumber(), QStringLiteral("0571-86001102"));
        QCOMPARE(server().requestsTo(kContactsPath).size(), 2);
    }

    // A failed reload keeps the last grid and the stored rows under the failure view.
    void failedReload_data() {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("tip");
        QTest::newRow("dropped") << true << "网络异常，请稍后再试";
        QTest::newRow("taken over") << false << "数据异常";
    }
    void failedReload() {
        QFETCH(bool, dropped);
        QFETCH(QString, tip);
        // A good load comes first, so that there is a grid and stored rows for the failed reload
        // to leave alone.
        server().setPayload(kContactsPath, QStringLiteral("110,120"));
        LA_ContactTubeViewController* page = open();
        QTRY_COMPARE(shownPhones(page).size(), 2);
        if (dropped)
            server().setReply(kContactsPath, SimResponse::drop());
        else
            server().setMessage(kContactsPath, 400, QStringLiteral("请重新登录"));
        page->getManagerPhoneList();
        // A 400 ends in the failure view like a dropped connection, only with another tip. No
        // re-login alert is raised on this page.
        QTRY_VERIFY(page->loadFaildView() && page->loadFaildView()->isVisible());
        QCOMPARE(page->loadFaildView()->loadFailTipLabel()->text(), tip);
        QCOMPARE(shownPhones(page), (QStringList{"110", "120"}));
        QCOMPARE(stored("101"), (QStringList{"110", "120"}));
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(!alert());
    }

    // A tap dials the number; a quick double tap dials it once.
    void tapDials_data() {
        QTest::addColumn<int>("taps");
        QTest::addColumn<int>("gapMs");
        QTest::newRow("one tap") << 1 << 0;
        QTest::newRow("double tap 40 ms") << 2 << 40;
        QTest::newRow("double tap 80 ms") << 2 << 80;
        QTest::newRow("double tap 200 ms") << 2 << 200;
    }
    void tapDials() {
        QFETCH(int, taps);
        QFETCH(int, gapMs);
        server().setPayload(kContactsPath, QStringLiteral("0571-86001001"));
        LA_ContactTubeViewController* page = open();
        QTRY_COMPARE(shownPhones(page).size(), 1);
        CollectionViewCell* cell = page->mCollectionView()->cellForItemAtIndexPath({0, 0});
        QVERIFY(TestSupport::waitUntilStill(cell));
        const QPoint at = cell->mapTo(m_stack->window, QPoint(10, 10));
        // The same point is tapped as many times as the row says, with the given gap between the
        // taps. One tap and two must both end in a single call.
        TestSupport::quickTaps(m_stack->window->windowHandle(), QList<QPoint>(taps, at), gapMs);
        QTRY_COMPARE(Dialer::shared()->lastNumber(), QStringLiteral("0571-86001001"));
        // The wait above is already satisfied by the first call. Running what is still queued
        // gives a second call the chance to happen before the calls are counted.
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(Dialer::shared()->dialedNumbers().size(), 1);
    }
};

NW_TEST(ContactTubeTest)

#include "ContactTubeTest.moc"
