#include "mall/order/OrderListModel.h"
#include "support/TestSupport.h"

#include <QStringList>

namespace OrderListModelTestNames {
QVariantList ordersWith(const QString& idKey, const QStringList& ids) {
    QVariantList orders;
    for (const QString& id : ids)
        orders << QVariantMap{{idKey, id}, {"status", 0}};
    return orders;
}

QStringList idsOf(const OrderListModel& model, const QString& idKey) {
    QStringList ids;
    for (const QVariant& order : model.orders())
        ids << order.toMap().value(idKey).toString();
    return ids;
}
} // namespace OrderListModelTestNames

using namespace OrderListModelTestNames;

// What the order list shows, as its rows, opened pages and notifications change it: alone, without
// the page or a server.
class OrderListModelTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // The filter index a kind takes: the custom kind has no 全部.
    void filterOfKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("filter");
        QTest::newRow("product 全部") << int(OrderListModel::Product) << 0 << 0;
        QTest::newRow("standard 全部") << int(OrderListModel::Standard) << 0 << 0;
        QTest::newRow("custom 全部") << int(OrderListModel::Custom) << 0 << 1;
        QTest::newRow("custom 已完成") << int(OrderListModel::Custom) << 2 << 2;
    }
    void filterOfKind() {
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(int, filter);
        OrderListModel model;
        model.setKind(kind);
        model.chooseFilter(index);
        QCOMPARE(model.filter(), filter);
    }

    // Another kind empties the list and keeps a filter it has; the kind shown, or no kind, changes
    // nothing.
    void switchKind() {
        OrderListModel model;
        model.append(ordersWith("orderId", {"1", "2"}));
        QVERIFY(!model.switchKind(OrderListModel::Product));
        QVERIFY(!model.switchKind(3));
        QCOMPARE(model.count(), 2);
        QVERIFY(model.switchKind(OrderListModel::Custom));
        QCOMPARE(model.kind(), int(OrderListModel::Custom));
        QCOMPARE(model.filter(), 1);
        QCOMPARE(model.count(), 0);
    }

    // A further page adds only what the list does not hold, by the kind's id; an order without an
    // id is never taken for another.
    void newOrders_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("idKey");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("product orders by orderId") << int(OrderListModel::Product) << "orderId"
                                                   << QStringList{"3", "", ""};
        QTest::newRow("service orders by id") << int(OrderListModel::Standard) << "id"
                                              << QStringList{"3", "", ""};
    }
    void newOrders() {
        QFETCH(int, kind);
        QFETCH(QString, idKey);
        QFETCH(QStringList, added);
        OrderListModel model;
        model.setKind(kind);
        model.append(ordersWith(idKey, {"1", "2"}));
        QVariantList page = ordersWith(idKey, {"2", "3", "", ""});
        QStringList ids;
        for (const QVariant& order : model.newOrders(page))
            ids << order.toMap().value(idKey).toString();
        QCOMPARE(ids, added);
    }

    // An order a page reports changed: in its place, found by id once it moved, gone when it
    // leaves 进行中 under that filter; nothing for an order no longer listed.
    void change_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("reportedAt");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("changedStatus");
        QTest::newRow("in place") << 0 << 1 << true << QStringList{"a", "b", "c"} << 7;
        QTest::newRow("moved up, found by id") << 0 << 2 << false << QStringList{"a", "b", "c"} << 7;
        QTest::newRow("leaves 进行中") << 1 << 1 << true << QStringList{"a", "c"} << -1;
        QTest::newRow("stays under 进行中") << 1 << 1 << false << QStringList{"a", "b", "c"} << 7;
    }
    void change() {
        QFETCH(int, filter);
        QFETCH(int, reportedAt);
        QFETCH(bool, leaves);
        QFETCH(QStringList, ids);
        QFETCH(int, changedStatus);
        OrderListModel model;
        model.setKind(OrderListModel::Standard);
        model.chooseFilter(filter);
        model.append(ordersWith("id", {"a", "b", "c"}));
        QVERIFY(model.changeServiceStatus(reportedAt, "b", 7, leaves));
        QCOMPARE(idsOf(model, "id"), ids);
        const int place = model.placeOf(-1, "id", "b");
        QCOMPARE(place < 0 ? -1 : model.orderAt(place).value("status").toInt(), changedStatus);
        QVERIFY(!model.changeServiceStatus(0, "gone", 7, false));
        QCOMPARE(idsOf(model, "id"), ids);
    }

    // Reviews and refunds mark the product order of the id, and nothing else.
    void productMarks() {
        OrderListModel model;
        model.append(QVariantList{
            QVariantMap{{"orderId", "p1"}, {"arrAPPProductOrderItem", QVariantList{QVariantMap{{"id", "i1"}}}}},
            QVariantMap{{"orderId", "p2"}}});
        QCOMPARE(model.markReviewed("p1"), 0);
        const QVariantMap reviewed = model.orderAt(0);
        QCOMPARE(reviewed.value("appraisalStatus").toString(), QStringLiteral("Y"));
        QCOMPARE(reviewed.value("appStatus").toString(), QStringLiteral("C"));
        QCOMPARE(reviewed.value("arrAPPProductOrderItem").toList().first().toMap().value("productAppraisalStatus"),
                 QVariant("Y"));
        QVERIFY(!model.orderAt(1).contains("arrAPPProductOrderItem"));
        QCOMPARE(model.markReviewed("p9"), -1);
        QVERIFY(model.markRefunding("p2"));
        QCOMPARE(model.orderAt(1).value("status").toString(), QStringLiteral("AR"));
        QVERIFY(!model.markRefunding("p9"));
        QVERIFY(!model.removeOrderId(""));
        QVERIFY(model.removeOrderId("p1"));
        QCOMPARE(idsOf(model, "orderId"), QStringList{"p2"});
    }

    // Standard service orders are a section each: a title row, a row a goods line, a footer row.
    void sections() {
        OrderListModel model;
        model.append(QVariantList{QVariantMap{{"id", 1}, {"items", QVariantList{1, 2, 3}}}, QVariantMap{{"id", 2}}});
        QCOMPARE(model.sections(), 1);
        QCOMPARE(model.rowsIn(0), 2);
        model.setKind(OrderListModel::Standard);
        QCOMPARE(model.sections(), 2);
        QCOMPARE(model.rowsIn(0), 5);
        QCOMPARE(model.rowsIn(1), 2);
    }
};

NW_TEST(OrderListModelTest)
#include "OrderListModelTest.moc"
