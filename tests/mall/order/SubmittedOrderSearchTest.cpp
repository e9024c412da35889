/*
 * Checks how a checkout finds the order its own submission made, by comparing an order list with
 * the one read before it, and when a submission may be sent. The data-driven tests hand lists
 * built from short ids, or whole reply envelopes, straight to static functions of the search. The
 * submitting test instead runs one search object against a simulated mall server and counts list
 * requests, sends and failed reads, because what the search remembers between calls decides
 * whether it must ask again.
 */
#include "OrderFixture.h"
#include "mall/order/SubmittedOrderSearch.h"
#include "net/EndpointTable.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

namespace {
// Stores each id as an int, so "9" becomes an order whose id is 9. The tests turn it back with
// toString() before comparing, and text that is no number would end up as id 0.
QVariantList orders(const QStringList& ids) {
    QVariantList listed;
    for (const QString& id : ids)
        listed << QVariantMap{{"id", id.toInt()}};
    return listed;
}

} // namespace

// Which of a list's orders (newest first) a checkout takes as made by its submission in doubt,
// against the list it read before, and what it reads from a list reply.
class SubmittedOrderSearchTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // `matching`: the listed orders that match what was sent (empty: every one).
    void orderMade_data() {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("matching");
        QTest::addColumn<QString>("made");
        QTest::newRow("one new on top")
            << QStringList{"9", "5", "4"} << QStringList{"5", "4"} << QStringList{} << "9";
        QTest::newRow("none new") << QStringList{"5", "4"} << QStringList{"5", "4"} << QStringList{} << "";
        QTest::newRow("none before") << QStringList{"9"} << QStringList{} << QStringList{} << "9";
        // Order 3 was not seen before either, yet it stands below 4, which was, so it cannot be
        // the one just made. With 5 gone from the list, 4 is the mark that separates new from old.
        QTest::newRow("the newest seen gone meanwhile")
            << QStringList{"9", "4", "3"} << QStringList{"5", "4"} << QStringList{} << "9";
        // Order 2 is missing from the list read before, but it comes after the seen 5, so it is
        // old. A plain difference of the two lists would give both 9 and 2.
        QTest::newRow("an older one moved up")
            << QStringList{"9", "5", "2"} << QStringList{"6", "5", "3"} << QStringList{} << "9";
        // No seen order is left to mark where the old ones begin, so 9 and 8 both count as new and
        // the newest that matches wins.
        QTest::newRow("every seen one gone")
            << QStringList{"9", "8"} << QStringList{"5"} << QStringList{} << "9";
        // Made meanwhile elsewhere: the newest new order is not what was sent.
        QTest::newRow("the newest new one is another")
            << QStringList{"9", "8", "5"} << QStringList{"5"} << QStringList{"8"} << "8";
        // Order 9 is new but does not match, and 5 matches but was seen before. Being new and
        // matching must hold for the same order.
        QTest::newRow("a new one, not what was sent")
            << QStringList{"9", "5"} << QStringList{"5"} << QStringList{"5"} << "";
    }
    void orderMade() {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, matching);
        QFETCH(QString, made);
        // The predicate gets the whole order, and the id is turned to text there because the list
        // holds ints while the row holds strings.
        const QVariantMap found = SubmittedOrderSearch::orderMade(
            orders(listed), orders(seen), QStringLiteral("id"), [matching](const QVariantMap& order) {
                return matching.isEmpty() || matching.contains(order.value("id").toString());
            });
        QCOMPARE(found.value("id").toString(), made);
    }

    // A submission goes once the orders before the first one are read: a failed read sends
    // nothing, the next submission reads them and then goes, the one after goes at once.
    void submitOnceSeen() {
        RoleSimFixture<MallApiServerSim> mall(EndpointTable::Server::MallApi);
        AccountTest::logInAs(QStringLiteral("10001"));
        AccountTest::selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        const QString path = QStringLiteral("productOrders");
        int asked = 0;
        // The first list request loses its connection, which makes the first read fail; each later
        // one is answered with a list holding order 5.
        mall.server().route("POST", mall.server().fullPath(path), [&](const SimRequest&) {
            return ++asked == 1 ? SimResponse::drop() : SimResponse::json(mall.server().successEnvelope(orders({"5"})));
        });
        QObject page;
        SubmittedOrderSearch search = SubmittedOrderSearch::productOrders();
        int sent = 0;
        int unread = 0;
        const auto submit = [&] { search.submitOnceSeen(&page, [&] { ++sent; }, [&] { ++unread; }); };
        submit();
        // The read is answered through the event loop, so this has to wait; only after it is a
        // count of 0 sent worth checking.
        QTRY_COMPARE(unread, 1);
        QCOMPARE(sent, 0);
        // A failed read must leave the seen orders unknown. If it were taken as an empty list, the
        // next submission would go without asking, and order 5 would later pass for a new one.
        QVERIFY(!search.knowsSeen());
        submit();
        QTRY_COMPARE(sent, 1);
        QCOMPARE(asked, 2);
        submit();
        // Checked without waiting: once the seen orders are known, the send callback runs before
        // submitOnceSeen() returns, and no third list request is made.
        QCOMPARE(sent, 2);
        QCOMPARE(asked, 2);
        QCOMPARE(unread, 1);
    }

    // The product order list answers its orders as "data" itself.
    void productOrdersIn_data() {
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<bool>("read");
        QTest::newRow("a page") << QVariant(QVariantMap{{"code", 200}, {"data", orders({"9"})}}) << true;
        // An empty list is still a list that was read, so the result holds a value. Only this
        // tells "no orders yet" from a read that failed.
        QTest::newRow("an empty page") << QVariant(QVariantMap{{"code", 200}, {"data", QVariantList()}}) << true;
        QTest::newRow("refused") << QVariant(QVariantMap{{"code", 300}, {"data", orders({"9"})}}) << false;
        // The code is a success, but "data" is a map where a list is needed, so nothing counts as
        // read.
        QTest::newRow("no list") << QVariant(QVariantMap{{"code", 200}, {"data", QVariantMap()}}) << false;
    }
    void productOrdersIn() {
        QFETCH(QVariant, reply);
        QFETCH(bool, read);
        QCOMPARE(SubmittedOrderSearch::productOrdersIn(reply).has_value(), read);
    }

    void ordersIn_data() {
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<bool>("read");
        // Here the orders lie one level deeper than in the product order list, under "result"
        // within "data".
        const QVariantMap page{{"result", orders({"9"})}, {"totalPage", 1}};
        QTest::newRow("a page") << QVariant(QVariantMap{{"code", 200}, {"data", page}}) << true;
        QTest::newRow("an empty page")
            << QVariant(QVariantMap{{"code", 200}, {"data", QVariantMap{{"result", QVariantList()}}}})
            << true;
        QTest::newRow("refused") << QVariant(QVariantMap{{"code", 300}, {"data", page}}) << false;
        QTest::newRow("taken over") << QVariant(QVariantMap{{"code", 400}, {"msg", "登录失效"}}) << false;
        // A bare list as "data" is what productOrdersIn() reads; this reader needs the page map
        // around it.
        QTest::newRow("no page") << QVariant(QVariantMap{{"code", 200}, {"data", QVariantList()}}) << false;
        // A page that has its total but no "result" is not taken as an empty page, even with a
        // total of 0.
        QTest::newRow("no result") << QVariant(
                                          QVariantMap{{"code", 200}, {"data", QVariantMap{{"totalPage", 0}}}})
                                   << false;
    }
    void ordersIn() {
        QFETCH(QVariant, reply);
        QFETCH(bool, read);
        const std::optional<QVariantList> listed = SubmittedOrderSearch::ordersIn(reply);
        QCOMPARE(listed.has_value(), read);
    }
};

NW_TEST(SubmittedOrderSearchTest)
#include "SubmittedOrderSearchTest.moc"
