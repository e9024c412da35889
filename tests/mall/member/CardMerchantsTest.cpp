/*
 * Checks the merchant detail page and the introduction page against a simulated advert server. A
 * detail test scripts the reply first, then pushes the page, waits until its request has arrived
 * and the progress display is gone, and reads the table, the labels and the requests the server
 * recorded. The simulator and the navigation stack are rebuilt around each test, because the waits
 * and the final checks count requests from zero. The introduction page takes its text through a
 * setter and must not ask the server for anything.
 */
#include "account/AccountFixture.h"
#include "mall/member/PVSJJieShaoViewController.h"
#include "mall/member/PVSJXiangViewController.h"
#include "mall/member/PVSJXqTableViewCell.h"
#include "mall/member/PVShangXTableViewCell.h"
#include "net/EndpointTable.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "sim/estate/AdvertServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/C_lableHight.h"

using namespace AccountTest;

// The merchant detail and the introduction page of the card merchants.
class CardMerchantsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<AdvertServerSim>> m_advert;
    // Declared after the simulator and so destroyed before it: the pages on the stack go while
    // their server still exists.
    std::unique_ptr<Stack> m_stack;

    AdvertServerSim& server() { return m_advert->server(); }

    // Pushes a detail page whose request is answered with `merchant` and returns it once loaded. A
    // wait that times out gives null, so callers check the result before using it.
    PVSJXiangViewController* openDetail(const QVariantMap& merchant) {
        // The reply has to be in place before the push, because the page sends its request without
        // any tap.
        server().script("POST", server().fullPath(PVSJXiangViewController::kPath),
                        SimResponse::json(server().successEnvelope(merchant)));
        auto* page = new PVSJXiangViewController;
        page->setAduidStr("ad01");
        m_stack->push(page);
        // Both conditions are needed. The progress display is also hidden before the request
        // starts, so that test alone could pass too early; a recorded request alone does not mean
        // that its reply has been handled.
        if (!QTest::qWaitFor([&] { return !server().requests().isEmpty() && !ProgressHUD::isVisible(); }))
            return nullptr;
        return page;
    }

    // The expected height of the introduction row: the text at font size 12, wrapped to the screen
    // width less 20, plus 60. The 1e6 leaves the height practically unbounded. On a screen 375
    // wide the text wraps at 355, and a measured height of 30 gives a row of 90.
    static qreal introductionHeight(const QString& text) {
        return C_lableHight::textHightWithFont(Font::systemFontOfSize(12), text,
                                               QSizeF(Screen::width() - 20, 1e6)) +
               60;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_advert = std::make_unique<RoleSimFixture<AdvertServerSim>>(EndpointTable::Server::Advert);
        m_stack = std::make_unique<Stack>();
    }
    void cleanup() {
        // The same order as the implicit destruction: pages first, then the server.
        m_stack.reset();
        m_advert.reset();
    }

    // The name row, a row per store, then the introduction; a store without phone calls nobody.
    void storesAndCalls() {
        // Only the first store has a "phone" key; the second is the case where a tap must not
        // dial.
        const QVariantList stores{
            QVariantMap{{"storeName", "南门店"}, {"address", "南门3号"}, {"phone", "057188880001"}},
            QVariantMap{{"storeName", "西门店"}, {"address", "西门12号"}}};
        const QVariantMap merchant{{"sname", "麦香烘焙"}, {"introduce", "现烤面包"}, {"stores", stores}};
        PVSJXiangViewController* page = openDetail(merchant);
        QVERIFY(page);
        QCOMPARE(page->dataMode(), merchant); // the reply's "result", as it came
        QCOMPARE(page->dataArr(), stores);
        QCOMPARE(server().requests().first().form.value("aduid").toString(), QStringLiteral("ad01"));
        TableView* table = page->tableView();
        // One name row and two store rows make 3. The introduction is not counted, as it sits in
        // section 1.
        QCOMPARE(table->numberOfRowsInSection(0), 3);
        QCOMPARE(table->rectForRowAtIndexPath({0, 1}).height(), 115);
        // The name takes row 0, so the second store, index 1 in the list, is row 2.
        auto* second = qobject_cast<PVShangXTableViewCell*>(table->cellForRowAtIndexPath({0, 2}));
        QVERIFY(second);
        QCOMPARE(second->dressNameLable()->text(), QStringLiteral("西门店"));
        // The dialer is shared and may hold numbers from earlier, so the check compares the list
        // before and after the tap instead of expecting it to be empty.
        const QStringList before = Dialer::shared()->dialedNumbers();
        tap(second->phoneButton());
        QCOMPARE(Dialer::shared()->dialedNumbers(), before);
        // The counterpart to the silent tap: with a number present the same kind of button does
        // dial.
        tap(qobject_cast<PVShangXTableViewCell*>(table->cellForRowAtIndexPath({0, 1}))->phoneButton());
        QCOMPARE(Dialer::shared()->lastNumber(), QStringLiteral("057188880001"));
    }

    // No stores: the name row and the introduction only; a null or empty introduction reads "无"
    // at the height of "无".
    void noStoresAndNoIntroduction_data() {
        QTest::addColumn<QVariant>("introduce");
        // This variant is valid and holds a null, so the key is sent with a null value; the
        // default QVariant of the "missing" row is invalid and stands for no key at all.
        QTest::newRow("null") << QVariant::fromValue(nullptr);
        QTest::newRow("empty") << QVariant("");
        QTest::newRow("missing") << QVariant();
    }
    void noStoresAndNoIntroduction() {
        QFETCH(QVariant, introduce);
        QVariantMap merchant{{"sname", "洁衣坊洗衣"}, {"stores", QVariantList()}};
        // Only the invalid variant is skipped here, which keeps "missing" apart from "null" in the
        // record.
        if (introduce.isValid()) merchant.insert("introduce", introduce);
        PVSJXiangViewController* page = openDetail(merchant);
        QVERIFY(page);
        TableView* table = page->tableView();
        QCOMPARE(table->numberOfRowsInSection(0), 1);
        auto* row = qobject_cast<PVSJXqTableViewCell*>(table->cellForRowAtIndexPath({1, 1}));
        QVERIFY(row);
        QCOMPARE(row->xiangQlable()->text(), QStringLiteral("无"));
        // The height must come from the replacement text. Measuring the empty introduction instead
        // could give a different row height.
        QCOMPARE(table->rectForRowAtIndexPath({1, 1}).height(), introductionHeight("无"));
    }

    // A refused reply shows the panel over the page; its button asks again.
    void refusedDetailReloads() {
        server().script("POST", server().fullPath(PVSJXiangViewController::kPath),
                        SimResponse::json(server().messageEnvelope(300, "商家不存在")));
        auto* page = new PVSJXiangViewController;
        m_stack->push(page);
        QTRY_VERIFY(page->failPanel()->isVisible());
        QCOMPARE(page->failPanel()->tipLabel()->text(), PVSJXiangViewController::kNoData);
        tap(page->failPanel()->reloadButton());
        // One request from opening the page and one from the button make 2. Only the count is
        // checked, since just the first reply is scripted.
        QTRY_COMPARE(server().requests().size(), 2);
    }

    void introductionPage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << "百年老店，用料讲究。"
                              << "百年老店，用料讲究。";
        QTest::newRow("empty") << QString() << "无";
    }
    void introductionPage() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        auto* page = new PVSJJieShaoViewController;
        // On this page the setter carries the introduction text itself, not an id as on the detail
        // page.
        page->setAduidStr(text);
        m_stack->push(page);
        QCOMPARE(page->title(), QStringLiteral("详细介绍"));
        QCOMPARE(page->lable()->text(), shown);
        // Takes the row's 60 off again and rounds the bare text height up to whole pixels. A text
        // measuring 14.3 gives 15, so the label is 25 high and the view behind it 75.
        const int height = qCeil(introductionHeight(shown) - 60);
        QCOMPARE(page->lable()->height(), height + 10);
        QCOMPARE(page->backView()->geometry(), QRect(0, 10, Screen::width(), height + 60));
        QVERIFY(server().requests().isEmpty());
    }
};

NW_TEST(CardMerchantsTest)
#include "CardMerchantsTest.moc"
