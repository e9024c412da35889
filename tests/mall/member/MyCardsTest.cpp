/*
 * Checks the card text rules on hand-made records, then drives the cards page and the merchant
 * list against a simulated server. A test queues replies in m_replies, open() routes the list path
 * to that queue, pushes the page and waits for the first answer. Later steps wait on the running
 * request count, then compare the recorded requests with the page's list, labels and the top of
 * the stack. The server is built before the stack and dropped after it, afresh for each test. The
 * last test gives both up and runs in a Sandbox instead.
 */
#include "CardFixture.h"
#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/member/CardRecord.h"
#include "mall/member/PVKJLipinTableViewCell.h"
#include "mall/member/PVKShangjiaViewController.h"
#include "mall/member/PVKaXiangViewController.h"
#include "mall/member/PVKatableViewController.h"
#include "mall/member/PVLKSXViewController.h"
#include "mall/member/PVMineViewCell.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/navigation/Storyboard.h"
#include "property/PVKQWebViewController.h"
#include "sim/Sandbox.h"
#include "sim/estate/AdvertServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/SharedScenes.h"

using namespace AccountTest;

using namespace CardTest;

// The card rules, the my-cards page's replies and buttons, and the whole page against the demo
// mall.
class MyCardsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<AdvertServerSim>> m_advert;
    // Declared after m_advert, so it is also destroyed before it: the pages on the stack go while
    // their server still exists.
    std::unique_ptr<Stack> m_stack;
    QList<QVariantMap> m_replies; // the card list's next replies ("result"), in turn

    // Valid only while m_advert is set, so between init() and cleanup(), and not in demoCards()
    // once that has reset it.
    AdvertServerSim& server() { return m_advert->server(); }
    QList<SimRequest> requests() {
        return server().requests(server().fullPath(PVKatableViewController::kPath));
    }

    // Opens the page over m_replies and waits for the first one to be handled.
    PVKatableViewController* open() {
        // Replies go out in order of arrival, whatever page a request names. The queue is read
        // when a request comes in, so a test may append replies after open(). Once it is used up,
        // each further request gets an empty list as page 1 of 1.
        server().route("POST", server().fullPath(PVKatableViewController::kPath), [this](const SimRequest&) {
            const QVariantMap next =
                m_replies.isEmpty() ? cardPage(QVariantList(), 1, 1) : m_replies.takeFirst();
            return SimResponse::json(server().successEnvelope(next));
        });
        auto* page = qobject_cast<PVKatableViewController*>(Storyboard::instantiate(SharedScenes::kCards));
        m_stack->push(page);
        // A timeout gives nullptr instead of a failed check, so callers verify the result before
        // they use it.
        if (!waitForReplies(1)) return nullptr;
        return page;
    }

    // The count is the total since init(), not the number of new requests: a test that has seen
    // two waits for three. A request is recorded before the page has dealt with its answer, so the
    // indicator must be gone too. More requests than asked for also end the wait, which is why
    // tests compare exact counts afterwards.
    bool waitForReplies(qsizetype count) {
        return QTest::qWaitFor([&] { return requests().size() >= count && !ProgressHUD::isVisible(); });
    }

    // An absent panel, a hidden one and one without text all give an empty string, so comparing
    // with QString() means that no message is in view.
    static QString failureTip(PVKatableViewController* page) {
        LoadFailView* view = page->loadFaildView();
        return view && view->isVisible() ? view->loadFailTipLabel()->text() : QString();
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_advert = std::make_unique<RoleSimFixture<AdvertServerSim>>(EndpointTable::Server::Advert);
        m_stack = std::make_unique<Stack>();
        // This id is the "uid" that replies() expects in the list request.
        logInAs(QStringLiteral("10001"));
        // Qt Test runs all the slots on one object, so replies that one test left over would
        // otherwise answer the next test's requests.
        m_replies.clear();
    }
    void cleanup() {
        // Same order as the members' own destruction: pages first, then the server they talk to.
        // Either may already be null after demoCards(), which reset() allows.
        m_stack.reset();
        m_advert.reset();
    }

    // The three known codes must match exactly. Another code, no code at all, and "_card_disc "
    // with a trailing space all fall back to "代金券". The column is a QVariant so that a row can
    // stand for a missing key.
    void kinds_data() {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("badge");
        QTest::newRow("gift") << QVariant("_card_pres") << "礼品券";
        QTest::newRow("reduction") << QVariant("_card_redu") << "满减券";
        QTest::newRow("discount") << QVariant("_card_disc") << "打折券";
        QTest::newRow("other code") << QVariant("_card_gold") << "代金券";
        QTest::newRow("no code") << QVariant() << "代金券";
        QTest::newRow("near miss") << QVariant("_card_disc ") << "代金券";
    }
    void kinds() {
        QFETCH(QVariant, code);
        QFETCH(QString, badge);
        QVariantMap record = card(0);
        // Takes out the code that card() may have set. For the "no code" row nothing is put back,
        // so the record lacks the key instead of holding a null value.
        record.remove("code");
        if (code.isValid()) record.insert("code", code);
        QCOMPARE(CardRecord::badgeText(CardRecord::kindOf(record)), badge);
    }

    // One digit stays bare, as 9 or the text "7", and 8.5 keeps its decimal, but the whole number
    // 85 gains one and reads "85.0".
    void discountAndThreshold_data() {
        QTest::addColumn<QVariant>("discount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("9") << QVariant(9) << "9";
        QTest::newRow("8.5") << QVariant(8.5) << "8.5";
        QTest::newRow("85") << QVariant(85) << "85.0";
        QTest::newRow("text 7") << QVariant("7") << "7";
    }
    void discountAndThreshold() {
        QFETCH(QVariant, discount);
        QFETCH(QString, shown);
        const QVariantMap record = card(0, CardRecord::kDiscountCode, {{"discount", discount}});
        QCOMPARE(CardRecord::discountText(record), shown);
        // The kind text is the discount text with a fixed ending, so 8.5 reads "8.5折打折券".
        QCOMPARE(CardRecord::kindText(record), shown + "折打折券");
        // No "prerequisite" was passed for this record, which gives the unlimited text; 50 in the
        // next record gives "满50可用".
        QCOMPARE(CardRecord::thresholdText(record), QStringLiteral("无使用限制"));
        QCOMPARE(CardRecord::thresholdText(card(0, {}, {{"prerequisite", 50}})), QStringLiteral("满50可用"));
    }

    // The tag counts both end days: from the 13th to the 14th is one day apart and reads 2, six
    // days apart reads 7, and December 30 to January 2 reads 4. Seven days apart or a past date
    // gives no tag. Equal texts count as today even when they are no dates, whereas a date with a
    // time added gives none.
    void expiryTags_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("tag");
        QTest::newRow("today") << "2026-12-13"
                               << "2026-12-13"
                               << "(今天过期)";
        QTest::newRow("equal texts that are no dates") << "明天"
                                                       << "明天"
                                                       << "(今天过期)";
        QTest::newRow("tomorrow") << "2026-12-14"
                                  << "2026-12-13"
                                  << "(2天后过期)";
        QTest::newRow("six days") << "2026-12-19"
                                  << "2026-12-13"
                                  << "(7天后过期)";
        QTest::newRow("seven days") << "2026-12-20"
                                    << "2026-12-13" << QString();
        QTest::newRow("past") << "2026-12-10"
                              << "2026-12-13" << QString();
        QTest::newRow("with a time") << "2026-12-14 10:00:00"
                                     << "2026-12-13" << QString();
        QTest::newRow("across a month") << "2027-01-02"
                                        << "2026-12-30"
                                        << "(4天后过期)";
    }
    void expiryTags() {
        QFETCH(QString, last);
        QFETCH(QString, now);
        QFETCH(QString, tag);
        // "Today" comes from the record's own "nowTime", so the result does not depend on the
        // clock of the machine that runs the test.
        QCOMPARE(CardRecord::expiryTag(card(0, {}, {{"lastDate", last}, {"nowTime", now}})), tag);
    }

    // A row of each kind in the valid and the expired list.
    void rows() {
        // Four cards in one reply, in row order: gift, discount, reduction and cash. "nowTime" is
        // not among the fields given here, so the tags below rest on the date card() fills in, the
        // one that makes 2026-12-14 read as 2 days.
        m_replies << cardPage(
            QVariantList{
                card(0, CardRecord::kGiftCode,
                     {{"gifName", "面包"}, {"giftNum", 2}, {"giftUnit", "0"}, {"lastDate", "2026-12-13"}}),
                card(1, CardRecord::kDiscountCode, {{"discount", 85}, {"lastDate", "2026-12-13"}}),
                card(2, CardRecord::kReductionCode, {{"prerequisite", 50}, {"lastDate", "2026-12-14"}}),
                card(3, "_card_cash", {{"lessPrice", 8}})},
            1, 1);
        PVKatableViewController* page = open();
        QVERIFY(page);
        TableView* table = page->kaTableView();
        // The cast is itself a check: it gives null if the page chose another cell class for the
        // row. Gift and discount cards share this class, the reduction and cash cards use
        // PVMineViewCell.
        auto* gift = qobject_cast<PVKJLipinTableViewCell*>(table->cellForRowAtIndexPath({0, 0}));
        QVERIFY(gift);
        QCOMPARE(gift->tapyLable()->text(), QStringLiteral("礼品券"));
        QCOMPARE(gift->numLblOutlet()->text(), QStringLiteral("2"));
        // A "giftUnit" of "0" stands for no unit in this label. The message below does not
        // translate it: the name "面包", the number 2 and the raw unit "0" run together as "面包20".
        QCOMPARE(gift->unitLblOutlet()->text(), QStringLiteral("无"));
        QCOMPARE(gift->cardMsgLblOutlet()->text(), QStringLiteral("可兑换面包20"));
        QCOMPARE(gift->timeUserMsgLblOutlet()->text(), QStringLiteral("(今天过期)"));
        // The first date is not given in the record above, so it comes from card().
        QCOMPARE(gift->useTimeLblOutlet()->text(), QStringLiteral("2026-12-01至2026-12-13"));
        auto* discount = qobject_cast<PVKJLipinTableViewCell*>(table->cellForRowAtIndexPath({0, 1}));
        QVERIFY(discount);
        QCOMPARE(discount->numLblOutlet()->text(), QStringLiteral("85.0"));
        QCOMPARE(discount->unitLblOutlet()->text(), QStringLiteral("折"));
        // This row's brackets are full-width, unlike the gift row's plain ones, so the two texts
        // must not be merged into one constant.
        QCOMPARE(discount->timeUserMsgLblOutlet()->text(), QStringLiteral("（今天过期）"));
        auto* reduction = qobject_cast<PVMineViewCell*>(table->cellForRowAtIndexPath({0, 2}));
        QVERIFY(reduction);
        QCOMPARE(reduction->tapyLable()->text(), QStringLiteral("满减券"));
        QCOMPARE(reduction->youhuiLable()->text(), QStringLiteral("满50可用"));
        QCOMPARE(reduction->qiDayLable()->text(), QStringLiteral("(2天后过期)"));
        auto* cash = qobject_cast<PVMineViewCell*>(table->cellForRowAtIndexPath({0, 3}));
        QVERIFY(cash);
        QCOMPARE(cash->tapyLable()->text(), QStringLiteral("代金券"));
        QCOMPARE(cash->jinLable()->text(), QStringLiteral("8"));
        // This card keeps the last date from card(), which earns no tag, so the label must be
        // empty and not hold text from another row.
        QCOMPARE(cash->qiDayLable()->text(), QString());
    }

    // The reply table: one full page with "totalPage" 1 (a pull-up then asks nothing); a reply to
    // the request for page 2 adds to the list whatever "pageNo" it names; a null list keeps the
    // cards; a chosen merchant without cards falls back silently; an empty list shows the panel.
    void replies() {
        // The first reply is page 1 of 2, so more can be asked for. The second answers the request
        // for page 2 but calls itself page 1 of 1: its three cards must still be added, and its
        // total ends the paging. The third carries null in place of the list.
        m_replies << cardPage(cards(10), 1, 2) << cardPage(cards(3), 1, 1)
                  << cardPage(QVariant::fromValue(nullptr), 1, 1);
        PVKatableViewController* page = open();
        QVERIFY(page);
        QCOMPARE(page->mData().size(), 10);
        const QVariantMap first = requests().first().form;
        QCOMPARE(first.value("pageNo").toString(), QStringLiteral("1"));
        QCOMPARE(first.value("pageSize").toString(), QStringLiteral("10"));
        QCOMPARE(first.value("status").toString(), QStringLiteral("0"));
        QCOMPARE(first.value("uid").toString(), QStringLiteral("10001"));
        QVERIFY(page->hasMore());

        page->kaTableView()->refreshFooter()->beginRefreshing();
        QVERIFY(waitForReplies(2));
        QCOMPARE(requests().last().form.value("pageNo").toString(), QStringLiteral("2"));
        QCOMPARE(page->mData().size(), 13); // added: the reply answers the request for page 2
        QVERIFY(!page->hasMore());

        page->kaTableView()->refreshFooter()->beginRefreshing();
        QCOMPARE(requests().size(), 2);

        page->reloadData(nullptr);
        QVERIFY(waitForReplies(3));
        // The third request is the reload's: the pull after the last page sent nothing before it.
        QCOMPARE(requests().at(2).form.value("pageNo").toString(), QStringLiteral("1"));
        QCOMPARE(page->mData().size(), 0); // the reload emptied it, the null list added nothing
        QCOMPARE(failureTip(page), PVKatableViewController::kNoCards);
        // The panel for "no cards" starts below the head bar and leaves the bar uncovered. The
        // panels for failed loads in failures() start at 0 instead.
        QCOMPARE(page->loadFaildView()->y(), PVKatableViewController::kHeadHeight);

        // A merchant whose cards are gone: all merchants again, without a word.
        m_replies << cardPage(QVariantList(), 1, 0) << cardPage(cards(2), 1, 1);
        // The three replies queued at the start are used up, so the two just added answer requests
        // four and five. One reload causes both: the fourth names the merchant and gets an empty
        // list, and the page then asks again by itself without the name.
        page->chooseMerchant("鲜果时光");
        QCOMPARE(page->titlebutton()->text(), QStringLiteral("鲜果时光"));
        page->reloadData(nullptr);
        QVERIFY(waitForReplies(5));
        QCOMPARE(requests().at(3).form.value("cname").toString(), QStringLiteral("鲜果时光"));
        // Holds for a missing "cname" as well as for an empty one, since toString() gives an empty
        // string for both.
        QCOMPARE(requests().at(4).form.value("cname").toString(), QString());
        QCOMPARE(page->titlebutton()->text(), QStringLiteral("全部商家"));
        QCOMPARE(page->mData().size(), 2);
        QCOMPARE(failureTip(page), QString());
    }

    // The page shown again (back from a card's detail, where the card was deleted) reads its first
    // page again; a pull-up meanwhile asks for no later page: the first page's answer replaces the
    // list, and the deleted card does not come back with a later page of the list before it.
    void pullUpWhileTheFirstPageIsReadAgain() {
        bool deleted = false;
        // Answers by page number instead of from m_replies. Of 15 cards, page 1 holds 0 to 9 and
        // page 2 holds 10 to 14. Deleting card 0 leaves page 1 with nine and does not shift page
        // 2.
        server().route("POST", server().fullPath(PVKatableViewController::kPath),
                       [&](const SimRequest& request) {
                           const int pageNo = request.form.value("pageNo").toInt();
                           QVariantList list;
                           for (int i = (pageNo - 1) * 10; i < qMin(pageNo * 10, 15); ++i)
                               if (!(deleted && i == 0)) list << card(i);
                           return SimResponse::json(server().successEnvelope(cardPage(list, pageNo, 2)));
                       });
        // Repeats the steps of open(), which would put the queue's route in place of the one just
        // set.
        auto* page = qobject_cast<PVKatableViewController*>(Storyboard::instantiate(SharedScenes::kCards));
        m_stack->push(page);
        QVERIFY(waitForReplies(1));
        QCOMPARE(page->mData().size(), 10);
        QVERIFY(page->hasMore());

        // Any controller will do as the detail page: what matters is that the cards page is
        // covered and then appears again.
        m_stack->push(new ViewController);
        deleted = true; // "k0" deleted on its detail page
        // Holding has to start before the pop, so that the request for the first page arrives but
        // stays unanswered while the pull-up is made.
        server().setHoldingAnswers(true);
        m_stack->nav->popViewControllerAnimated(false);
        QVERIFY(server().waitForRequests(2));
        page->kaTableView()->refreshFooter()->beginRefreshing();
        server().setHoldingAnswers(false);
        // Exactly one held answer shows that the pull-up sent no request of its own.
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(requests().size(), 2);
        QCOMPARE(requests().last().form.value("pageNo").toString(), QStringLiteral("1"));
        QStringList ids;
        for (const QVariant& each : page->mData())
            ids << each.toMap().value("id").toString();
        // Nine means the answer replaced the ten old cards; adding it to them would have given 19.
        QCOMPARE(ids.size(), 9);
        QVERIFY(!ids.contains(QStringLiteral("k0")));

        // Then the pull-up asks for page 2.
        page->kaTableView()->refreshFooter()->beginRefreshing();
        QVERIFY(waitForReplies(3));
        QCOMPARE(requests().last().form.value("pageNo").toString(), QStringLiteral("2"));
        // Nine cards from the new first page and the five of page 2 make 14.
        QTRY_COMPARE(page->mData().size(), 14);
    }

    // Failures: a failed first page and a refused one show their panels over the head bar; a
    // refused later page steps the page back.
    void failures() {
        // Created before any load, so that it catches a status text even if that has left the
        // screen by the time of the check.
        HudRecorder hud;
        m_replies << cardPage(cards(10), 1, 3);
        PVKatableViewController* page = open();
        QVERIFY(page);
        // The refusal is in the body's "code". Both the pull-up and the reload that follows are
        // expected to meet it, since no other answer is set in between.
        server().script("POST", server().fullPath(PVKatableViewController::kPath),
                        SimResponse::json(QVariantMap{{"code", 500}, {"ErrorInfo", "busy"}}));
        page->kaTableView()->refreshFooter()->beginRefreshing();
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("暂无更多数据")));
        // The pull-up had asked for page 2. Stepping back to 1 makes the next pull-up ask for page
        // 2 again instead of skipping it.
        QCOMPARE(page->pageNo(), 1);
        QCOMPARE(page->mData().size(), 10);
        page->reloadData(nullptr);
        QTRY_COMPARE(failureTip(page), QStringLiteral("请重新加载"));
        QCOMPARE(page->loadFaildView()->y(), 0);
        server().script("POST", server().fullPath(PVKatableViewController::kPath), SimResponse::drop());
        page->reloadData(nullptr);
        // The refusal's panel may still be up when this reload starts, so the check waits for its
        // text to change.
        QTRY_COMPARE(failureTip(page), QStringLiteral("网络异常，请稍后再试"));
        QCOMPARE(page->loadFaildView()->y(), 0);
    }

    // The row buttons: a gift card's detail gets its tag and id; another kind its own detail; the
    // web button opens a card's "url" and does nothing without one; a tag past the list does
    // nothing.
    void rowButtons() {
        const QVariantMap twoCards =
            cardPage(QVariantList{card(0, CardRecord::kGiftCode,
                                       {{"lastDate", "2026-12-14"}, {"url", "http://127.0.0.1:1/x"}}),
                                  card(1)},
                     1, 1);
        // Used by the first appearance and by the two returns from a detail page.
        m_replies << twoCards << twoCards << twoCards; // each appearance loads the first page
        PVKatableViewController* page = open();
        QVERIFY(page);
        page->buttonClickIndex(0);
        QTRY_VERIFY(qobject_cast<PVLKSXViewController*>(m_stack->top()));
        auto* gift = qobject_cast<PVLKSXViewController*>(m_stack->top());
        QCOMPARE(gift->qixTime(), QStringLiteral("(2天后过期)"));
        QCOMPARE(gift->cardCidStr(), QStringLiteral("k0"));
        m_stack->nav->popViewControllerAnimated(false);
        // The reload empties the list first, so row 1 exists again only after this answer.
        QVERIFY(waitForReplies(2)); // back on the page: the first page again
        page->buttonClickIndex(1);
        QTRY_VERIFY(qobject_cast<PVKaXiangViewController*>(m_stack->top()));
        // Null, not merely empty: no tag was handed to this detail page, while the gift's page got
        // one.
        QVERIFY(qobject_cast<PVKaXiangViewController*>(m_stack->top())->qixStr().isNull());
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), page);

        // Card 1 was made without a "url" here, and 7 lies past the two cards, so neither call may
        // push a page.
        page->buttonClickWeb(1);
        page->buttonClickIndex(7);
        QCOMPARE(m_stack->top(), page);
        page->buttonClickWeb(0);
        QTRY_VERIFY(qobject_cast<PVKQWebViewController*>(m_stack->top()));
    }

    // The merchant list: "全部商家" first, then "%@(%@)"; a tap hands the name back and leaves.
    void merchantList() {
        // The answer's data is a bare list of merchants, with no "result" map around it as the
        // card list has.
        server().route("POST", server().fullPath(PVKShangjiaViewController::kPath),
                       [this](const SimRequest&) {
                           return SimResponse::json(server().successEnvelope(
                               QVariantList{QVariantMap{{"companyname", "麦香烘焙"}, {"num", 3}}}));
                       });
        auto* list = new PVKShangjiaViewController;
        list->setBusinessStatus("1");
        QString chosen;
        // The callback must be set before the row is tapped. It writes into the local variable
        // that is compared below.
        list->setBlock([&chosen](const QString& name) { chosen = name; });
        m_stack->push(list);
        // One merchant came from the server; the page puts the row for all merchants in front of
        // it.
        QTRY_COMPARE(list->nameArr().size(), 2);
        QCOMPARE(server()
                     .requests(server().fullPath(PVKShangjiaViewController::kPath))
                     .first()
                     .form.value("status")
                     .toString(),
                 QStringLiteral("1"));
        QCOMPARE(list->tableView()->cellForRowAtIndexPath({0, 0})->textLabel()->text(),
                 QStringLiteral("全部商家"));
        QCOMPARE(list->tableView()->cellForRowAtIndexPath({0, 1})->textLabel()->text(),
                 QStringLiteral("麦香烘焙(3)"));
        tapRow(list->tableView(), 0);
        QCOMPARE(chosen, QStringLiteral("全部商家"));
        QTRY_VERIFY(m_stack->top() != list);
    }

    // demo in the sandbox: two pages of cards (13), the merchant filter, and a card's web page.
    void demoCards() {
        // Nothing built by init() stays alive beside the sandbox. The stack goes first, as in
        // cleanup(), and openDemoCards() must fill m_stack again because the steps below use it.
        m_stack.reset();
        m_advert.reset();
        Sandbox sandbox;
        PVKatableViewController* page = openDemoCards(sandbox, m_stack);
        QVERIFY(page);
        page->kaTableView()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(page->mData().size(), 13);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(!page->hasMore());

        page->buttonClick();
        QTRY_VERIFY(qobject_cast<PVKShangjiaViewController*>(m_stack->top()));
        auto* merchants = qobject_cast<PVKShangjiaViewController*>(m_stack->top());
        // The row for all merchants and four merchants.
        QTRY_COMPARE(merchants->nameArr().size(), 5);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tapRow(merchants->tableView(), 2); // 鲜果时光: three valid cards
        QTRY_COMPARE(m_stack->top(), page);
        QCOMPARE(page->businessStr(), QStringLiteral("鲜果时光"));
        // No reload is called here: coming back to the page loads the chosen merchant's cards.
        // Without a return, as in the next step, reloadData() has to be called after
        // chooseMerchant().
        QTRY_COMPARE(page->mData().size(), 3);
        page->chooseMerchant(PVKatableViewController::kAllMerchants);
        page->reloadData(nullptr);
        // Ten, not the 13 from before: a reload starts over with the first page only.
        QTRY_COMPARE(page->mData().size(), 10);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        page->buttonClickWeb(0); // 麦香烘焙's gift card links the market page
        QTRY_VERIFY(qobject_cast<PVKQWebViewController*>(m_stack->top()));
        // The sandbox is a local and ends with this function, before cleanup() runs, so the pages
        // have to be dropped here while it still exists.
        m_stack.reset();
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so moc's output must be
// included below it.
NW_TEST(MyCardsTest)
#include "MyCardsTest.moc"
