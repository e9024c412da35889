#include "mall/order/SubmittedOrderSearch.h"
#include "support/TestSupport.h"

namespace {
QVariantList orders(const QStringList& ids) {
    QVariantList listed;
    for (const QString& id : ids)
        listed << QVariantMap{{"id", id.toInt()}};
    return listed;
}

QStringList idsOf(const QVariantList& listed) {
    QStringList ids;
    for (const QVariant& order : listed)
        ids << order.toMap().value("id").toString();
    return ids;
}
} // namespace

// Which of a list's orders (newest first) a checkout takes as made since it read the list before
// its submission, and what it reads from a list reply.
class SubmittedOrderSearchTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void madeSince_data() {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("made");
        QTest::newRow("one new on top")
            << QStringList{"9", "5", "4"} << QStringList{"5", "4"} << QStringList{"9"};
        QTest::newRow("none new") << QStringList{"5", "4"} << QStringList{"5", "4"} << QStringList{};
        QTest::newRow("none before") << QStringList{"9"} << QStringList{} << QStringList{"9"};
        QTest::newRow("the newest seen gone meanwhile")
            << QStringList{"9", "4", "3"} << QStringList{"5", "4"} << QStringList{"9"};
        // An older order that moved up the page (one above it finished) is not new.
        QTest::newRow("an older one moved up")
            << QStringList{"9", "5", "2"} << QStringList{"6", "5", "3"} << QStringList{"9"};
        QTest::newRow("every seen one gone")
            << QStringList{"9", "8"} << QStringList{"5"} << QStringList{"9", "8"};
    }
    void madeSince() {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, made);
        QCOMPARE(idsOf(SubmittedOrderSearch::madeSince(orders(listed), seen)), made);
    }

    void ordersIn_data() {
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<bool>("read");
        const QVariantMap page{{"result", orders({"9"})}, {"totalPage", 1}};
        QTest::newRow("a page") << QVariant(QVariantMap{{"code", 200}, {"data", page}}) << true;
        QTest::newRow("an empty page")
            << QVariant(QVariantMap{{"code", 200}, {"data", QVariantMap{{"result", QVariantList()}}}})
            << true;
        QTest::newRow("refused") << QVariant(QVariantMap{{"code", 300}, {"data", page}}) << false;
        QTest::newRow("taken over") << QVariant(QVariantMap{{"code", 400}, {"msg", "登录失效"}}) << false;
        QTest::newRow("no page") << QVariant(QVariantMap{{"code", 200}, {"data", QVariantList()}}) << false;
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
