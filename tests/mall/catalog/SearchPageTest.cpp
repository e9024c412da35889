/*
 * Drives the search page through its widgets against a simulated mall server, and checks together
 * what the field accepts, what the history list and its file hold, and which page an answer to the
 * search request leads to. The server, the navigation stack and the login are made anew before a
 * test runs; the test then pushes the page with open() and enters keywords with submit(). A
 * request goes out once a village is chosen, so tests that expect one choose it first. Replies
 * have to be set before the submit that asks for them, and a history file before the page is
 * opened.
 */
#include "CatalogFixture.h"
#include "mall/catalog/product/LSSearchController.h"
#include "mall/catalog/product/LSSearchNoResultController.h"
#include "mall/catalog/product/SearchRecord.h"
#include "net/EndpointTable.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/SearchBar.h"
#include "support/TestSupport.h"
#include "support/WayBack.h"

#include <QFile>

using namespace CatalogTest;

namespace {
const QString kProbe = QStringLiteral("products/search");

// Reads the history from disk and not from the page, so a test can tell what was saved from what
// is merely on screen. The two differ after a keyword is submitted again, as
// resubmitAndTappedRow() shows.
QStringList fileRecords() {
    return PropertyList::readFile(SearchRecord::path()).toStringList();
}
} // namespace

// The search page: the input guard, the history file and its timing, the checks before the probe
// and where each probe outcome leads.
class SearchPageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Declared after the server so that it is also destroyed before it, the same order cleanup()
    // uses: the pages go while the server they talk to still exists.
    std::unique_ptr<Stack> m_stack;

    MallApiServerSim& server() { return m_mall->server(); }
    // Counts the search requests since init(), which makes a new server, so a test can compare
    // with absolute numbers.
    int probes() { return int(server().requestsTo(kProbe).size()); }

    // The view is loaded right away because the tests reach for the search bar and the table as
    // soon as they have the page.
    LSSearchController* open() {
        auto* page = m_stack->push(new LSSearchController);
        page->loadViewIfNeeded();
        return page;
    }
    // setText() replaces whatever an earlier submit left in the field, so calls can follow each
    // other. The Return key is sent to the field itself, which runs the page's own handling of a
    // submit.
    static void submit(LSSearchController* page, const QString& text) {
        QLineEdit* field = page->seatchBar()->textField();
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The number of rows comes from the table and the texts from the page's array, so a table that
    // was not reloaded after a change of length gives a list of the wrong length. With three rows
    // over two records the third entry is an empty string, since value() does not fail past the
    // end.
    static QStringList shownRecords(LSSearchController* page) {
        QStringList rows;
        TableView* table = page->tableView();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
            rows << page->recordArr().value(row);
        return rows;
    }

private Q_SLOTS:
    // Runs before every test function and again for each data row, so no history, login or request
    // carries over. The user id set here is the one probeOutcomes() expects in the request.
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"));
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
    }

    // Lengths and cursors count UTF-16 units, as QString does: a letter or a common ideograph is
    // one, 😀 is two and a flag is four. A row gives the text and cursor just after an edit, then
    // what must be left of both.
    void guard_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCursor");
        const QString twenty(20, QLatin1Char('a'));
        QTest::newRow("20 units stay") << twenty << 20 << twenty << 20;
        QTest::newRow("a 21st unit goes") << QString(twenty + "b") << 21 << twenty << 20;
        // The cursor at 6 stands right behind the b, so the b is the unit that goes and the cursor
        // steps back to 5. Cutting at the end of the text would have kept the b.
        QTest::newRow("typed in the middle of 20") << "aaaaabaaaaaaaaaaaaaaa" << 6 << twenty << 5;
        QTest::newRow("emoji at the end") << "ab😀" << 4 << "ab" << 2;
        // The pair fills units 1 and 2, and the cursor at 3 is just behind it. Removing it brings
        // the cursor to 1 and leaves the b, which lies after the cursor.
        QTest::newRow("emoji in the middle") << "a😀b" << 3 << "ab" << 1;
        // 19 + 2 = 21 units. Dropping a single unit would meet the limit of 20 but leave half a
        // surrogate pair at the end, so the result is 19.
        QTest::newRow("19 and an emoji: the whole pair")
            << QString(QString(19, 'a') + "😀") << 21 << QString(19, 'a') << 19;
        // The flag is two code points of two units each, so the cursor goes from 2 + 4 = 6 back to
        // 2. Removing one code point would leave a lone regional letter.
        QTest::newRow("flag: the whole sequence") << "ab🇨🇳" << 6 << "ab" << 2;
        QTest::newRow("paste of 25") << QString(25, 'c') << 25 << QString(20, 'c') << 20;
        // The y goes along with the emoji: text is taken away backwards from the cursor at 6 until
        // what remains is acceptable, which is at 3. The row with the emoji in the middle keeps
        // its b because that one lies behind the cursor.
        QTest::newRow("paste with an emoji inside") << "abx😀y" << 6 << "abx" << 3;
        // The limit counts units and not encoded bytes; these twenty would be sixty bytes in
        // UTF-8.
        QTest::newRow("twenty ideographs stay")
            << QString(20, QChar(0x82F9)) << 20 << QString(20, QChar(0x82F9)) << 20;
    }
    // guardedText() is static and works on plain values, so no page is opened here.
    // typingIsGuarded() covers its use in the field.
    void guard() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, kept);
        QFETCH(int, keptCursor);
        const auto [guarded, at] = LSSearchController::guardedText(text, cursor);
        QCOMPARE(guarded, kept);
        QCOMPARE(at, keptCursor);
    }

    // Typing never takes the field past 20 units or leaves an emoji in it.
    void typingIsGuarded() {
        LSSearchController* page = open();
        QLineEdit* field = page->seatchBar()->textField();
        // keyClicks() sends one key at a time, so the field passes through every length up to 20
        // before the last key is turned away.
        QTest::keyClicks(field, QString(21, QLatin1Char('k')));
        QCOMPARE(field->text(), QString(20, QLatin1Char('k')));
        field->clear();
        // insert() edits at the cursor. The emoji arrives behind a character that was already
        // accepted, and that character has to survive its removal.
        field->insert(QStringLiteral("果"));
        field->insert(QStringLiteral("😀"));
        QCOMPARE(field->text(), QStringLiteral("果"));
    }

    // History without a village: nothing is sent, the keyword is still recorded.
    void spacesOnlyAreIgnored() {
        HudRecorder hud;
        LSSearchController* page = open();
        submit(page, QStringLiteral("   "));
        QVERIFY(!QFile::exists(SearchRecord::path()));
        QVERIFY(page->recordArr().isEmpty());
        // No village is chosen here, yet not even the message about that appears: blank input is
        // dropped before the village is looked at.
        QVERIFY(hud.statuses.isEmpty());
    }

    // Neither the leading nor the inner space is trimmed, so the two inputs are different keywords
    // and make two records, newest first. Both are recorded although the missing village then
    // stops the search.
    void keywordsAreKeptAsTyped() {
        HudRecorder hud;
        LSSearchController* page = open();
        submit(page, QStringLiteral(" 苹 果"));
        submit(page, QStringLiteral("苹 果"));
        QCOMPARE(fileRecords(), (QStringList{"苹 果", " 苹 果"}));
        QCOMPARE(shownRecords(page), fileRecords());
        QVERIFY(hud.statuses.contains(QStringLiteral("请选择小区")));
        QCOMPARE(probes(), 0);
    }

    // The history holds ten. After 词1 to 词11 the list runs from 词11 down to 词2, and 词1 is gone
    // from the screen and from the file alike.
    void eleventhKeywordDropsTheOldest() {
        LSSearchController* page = open();
        for (int i = 1; i <= 11; ++i)
            submit(page, QStringLiteral("词%1").arg(i));
        QStringList expected;
        for (int i = 11; i >= 2; --i)
            expected << QStringLiteral("词%1").arg(i);
        QCOMPARE(fileRecords(), expected);
        QCOMPARE(page->recordArr(), expected);
    }

    // Resubmitting from the keyboard moves the keyword up on screen only; a tapped row writes the
    // new order at once.
    void resubmitAndTappedRow() {
        // Written before open() so that the page finds it when it loads its history.
        SearchRecord::write({"c", "b", "a"});
        LSSearchController* page = open();
        QCOMPARE(shownRecords(page), (QStringList{"c", "b", "a"}));
        submit(page, QStringLiteral("a"));
        QCOMPARE(shownRecords(page), (QStringList{"a", "c", "b"}));
        QCOMPARE(fileRecords(), (QStringList{"c", "b", "a"}));
        // Row 2 is counted in the order now on screen, a, c, b, so this taps b. The file then
        // takes b, a, c, which also brings in the earlier move of a that it had missed.
        tapRow(page->tableView(), 2);
        QCOMPARE(shownRecords(page), (QStringList{"b", "a", "c"}));
        QCOMPARE(fileRecords(), (QStringList{"b", "a", "c"}));
        // The tapped row leaves the field alone; it still holds the keyword typed before.
        QCOMPARE(page->seatchBar()->text(), QStringLiteral("a"));
    }

    // The footer: the empty-history label, the clear-all button once there is a history; clearing
    // leaves a file with an empty array.
    void footersAndClearing() {
        LSSearchController* page = open();
        QCOMPARE(page->tableView()->tableFooterView(), page->footerViewLable());
        // Without this the comparison above would also hold with both pointers null. The check of
        // the clear-all button further down precedes its tap for a similar reason.
        QVERIFY(page->footerViewLable());
        submit(page, QStringLiteral("苹果"));
        QCOMPARE(shownRecords(page), QStringList{"苹果"});
        QVERIFY(page->cleanAllBtn());
        QCOMPARE(page->tableView()->tableFooterView(), page->footerView());
        tap(page->cleanAllBtn());
        QVERIFY(QFile::exists(SearchRecord::path()));
        // The file stays in place with an empty array, which is different from the state before a
        // first keyword, when there is no file.
        QCOMPARE(PropertyList::readFile(SearchRecord::path()), QVariant(QVariantList()));
        QVERIFY(page->recordArr().isEmpty());
        QCOMPARE(page->tableView()->tableFooterView(), page->footerViewLable());
    }

    // The file breaks off inside a string element. It counts as no history, and the next keyword
    // replaces it with a readable one.
    void unreadableFileIsAnEmptyHistory() {
        QFile file(SearchRecord::path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<plist><array><string>半截");
        file.close();
        LSSearchController* page = open();
        QVERIFY(page->recordArr().isEmpty());
        submit(page, QStringLiteral("橙"));
        QCOMPARE(fileRecords(), QStringList{"橙"});
    }

    void rowArrowFillsTheField() {
        SearchRecord::write({"香蕉"});
        LSSearchController* page = open();
        // The first number of the path is the section and the second the row. The button is looked
        // up by object name inside the cell.
        auto* arrow =
            page->tableView()->cellForRowAtIndexPath({0, 0})->findChild<QPushButton*>("recordArrow");
        QVERIFY(arrow);
        tap(arrow);
        QCOMPARE(page->seatchBar()->text(), QStringLiteral("香蕉"));
        QCOMPARE(probes(), 0);
    }

    // The column opens says where the page must lead: the result list, the no-result page, or
    // nowhere when it is empty. An empty shown means that no status text is looked for; for code
    // 400 the body checks an alert instead.
    void probeOutcomes_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hit") << "hit"
                             << "list"
                             << "";
        QTest::newRow("empty content") << "empty"
                                       << "none"
                                       << "";
        QTest::newRow("no content") << "nocontent"
                                    << "none"
                                    << "";
        // The code is 200 but the data is a string, so success of the call alone is not enough to
        // open a page.
        QTest::newRow("data no dictionary") << "data"
                                            << ""
                                            << "业务更新中";
        QTest::newRow("code 300") << "300"
                                  << ""
                                  << "数据异常";
        QTest::newRow("dropped") << "drop"
                                 << ""
                                 << "网络异常，请稍后再试";
        QTest::newRow("code 400") << "400"
                                  << ""
                                  << "";
    }
    void probeOutcomes() {
        QFETCH(QString, answer);
        QFETCH(QString, opens);
        QFETCH(QString, shown);
        HudRecorder hud;
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        if (answer == "hit")
            server().setPayload(kProbe, listPayload(true, products(0, 1), 1));
        else if (answer == "empty")
            server().setPayload(kProbe, listPayload(true, QVariantList(), 0));
        else if (answer == "nocontent")
            server().setPayload(kProbe, QVariantMap{{"pageResultList", QVariantMap()}});
        else if (answer == "data")
            server().setReply(kProbe, SimResponse::json(QVariantMap{{"code", 200}, {"data", "x"}}));
        else if (answer == "300")
            server().setMessage(kProbe, 300, "服务繁忙");
        else if (answer == "400")
            server().setMessage(kProbe, 400, "登录失效");
        else
            server().setReply(kProbe, SimResponse::drop());
        LSSearchController* page = open();
        submit(page, QStringLiteral("苹 果"));
        // The request leaves asynchronously, so its arrival has to be awaited before first() is
        // taken from the list.
        QTRY_VERIFY(probes() >= 1);
        const QVariantMap fields = sentFields(server(), kProbe).first();
        const QVariantMap expected{{"userId", "10001"}, {"villageId", "101"}, {"keyword", "苹 果"},
                                   {"type", "default"}, {"sort", "asc"},      {"start", 0},
                                   {"count", 10}};
        // Both key lists come sorted from the maps, so this catches a missing or an extra field.
        // The loop below then compares the values and names the field that differs.
        QCOMPARE(fields.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(fields.value(it.key()) == it.value(), qPrintable(it.key()));
        if (opens == "list") {
            QTRY_VERIFY(qobject_cast<LSSecondViewController*>(m_stack->top()));
            auto* list = qobject_cast<LSSecondViewController*>(m_stack->top());
            QCOMPARE(list->keyWord(), QStringLiteral("苹 果"));
            QVERIFY(list->isSearchResult());
        } else if (opens == "none") {
            QTRY_VERIFY(qobject_cast<LSSearchNoResultController*>(m_stack->top()));
            QCOMPARE(qobject_cast<LSSearchNoResultController*>(m_stack->top())->searchWord(),
                     QStringLiteral("苹 果"));
        } else {
            if (answer == "400") QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
            if (!shown.isEmpty())
                QTRY_VERIFY2(hud.statuses.contains(shown), qPrintable(hud.statuses.join(',')));
            // The busy indicator has to go away on failure too. Waiting for it also lets the
            // answer be dealt with before the stack is checked for no change.
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(m_stack->top(), page);
        }
        // The keyword is recorded whatever the server answered, including a dropped connection.
        QCOMPARE(fileRecords(), QStringList{"苹 果"});
    }

    // A probe answered while another page covers the search opens nothing over that page; back by
    // the drag, the search shows its history with the keyword on top, and nothing follows.
    void answerUnderACoverOpensNothing_data() {
        // Both kinds of content are tried because they would open different pages.
        QTest::addColumn<QVariantList>("content");
        QTest::newRow("products found") << products(0, 1);
        QTest::newRow("nothing found") << QVariantList();
    }
    void answerUnderACoverOpensNothing() {
        QFETCH(QVariantList, content);
        m_stack->nav->awakeFromNib(); // the drag back on, as the storyboard's stacks have it
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        // held() keeps the answer back until releaseHeld(), which leaves time to push the covering
        // page between the request and its answer.
        server().setReply(
            kProbe,
            SimResponse::json(server().successEnvelope(listPayload(true, content, content.size()))).held());
        LSSearchController* page = open();
        submit(page, QStringLiteral("苹果"));
        // The request must have arrived before the page is covered, or there would be no held
        // answer to release.
        QTRY_COMPARE(probes(), 1);
        ViewController* cover = m_stack->push(rootPage(QStringLiteral("盖住")));
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_VERIFY(mallRequestsSettled());
        // Runs what is still queued, so a page pushed late would be in the stack by the
        // comparison.
        QCoreApplication::processEvents();
        // The whole stack is compared, since looking at the top alone would miss a page slipped in
        // beneath the cover.
        QCOMPARE(m_stack->nav->viewControllers(),
                 (QList<ViewController*>{m_stack->nav->viewControllers().first(), page, cover}));
        QVERIFY(TestSupport::comeBack(m_stack->nav, TestSupport::Road::Drag));
        QCOMPARE(m_stack->top(), page);
        QCOMPARE(shownRecords(page), QStringList{QStringLiteral("苹果")});
        QCOMPARE(fileRecords(), QStringList{QStringLiteral("苹果")});
        // A second round after the return: an opening that was merely put off until the page
        // appeared would show up here.
        QCoreApplication::processEvents();
        QCOMPARE(m_stack->top(), page);
        QCOMPARE(probes(), 1);
        QVERIFY(!ProgressHUD::isVisible());
    }

    // The method is called directly because the field removes an emoji before it could be
    // submitted. The village is chosen so that a missing one cannot be the reason why nothing is
    // sent.
    void emojiKeywordIsNotSent() {
        HudRecorder hud;
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        LSSearchController* page = open();
        page->getDataFromNetWithKeyWord(QStringLiteral("苹果😀"));
        QVERIFY(hud.statuses.contains(QStringLiteral("不能含有特殊表情")));
        QCoreApplication::processEvents();
        QCOMPARE(probes(), 0);
    }

    void cancelLeavesThePage() {
        LSSearchController* page = open();
        QCOMPARE(m_stack->top(), page);
        auto* cancel = qobject_cast<QPushButton*>(page->navigationItem()->rightBarButtonItem()->customView());
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
        tap(cancel);
        QTRY_VERIFY(m_stack->top() != page);
    }
};

NW_TEST(SearchPageTest)
#include "SearchPageTest.moc"
