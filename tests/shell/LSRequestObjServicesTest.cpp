/*
 * Drives the LSRequestObj helpers that act on the outside world and reads the effect back from the
 * platform layer: visible alerts, the stored list, refresh control states, the icon badge, dialed
 * numbers and a simulated network. Qt Test runs init() before each test function and each data
 * row, so a row starts from reset state. Functions ending in _data supply the rows, and their
 * partner of the same name fetches the columns with QFETCH. Tests that expect or rule out an alert
 * first build a Screenful, since an alert needs a page on screen to be presented from.
 */
#include "platform/app/Dialer.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Window.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

using TestSupport::json;

namespace {
// The app's window with a page on screen.
struct Screenful {
    Window window;
    ViewController* page = new ViewController;
    Screenful() {
        window.setRootViewController(page);
        window.show();
    }
};

// Shared by the alert tests, which differ only in the message. The pointer is verified first
// because the following lines dereference it. A failed check returns from this helper alone, so
// the calling test goes on to its next statement.
void checkOneButtonAlert(AlertController* alert, const QString& message) {
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("提示"));
    QCOMPARE(alert->message(), message);
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
}
} // namespace

// The utilities that reach the window, a list, the icon badge, the dialer and the network.
class LSRequestObjServicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The tests rely on this reset: the blank number test expects an empty list of dialed numbers
    // although another test dials three, and the successful getMutableArray test expects no alert
    // left over from the failure rows.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void showAlertViewWithPutsUpAOneButtonAlert() {
        Screenful screen;
        LSRequestObj::showAlertViewWith(QStringLiteral("您的手机暂时无网络"));
        // The size is checked before constFirst(), which must not be called on an empty list.
        QCOMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().constFirst();
        checkOneButtonAlert(alert, QStringLiteral("您的手机暂时无网络"));
        QCOMPARE(alert->presentingViewController(), screen.page);

        // Buttons are pressed by title. The alert may leave only after the event loop has run, so
        // the next check polls instead of comparing at once.
        QVERIFY(alert->pressButton(QStringLiteral("确定")));
        QTRY_VERIFY(AlertController::visibleAlerts().isEmpty());
        QVERIFY(!screen.page->presentedViewController());
    }

    // The presenter is looked up anew for each alert and is whatever stands on top of the chain.
    // Here the chain grows from page to modal, then to the first alert, then to the second, so
    // neither alert replaces the other and both stay visible.
    void showAlertViewWithGoesOverThePagePresentedOnTop() {
        Screenful screen;
        auto* modal = new ViewController;
        screen.page->presentViewController(modal, false);
        LSRequestObj::showAlertViewWith(QStringLiteral("请选择发票类目"));
        LSRequestObj::showAlertViewWith(QStringLiteral("服务器故障"));
        const QList<AlertController*> alerts = AlertController::visibleAlerts();
        QCOMPARE(alerts.size(), 2);
        checkOneButtonAlert(alerts.at(0), QStringLiteral("请选择发票类目"));
        checkOneButtonAlert(alerts.at(1), QStringLiteral("服务器故障"));
        QCOMPARE(alerts.at(0)->presentingViewController(), modal);
        QCOMPARE(alerts.at(1)->presentingViewController(), alerts.at(0));
        // An alert lies over the page without hiding it, so modal must not have gone through a
        // disappearance.
        QCOMPARE(modal->appearanceState(), ViewController::AppearanceState::Appeared);
    }

    // Two ways of having nothing to present from: no window at all, and a shown window whose root
    // is a plain widget and not a view controller.
    void showAlertViewWithoutAPageOnScreenOnlyLogs_data() {
        QTest::addColumn<bool>("window");
        QTest::newRow("no window") << false;
        QTest::newRow("a window without a page") << true;
    }
    void showAlertViewWithoutAPageOnScreenOnlyLogs() {
        QFETCH(bool, window);
        std::unique_ptr<Window> bare(window ? new Window : nullptr);
        if (bare) {
            bare->setRootWidget(new QWidget);
            bare->show();
        }
        // The expectation has to be set before the call. It also makes the test fail if no such
        // info message comes, so the alert's text is proven to reach the log when it can't reach
        // the screen.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("alert not shown.*请稍后再试")));
        LSRequestObj::showAlertViewWith(QStringLiteral("请稍后再试"));
        QVERIFY(AlertController::visibleAlerts().isEmpty());
    }

    void getMutableArrayMakesServiceRecordsAndStoresTheList() {
        Screenful screen;
        LSRequestObj* shared = LSRequestObj::defaultHelper();
        // The three elements cover a complete record with an extra null field, a record with a
        // null text and a number where text is usual, and a null in place of a record.
        const auto records = shared->getMutableArray(QStringLiteral(
            R"({"s":"0","doc":[{"serarea":"东区","serverName":"家政保洁","serverType":"1","note":null},)"
            R"({"serarea":null,"serverName":"水电维修","serverType":2},null]})"));
        QVERIFY(records.has_value());
        QCOMPARE(records->size(), 3);
        const LSRequestObj* first = records->at(0).get();
        QCOMPARE(first->serarea(), QStringLiteral("东区"));
        QCOMPARE(first->serverName(), QStringLiteral("家政保洁"));
        QCOMPARE(first->serverType(), QStringLiteral("1"));
        const LSRequestObj* second = records->at(1).get();
        // A null field reads as empty text, and the number 2 given for serverType reads as the
        // text "2", so callers deal with strings alone.
        QVERIFY(second->serarea().isEmpty());
        QCOMPARE(second->serverName(), QStringLiteral("水电维修"));
        QCOMPARE(second->serverType(), QStringLiteral("2"));
        // An element that is no record still has its place, empty.
        QVERIFY(records->at(2)->serverName().isEmpty());
        // Records of their own: the shared object is untouched.
        for (const auto& record : *records)
            QVERIFY(record.get() != shared);
        // isNull() is stricter than isEmpty(): even an empty, non-null text written to the shared
        // object would show up here.
        QVERIFY(shared->serverName().isNull());

        // The list as it came, with null elements stored as empty texts.
        QCOMPARE(UserDefaults::standardUserDefaults()->arrayForKey(QStringLiteral("moreGoBack")),
                 json(R"([{"serarea":"东区","serverName":"家政保洁","serverType":"1","note":null},)"
                      R"({"serarea":null,"serverName":"水电维修","serverType":2},""])")
                     .toList());
        // The Screenful above gives an alert a page to appear on, so its absence means that
        // success raised none.
        QVERIFY(AlertController::visibleAlerts().isEmpty());
    }

    // An empty doc is a success with no records, which callers can tell from a failure, where the
    // optional has no value.
    void getMutableArrayOfAnEmptyListGivesAnEmptyList() {
        Screenful screen;
        const auto records =
            LSRequestObj::defaultHelper()->getMutableArray(QStringLiteral(R"({"s":"0","doc":[]})"));
        QVERIFY(records.has_value());
        QVERIFY(records->isEmpty());
        // Compared as a QVariant, so the entry itself must be a list that happens to be empty.
        QCOMPARE(UserDefaults::standardUserDefaults()->objectForKey(QStringLiteral("moreGoBack")),
                 QVariant(QVariantList()));
    }

    void getMutableArrayFailureAlertsAndKeepsTheStoredList_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("s is not 0") << QStringLiteral(R"({"s":"1","doc":[{"serverName":"保洁"}]})");
        // The status must be the text "0"; the number 0 counts as a failure, even with a valid doc
        // beside it.
        QTest::newRow("s is the number 0") << QStringLiteral(R"({"s":0,"doc":[]})");
        QTest::newRow("no s") << QStringLiteral(R"({"doc":[]})");
        QTest::newRow("no doc") << QStringLiteral(R"({"s":"0"})");
        QTest::newRow("doc is no array") << QStringLiteral(R"({"s":"0","doc":{"serverName":"保洁"}})");
        QTest::newRow("doc is null") << QStringLiteral(R"({"s":"0","doc":null})");
        QTest::newRow("not JSON") << QStringLiteral("<html>502 Bad Gateway</html>");
        QTest::newRow("cut short") << QStringLiteral(R"({"s":"0","doc":[{"serverName":)");
        QTest::newRow("an array") << QStringLiteral(R"([{"s":"0"}])");
        QTest::newRow("empty") << QString();
    }
    void getMutableArrayFailureAlertsAndKeepsTheStoredList() {
        QFETCH(QString, reply);
        Screenful screen;
        // A list is stored before the bad reply arrives, so a failure that cleared or overwrote
        // the key would be noticed in the last check.
        const QVariantList before{QVariantMap{{QStringLiteral("serverName"), QStringLiteral("保洁")}}};
        UserDefaults::standardUserDefaults()->setObject(before, QStringLiteral("moreGoBack"));

        QVERIFY(!LSRequestObj::defaultHelper()->getMutableArray(reply).has_value());
        QCOMPARE(AlertController::visibleAlerts().size(), 1);
        checkOneButtonAlert(AlertController::visibleAlerts().constFirst(), QStringLiteral("服务器故障"));
        QCOMPARE(UserDefaults::standardUserDefaults()->arrayForKey(QStringLiteral("moreGoBack")), before);
    }

    // The columns give the state to set up and the state the footer must end in. A footer that has
    // run out of data keeps NoMoreData through endRef, while the header ends Idle in each row.
    void endRefEndsHeaderAndFooter_data() {
        QTest::addColumn<bool>("headerRefreshing");
        QTest::addColumn<bool>("footerRefreshing");
        QTest::addColumn<bool>("noMoreData");
        QTest::addColumn<RefreshComponent::State>("footerAfter");
        QTest::newRow("both refreshing") << true << true << false << RefreshComponent::State::Idle;
        QTest::newRow("header only") << true << false << false << RefreshComponent::State::Idle;
        QTest::newRow("footer only") << false << true << false << RefreshComponent::State::Idle;
        QTest::newRow("footer out of data") << true << false << true << RefreshComponent::State::NoMoreData;
        QTest::newRow("footer out of data, then a load")
            << true << true << true << RefreshComponent::State::NoMoreData;
    }
    void endRefEndsHeaderAndFooter() {
        QFETCH(bool, headerRefreshing);
        QFETCH(bool, footerRefreshing);
        QFETCH(bool, noMoreData);
        QFETCH(RefreshComponent::State, footerAfter);
        TableView table;
        table.resize(375, 667);
        int refreshes = 0;
        int loads = 0;
        table.setRefreshHeader(new RefreshHeader([&] { ++refreshes; }));
        table.setRefreshFooter(new RefreshFooter([&] { ++loads; }));
        table.show();
        table.reloadData();
        // NoMoreData is set before the footer is asked to refresh, so that the last row shows the
        // request being refused.
        if (noMoreData) table.refreshFooter()->endRefreshingWithNoMoreData();
        if (headerRefreshing) table.refreshHeader()->beginRefreshing();
        if (footerRefreshing) table.refreshFooter()->beginRefreshing();
        QCOMPARE(table.refreshHeader()->isRefreshing(), headerRefreshing);
        // With all three flags true the expected value is true && !true, hence false: a footer out
        // of data doesn't start refreshing.
        QCOMPARE(table.refreshFooter()->isRefreshing(), footerRefreshing && !noMoreData);

        LSRequestObj::defaultHelper()->endRef(&table, 3);
        QCOMPARE(table.refreshHeader()->state(), RefreshComponent::State::Idle);
        QCOMPARE(table.refreshFooter()->state(), footerAfter);
        // The list may still be sliding back after endRef returns, so the offset is polled until
        // it reaches 0; only then is the inset compared.
        QTRY_COMPARE(table.contentOffset().y(), 0.0);
        QCOMPARE(table.contentInset().top(), 0.0);
        // Ready for the next pull.
        table.refreshHeader()->beginRefreshing();
        // If the row had already refreshed the header, this pull is the second callback, otherwise
        // the first. Nothing waits here, so the callback must have run by the time
        // beginRefreshing() returns.
        QCOMPARE(refreshes, headerRefreshing ? 2 : 1);
    }

    // A null list is accepted, and a list without header and footer is left without them.
    void endRefOfNoListOrAListWithoutControls() {
        LSRequestObj::defaultHelper()->endRef(nullptr, 1);
        TableView table;
        LSRequestObj::defaultHelper()->endRef(&table, 1);
        QVERIFY(!table.refreshHeader());
        QVERIFY(!table.refreshFooter());
    }

    // The new badge is the old one less n, but not below 0: 1 less 3 would be -2 and gives 0. A
    // negative n is not refused, so 4 less -2 gives 6.
    void removeForBadgeLowersTheBadge_data() {
        QTest::addColumn<qint64>("badge");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("after");
        QTest::newRow("5 less 2") << qint64(5) << qint64(2) << qint64(3);
        QTest::newRow("1 less 1") << qint64(1) << qint64(1) << qint64(0);
        QTest::newRow("1 less 3 stops at 0") << qint64(1) << qint64(3) << qint64(0);
        QTest::newRow("less 0") << qint64(4) << qint64(0) << qint64(4);
        QTest::newRow("less -2 raises it") << qint64(4) << qint64(-2) << qint64(6);
    }
    void removeForBadgeLowersTheBadge() {
        QFETCH(qint64, badge);
        QFETCH(qint64, n);
        QFETCH(qint64, after);
        UIApplication::shared()->setApplicationIconBadgeNumber(int(badge));
        LSRequestObj::removeForBadge(n);
        QCOMPARE(qint64(UIApplication::shared()->applicationIconBadgeNumber()), after);
    }

    void callPhoneReachesTheDialer() {
        Screenful screen;
        LSRequestObj* shared = LSRequestObj::defaultHelper();
        // Without a number the service number is dialed. The null controller in the third call
        // shows that dialing doesn't depend on a page, and the comparison below also fixes the
        // order of the calls.
        shared->callPhone(screen.page);
        shared->callPhone(screen.page, QStringLiteral("0571-88886666"));
        shared->callPhone(nullptr, QStringLiteral("13800138000"));
        QCOMPARE(Dialer::shared()->dialedNumbers(),
                 (QStringList{QString::fromLatin1(LSRequestObj::kServiceNumber),
                              QStringLiteral("0571-88886666"), QStringLiteral("13800138000")}));
        QVERIFY(QString::fromLatin1(LSRequestObj::kServiceNumber).startsWith(QLatin1String("400")));
    }

    // A number made of spaces alone counts as blank, just like null and empty text.
    void callPhoneWithABlankNumberCallsNobody_data() {
        QTest::addColumn<QString>("number");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("spaces") << QStringLiteral("  ");
    }
    void callPhoneWithABlankNumberCallsNobody() {
        QFETCH(QString, number);
        QTest::ignoreMessage(QtInfoMsg, "no number to call");
        LSRequestObj::defaultHelper()->callPhone(nullptr, number);
        QVERIFY(Dialer::shared()->dialedNumbers().isEmpty());
    }

    void IsEnableIntentFollowsTheNetwork_data() {
        QTest::addColumn<int>("network");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("Wi-Fi") << int(Reachability::ReachableViaWiFi) << true;
        QTest::newRow("mobile data") << int(Reachability::ReachableViaWWAN) << true;
        QTest::newRow("none") << int(Reachability::NotReachable) << false;
    }
    // Each row asks twice, with the network switched in between: Wi-Fi gives true and then, with
    // none, false. An answer remembered from the first call would fail the second check.
    void IsEnableIntentFollowsTheNetwork() {
        QFETCH(int, network);
        QFETCH(bool, reachable);
        LSRequestObj* shared = LSRequestObj::defaultHelper();
        Reachability::setSimulatedNetwork(Reachability::NetworkStatus(network));
        QCOMPARE(shared->IsEnableIntent(), reachable);
        // Asked again after the network changed, it answers for the new one.
        Reachability::setSimulatedNetwork(reachable ? Reachability::NotReachable
                                                    : Reachability::ReachableViaWiFi);
        QCOMPARE(shared->IsEnableIntent(), !reachable);
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
NW_TEST(LSRequestObjServicesTest)
#include "LSRequestObjServicesTest.moc"
