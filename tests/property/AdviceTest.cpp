/*
 * Drives the poll page through a stack of screens against a simulated server and checks both what
 * the page shows and what it sends. Small builders produce the poll records, each test puts them
 * on the server before opening the page, and lookup helpers then find rows, buttons and choices in
 * its table. Loads and votes finish asynchronously, so a test waits for the table, the HUD or the
 * server's request log before it compares anything that depends on a reply. Where nothing may be
 * sent, a marker request is answered first, and only then is the log expected to be empty.
 */
#include "RepairFixture.h"
#include "account/HudRecorder.h"
#include "account/PVBindingHouseVC.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "property/AdvicePoll.h"
#include "property/PVAdviceVC.h"
#include "sim/estate/BaseServerSim.h"
#include "store/NotificationNames.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/C_lableHight.h"

#include <QJsonObject>

using namespace RepairTest;

namespace {
const QString kVotesPath = QStringLiteral("user/votes/load");
const QString kVote = QStringLiteral("user/vote/sub");

// Builds one poll record as the list reply carries it. "multi" 1 gives the single-answer poll
// ("单选") and 0 the one with several answers ("多选"), the reverse of what the key suggests. "cnt"
// carries the option texts and "res" the comma-separated votes, matched to the options by
// position. The id also goes into the title, so poll(1, ...) is titled "第1个问题".
QVariantMap poll(int id, int es, int voted, int multi, const QVariant& cnt, const QString& res) {
    return {{"id", id},
            {"viid", "101"},
            {"viides", QStringLiteral("栖木花园")},
            {"title", QStringLiteral("第%1个问题").arg(id)},
            {"es", es},
            {"voted", voted},
            {"end", "2030-12-31 18:00"},
            {"multi", multi},
            {"num", 17},
            {"cnt", cnt},
            {"res", res}};
}

// Gives the options as one JSON text, not as a list, because "cnt" is a string inside the reply. A
// count of 2 yields ["选项1","选项2"], and 0 yields [].
QString optionsJson(int count) {
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(QStringLiteral("\"选项%1\"").arg(i + 1));
    return '[' + texts.join(',') + ']';
}

} // namespace

// The poll page and its rules: options, results, choosing and voting.
class AdviceTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Declared after the server fixture so that it is destroyed first even without cleanup():
    // members go in reverse order, and the pages on the stack talk to that server.
    std::unique_ptr<Stack> m_stack;

    BaseServerSim& server() { return m_base->server(); }

    // Returns once the page is pushed, without waiting for its first load, so callers wait for the
    // sections or a request themselves. Replies must be set up before this call. The result is
    // null if the storyboard gives another type.
    PVAdviceVC* open() {
        auto* listPage = qobject_cast<PVAdviceVC*>(Storyboard::instantiate("MainStoryboard", "AdviceVC"));
        if (listPage) m_stack->push(listPage);
        return listPage;
    }

    // Scrolls the row to the middle without animation before asking for its cell, so the lookup
    // doesn't depend on where an earlier step left the table. Ask again after a reload instead of
    // keeping the pointer.
    static TableViewCell* cell(PVAdviceVC* listPage, int section, int row) {
        TableView* table = listPage->adviceTableVivew();
        table->scrollToRowAtIndexPath({section, row}, TableView::ScrollPosition::Middle, false);
        return table->cellForRowAtIndexPath({section, row});
    }
    // The cast is not checked, so the tag must belong to a label in this kind of row.
    static QString text(TableViewCell* cell, int tag) {
        return qobject_cast<QLabel*>(Tag::find(cell->contentView(), tag))->text();
    }
    // For rows of an open poll only: tag 1002 is the choice button there, but in a result row the
    // same tag is the track behind the bar.
    static QAbstractButton* checkOf(PVAdviceVC* listPage, int section, int row) {
        return qobject_cast<QAbstractButton*>(Tag::find(cell(listPage, section, row)->contentView(), 1002));
    }
    // The vote row comes after the options as the last row of its section, so its index follows
    // from the row count: three options take rows 0 to 2 and the button is in row 3.
    static QPushButton* voteButtonOf(PVAdviceVC* listPage, int section) {
        const int rows = listPage->adviceTableVivew()->numberOfRowsInSection(section);
        return qobject_cast<QPushButton*>(Tag::find(cell(listPage, section, rows - 1)->contentView(), 1001));
    }
    // Reads the page's own record of choices, keyed by section and row as strings. Rows are looked
    // up by number instead of by walking the map, because string keys sort "10" before "2". A
    // section without an entry gives an empty list, which differs from a list of false values.
    static QList<bool> flags(PVAdviceVC* listPage, int section) {
        QList<bool> out;
        const QMap<QString, bool> entry = listPage->voteResultMutableDic().value(QString::number(section));
        for (int row = 0; row < entry.size(); ++row)
            out.append(entry.value(QString::number(row)));
        return out;
    }

private Q_SLOTS:
    // Runs before every test and every data row, so each starts with a new server whose request
    // log is empty; the exact request counts below rely on that. The user gets a bound house here
    // because without one the page sends no list request.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"), {house()});
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }
    // The pages go before the server they talk to.
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    // "cnt" is a JSON text; fragments parse, and anything but an array is one option "数据错误了".
    void options_data() {
        QTest::addColumn<QVariant>("cnt");
        QTest::addColumn<QVariantList>("expected");
        const QVariantList bad{QStringLiteral("数据错误了")};
        QTest::newRow("two texts") << QVariant("[\"需要\",\"不需要\"]") << QVariantList{"需要", "不需要"};
        QTest::newRow("empty array") << QVariant("[]") << QVariantList();
        QTest::newRow("not JSON") << QVariant("需要,不需要") << bad;
        QTest::newRow("a number") << QVariant("12") << bad;
        QTest::newRow("a text") << QVariant("\"需要\"") << bad;
        QTest::newRow("an object") << QVariant("{\"a\":1}") << bad;
        // A variant holding nullptr is valid and stands for a JSON null, whereas the default
        // QVariant in the next row is invalid and stands for an absent key. Both must end in the
        // error option.
        QTest::newRow("null") << QVariant::fromValue(nullptr) << bad;
        QTest::newRow("missing") << QVariant() << bad;
    }
    void options() {
        QFETCH(QVariant, cnt);
        QFETCH(QVariantList, expected);
        QCOMPARE(AdvicePoll::parseOptions(cnt), expected);
    }

    // Results: counts as sent, percentages of the total, bars by share and row colour; a count
    // the reply leaves out is 0.
    void results_data() {
        QTest::addColumn<QString>("res");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QStringList>("percents");
        QTest::addColumn<QList<qreal>>("shares");
        // The total is 3 + 1 + 0 = 4, so the shares are 3/4, 1/4 and 0.
        QTest::newRow("3,1,0") << "3,1,0" << QStringList{"3", "1", "0"}
                               << QStringList{"75.0%", "25.0%", "0.0%"} << QList<qreal>{0.75, 0.25, 0};
        // With a total of 0 there is nothing to divide by; every share must come out as 0.
        QTest::newRow("0,0,0") << "0,0,0" << QStringList{"0", "0", "0"} << QStringList{"0.0%", "0.0%", "0.0%"}
                               << QList<qreal>{0, 0, 0};
        // Three options but only two counts: the third row is still shown, with 0, and the total
        // stays 2, giving 50% for each of the others.
        QTest::newRow("a count missing")
            << "1,1" << QStringList{"1", "1", "0"} << QStringList{"50.0%", "50.0%", "0.0%"}
            << QList<qreal>{0.5, 0.5, 0};
    }
    void results() {
        QFETCH(QString, res);
        QFETCH(QStringList, counts);
        QFETCH(QStringList, percents);
        QFETCH(QList<qreal>, shares);
        // The poll is sent as ended (es 1), since an open one would show choice rows instead of
        // results.
        server().setPayload(kVotesPath, listPage(1, 1, QVariantList{poll(1, 1, 0, 1, optionsJson(3), res)}));
        PVAdviceVC* advice = open();
        QTRY_COMPARE(advice->adviceTableVivew()->numberOfSections(), 1);
        // Built from the same kind of fractions as the expected values on screen, because QColor
        // keeps 16 bits per channel and compares them exactly; rounded 8-bit values would not
        // match.
        const QList<QColor> colours{QColor::fromRgbF(0.596f, 0.816f, 0.337f),
                                    QColor::fromRgbF(0.322f, 0.706f, 1.0f),
                                    QColor::fromRgbF(0.733f, 0.518f, 0.914f)};
        for (int row = 0; row < 3; ++row) {
            TableViewCell* option = cell(advice, 0, row);
            QCOMPARE(option->reuseIdentifier(), QStringLiteral("resultCell"));
            QCOMPARE(text(option, 1001), QStringLiteral("选项%1").arg(row + 1));
            QCOMPARE(text(option, 1004), counts.at(row));
            QCOMPARE(text(option, 1005), percents.at(row));
            QWidget* track = Tag::find(option->contentView(), 1002);
            // The bar is searched for inside the track, so its geometry is relative to the track
            // and starts at 0,0.
            QWidget* bar = Tag::find(track, 1003);
            QVERIFY(bar && bar != track);
            // The width is rounded to whole points: a track 201 wide with a share of 0.75 gives
            // 150.75, so the bar is 151 wide. A share of 0 gives width 0 at full height.
            QCOMPARE(bar->geometry(), QRect(0, 0, qRound(track->width() * shares.at(row)), track->height()));
            QCOMPARE(bar->palette().color(QPalette::Window), colours.at(row));
        }
    }

    // The header and the vote row by state: ended shows "结束" and a grey "投票已结束"; voted shows
    // "我已投票"; both show results and are disabled; an open poll shows "我要投票".
    void states_data() {
        QTest::addColumn<int>("es");
        QTest::addColumn<int>("voted");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("rows");
        QTest::newRow("ended") << 1 << 0 << "结束"
                               << "投票已结束" << false << "resultCell";
        // Having voted does not end the poll: the header still reads "进行中" while the rows already
        // show results.
        QTest::newRow("voted") << 0 << 1 << "进行中"
                               << "我已投票" << false << "resultCell";
        QTest::newRow("open") << 0 << 0 << "进行中"
                              << "我要投票" << true << "voteCell";
    }
    void states() {
        QFETCH(int, es);
        QFETCH(int, voted);
        QFETCH(QString, state);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        QFETCH(QString, rows);
        server().setPayload(kVotesPath,
                            listPage(1, 1, QVariantList{poll(1, es, voted, 0, optionsJson(2), "2,1")}));
        PVAdviceVC* advice = open();
        QTRY_COMPARE(advice->adviceTableVivew()->numberOfSections(), 1);
        QCOMPARE(advice->title(), QStringLiteral("意见征集"));
        QWidget* header = advice->adviceTableVivew()->headerViewForSection(0);
        QVERIFY(header);
        QCOMPARE(qobject_cast<QLabel*>(Tag::find(header, 1001))->text(), QStringLiteral("栖木花园"));
        QCOMPARE(qobject_cast<QLabel*>(Tag::find(header, 1002))->text(), state);
        QCOMPARE(qobject_cast<QLabel*>(Tag::find(header, 1003))->text(), QStringLiteral("2030-12-31 18:00"));
        QCOMPARE(qobject_cast<QLabel*>(Tag::find(header, 1004))->text(), QStringLiteral("第1个问题"));
        QCOMPARE(qobject_cast<QLabel*>(Tag::find(header, 1005))->text(), QStringLiteral("多选"));
        QCOMPARE(qobject_cast<QLabel*>(Tag::find(header, 1006))->text(), QStringLiteral("17人参加投票"));
        // The title wraps in the 375 wide screen less 55, that is 320 points, at font size 13.
        // Measuring it with the helper instead of writing down a number keeps the check
        // independent of the installed font.
        const qreal titleHeight = C_lableHight::getHeight(QStringLiteral("第1个问题"), 375 - 55, 13).height();
        QCOMPARE(advice->adviceTableVivew()->rectForHeaderInSection(0).height(), titleHeight + 127);
        QCOMPARE(cell(advice, 0, 0)->reuseIdentifier(), rows);
        QCOMPARE(voteButtonOf(advice, 0)->text(), button);
        QCOMPARE(voteButtonOf(advice, 0)->isEnabled(), enabled);
    }

    // The header's height on a wider screen: the font and the addition scale by width ÷ 375.
    void headerScalesAbove375() {
        // The profile has to change before the stack is built. init() already made a stack under
        // the previous profile, so that one is replaced here.
        Screen::setProfile(Screen::kProfile414x736);
        m_stack = std::make_unique<Stack>();
        server().setPayload(kVotesPath,
                            listPage(1, 1, QVariantList{poll(1, 0, 0, 1, optionsJson(2), "0,0")}));
        PVAdviceVC* advice = open();
        QTRY_COMPARE(advice->adviceTableVivew()->numberOfSections(), 1);
        // 414 / 375 is 1.104, so the font becomes 14.352 and the addition 140.208. The 55 taken
        // off the width is not scaled: the title gets 359 points.
        const qreal scale = 414 / 375.0;
        const qreal titleHeight =
            C_lableHight::getHeight(QStringLiteral("第1个问题"), 414 - 55, 13 * scale).height();
        QCOMPARE(advice->adviceTableVivew()->rectForHeaderInSection(0).height(), titleHeight + 127 * scale);
    }

    // One answer only: radio buttons, a second choice clears the first, choosing the chosen again
    // keeps it; the choice text of four options with the third chosen is 0,0,1,0. Several answers:
    // check boxes that toggle on their own. Nothing chosen: "请选择投票项" and nothing sent.
    void choosing() {
        // The ids 7 and 8 differ from the section numbers 0 and 1, so a vote sent with the section
        // instead of the poll's id would be noticed. The first poll takes one answer, the second
        // several.
        server().setPayload(kVotesPath, listPage(1, 1,
                                                 QVariantList{poll(7, 0, 0, 1, optionsJson(4), "0,0,0,0"),
                                                              poll(8, 0, 0, 0, optionsJson(3), "0,0,0")}));
        // The vote gets no answer, which leaves the page waiting for the last check of the button.
        server().setReply(kVote, SimResponse::silent());
        PVAdviceVC* advice = open();
        QTRY_COMPARE(advice->adviceTableVivew()->numberOfSections(), 2);
        QCOMPARE(qobject_cast<QLabel*>(Tag::find(advice->adviceTableVivew()->headerViewForSection(0), 1005))
                     ->text(),
                 QStringLiteral("单选"));
        QCOMPARE(checkOf(advice, 0, 0)->icon().pixmap(18, QIcon::Normal, QIcon::Off).toImage(),
                 QIcon(Image::named("opinionCollection_radioNormal")).pixmap(18).toImage());

        tap(voteButtonOf(advice, 0));
        QCOMPARE(hudText(), PVAdviceVC::kChooseFirst);
        // The marker is a later request to the same server; once it is answered, a vote sent by
        // the tap would already be in the log.
        QVERIFY(baseMarkerAnswered());
        QVERIFY(server().requestsTo(kVote).isEmpty());

        tap(checkOf(advice, 0, 1));
        QCOMPARE(flags(advice, 0), (QList<bool>{false, true, false, false}));
        // tapRow takes the row before the section, the other way round from the helpers above:
        // this is row 2 of section 0. Tapping the row chooses just as tapping its button does.
        tapRow(advice->adviceTableVivew(), 2, 0);
        QCOMPARE(flags(advice, 0), (QList<bool>{false, false, true, false}));
        QVERIFY(!checkOf(advice, 0, 1)->isChecked());
        QVERIFY(checkOf(advice, 0, 2)->isChecked());
        // A checkable button would normally switch off on a second tap; with one answer allowed,
        // the choice must stay.
        tap(checkOf(advice, 0, 2));
        QCOMPARE(flags(advice, 0), (QList<bool>{false, false, true, false}));

        tap(checkOf(advice, 1, 0));
        tap(checkOf(advice, 1, 2));
        QCOMPARE(flags(advice, 1), (QList<bool>{true, false, true}));
        tap(checkOf(advice, 1, 0));
        QCOMPARE(flags(advice, 1), (QList<bool>{false, false, true}));
        QVERIFY(checkOf(advice, 1, 2)->isChecked());
        // Choices are kept per section, so the taps in the second poll leave the first one's
        // alone.
        QCOMPARE(flags(advice, 0), (QList<bool>{false, false, true, false}));

        tap(voteButtonOf(advice, 0));
        QTRY_COMPARE(server().requestsTo(kVote).size(), 1);
        const SimRequest vote = server().requestsTo(kVote).first();
        QCOMPARE(vote.method, QStringLiteral("POST"));
        QCOMPARE(vote.form.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(vote.form.value("vid").toString(), QStringLiteral("101"));
        QCOMPARE(vote.form.value("vote").toString(), QStringLiteral("7"));
        // One digit per option in row order: false, false, true, false becomes 0,0,1,0.
        QCOMPARE(vote.form.value("res").toString(), QStringLiteral("0,0,1,0"));
        QVERIFY(vote.form.contains("imei"));
        // The button stays disabled while the vote is unanswered, so the same poll can't be sent
        // twice.
        QVERIFY(!voteButtonOf(advice, 0)->isEnabled());
    }

    // Choices not voted yet are cleared by every load, a further page's too.
    void furtherPageClearsChoices() {
        server().setPayload(kVotesPath,
                            listPage(1, 2, QVariantList{poll(1, 0, 0, 0, optionsJson(2), "0,0")}));
        PVAdviceVC* advice = open();
        QTRY_COMPARE(advice->adviceTableVivew()->numberOfSections(), 1);
        tap(checkOf(advice, 0, 1));
        QCOMPARE(flags(advice, 0), (QList<bool>{false, true}));
        // Replaced before the footer is pulled, so the next request gets page 2. Its poll is added
        // below the first one, which takes the table from one section to two.
        server().setPayload(kVotesPath,
                            listPage(2, 2, QVariantList{poll(2, 1, 0, 0, optionsJson(2), "1,1")}));
        advice->adviceTableVivew()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(advice->adviceTableVivew()->numberOfSections(), 2);
        QCOMPARE(server().requestsTo(kVotesPath).last().queryItems.value("pageNo").toString(),
                 QStringLiteral("2"));
        // The entry is reset, not removed: there is still one false per option.
        QCOMPARE(flags(advice, 0), (QList<bool>{false, false}));
        QVERIFY(!checkOf(advice, 0, 1)->isChecked());
        QVERIFY(!advice->hasNextPage());
        // No page is left after page 2 of 2, so a further pull must end in an error message.
        advice->adviceTableVivew()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(hudText(), PVAdviceVC::kNoMore);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
    }

    // The list's replies: a null first page shows "亲，暂没有意见征集数据！", an empty one an empty
    // table; only code 200 clears the poll counter and messages (posting "SCROLLDISPLAY").
    void replies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("tip");
        // Height expected of the failure view: 667 - 64 = 603 for a null page and a transport
        // error, 667 for a refused request. The 0 of the empty page is not compared, as no failure
        // view shows there.
        QTest::addColumn<int>("failureHeight");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("null first page") << "null"
                                         << "亲，暂没有意见征集数据！" << 667 - 64 << true;
        QTest::newRow("empty first page") << "empty"
                                          << "" << 0 << true;
        // The server's own message is "x", yet the expected tip is a fixed text: what the server
        // says is not shown here.
        QTest::newRow("300") << "300"
                             << "数据异常" << 667 << false;
        QTest::newRow("transport error") << "drop"
                                         << "网络异常，请稍后再试" << 667 - 64 << false;
    }
    void replies() {
        QFETCH(QString, reply);
        QFETCH(QString, tip);
        QFETCH(int, failureHeight);
        QFETCH(bool, cleared);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject("2", UserDefaultsKeys::UnReadYiJianMsgNum);
        UserAPI::setNoSeeNum();
        // Two stored messages of different types; a successful load must remove one and leave the
        // other, and a failed load must leave both.
        PVAppDelegate::shared()->writeFirstPageMsg(
            {QVariantMap{{"msg", "poll"}, {"type", "1"}}, QVariantMap{{"msg", "notice"}, {"type", "0"}}});
        if (reply == "null") server().setPayload(kVotesPath, listPage(1, 0, QVariant::fromValue(nullptr)));
        if (reply == "empty") server().setPayload(kVotesPath, listPage(1, 1, QVariantList()));
        if (reply == "300") server().setMessage(kVotesPath, 300, "x");
        if (reply == "drop") server().setReply(kVotesPath, SimResponse::drop());
        // Starts counting before the page opens, so a notification posted during the first load is
        // not missed.
        NotificationCounter scrolls(NotificationNames::ScrollDisplay);
        PVAdviceVC* advice = open();
        QTRY_VERIFY(!server().requestsTo(kVotesPath).isEmpty());
        const SimRequest request = server().requestsTo(kVotesPath).first();
        QCOMPARE(request.queryItems.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(request.queryItems.value("pageNo").toString(), QStringLiteral("1"));
        QCOMPARE(request.queryItems.value("pageSize").toString(), QStringLiteral("10"));
        // The list is asked for by user and page alone, although a village is selected.
        QVERIFY(!request.queryItems.contains("vid"));
        // A logged request doesn't mean its reply has been handled, so wait for the HUD to go
        // before looking at the result.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // May be null when nothing has failed, hence the null checks in both branches.
        LoadFailView* failure = advice->loadFaildView();
        if (tip.isEmpty()) {
            QVERIFY(!failure || !failure->isVisible());
            QCOMPARE(advice->adviceTableVivew()->numberOfSections(), 0);
        } else {
            QTRY_VERIFY(failure && failure->isVisible());
            QCOMPARE(failure->loadFailTipLabel()->text(), tip);
            QCOMPARE(failure->height(), failureHeight);
        }
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadYiJianMsgNum), cleared ? "0" : "2");
        QCOMPARE(PVAppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList()).size(),
                 cleared ? 1 : 2);
        QCOMPARE(scrolls.count, cleared ? 1 : 0);
    }

    // Without a bound house: the binding invitation, nothing sent; "去绑定" opens the binding of the
    // selected village.
    void withoutHouseInvitesToBind() {
        // Replaces the user from init() with one who has no house. The village selected there
        // stays, and is the one the binding page must receive.
        logInAs(QStringLiteral("10002"), {});
        PVAdviceVC* advice = open();
        // Checked without waiting: the invitation needs no reply from the server, so it is up as
        // soon as the page is open.
        LoadFailView* failure = advice->loadFaildView();
        QVERIFY(failure && failure->isVisible());
        QCOMPARE(failure->loadFailTipLabel()->text(), QStringLiteral("你还没有绑定任何小区"));
        QCOMPARE(failure->reloadBtn()->text(), QStringLiteral("去绑定"));
        tap(failure->reloadBtn());
        QTRY_VERIFY(qobject_cast<PVBindingHouseVC*>(m_stack->top()));
        QCOMPARE(qobject_cast<PVBindingHouseVC*>(m_stack->top())->villageId(), QStringLiteral("101"));
        QVERIFY(baseMarkerAnswered());
        QVERIFY(server().requestsTo(kVotesPath).isEmpty());
    }

    // The answers to a vote: success shows "投票成功" and loads page 1 again; every other answer
    // lets the resident vote again with the choice kept, code 400 too; after a refusal or a
    // failure the polls are read again first.
    void voteReplies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("200") << "200"
                             << "投票成功";
        QTest::newRow("300") << "300"
                             << "您已经投过票了";
        QTest::newRow("300 without msg") << "300none"
                                         << "出错了，请稍后再试！";
        // No HUD text is expected for code 400; the test looks for the alert about the account
        // instead.
        QTest::newRow("400") << "400"
                             << "";
        QTest::newRow("transport error") << "drop"
                                         << "网络不给力，请稍后再试!";
    }
    void voteReplies() {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        if (reply == "200") server().setPayload(kVote, QVariantMap());
        if (reply == "300") server().setMessage(kVote, 300, "您已经投过票了");
        // Written as raw JSON so that the "msg" key is absent altogether, which brings up the
        // fallback text.
        if (reply == "300none") server().setReply(kVote, SimResponse::json(QJsonObject{{"code", 300}}));
        if (reply == "400") server().setMessage(kVote, 400, "x");
        if (reply == "drop") server().setReply(kVote, SimResponse::drop());
        server().setPayload(kVotesPath,
                            listPage(1, 1, QVariantList{poll(3, 0, 0, 1, optionsJson(3), "0,0,0")}));
        // Has to exist before the page opens. It keeps the messages shown, so the vote's answer
        // can still be found after the following reload has changed the HUD.
        HudRecorder hud;
        PVAdviceVC* advice = open();
        QTRY_COMPARE(advice->adviceTableVivew()->numberOfSections(), 1);
        tap(checkOf(advice, 0, 0));
        tap(voteButtonOf(advice, 0));
        QTRY_VERIFY(!server().requestsTo(kVote).isEmpty());
        if (reply == "400") {
            QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        } else {
            QTRY_VERIFY(hud.find(shown).kind != ProgressHUD::Kind::Hidden);
            QCOMPARE(hud.find(shown).kind,
                     reply == "200" ? ProgressHUD::Kind::Success : ProgressHUD::Kind::Error);
        }
        if (reply == "200") {
            // Two requests: the load on opening and the one after the vote.
            QTRY_COMPARE(server().requestsTo(kVotesPath).size(), 2);
            QCOMPARE(server().requestsTo(kVotesPath).last().queryItems.value("pageNo").toString(),
                     QStringLiteral("1"));
            // Waits because the request is logged before its reply clears the choices.
            QTRY_COMPARE(flags(advice, 0), (QList<bool>{false, false, false}));
        } else if (reply == "400") {
            QTRY_VERIFY(voteButtonOf(advice, 0)->isEnabled());
            QCOMPARE(flags(advice, 0), (QList<bool>{true, false, false}));
            // Only the load on opening: code 400 does not read the polls again.
            QCOMPARE(server().requestsTo(kVotesPath).size(), 1);
        } else {
            // The polls are read again from page 1 (what the server holds), the choice kept.
            QTRY_COMPARE(server().requestsTo(kVotesPath).size(), 2);
            QCOMPARE(server().requestsTo(kVotesPath).last().queryItems.value("pageNo").toString(),
                     QStringLiteral("1"));
            // The reload has to finish first, otherwise the choice would be checked before the new
            // polls could have cleared it.
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QTRY_VERIFY(voteButtonOf(advice, 0)->isEnabled());
            QCOMPARE(flags(advice, 0), (QList<bool>{true, false, false}));
        }
    }
};

NW_TEST(AdviceTest)

#include "AdviceTest.moc"
