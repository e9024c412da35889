/*
 * Walks the estate picker through its levels against a simulated mall server, whose routes look up
 * each reply by the parent id in the request. A test taps a row, waits for the expected number of
 * requests, then reads the table now shown, the step indicator and the stored names. The numbers
 * given to waitIdle() are totals since the start of the test, so each further request raises them
 * by one. Delays set per parent id let a test look at a level before its reply, or make replies
 * arrive out of order.
 */
#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/member/CS_newAddressTreeViewController.h"
#include "mall/member/MallMemberScenes.h"
#include "mall/member/O2O_addressListViewController.h"
#include "mall/member/UserInfoCell.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace AccountTest;
using EstatePicker = CS_newAddressTreeViewController;

namespace {
// Builds region records whose id is the name plus "-id", so the tables in init() can be keyed
// readably: 杭州市 gets the id "杭州市-id", which comes back as "pid" when that row is tapped.
QVariantList regions(const QStringList& names) {
    QVariantList list;
    for (const QString& name : names)
        list << QVariantMap{{"id", QString(name + "-id")}, {"description", name}};
    return list;
}
} // namespace

// The estate picker: four levels from the server, the next level shown at once with only its own
// rows, the failures, the step indicator and the village handed back as text.
class EstatePickerTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;
    QHash<QString, QVariant> m_regions;  // by "pid"
    QHash<QString, QVariant> m_villages; // by "countyId"
    QHash<QString, int> m_delays;        // by "pid", milliseconds
    QList<QStringList> m_results;

    MallApiServerSim& server() { return m_mall->server(); }

    // Installs both routes. The handlers read the member tables when a request comes in, so a test
    // can change a delay later without installing them again.
    void serveTree() {
        // A parent without an entry gets an empty list and, as QHash returns 0 for a missing int,
        // no delay.
        server().route("POST", server().fullPath(EstatePicker::kRegionPath), [this](const SimRequest& r) {
            const QString pid = r.form.value("pid").toString();
            return SimResponse::json(server().successEnvelope(m_regions.value(pid, QVariantList())))
                .withDelay(m_delays.value(pid));
        });
        // Villages have their own path and are looked up by "countyId" instead of "pid".
        server().route("POST", server().fullPath(EstatePicker::kVillagePath), [this](const SimRequest& r) {
            return SimResponse::json(server().successEnvelope(
                m_villages.value(r.form.value("countyId").toString(), QVariantList())));
        });
    }

    // Opens the picker and waits for its first list, which is request number 1. The result
    // callback is set before the push and adds to m_results, so a repeated hand-back would show as
    // a second entry. Null means the first list did not come in time.
    EstatePicker* open() {
        auto* picker = qobject_cast<EstatePicker*>(Storyboard::instantiate(MallMemberScenes::kAddressTree));
        picker->setResultVillage([this](const QString& id, const QString& name) {
            m_results << QStringList{id, name};
        });
        m_stack->push(picker);
        if (!waitIdle(1)) return nullptr;
        return picker;
    }
    // True once at least `requests` requests have arrived in total and the progress display is
    // hidden. The count matters because the display is also hidden before a request begins. It
    // does not prove that every earlier reply has arrived.
    bool waitIdle(int requests) {
        return QTest::qWaitFor(
            [&] { return server().requests().size() >= requests && !ProgressHUD::isVisible(); });
    }
    // The table of the current level. Taps and popLevel() change that level, so the tests fetch
    // the table anew for each use instead of keeping a pointer.
    static TableView* shown(EstatePicker* picker) {
        return picker->pushTreeView()->tableViewAtLevel(picker->pushTreeView()->currentLevel());
    }
    // A row without a UserInfoCell reads as empty text, so a comparison fails with a message
    // rather than crashing.
    static QString rowText(EstatePicker* picker, int row) {
        auto* cell = qobject_cast<UserInfoCell*>(shown(picker)->cellForRowAtIndexPath({0, row}));
        return cell ? cell->myTextLabel()->text() : QString();
    }
    static int rows(EstatePicker* picker) { return shown(picker)->numberOfRowsInSection(0); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        // The first key, "0", is the parent id of the provinces. 浙江省 has one city and 江苏省 two, so
        // a leftover list shows in the row count as well as in the names.
        m_regions = {{"0", regions({"浙江省", "江苏省"})},
                     {"浙江省-id", regions({"杭州市"})},
                     {"江苏省-id", regions({"南京市", "苏州市"})},
                     {"杭州市-id", regions({"西湖区", "滨江区"})}};
        // One id is an integer and the other a double, to test the conversion to text. 滨江区 has no
        // entry and so serves as the district without villages.
        m_villages = {{"西湖区-id", QVariantList{QVariantMap{{"id", 101}, {"villageName", "栖木花园"}},
                                                 QVariantMap{{"id", 102.0}, {"villageName", "竹溪苑"}}}}};
        // Qt Test runs all test functions and data rows on one object, so delays and results would
        // otherwise carry over.
        m_delays.clear();
        m_results.clear();
        // The simulator is new for each test and needs its routes again.
        serveTree();
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
        // The progress display is reached through static calls and outlives the page; left
        // visible, it would block waitIdle() in the next test.
        ProgressHUD::dismiss();
    }

    // Down to a village: each level asks its parent's id, rows of 55, the indicator follows, and a
    // numeric village id comes back as text before the page pops.
    void walkDownToAVillage() {
        EstatePicker* picker = open();
        QVERIFY(picker);
        QCOMPARE(picker->title(), EstatePicker::kTitle);
        QCOMPARE(server().requests().first().form.value("pid").toString(), QStringLiteral("0"));
        QCOMPARE(rows(picker), 2);
        QCOMPARE(rowText(picker, 0), QStringLiteral("浙江省"));
        QCOMPARE(shown(picker)->rectForRowAtIndexPath({0, 0}).height(), 55.0);
        QCOMPARE(Animation::currentBackgroundColor(picker->dot(0)), EstatePicker::kAmber);
        QCOMPARE(picker->caption(0)->palette().color(QPalette::WindowText), EstatePicker::kDark);

        tapRow(shown(picker), 0);
        QVERIFY(waitIdle(2));
        QCOMPARE(picker->provinceStr(), QStringLiteral("浙江省"));
        QCOMPARE(picker->pushTreeView()->currentLevel(), 1);
        QCOMPARE(rowText(picker, 0), QStringLiteral("杭州市"));
        QCOMPARE(Animation::currentBackgroundColor(picker->dot(1)), EstatePicker::kAmber);
        QCOMPARE(Animation::currentBackgroundColor(picker->lineBefore(1)), EstatePicker::kAmber);
        QCOMPARE(picker->caption(0)->palette().color(QPalette::WindowText), EstatePicker::kGrey);
        QCOMPARE(picker->caption(1)->palette().color(QPalette::WindowText), EstatePicker::kDark);

        // A city is stored only when its row is tapped, not when the list of cities arrives.
        QVERIFY(picker->cityStr().isEmpty());
        tapRow(shown(picker), 0);
        QVERIFY(waitIdle(3));
        QCOMPARE(picker->cityStr(), QStringLiteral("杭州市"));
        tapRow(shown(picker), 0);
        QVERIFY(waitIdle(4));
        QCOMPARE(server().requests().last().form.value("countyId").toString(), QStringLiteral("西湖区-id"));
        QCOMPARE(picker->countyStr(), QStringLiteral("西湖区"));
        // Levels count from 0: province 0, city 1, district 2, village 3.
        QCOMPARE(picker->pushTreeView()->currentLevel(), 3);
        QCOMPARE(rowText(picker, 1), QStringLiteral("竹溪苑"));

        QVERIFY(picker->villageStr().isEmpty());
        tapRow(shown(picker), 1);
        // The id sent as 102.0 must come back as "102", without a decimal part. It is checked
        // right after the tap, with no wait, so the callback has to run within the tap itself.
        QCOMPARE(m_results, QList<QStringList>({QStringList{"102", "竹溪苑"}}));
        QCOMPARE(picker->villageStr(), QStringLiteral("竹溪苑"));
        QCOMPARE(picker->villageId(), QStringLiteral("102"));
        // The pop, unlike the callback, may finish later and is waited for.
        QTRY_VERIFY(m_stack->top() != picker);
    }

    // A province tapped after going back never shows the previous province's cities: the level is
    // empty until its own come (the first descent too), and the late reply of the province left
    // fills nothing. Going back greys the level left.
    void anotherProvinceShowsOnlyItsOwnCities() {
        EstatePicker* picker = open();
        QVERIFY(picker);
        // Holds the reply back so that the empty level can be seen before the cities arrive.
        m_delays.insert("浙江省-id", 100);
        tapRow(shown(picker), 0);
        QCOMPARE(picker->pushTreeView()->currentLevel(), 1);
        QCOMPARE(rows(picker), 0);
        QVERIFY(waitIdle(2));
        QCOMPARE(rowText(picker, 0), QStringLiteral("杭州市"));

        picker->pushTreeView()->popLevel();
        QCOMPARE(Animation::currentBackgroundColor(picker->dot(1)), EstatePicker::kLight);
        QCOMPARE(Animation::currentBackgroundColor(picker->lineBefore(1)), EstatePicker::kLight);
        QCOMPARE(picker->caption(0)->palette().color(QPalette::WindowText), EstatePicker::kDark);
        m_delays.insert("江苏省-id", 100);
        tapRow(shown(picker), 1);
        // A list kept from 浙江省 would give 1 here, for 杭州市.
        QCOMPARE(rows(picker), 0);
        QVERIFY(waitIdle(3));
        QCOMPARE(rows(picker), 2);
        QCOMPARE(rowText(picker, 0), QStringLiteral("南京市"));

        // 浙江省 again, answered late; back and 江苏省 once more, answered first.
        picker->pushTreeView()->popLevel();
        // The first of the two requests is now answered last: 浙江省 after 300 ms, 江苏省 without delay.
        m_delays.insert("浙江省-id", 300);
        m_delays.insert("江苏省-id", 0);
        tapRow(shown(picker), 0);
        picker->pushTreeView()->popLevel();
        tapRow(shown(picker), 1);
        // The five requests are the provinces, then 浙江省 and 江苏省, each twice.
        QVERIFY(waitIdle(5));
        // The late 浙江省 reply may still be on its way when waitIdle() returns. Without this wait
        // the checks below could pass before that reply had a chance to overwrite the list.
        QTRY_VERIFY(AppHTTPClient::sharePravo()->isSettled());
        QCOMPARE(picker->provinceStr(), QStringLiteral("江苏省"));
        QCOMPARE(rows(picker), 2);
        QCOMPARE(rowText(picker, 1), QStringLiteral("苏州市"));
        // The stored list is checked besides the visible rows, so the late reply must not have
        // changed either.
        QCOMPARE(picker->listOfLevel(1), regions({"南京市", "苏州市"}));
    }

    // An empty village list still moves to level 3, but it hands nothing back and leaves the page
    // open.
    void emptyDistrictReturnsNothing() {
        EstatePicker* picker = open();
        QVERIFY(picker);
        tapRow(shown(picker), 0);
        QVERIFY(waitIdle(2));
        tapRow(shown(picker), 0);
        QVERIFY(waitIdle(3));
        tapRow(shown(picker), 1); // 滨江区
        QVERIFY(waitIdle(4));
        QCOMPARE(picker->pushTreeView()->currentLevel(), 3);
        QCOMPARE(rows(picker), 0);
        QVERIFY(m_results.isEmpty());
        QCOMPARE(m_stack->top(), picker);
    }

    // Refused and failed requests say "获取失败" (400 too: no re-login alert), a reply without a
    // list "业务更新中"; the level stays empty (it holds no other province's cities), and the
    // province tapped again asks again.
    void failuresKeepTheLists_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << "refused" << EstatePicker::kFailed;
        QTest::newRow("login taken over") << "400" << EstatePicker::kFailed;
        QTest::newRow("dropped") << "dropped" << EstatePicker::kFailed;
        QTest::newRow("not a list") << "object" << EstatePicker::kUpdating;
    }
    void failuresKeepTheLists() {
        QFETCH(QString, reply);
        // This local hides the static function shown(), which is why the calls below are qualified
        // with the class name.
        QFETCH(QString, shown);
        EstatePicker* picker = open();
        QVERIFY(picker);
        // Visiting 浙江省 first fills level 1 with a city, so the later check for an empty level
        // shows that the failure did not leave old rows behind.
        tapRow(EstatePickerTest::shown(picker), 0);
        QVERIFY(waitIdle(2));
        picker->pushTreeView()->popLevel();
        const QString path = server().fullPath(EstatePicker::kRegionPath);
        if (reply == "refused")
            server().script("POST", path, SimResponse::json(server().messageEnvelope(300, "x")));
        if (reply == "400")
            server().script("POST", path, SimResponse::json(server().messageEnvelope(400, "x")));
        if (reply == "dropped") server().script("POST", path, SimResponse::drop());
        // A success envelope whose result is a string instead of a list.
        if (reply == "object")
            server().script("POST", path, SimResponse::json(server().successEnvelope("x")));
        // Created before the tap, so that a message shown only briefly is still recorded.
        HudRecorder hud;
        tapRow(EstatePickerTest::shown(picker), 1);
        QTRY_VERIFY(hud.statuses.contains(shown));
        QCOMPARE(rows(picker), 0);
        QVERIFY(picker->listOfLevel(1).isEmpty());
        // For code 400 this shows that no alert was raised.
        QVERIFY(alertMessage().isEmpty());

        serveTree();
        picker->pushTreeView()->popLevel();
        tapRow(EstatePickerTest::shown(picker), 1);
        // The provinces, 浙江省, the failed 江苏省 and its repeat make 4 requests; the failed one counts
        // too.
        QVERIFY(waitIdle(4));
        QCOMPARE(rowText(picker, 1), QStringLiteral("苏州市"));
    }
};

NW_TEST(EstatePickerTest)
#include "EstatePickerTest.moc"
