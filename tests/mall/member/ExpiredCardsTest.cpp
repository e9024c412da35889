/*
 * Checks the list of used and expired cards against a simulated advert server. Each test queues
 * its replies in m_replies before open(), because pushing the page sends the first request at
 * once; the route then hands them out in order. The tests read the rows, the failure view, the
 * page number and the recorded requests, and cover the first page, a refused second page and the
 * way from a row to its detail page.
 */
#include "CardFixture.h"
#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/member/PVKJLipinTableViewCell.h"
#include "mall/member/PVKashixiaoViewController.h"
#include "mall/member/PVMineViewCell.h"
#include "mall/member/PVSXiaoTableController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/views/Image.h"
#include "sim/estate/AdvertServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace AccountTest;
using namespace CardTest;

// The used and expired cards: where the list differs from the valid one.
class ExpiredCardsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<AdvertServerSim>> m_advert;
    std::unique_ptr<Stack> m_stack;
    QList<SimResponse> m_replies; // the list's next replies, in turn

    AdvertServerSim& server() { return m_advert->server(); }
    // Only the requests to the list's own path, so that calls to other paths cannot satisfy a wait
    // or shift the first entry.
    QList<SimRequest> requests() {
        return server().requests(server().fullPath(PVSXiaoTableController::kPath));
    }
    // Wraps a page in the success envelope. Refusals are built without it.
    SimResponse ok(const QVariantMap& page) { return SimResponse::json(server().successEnvelope(page)); }

    // Installs the route, pushes the page and waits for its first reply; null when that takes too
    // long.
    PVSXiaoTableController* open() {
        // Each request uses up one queued reply. With the queue empty it gets an empty page 1 of
        // 1, so an unexpected extra request still receives a valid answer.
        server().route("POST", server().fullPath(PVSXiaoTableController::kPath), [this](const SimRequest&) {
            return m_replies.isEmpty() ? ok(cardPage(QVariantList(), 1, 1)) : m_replies.takeFirst();
        });
        auto* page = m_stack->push(new PVSXiaoTableController);
        if (!waitForReplies(1)) return nullptr;
        return page;
    }
    // The count is the total for this test. It is combined with the hidden progress display
    // because a request is recorded before the page has handled its reply.
    bool waitForReplies(qsizetype count) {
        return QTest::qWaitFor([&] { return requests().size() >= count && !ProgressHUD::isVisible(); });
    }
    // The text of the failure view, or an empty string when the view does not exist or is hidden.
    // The tests can thus expect an empty string for "no failure shown".
    static QString failureTip(PVSXiaoTableController* page) {
        LoadFailView* view = page->loadFaildView();
        return view && view->isVisible() ? view->loadFailTipLabel()->text() : QString();
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_advert = std::make_unique<RoleSimFixture<AdvertServerSim>>(EndpointTable::Server::Advert);
        m_stack = std::make_unique<Stack>();
        // The login comes before any page is opened, as the page sends its request as soon as it
        // is pushed.
        logInAs(QStringLiteral("10001"));
        // The test object is shared by all tests, so unused replies would otherwise reach the next
        // one.
        m_replies.clear();
    }
    void cleanup() {
        // The pages go before the server they talk to.
        m_stack.reset();
        m_advert.reset();
    }

    // The first reply's branches: no cards covers the head bar too; a null list shows nothing; a
    // refused first page says "数据异常" on the no-data picture.
    void firstPage_data() {
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("rows");
        QTest::newRow("cards") << QVariant(cardPage(cards(3), 1, 1)) << QString() << 3;
        QTest::newRow("no cards") << QVariant(cardPage(QVariantList(), 1, 1)) << "暂无失效卡券!" << 0;
        // A null list differs from an empty one: both give 0 rows, but only the empty list brings
        // up the tip.
        QTest::newRow("null list") << QVariant(cardPage(QVariant::fromValue(nullptr), 1, 1)) << QString()
                                   << 0;
        QTest::newRow("refused") << QVariant(QVariantMap{{"code", 500}}) << "数据异常" << 0;
    }
    void firstPage() {
        QFETCH(QVariant, reply);
        QFETCH(QString, tip);
        QFETCH(int, rows);
        const QVariantMap map = reply.toMap();
        // A top-level "code" marks a refusal, which is sent as it stands; the rest are pages and
        // get the envelope. The "code" inside the single cards does not count, since contains()
        // looks only at the outer map.
        m_replies << (map.contains("code") ? SimResponse::json(map) : ok(map));
        PVSXiaoTableController* page = open();
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("失效卡券"));
        // The status sent with the request is what asks for this list.
        QCOMPARE(requests().first().form.value("status").toString(), QStringLiteral("1"));
        QCOMPARE(page->SXtableView()->numberOfRowsInSection(0), rows);
        QCOMPARE(failureTip(page), tip);
        if (!tip.isEmpty()) {
            // At y 0 the view starts at the top of the page and so lies over the head bar.
            QCOMPARE(page->loadFaildView()->y(), 0);
            QCOMPARE(page->loadFaildView()->loadFailImageView()->pixmap().toImage(),
                     Image::named("LoadFail_noData").toImage());
        }
    }

    // A refused later page: "暂无更多数据" for code 300, "获取失败" for any other; the page steps back.
    void laterPage_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("300") << 300 << "暂无更多数据";
        QTest::newRow("500") << 500 << "获取失败";
    }
    void laterPage() {
        HudRecorder hud;
        QFETCH(int, code);
        QFETCH(QString, error);
        // Ten cards on page 1 of 2 leave a further page to ask for; the refusal is the answer to
        // that second request.
        m_replies << ok(cardPage(cards(10), 1, 2)) << SimResponse::json(QVariantMap{{"code", code}});
        PVSXiaoTableController* page = open();
        QVERIFY(page);
        // Starts the load of the next page from code, without a drag.
        page->SXtableView()->refreshFooter()->beginRefreshing();
        QTRY_VERIFY(hud.statuses.contains(error));
        // The number is back at 1 after the refusal, so page 2 can be asked for again, and the ten
        // cards already loaded stay.
        QCOMPARE(page->pageNo(), 1);
        QCOMPARE(page->mData().size(), 10);
    }

    // Expired rows: the background by status, the discount card on "cell"; every row's detail
    // opens the expired card's page with only its id.
    void rowsAndDetail() {
        // The extra values are merged over the fixture's defaults, and the index forms the id:
        // these cards are k0 and k1. The card code selects the cell class, a gift cell for the
        // first and the general cell for the second.
        m_replies << ok(cardPage(
            QVariantList{card(0, CardRecord::kGiftCode, {{"status", "1"}, {"giftUnit", "0"}, {"giftNum", 1}}),
                         card(1, CardRecord::kDiscountCode, {{"status", "2"}, {"discount", 8.5}})},
            1, 1));
        PVSXiaoTableController* page = open();
        QVERIFY(page);
        auto* gift =
            qobject_cast<PVKJLipinTableViewCell*>(page->SXtableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(gift);
        // The unit is shown as it came, even when it is "0".
        QCOMPARE(gift->unitLblOutlet()->text(), QStringLiteral("0"));
        QCOMPARE(gift->backImgOutlet()->pixmap().toImage(), Image::named("PVKSXlinpin").toImage());
        QVERIFY(gift->timeUserMsgLblOutlet()->isHidden());
        auto* discount = qobject_cast<PVMineViewCell*>(page->SXtableView()->cellForRowAtIndexPath({0, 1}));
        QVERIFY(discount);
        QCOMPARE(discount->backGroudImage()->pixmap().toImage(), Image::named("PVKSXdaijin").toImage());
        QCOMPARE(discount->tapyLable()->text(), QStringLiteral("打折券"));
        QVERIFY(discount->jinLable()->text().contains(QStringLiteral("8.5")));
        // A card in this list shows no remaining days, although the fixture gives it a "nowTime"
        // before its "lastDate".
        QCOMPARE(discount->qiDayLable()->text(), QString());
        // Follows from the fixture's "prerequisite" of "0", which this card does not override.
        QCOMPARE(discount->youhuiLable()->text(), QStringLiteral("无使用限制"));
        // Called directly with a row index instead of tapping. Index 1 is the second card, so the
        // detail page must receive "k1".
        page->buttonClickIndex(1);
        QTRY_VERIFY(qobject_cast<PVKashixiaoViewController*>(m_stack->top()));
        QCOMPARE(qobject_cast<PVKashixiaoViewController*>(m_stack->top())->cardCidStr(),
                 QStringLiteral("k1"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// at the end.
NW_TEST(ExpiredCardsTest)
#include "ExpiredCardsTest.moc"
