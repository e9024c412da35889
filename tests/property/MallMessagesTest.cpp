#include "RepairFixture.h"
#include "account/HudRecorder.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/views/RichTextLabel.h"
#include "platform/ui/views/Screen.h"
#include "property/LSMessageCenterTableViewCell.h"
#include "property/LSMyMessageViewController.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/NotificationNames.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace RepairTest;

namespace {
const QString kMessagesPath = QStringLiteral("users/messages");
const QString kClear = QStringLiteral("del/users/messages");

QVariantMap message(int index, const QString& redirect = QString()) {
    return {{"messageTitle", QStringLiteral("消息%1").arg(index)},
            {"message", QStringLiteral("第%1条<a href='_GO_%1'>链接</a>").arg(index)},
            {"rawAddTime", "2026-12-12 10:00"},
            {"redirectAddress", redirect}};
}
} // namespace

// The mall messages: windows by "start", the cards, the clearing, the unread counter.
class MallMessagesTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;
    QVariantList m_messages; // what the server holds
    int m_emptyAfter = -1;   // windows starting here come back empty (-1: none)

    MallApiServerSim& server() { return m_mall->server(); }

    void serveWindows() {
        server().route("POST", server().fullPath(kMessagesPath), [this](const SimRequest& request) {
            const int start = request.form.value("start").toString().toInt();
            const int count = request.form.value("count").toString().toInt();
            const QVariantList window =
                m_emptyAfter >= 0 && start >= m_emptyAfter ? QVariantList() : m_messages.mid(start, count);
            const QVariantMap data{
                {"pageResultList", QVariantMap{{"content", window}, {"totalElements", m_messages.size()}}}};
            return SimResponse::json(server().successEnvelope(data));
        });
    }

    // Opens the page over the windows of m_messages and waits for the two replies of its first
    // display (load and appearance).
    LSMyMessageViewController* open() {
        serveWindows();
        NotificationCounter replies(NotificationNames::ScrollDisplay);
        auto* page = qobject_cast<LSMyMessageViewController*>(
            Storyboard::instantiate("MainStoryboard", "LSMyMessageViewController"));
        if (!page) return nullptr;
        m_stack->push(page);
        if (!QTest::qWaitFor([&] { return replies.count == 2; })) return nullptr;
        return page;
    }

    QString failureTip(LSMyMessageViewController* page) {
        LoadFailView* view = page->loadFaildView();
        return view && view->isVisible() ? view->loadFailTipLabel()->text() : QString();
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"), {house()});
        m_messages.clear();
        m_emptyAfter = -1;
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
    }

    // 25 messages: windows at 0, 10 and 20; the next pull shows "暂无更多数据" and asks nothing.
    void windowsOfTen() {
        for (int i = 0; i < 25; ++i)
            m_messages.append(message(i));
        LSMyMessageViewController* page = open();
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("商城消息"));
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 10);
        const SimRequest first = server().requestsTo(kMessagesPath).first();
        QCOMPARE(first.form.value("userId").toString(), QStringLiteral("10001"));
        QCOMPARE(first.form.value("start").toString(), QStringLiteral("0"));
        QCOMPARE(first.form.value("count").toString(), QStringLiteral("10"));
        QVERIFY(first.form.contains("phone"));
        for (const auto& [start, rows] : {std::pair{10, 20}, {20, 25}}) {
            page->tableView()->refreshFooter()->beginRefreshing();
            QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), rows);
            QCOMPARE(server().requestsTo(kMessagesPath).last().form.value("start").toString(),
                     QString::number(start));
        }
        QTRY_VERIFY(!ProgressHUD::isVisible());
        page->tableView()->refreshFooter()->beginRefreshing();
        QCOMPARE(hudText(), LSMyMessageViewController::kNoMoreData);
        QCOMPARE(page->pageStart(), 20);
        QVERIFY(!page->tableView()->refreshFooter()->isRefreshing());
        QCOMPARE(page->mArray().value(24).toMap().value("messageTitle").toString(), QStringLiteral("消息24"));

        // Shown again: the first window replaces the rows.
        m_stack->nav->pushViewController(rootPage("其他"), false);
        NotificationCounter replies(NotificationNames::ScrollDisplay);
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(replies.count, 1);
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 10);
        QCOMPARE(page->pageStart(), 0);
    }

    // An empty first window shows "暂无更多数据"; an empty later window only adds nothing.
    void emptyWindows() {
        LSMyMessageViewController* page = open();
        QVERIFY(page);
        QCOMPARE(failureTip(page), LSMyMessageViewController::kNoMoreData);
        QCOMPARE(page->loadFaildView()->height(), Screen::height() - 104);

        for (int i = 0; i < 15; ++i)
            m_messages.append(message(i));
        m_emptyAfter = 10;
        NotificationCounter replies(NotificationNames::ScrollDisplay);
        page->tableView()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 10);
        QVERIFY(failureTip(page).isEmpty()); // a reply with messages takes the view away
        page->tableView()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(replies.count, 2);
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 10);
        QVERIFY(failureTip(page).isEmpty());
    }

    // The card: the title over the text (or the text alone), the bar's colour by row mod 4, the
    // row's height from the text's.
    void cards() {
        QCOMPARE(LSMessageCenterTableViewCell::textOf({{"messageTitle", ""}, {"message", "正文"}}),
                 QStringLiteral("正文"));
        QCOMPARE(LSMessageCenterTableViewCell::textOf({{"messageTitle", "标题"}, {"message", "正文"}}),
                 QStringLiteral("标题\n正文"));
        for (const auto& [h, row] : {std::pair{10.0, 65.0}, {18.0, 65.0}, {18.5, 74.5}, {40.0, 96.0}})
            QCOMPARE(LSMessageCenterTableViewCell::rowHeightFor(h), row);
        const QList<QColor> bars{QColor(0xFD, 0xBB, 0x3F), QColor(0x51, 0xC8, 0x90), QColor(0x71, 0xB8, 0xE6),
                                 QColor(0xFF, 0x7C, 0x8D), QColor(0xFD, 0xBB, 0x3F)};
        for (int row = 0; row < bars.size(); ++row)
            QCOMPARE(LSMessageCenterTableViewCell::barColour(row), bars.at(row));

        m_messages = {message(1), QVariantMap{{"messageTitle", ""},
                                              {"message", QString(400, QChar(u'长'))},
                                              {"rawAddTime", "2026-12-01"},
                                              {"redirectAddress", ""}}};
        LSMyMessageViewController* page = open();
        QVERIFY(page);
        TableView* table = page->tableView();
        QTRY_VERIFY(table->cellForRowAtIndexPath({0, 1}));
        auto* longCell = static_cast<LSMessageCenterTableViewCell*>(table->cellForRowAtIndexPath({0, 1}));
        const qreal h = RichTextLabel::optimumHeight(QString(400, QChar(u'长')), 260, 12);
        QVERIFY(h > 18);
        QCOMPARE(table->rectForRowAtIndexPath({0, 1}).height(), h + 56);
        QVERIFY(longCell->backView()->geometry().bottom() < h + 56);
        QCOMPARE(longCell->labelDefaultColor()->height(), longCell->backView()->height());
        QCOMPARE(longCell->labelTime()->text(), QStringLiteral("2026-12-01"));
        auto* first = static_cast<LSMessageCenterTableViewCell*>(table->cellForRowAtIndexPath({0, 0}));
        QCOMPARE(first->labelContent()->markup(), QStringLiteral("消息1\n第1条<a href='_GO_1'>链接</a>"));
        QVERIFY(first->labelContent()->text().contains("<br/>"));
    }

    // A row with an address opens it in the advertisement page, titled by the message; one
    // without opens nothing.
    void redirect() {
        m_messages = {message(1, "http://127.0.0.1:9/promo.html"), message(2)};
        LSMyMessageViewController* page = open();
        QVERIFY(page);
        QTRY_VERIFY(page->tableView()->cellForRowAtIndexPath({0, 1}));
        tapRow(page->tableView(), 1);
        QCOMPARE(m_stack->top(), page);
        tapRow(page->tableView(), 0);
        QTRY_COMPARE(QString::fromLatin1(m_stack->top()->metaObject()->className()),
                     QStringLiteral("LSAdViewController"));
        QCOMPARE(m_stack->top()->property("advertiseUrl").toString(),
                 QStringLiteral("http://127.0.0.1:9/promo.html"));
        QCOMPARE(m_stack->top()->title(), QStringLiteral("消息1"));
    }

    // Code 200 sets the mall counter to "0", drops the mall entries of the message list file and
    // posts "SCROLLDISPLAY"; other replies change neither. A dropped request shows the
    // no-connection view, which a later reply with messages takes away; "refMessageCenter" asks
    // again.
    void repliesAndCounter() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject("3", UserDefaultsKeys::UnReadMallMsgNum);
        defaults->setObject("2", UserDefaultsKeys::UnReadGongGaoMsgNum);
        UserAPI::setNoSeeNum();
        PVAppDelegate::shared()->writeFirstPageMsg(
            {QVariantMap{{"msg", "a"}, {"type", "10"}}, QVariantMap{{"msg", "b"}, {"type", "0"}}});
        server().setReply(kMessagesPath, SimResponse::drop());
        auto* page = qobject_cast<LSMyMessageViewController*>(
            Storyboard::instantiate("MainStoryboard", "LSMyMessageViewController"));
        m_stack->push(page);
        QTRY_COMPARE(failureTip(page), LSMyMessageViewController::kNetworkTip);
        QCOMPARE(page->loadFaildView()->height(), Screen::height() - 64);
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMallMsgNum), QStringLiteral("3"));

        server().setMessage(kMessagesPath, 300, "x");
        NotificationCenter::defaultCenter()->post(LSMyMessageViewController::kRefMessageCenter);
        QTRY_COMPARE(failureTip(page), LSMyMessageViewController::kBadData);
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMallMsgNum), QStringLiteral("3"));

        server().setPayload(kMessagesPath,
                            QVariantMap{{"pageResultList", QVariantMap{{"content", QVariantList{message(1)}},
                                                                       {"totalElements", 1}}}});
        NotificationCounter scrolls(NotificationNames::ScrollDisplay);
        tap(page->loadFaildView()->reloadBtn());
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 1);
        QVERIFY(failureTip(page).isEmpty());
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMallMsgNum), QStringLiteral("0"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("2"));
        QCOMPARE(PVAppDelegate::shared()->getFirstPsgeNotificationMsg()->size(), 1);
        QCOMPARE(scrolls.count, 1);
    }

    // "清空消息" asks first; "确定" sends the delete and a 200 leaves the page (the list as it
    // was); a refusal shows its message and keeps the page.
    void clearing_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("200") << 200 << "";
        QTest::newRow("refused") << 300 << "清空失败";
        QTest::newRow("refused without msg") << 300 << "数据异常";
        QTest::newRow("dropped") << 0 << "网络异常，请稍后再试";
    }
    void clearing() {
        QFETCH(int, code);
        QFETCH(QString, shown);
        m_messages = {message(1)};
        // Each answer comes a little late, so that the button is seen disabled while it runs.
        if (code == 200)
            server().setReply(kClear, SimResponse::json(server().successEnvelope(QVariant())).withDelay(200));
        if (code == 300)
            server().setReply(kClear, SimResponse::json(server().messageEnvelope(
                                                            300, shown == "数据异常" ? QString() : shown))
                                          .withDelay(200));
        if (code == 0) server().setReply(kClear, SimResponse::drop(200));
        LSMyMessageViewController* page = open();
        QVERIFY(page);
        tap(page->deleteBtn());
        QTRY_COMPARE(alert() ? alert()->title() : QString(), QStringLiteral("确认删除所有消息"));
        QVERIFY(alert()->pressButton("取消"));
        QVERIFY(server().requestsTo(kClear).isEmpty());
        tap(page->deleteBtn());
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton("确定"));
        QTRY_VERIFY(!page->deleteBtn()->isEnabled());
        QTRY_VERIFY(!server().requestsTo(kClear).isEmpty());
        QCOMPARE(server().requestsTo(kClear).first().form.value("userId").toString(),
                 QStringLiteral("10001"));
        if (code == 200) {
            QTRY_VERIFY(m_stack->top() != page);
            return;
        }
        QTRY_COMPARE(hudText(), shown);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
        QVERIFY(page->deleteBtn()->isEnabled());
        QCOMPARE(m_stack->top(), page);
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 1);
    }

    // 取消 on the busy indicator is no failure. A clear whose wait is cancelled after the server
    // cleared: nothing is told, the page reads the first window again and shows what the server
    // holds (no message). A cancelled reload keeps the rows; a cancelled first load shows the
    // load-failure view with its reload button.
    void cancelledWaits() {
        m_messages = {message(1), message(2)};
        LSMyMessageViewController* page = open();
        QVERIFY(page);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        HudRecorder hud;

        // The reload of the next appearance, cancelled: the two rows stay, nothing covers them.
        server().setAfterHandling(server().fullPath(kMessagesPath), SimResponse::Mode::Silent, 0, 1);
        const qsizetype before = server().requestsTo(kMessagesPath).size();
        m_stack->nav->pushViewController(rootPage("其他"), false);
        QTRY_COMPARE(page->appearanceState(), ViewController::AppearanceState::Disappeared);
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(server().requestsTo(kMessagesPath).size(), before + 1);
        QTRY_VERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_VERIFY(AppHTTPClient::sharePravo()->isSettled());
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 2);
        QCOMPARE(failureTip(page), QString());

        // The clear, done by the server, its wait cancelled: read again, no message left.
        server().route("POST", server().fullPath(kClear), [this](const SimRequest&) {
            m_messages.clear();
            return SimResponse::json(server().successEnvelope(QVariant()));
        });
        server().setAfterHandling(server().fullPath(kClear), SimResponse::Mode::Silent, 0, 1);
        const qsizetype reads = server().requestsTo(kMessagesPath).size();
        tap(page->deleteBtn());
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton("确定"));
        QTRY_COMPARE(server().requestsTo(kClear).size(), 1);
        QTRY_VERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_COMPARE(server().requestsTo(kMessagesPath).size(), reads + 1);
        QTRY_COMPARE(page->tableView()->numberOfRowsInSection(0), 0);
        QCOMPARE(failureTip(page), LSMyMessageViewController::kNoMoreData);
        QCOMPARE(m_stack->top(), page);
        QVERIFY(page->deleteBtn()->isEnabled());
        for (const HudRecorder::Shown& shown : hud.shown)
            QVERIFY2(shown.kind == ProgressHUD::Kind::Busy, qPrintable(shown.status));

        // A first load (its two requests: load and appearance), cancelled: the load-failure view
        // with its reload button only (a cancel is no failure: no tip), and no message.
        server().setAfterHandling(server().fullPath(kMessagesPath), SimResponse::Mode::Silent, 0, 2);
        auto* fresh = qobject_cast<LSMyMessageViewController*>(
            Storyboard::instantiate("MainStoryboard", "LSMyMessageViewController"));
        QVERIFY(fresh);
        m_stack->push(fresh);
        QTRY_VERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_VERIFY(fresh->loadFaildView() && fresh->loadFaildView()->reloadBtn()->isVisibleTo(fresh->loadFaildView()));
        QCOMPARE(failureTip(fresh), QString());
        for (const HudRecorder::Shown& shown : hud.shown)
            QVERIFY2(shown.kind == ProgressHUD::Kind::Busy, qPrintable(shown.status));
    }
};

NW_TEST(MallMessagesTest)
#include "MallMessagesTest.moc"
