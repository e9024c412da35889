/*
 * Runs the delivery address list against a simulated mall server and checks what it sends, what
 * its rows show and what it hands back to its caller. In manage mode the page reads the addresses
 * of all villages in groups; in choose mode it reads one village and reports the chosen address
 * through a callback, collected in m_chosen. Tests about a single reply script it by path with
 * serve(), while those that need the server's data to change use the demo address book. Either has
 * to be set up before open(), which returns once the first load has ended.
 */
#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/member/O2O_addressListViewController.h"
#include "mall/member/O2O_editAddressViewController.h"
#include "mall/member/addressListCell.h"
#include "net/EndpointTable.h"
#include "platform/Gestures.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RowStrip.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/mall/DemoMallAddresses.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"
#include "ui/SharedScenes.h"

#include <QPushButton>

using namespace AccountTest;
using AddressList = O2O_addressListViewController;

namespace {
const QString kUser = QStringLiteral("10001");

// The id is a QVariant because one test passes records on with a null id or none. Any village id
// other than "101" is named 竹溪苑. The house number is built from the id, so a1 reads 门牌a1 and a row
// can be recognised by its text.
QVariantMap listedAddress(const QVariant& id, const QString& vid, const QString& isDefault) {
    return {{"id", id},
            {"userId", kUser},
            {"villageId", vid},
            {"villageName", vid == QLatin1String("101") ? "栖木花园" : "竹溪苑"},
            {"houseNumber", QStringLiteral("门牌%1").arg(Foundation::describe(id))},
            {"consignee", "陈明"},
            {"phone", "13800000001"},
            {"isDefault", isDefault}};
}

// The group takes its name from its first address, so the list must not be empty and should hold
// addresses of one village only.
QVariantMap group(const QVariantList& addresses) {
    return {{"villageName", addresses.first().toMap().value("villageName")}, {"data", addresses}};
}

// Two villages: 栖木花园 with a1 (the default) and a2, 竹溪苑 with b1 (the default).
QVariantList twoVillages() {
    return {group({listedAddress("a1", "101", "1"), listedAddress("a2", "101", "-1")}),
            group({listedAddress("b1", "102", "1")})};
}
} // namespace

// The delivery address list in both modes: the outcomes of a load, the swipe, set as default and
// delete (one at a time; by "id", whatever happened to the rows meanwhile; read again when their
// outcome is unknown), a tap and back.
class AddressListTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;
    // One entry for each call of the chooseResult. An empty map is a real entry, so "called with
    // {}" and "not called" can be told apart by the size.
    QList<QVariantMap> m_chosen;

    MallApiServerSim& server() { return m_mall->server(); }
    QList<SimRequest> requests(const QString& path) { return server().requests(server().fullPath(path)); }
    // A scripted reply stays in force for later requests on the same path until another one is
    // served: defaultMarksOneSection serves the list once and reads it twice.
    void serve(const QString& path, const SimResponse& response) {
        server().script("POST", server().fullPath(path), response);
    }
    SimResponse ok(const QVariant& data) { return SimResponse::json(server().successEnvelope(data)); }

    // Opens the list in a mode (choose mode for village 101, with a chooseResult) and waits for its load.
    AddressList* open(bool fromOrder, bool withChooseResult = true) {
        // Mode, village and callback are set before the push, so the first load already uses them.
        // Returns null if the scene is not an address list or if the load does not end in time,
        // which is why callers verify the pointer.
        auto* page = qobject_cast<AddressList*>(Storyboard::instantiate(SharedScenes::kAddressList));
        if (!page) return nullptr;
        page->setIsFromOrder(fromOrder);
        if (fromOrder) page->setVillageId("101");
        if (withChooseResult)
            page->setChooseResult([this](const QVariantMap& chosen) { m_chosen << chosen; });
        // Counted before the push, so that the wait needs a request from this page. Checking only
        // for a hidden progress display could succeed before the load has begun, and a test that
        // opens two pages would be satisfied by the first one's requests.
        const qsizetype before = server().requests().size();
        m_stack->push(page);
        if (!QTest::qWaitFor(
                [&] { return server().requests().size() > before && !ProgressHUD::isVisible(); }))
            return nullptr;
        return page;
    }

    // The arguments are row first, with the section optional, while the index path is built as
    // section, then row. Gives null when the table returns no addressListCell for that place.
    static addressListCell* cell(AddressList* page, int row, int section = 0) {
        return qobject_cast<addressListCell*>(page->mTableView()->cellForRowAtIndexPath({section, row}));
    }
    // The ids of the addresses the list shows, by section, and which of them it marks as default.
    static QStringList shownIds(AddressList* page) {
        // The id comes from the page's data and the star from the label visible in the cell, so a
        // list such as 5001*, 5002, 5003 checks the model and the screen together. A repaint that
        // lags behind the data shows as a star on the wrong id.
        QStringList ids;
        for (int section = 0; section < page->mTableView()->numberOfSections(); ++section)
            for (int row = 0; row < page->mTableView()->numberOfRowsInSection(section); ++row)
                ids << page->mData()
                               .at(section)
                               .toMap()
                               .value("data")
                               .toList()
                               .at(row)
                               .toMap()
                               .value("id")
                               .toString() +
                           (cell(page, row, section)->smbleLable()->isVisible() ? "*" : "");
        return ids;
    }
    // Serves the demo account's addresses with the server's rules (5001 the default and 5002 in
    // 栖木花园, 5003 in 竹溪苑) and opens the list in manage mode.
    AddressList* openDemoBook() {
        // Unlike a scripted reply, this book is changed by updates and deletes, so a later read of
        // the list shows what the server really did.
        if (!DemoMallAddresses::serve(&server())) return nullptr;
        return open(false);
    }
    // Reaches a button of a row in the first section, without swiping the row open first.
    static QPushButton* action(AddressList* page, int row, bool setDefault) {
        return cell(page, row)->actionButton(setDefault ? addressListCell::kDefaultTag
                                                        : addressListCell::kDeleteTag);
    }
    // Gives "" both when the failure view does not exist and when it is hidden, so a test can
    // compare with an empty tip without knowing which it is.
    static QString failureTip(AddressList* page) {
        LoadFailView* view = page->loadFaildView();
        return view && view->isVisible() ? view->loadFailTipLabel()->text() : QString();
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        m_chosen.clear();
        // The login comes before any page opens, because the list sends the user's id with its
        // very first request.
        logInAs(kUser);
    }
    // The pages go before the server they send to, and the shared progress display is cleared so
    // that no status carries over into the next test.
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
        ProgressHUD::dismiss();
    }

    // Six outcomes, each run in both modes. An empty list and a reply that is not a list show the
    // same tip without a reload button; a refusal or a lost connection offers the button; a login
    // taken over shows no tip but an alert.
    void loadReplies_data() {
        QTest::addColumn<bool>("fromOrder");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("sections");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("reloadButton");
        QTest::addColumn<QString>("status");
        for (const bool fromOrder : {false, true}) {
            const char* mode = fromOrder ? "choose" : "manage";
            // Two sections in manage mode and one in choose mode, because the replies differ in
            // shape: groups by village in the first case, a flat list of one village in the
            // second.
            QTest::newRow(qPrintable(QStringLiteral("%1 listed").arg(mode)))
                << fromOrder << "listed" << (fromOrder ? 1 : 2) << "" << false << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 empty").arg(mode)))
                << fromOrder << "empty" << 0 << AddressList::kEmptyTip << false << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 not a list").arg(mode)))
                << fromOrder << "object" << 0 << AddressList::kEmptyTip << false << AddressList::kUpdating;
            // The tip is the server's own message here, while a dropped connection has none to
            // show and uses the page's network text.
            QTest::newRow(qPrintable(QStringLiteral("%1 refused").arg(mode)))
                << fromOrder << "refused" << 0 << "服务维护中" << true << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 dropped").arg(mode)))
                << fromOrder << "dropped" << 0 << AddressList::kNetworkTip << true << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 login taken over").arg(mode)))
                << fromOrder << "400" << 0 << "" << false << "";
        }
    }
    void loadReplies() {
        QFETCH(bool, fromOrder);
        QFETCH(QString, reply);
        QFETCH(int, sections);
        QFETCH(QString, tip);
        QFETCH(bool, reloadButton);
        QFETCH(QString, status);
        // Each mode reads its own path, and the form of the reply has to fit it: addresses
        // directly for the village path, groups for the path with all addresses.
        const QString path = fromOrder ? AddressList::kVillagePath : AddressList::kAllPath;
        const QVariantList listed =
            fromOrder ? QVariantList{listedAddress("a1", "101", "1"), listedAddress("a2", "101", "-1")}
                      : twoVillages();
        if (reply == "listed") serve(path, ok(listed));
        if (reply == "empty") serve(path, ok(QVariantList()));
        if (reply == "object") serve(path, ok(QVariantMap{{"x", 1}}));
        if (reply == "refused") serve(path, SimResponse::json(server().messageEnvelope(300, "服务维护中")));
        if (reply == "dropped") serve(path, SimResponse::drop());
        if (reply == "400") serve(path, SimResponse::json(server().messageEnvelope(400, "x")));
        HudRecorder hud;
        AddressList* page = open(fromOrder);
        QVERIFY(page);
        QCOMPARE(page->title(), fromOrder ? AddressList::kChooseTitle : AddressList::kManageTitle);
        // The list is requested with form fields, unlike the update, which defaultMarksOneSection
        // reads as JSON.
        const QVariantMap fields = requests(path).first().form;
        QCOMPARE(fields.value("userId").toString(), kUser);
        // Manage mode names no village; toString() on the missing value gives an empty string,
        // which is what is compared.
        QCOMPARE(fields.value("villageId").toString(), fromOrder ? QStringLiteral("101") : QString());
        QCOMPARE(hud.statuses.first(), AddressList::kBusy);

        QCOMPARE(page->mTableView()->numberOfSections(), sections);
        QTRY_COMPARE(failureTip(page), tip);
        // Looked at only when a tip is expected, since without one there may be no failure view to
        // ask.
        if (!tip.isEmpty()) QCOMPARE(page->loadFaildView()->reloadBtn()->isVisible(), reloadButton);
        if (!status.isEmpty()) QTRY_VERIFY(hud.statuses.contains(status));
        // Both sides are "no alert" and "not code 400", so this line also proves that the other
        // five outcomes raise no alert.
        QCOMPARE(alertMessage().isEmpty(), reply != "400");
        QCOMPARE(m_stack->top(), page);
        if (reply == "listed") {
            auto* header = page->mTableView()->headerViewForSection(0);
            QVERIFY(header);
            QCOMPARE(header->height(), AddressList::kHeaderHeight);
            QCOMPARE(label(header, "villageNameLabel")->text(), QStringLiteral("栖木花园"));
            QCOMPARE(page->mTableView()->rectForRowAtIndexPath({0, 1}).height(), 66.0);
            QCOMPARE(cell(page, 0)->addressLable()->text(), QStringLiteral("门牌a1"));
            QVERIFY(cell(page, 0)->smbleLable()->isVisible());
            // a2 carries "-1", so its default mark stays hidden while a1 with "1" shows it.
            QVERIFY(!cell(page, 1)->smbleLable()->isVisible());
        }
        if (reloadButton) {
            // From here on the path answers properly, so the reload button must bring the list and
            // take the failure view away without the page being opened again.
            serve(path, ok(listed));
            tap(page->loadFaildView()->reloadBtn());
            QTRY_COMPARE(page->mTableView()->numberOfSections(), fromOrder ? 1 : 2);
            QVERIFY(!page->loadFaildView()->isVisible());
        }
    }

    // Rows swipe in manage mode, and in choose mode only while editing ("完成" with the add button).
    void swipeByModeAndEditing_data() {
        // Swiping and the add button go together: the button is 44 high where rows can be swiped
        // and 0 where they cannot.
        QTest::addColumn<bool>("fromOrder");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("swipes");
        QTest::addColumn<int>("addHeight");
        QTest::newRow("manage") << false << false << true << 44;
        QTest::newRow("choose") << true << false << false << 0;
        QTest::newRow("choose, editing") << true << true << true << 44;
    }
    void swipeByModeAndEditing() {
        QFETCH(bool, fromOrder);
        QFETCH(bool, editing);
        QFETCH(bool, swipes);
        QFETCH(int, addHeight);
        // Both paths are scripted so that one test body serves either mode; the page reads the one
        // that belongs to its mode.
        serve(AddressList::kVillagePath, ok(QVariantList{listedAddress("a1", "101", "1")}));
        serve(AddressList::kAllPath, ok(twoVillages()));
        AddressList* page = open(fromOrder);
        QVERIFY(page);
        // The edit button exists in choose mode only and is null in manage mode, so it must not be
        // touched there.
        QCOMPARE(bool(page->bianJiBtn()), fromOrder);
        QVERIFY(!page->isEditState());
        if (editing) tap(page->bianJiBtn());
        QCOMPARE(page->isEditState(), editing);
        if (fromOrder)
            QCOMPARE(page->bianJiBtn()->text(), editing ? AddressList::kDoneTitle : AddressList::kEditTitle);
        QCOMPARE(page->addBtnHeight(), addHeight);
        QCOMPARE(page->addbtn()->isVisible(), addHeight > 0);
        QCOMPARE(cell(page, 0)->baseScrollView()->isSwipeEnabled(), swipes);
        // Leaving the editing state has to undo all of it: swiping is off again for a row that
        // already exists, and the add button is hidden.
        if (editing) {
            tap(page->bianJiBtn());
            QVERIFY(!page->isEditState());
            QCOMPARE(cell(page, 0)->baseScrollView()->isSwipeEnabled(), false);
            QVERIFY(!page->addbtn()->isVisible());
        }
    }

    // Setting a default rewrites the marks of that village's section only; it waits under the busy
    // indicator. A refusal shows its failure, and the list is read again.
    void defaultMarksOneSection() {
        serve(AddressList::kAllPath, ok(twoVillages()));
        serve(AddressList::kUpdatePath, ok(QVariant()));
        HudRecorder hud;
        AddressList* page = open(false);
        QVERIFY(page);
        // Forgets the statuses of the first load, so that the exact comparison below covers only
        // the row call: busy once, then done, with nothing in between.
        hud.shown.clear();
        hud.statuses.clear();
        tap(cell(page, 1)->actionButton(addressListCell::kDefaultTag));
        QTRY_VERIFY(hud.statuses.contains(AddressList::kDefaultDone));
        QCOMPARE(hud.statuses, QStringList({AddressList::kBusy, AddressList::kDefaultDone}));
        const QVariantMap sent = requests(AddressList::kUpdatePath).first().json.toMap();
        // Only these four keys go out. Name, phone and house number are left out of the request,
        // so a change of default does not resend the rest of the record.
        QCOMPARE(sent,
                 QVariantMap({{"isDefault", "1"}, {"id", "a2"}, {"userId", kUser}, {"villageId", "101"}}));
        QVERIFY(!cell(page, 0)->smbleLable()->isVisible());
        QVERIFY(cell(page, 1)->smbleLable()->isVisible());
        // b1 belongs to the other village and keeps its mark, since each village has a default of
        // its own.
        QVERIFY(cell(page, 0, 1)->smbleLable()->isVisible());
        // The data behind the rows must change along with the labels; otherwise the old marks
        // would return when a cell is filled again.
        const QVariantList first = page->mData().first().toMap().value("data").toList();
        QCOMPARE(first.at(0).toMap().value("isDefault").toString(), QStringLiteral("-1"));
        QCOMPARE(first.at(1).toMap().value("isDefault").toString(), QStringLiteral("1"));
        QCOMPARE(
            page->mData().at(1).toMap().value("data").toList().first().toMap().value("isDefault").toString(),
            QStringLiteral("1"));
        // Still the one read from opening: after a success the page moves the marks itself and
        // does not ask the server.
        QCOMPARE(requests(AddressList::kAllPath).size(), 1);

        // By now the page shows a2 as the default, while the scripted list still names a1. After
        // the refused call the star can get back to a1 only through a new read, which the last
        // comparison relies on.
        serve(AddressList::kUpdatePath, SimResponse::json(server().messageEnvelope(300, "x")));
        tap(cell(page, 0)->actionButton(addressListCell::kDefaultTag));
        QTRY_VERIFY(hud.statuses.contains(AddressList::kDefaultFailed));
        // The server's marks, as it lists them (a1 the default).
        QTRY_COMPARE(requests(AddressList::kAllPath).size(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(shownIds(page), QStringList({"a1*", "a2", "b1*"}));
    }

    // One row call at a time: a tap on another row's action while one runs sends nothing. A reply
    // that comes after the rows were read again (an address added meanwhile) marks the address it
    // was sent for, where the list holds it then.
    void oneCallAtATimeFoundById() {
        // The list is served twice in this test; this first version is on screen when the calls
        // are tapped, with a2 in row 1.
        serve(AddressList::kAllPath, ok(twoVillages()));
        serve(AddressList::kUpdatePath,
              ok(QVariant()).withDelay(100)); // within the 15 s time-out on the timer rate
        serve(AddressList::kDeletePath, ok(QVariant()));
        HudRecorder hud;
        AddressList* page = open(false);
        QVERIFY(page);
        tap(cell(page, 1)->actionButton(addressListCell::kDefaultTag)); // a2, reply late
        tap(cell(page, 0)->actionButton(addressListCell::kDeleteTag));  // a1: not while a2's runs
        // The marker goes between the tap and the check, so that the absence of a delete is not
        // judged in the same instant as the tap.
        QVERIFY(sendMarker(server()));
        QVERIFY(requests(AddressList::kDeletePath).isEmpty());
        // A new a0 in front moves a2 from row 1 to row 2 while its update is still waiting. The
        // reply must follow the id: applied to the remembered row 1, it would mark a1.
        serve(AddressList::kAllPath,
              ok(QVariantList{group({listedAddress("a0", "101", "-1"), listedAddress("a1", "101", "1"),
                                     listedAddress("a2", "101", "-1")})}));
        page->loadData();
        QTRY_COMPARE(page->mTableView()->numberOfRowsInSection(0), 3);
        QTRY_VERIFY2(hud.statuses.contains(AddressList::kDefaultDone), qPrintable(hud.statuses.join(u',')));
        // The star is on a2 and has left a1, which the second list had marked, so the late reply
        // rewrote the new rows and not the old ones.
        QCOMPARE(shownIds(page), QStringList({"a0", "a1", "a2*"}));
    }

    // 取消 on the wait of a row call: no failure shows, and the list is read again and shows what
    // the server did (the address gone, or the new default). Until that read ends no other call
    // goes.
    void cancelledCallReadsAgain_data() {
        QTest::addColumn<bool>("setDefault");
        QTest::addColumn<QStringList>("shown");
        // Both actions hit row 1, which is 5002. Deleted, it is gone and 5001 stays the default;
        // set as default, it takes the star from 5001.
        QTest::newRow("删除") << false << QStringList({"5001*", "5003"});
        QTest::newRow("设为默认") << true << QStringList({"5001", "5002*", "5003"});
    }
    void cancelledCallReadsAgain() {
        QFETCH(bool, setDefault);
        QFETCH(QStringList, shown);
        AddressList* page = openDemoBook();
        QVERIFY(page);
        QCOMPARE(shownIds(page), QStringList({"5001*", "5002", "5003"}));
        const QString path = setDefault ? AddressList::kUpdatePath : AddressList::kDeletePath;
        // The server carries out the call and only then holds back the answer, so at the time of
        // the cancel the address is already deleted or the default already changed.
        server().setAfterHandling(server().fullPath(path), SimResponse::Mode::Held, 0, 1);
        // Holds the next read of the list as well. It is set after the page has opened, because
        // the first load would otherwise never finish.
        server().setAfterHandling(server().fullPath(AddressList::kAllPath), SimResponse::Mode::Held, 0, 1);
        HudRecorder hud;
        tap(action(page, 1, setDefault));
        QTRY_VERIFY(ProgressHUD::hasCancel());
        QCOMPARE(ProgressHUD::status(), AddressList::kBusy);
        // Cancelling has to wait until the server has the request; a cancel before that could stop
        // the call from happening, and the expected rows would be wrong.
        QTRY_COMPARE(requests(path).size(), 1);
        QVERIFY(ProgressHUD::pressCancel());
        // The read goes (its answer held): no other call meanwhile.
        QTRY_COMPARE(requests(AddressList::kAllPath).size(), 2);
        // Taps the opposite action on another row, so that the block is shown to cover both kinds
        // of call and not just a repeat of the same one.
        tap(action(page, 0, !setDefault));
        QVERIFY(sendMarker(server()));
        // The sum over both paths counts the cancelled call alone, whichever kind it was.
        QCOMPARE(requests(AddressList::kUpdatePath).size() + requests(AddressList::kDeletePath).size(), 1);
        QVERIFY(server().releaseHeld() > 0);
        QTRY_COMPARE(shownIds(page), shown);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Every status shown since the tap must be a busy one: the user who cancels is told
        // neither of a failure nor of a success.
        for (const HudRecorder::Shown& told : hud.shown)
            QVERIFY2(told.kind == ProgressHUD::Kind::Busy, qPrintable(told.status));
        // Read again, the list takes calls again.
        tap(action(page, 0, false));
        // In the delete case the cancelled call was a delete too, so this one is the second; in
        // the default case it is the first.
        QTRY_COMPARE(requests(AddressList::kDeletePath).size(), setDefault ? 1 : 2);
    }

    // A row call whose answer is lost (the server did it): its failure shows, then the list is read
    // again and shows the server's default.
    void lostDefaultReadsAgain() {
        AddressList* page = openDemoBook();
        QVERIFY(page);
        // The update is carried out before the connection drops, so the server already has 5002 as
        // the default when the page reports a failure.
        server().setAfterHandling(server().fullPath(AddressList::kUpdatePath), SimResponse::Mode::Drop, 0, 1);
        HudRecorder hud;
        tap(action(page, 1, true));
        QTRY_VERIFY(hud.statuses.contains(AddressList::kDefaultFailed));
        QTRY_COMPARE(requests(AddressList::kAllPath).size(), 2);
        QTRY_COMPARE(shownIds(page), QStringList({"5001", "5002*", "5003"}));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The page recovers by reading the list and does not repeat the update.
        QCOMPARE(requests(AddressList::kUpdatePath).size(), 1);
    }

    // A person's double tap, 40 ms apart, on a swiped row's action sends one call.
    void doubleTapSendsOnce_data() {
        QTest::addColumn<bool>("setDefault");
        QTest::newRow("删除") << false;
        QTest::newRow("设为默认") << true;
    }
    void doubleTapSendsOnce() {
        QFETCH(bool, setDefault);
        AddressList* page = openDemoBook();
        QVERIFY(page);
        RowStrip* strip = cell(page, 1)->baseScrollView();
        // Drags 150 to the left at a fixed height, which is enough to open the row and show its
        // actions.
        Gestures::drag(strip, QPoint(300, 30), QPoint(150, 30));
        QTRY_VERIFY(strip->isOpen());
        // The strip may still be moving after it reports open; a tap at that moment could miss the
        // button.
        QVERIFY(TestSupport::waitUntilStill(strip));
        // With the answers held, the first call is still running when the second tap arrives, so a
        // quick reply cannot make room for another call.
        server().setHoldingAnswers(true);
        TestSupport::doubleTap(action(page, 1, setDefault));
        QVERIFY(sendMarker(server()));
        const QString path = setDefault ? AddressList::kUpdatePath : AddressList::kDeletePath;
        QCOMPARE(requests(path).size(), 1);
        // Holding is switched off before the release, so that any later request is answered at
        // once as well.
        server().setHoldingAnswers(false);
        server().releaseHeld();
        QTRY_COMPARE(shownIds(page),
                     setDefault ? QStringList({"5001", "5002*", "5003"}) : QStringList({"5001*", "5003"}));
        // Counted again after the answer, because a second tap that had merely been postponed
        // would be sent only now.
        QCOMPARE(requests(path).size(), 1);
    }

    // An address without an id: delete sends nothing, set as default leaves "id" out.
    void missingIdSendsNoText_data() {
        QTest::addColumn<QVariant>("id");
        QTest::newRow("null") << Foundation::null();
        QTest::newRow("missing") << QVariant();
    }
    void missingIdSendsNoText() {
        QFETCH(QVariant, id);
        QVariantMap record = listedAddress("x", "101", "-1");
        // The null of the first row is a valid QVariant and is stored under the key, whereas the
        // default QVariant of the second row is invalid and means that the key is removed.
        if (id.isValid())
            record.insert("id", id);
        else
            record.remove("id");
        serve(AddressList::kAllPath, ok(QVariantList{group({record})}));
        serve(AddressList::kUpdatePath, ok(QVariant()));
        AddressList* page = open(false);
        QVERIFY(page);
        tap(cell(page, 0)->actionButton(addressListCell::kDeleteTag));
        // This works directly after the delete tap because a delete without an id starts no call
        // and so does not block the next one.
        tap(cell(page, 0)->actionButton(addressListCell::kDefaultTag));
        // Two requests are the load of the list and the update; a delete that was sent would be
        // found by the next check.
        QVERIFY(server().waitForRequests(2));
        QVERIFY(requests(AddressList::kDeletePath).isEmpty());
        const QVariantMap sent = requests(AddressList::kUpdatePath).first().json.toMap();
        // Asks for the key and not for its value, so a null or an empty text sent under "id" fails
        // too.
        QVERIFY(!sent.contains("id"));
        QCOMPARE(sent.value("villageId").toString(), QStringLiteral("101"));
    }

    // Choose mode: the last address deleted, back hands the caller {}; with addresses listed back
    // hands nothing.
    void backHandsEmptyOnlyWithoutAddresses() {
        // The reply stays scripted after the delete, so the second page further down finds a1
        // listed again without another call to serve().
        serve(AddressList::kVillagePath, ok(QVariantList{listedAddress("a1", "101", "1")}));
        serve(AddressList::kDeletePath, ok(QVariant()));
        HudRecorder hud;
        AddressList* page = open(true);
        QVERIFY(page);
        tap(page->bianJiBtn());
        tap(cell(page, 0)->actionButton(addressListCell::kDeleteTag));
        QTRY_COMPARE(page->mTableView()->numberOfSections(), 0);
        QCOMPARE(failureTip(page), AddressList::kEmptyTip);
        page->back(nullptr);
        // Exactly one call with an empty map, which tells the caller that no address is left to
        // choose.
        QCOMPARE(m_chosen, QList<QVariantMap>{QVariantMap()});
        QTRY_VERIFY(m_stack->top() != page);
        // Waits for the page change to finish before the next page is pushed onto the same stack.
        QVERIFY(TestSupport::waitUntilStill(m_stack->top()->view()));

        m_chosen.clear();
        AddressList* second = open(true);
        QVERIFY(second);
        second->back(nullptr);
        QVERIFY(m_chosen.isEmpty());
    }

    // A tap chooses outside editing (and pops); under "完成" it opens the editor with the record.
    void tapChoosesOrEdits() {
        serve(AddressList::kVillagePath,
              ok(QVariantList{listedAddress("a1", "101", "1"), listedAddress("a2", "101", "-1")}));
        AddressList* page = open(true);
        QVERIFY(page);
        // Turns editing on; the same button turns it off again further down, after the page has
        // come back from the editor.
        tap(page->bianJiBtn());
        tap(cell(page, 1)->addressLable());
        QTRY_VERIFY(qobject_cast<O2O_editAddressViewController*>(m_stack->top()));
        auto* editor = static_cast<O2O_editAddressViewController*>(m_stack->top());
        QCOMPARE(editor->addressDic().value("id").toString(), QStringLiteral("a2"));
        // The record is opened for an update, not as a new address, so that a save from there
        // changes a2 and adds nothing.
        QVERIFY(!editor->addNewAddress());
        QVERIFY(m_chosen.isEmpty());
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), page);

        tap(page->bianJiBtn());
        tap(cell(page, 0)->addressLable());
        // Checked directly after the tap: the address is handed over before the page has gone from
        // the stack.
        QCOMPARE(m_chosen.size(), 1);
        QCOMPARE(m_chosen.first().value("id").toString(), QStringLiteral("a1"));
        QTRY_VERIFY(m_stack->top() != page);
    }

    // The page leaves on a tap only when there is a chooseResult to receive the address. Without
    // one, the tap in choose mode has no effect on the stack.
    void chooseWithoutCallbackStays() {
        serve(AddressList::kVillagePath, ok(QVariantList{listedAddress("a1", "101", "1")}));
        AddressList* page = open(true, false);
        QVERIFY(page);
        tap(cell(page, 0)->addressLable());
        QCOMPARE(m_stack->top(), page);
    }
};

// As the test class is defined in a .cpp, its .moc has to be included after the definition for
// Q_OBJECT to link.
NW_TEST(AddressListTest)
#include "AddressListTest.moc"
