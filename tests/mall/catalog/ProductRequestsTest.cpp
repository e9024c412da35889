/*
 * Checks how ProductRequests turns server answers into values, using replies built by hand. A test
 * hands a reader either a reply map with a default FailedRequest, or an invalid reply with a
 * made-up connection loss, and compares what comes back. The product and quota tests take their
 * cases from the _data function beside them, while the same-type test holds its cases inline.
 */
#include "mall/catalog/product/ProductRequests.h"
#include "net/FailedRequest.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// Leaves the msg key out when no text is given, so a refusal without a text reaches the reader as
// a missing key and not as an empty string.
QVariantMap envelope(int code, const QVariant& data, const QString& message = {}) {
    QVariantMap reply{{"code", code}, {"data", data}};
    if (!message.isEmpty()) reply.insert("msg", message);
    return reply;
}

FailedRequest lost() {
    return {QStringLiteral("POST"), QUrl(QStringLiteral("http://127.0.0.1/")),
            HttpError(HttpError::Kind::Network, HttpError::kConnectionLostCode, QStringLiteral("lost"))};
}
} // namespace

// What the product page's answers hold, read apart from the page: the product or the text a
// failed load shows, the quota left of an activity, the products of the same type.
class ProductRequestsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void product_data() {
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("failure");
        const QVariantMap entity{{"productId", "p1"}, {"productName", "tea"}};
        // The phone and the server time lie beside the product entity, not inside it, and
        // resultMapList holds a single map in spite of its name.
        const QVariantMap result{
            {"productInfoEntity", entity}, {"phone", "0571"}, {"serverTime", "2026-01-01 10:00:00"}};
        QTest::newRow("a product") << QVariant(envelope(200, QVariantMap{{"resultMapList", result}})) << false
                                   << "";
        QTest::newRow("lost") << QVariant() << true << ProductRequests::kLoadFailed;
        QTest::newRow("refused with a text") << QVariant(envelope(300, {}, "已下架")) << true << "已下架";
        QTest::newRow("refused without")
            << QVariant(envelope(500, {})) << true << ProductRequests::kLoadFailed;
        // Code 200 alone is not enough: an empty result map has no productInfoEntity, so it counts
        // as a failed load with the general text.
        QTest::newRow("no product") << QVariant(envelope(200, QVariantMap{{"resultMapList", QVariantMap{}}}))
                                    << true << ProductRequests::kLoadFailed;
    }
    void product() {
        QFETCH(QVariant, reply);
        QFETCH(bool, failed);
        QFETCH(QString, failure);
        // The reply's validity picks the second argument. Only the lost row has an invalid reply,
        // so only that row passes a failure.
        const ProductRequests::Product read =
            ProductRequests::readProduct(reply, reply.isValid() ? FailedRequest() : lost());
        QCOMPARE(read.failed(), failed);
        // Compared for a good answer too, where the text must be empty.
        QCOMPARE(read.failure, failure);
        if (failed) return;
        QCOMPARE(read.record.value("productName"), QVariant("tea"));
        QCOMPARE(read.phone, QString("0571"));
        QCOMPARE(read.serverTime, QString("2026-01-01 10:00:00"));
    }

    void quota_data() {
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QString>("limitCount"); // "none": no quota read
        const auto line = [](const QVariant& perUser, const QVariant& bought, const char* platform) {
            return QVariant(envelope(
                200,
                QVariantMap{{"resultList", QVariantList{QVariantMap{{"activitiesPreferentialNumber", perUser},
                                                                    {"userBuyNumber", bought},
                                                                    {"ifPlatformActivities", platform}}}}}));
        };
        // Five allowed less two bought leaves 3. The next row gives both numbers as strings, and
        // its 0 is still a quota that was read.
        QTest::newRow("two of five bought") << line(5, 2, "Y") << "3";
        QTest::newRow("all bought") << line("5", "5", "Y") << "0";
        QTest::newRow("no limit") << line(-1, 2, "Y") << "-1";
        // The same 5 and 2 as in the first row, but the flag N turns the 3 into -1, the value that
        // also stands for no limit.
        QTest::newRow("not the platform's") << line(5, 2, "N") << "-1";
        QTest::newRow("no line") << QVariant(envelope(200, QVariantMap{{"resultList", QVariantList{}}}))
                                 << "none";
        QTest::newRow("refused") << QVariant(envelope(300, {})) << "none";
    }
    void quota() {
        QFETCH(QVariant, reply);
        QFETCH(QString, limitCount);
        // An empty optional becomes the word the table uses, so a quota that was not read cannot
        // pass for 0 or -1.
        QCOMPARE(ProductRequests::readQuota(reply).value_or("none"), limitCount);
    }

    // A failed ask empties the grid; an answer without a list leaves it as it is.
    void sameType() {
        const QVariantList products{QVariantMap{{"productId", "p2"}}};
        QCOMPARE(ProductRequests::readSameType(envelope(200, QVariantMap{{"resultList", products}}), {}),
                 std::optional<QVariantList>(products));
        QCOMPARE(ProductRequests::readSameType(QVariant(), lost()),
                 std::optional<QVariantList>(QVariantList()));
        QCOMPARE(ProductRequests::readSameType(envelope(300, {}), {}),
                 std::optional<QVariantList>(QVariantList()));
        // The answer succeeds but its resultList is text, which gives an empty optional, distinct
        // from the present but empty list of the two failures above.
        QVERIFY(!ProductRequests::readSameType(envelope(200, QVariantMap{{"resultList", "none"}}), {})
                     .has_value());
    }
};

NW_TEST(ProductRequestsTest)
#include "ProductRequestsTest.moc"
