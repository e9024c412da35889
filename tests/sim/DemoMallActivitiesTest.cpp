#include "DemoMallClient.h"
#include "platform/foundation/Clock.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
using DemoMallClient::data;
using DemoMallClient::Mall;
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

// The demo mall's group buys and 8 pm sale: times counted from the server's start, states that
// follow from them at the server's clock, which each answer carries as "serviceTime".
class DemoMallActivitiesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void statesFollowTheClock_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QStringList>("groupBuy"); // 栖木花园's products "id:state"
        QTest::addColumn<QString>("eightPm");
        QTest::newRow("at the start")
            << 0 << QStringList{"p1011:has_begun", "p1009:not_start", "p1001:has_begun",
                                "p1007:has_begun", "p1004:has_begun", "p1016:has_ended"}
            << "not_start";
        QTest::newRow("five minutes on")
            << 5 << QStringList{"p1011:has_ended", "p1009:has_begun", "p1001:has_begun",
                                "p1007:has_begun", "p1004:has_begun", "p1016:has_ended"}
            << "has_begun";
        QTest::newRow("two hours on")
            << 120 << QStringList{"p1011:has_ended", "p1009:has_begun", "p1001:has_begun",
                                  "p1007:has_begun", "p1004:has_begun", "p1016:has_ended"}
            << "has_ended";
    }
    void statesFollowTheClock() {
        QFETCH(int, minutes);
        QFETCH(QStringList, groupBuy);
        QFETCH(QString, eightPm);
        const QDateTime start = QDateTime::fromString("2026-06-01 19:58:00", kFormat);
        Clock::setNow(start);
        Mall m;
        Clock::advance(minutes * 60.0);
        const QString now = Clock::now().toString(kFormat);

        const QVariantList products = data(m.post("activities/goodGroup", {{"villageId", "101"}}))
                                          .value("activitiesCommodityResultList")
                                          .toList();
        QStringList states;
        for (const QVariant& each : products) {
            const QVariantMap product = each.toMap();
            states << product.value("productId").toString() + ":" +
                          product.value("activitiesProductState").toString();
            QCOMPARE(product.value("serviceTime").toString(), now);
        }
        QCOMPARE(states, groupBuy);
        // The product that ends first: named from the catalogue, its window from the start.
        const QVariantMap first = products.first().toMap();
        QCOMPARE(first.value("activitiesProductName").toString(), QStringLiteral("徐香猕猴桃"));
        QCOMPARE(first.value("skuCode").toString(), QStringLiteral("p1011-1"));
        QCOMPARE(first.value("productEndTime").toString(), start.addSecs(3 * 60).toString(kFormat));
        QCOMPARE(first.value("listImg").toString(), first.value("headImg").toString());

        const QVariantList infos =
            data(m.post("activities/eightPM", {{"villageId", "101"}, {"activitiesType", "wbd"}}))
                .value("productAcitvitiesInfoList")
                .toList();
        QCOMPARE(infos.size(), 1);
        const QVariantMap activity = infos.first().toMap().value("productActivities").toMap();
        QCOMPARE(activity.value("activitiesState").toString(), eightPm);
        QCOMPARE(activity.value("serviceTime").toString(), now);
        QCOMPARE(activity.value("activitiesStartTime").toString(), start.addSecs(2 * 60).toString(kFormat));
        const QVariantList onSale = infos.first().toMap().value("productActivitiesCommodityList").toList();
        QCOMPARE(onSale.size(), 3);
        QCOMPARE(onSale.first().toMap().value("activitiesId"), activity.value("activitiesId"));
    }

    // Every village has a group buy; only 栖木花园 has an 8 pm sale, and only of type "wbd".
    void villages_data() {
        QTest::addColumn<QString>("vid");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("groupBuys");
        QTest::addColumn<int>("sales");
        QTest::newRow("栖木花园") << "101"
                                  << "wbd" << 6 << 1;
        QTest::newRow("another type") << "101"
                                      << "xyz" << 6 << 0;
        QTest::newRow("竹溪苑") << "102"
                                << "wbd" << 2 << 0;
        QTest::newRow("云栖里") << "103"
                                << "wbd" << 1 << 0;
        QTest::newRow("unknown") << "999"
                                 << "wbd" << 0 << 0;
    }
    void villages() {
        QFETCH(QString, vid);
        QFETCH(QString, type);
        QFETCH(int, groupBuys);
        QFETCH(int, sales);
        Mall m;
        const QVariantMap group = m.post("activities/goodGroup", {{"villageId", vid}});
        QCOMPARE(group.value("code").toInt(), 200);
        QCOMPARE(data(group).value("activitiesCommodityResultList").toList().size(), groupBuys);
        const QVariantMap eight =
            m.post("activities/eightPM", {{"villageId", vid}, {"activitiesType", type}});
        QCOMPARE(data(eight).value("productAcitvitiesInfoList").toList().size(), sales);
    }

    // A product put into the cart with its promotion's id takes the activity price; without one,
    // or with an id that does not hold it, the product's own price stays. A platform promotion
    // sells one kind: another kind asked with its id keeps its own price. (family has bought
    // nothing in the promotions; demo's quota of the group buy is used up.)
    void incrementTakesTheActivityPrice_data() {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QVariant>("price");
        QTest::newRow("group buy") << "p1001"
                                   << "p1001-1"
                                   << "tg1013" << QVariant(990);
        QTest::newRow("another activity") << "p1001"
                                          << "p1001-1"
                                          << "wbd1011" << QVariant(0);
        QTest::newRow("none") << "p1001"
                              << "p1001-1"
                              << "" << QVariant(0);
        QTest::newRow("platform promotion's kind") << "p1012"
                                                   << "p1012-1"
                                                   << "act01" << QVariant(7990);
        QTest::newRow("another kind of it") << "p1012"
                                            << "p1012-2"
                                            << "act01" << QVariant(0);
    }
    void incrementTakesTheActivityPrice() {
        QFETCH(QString, productId);
        QFETCH(QString, kind);
        QFETCH(QString, activity);
        QFETCH(QVariant, price);
        Mall m;
        const QVariantMap added = m.post("shoppingCarts/increment",
                                         {{"userId", "10003"},
                                          {"villageId", "102"},
                                          {"productId", productId},
                                          {"productName", "商品"},
                                          {"productQuantity", 1},
                                          {"specificationsCode", kind},
                                          {"activitiesId", activity},
                                          {"shoppingCartId", ""}},
                                         {}, true);
        QCOMPARE(added.value("code").toInt(), 200);
        const QVariantList lines =
            data(m.post("shoppingCarts", {{"userId", "10003"}, {"villageId", "102"}}, {}, true))
                .value("ebusiness")
                .toMap()
                .value("cartlist")
                .toList();
        QVariantMap line;
        for (const QVariant& each : lines)
            if (each.toMap().value("productId") == productId) line = each.toMap();
        QCOMPARE(line.value("productQuantity").toInt(), 1);
        QCOMPARE(line.value("activitiesPrice").toInt(), price.toInt());
        QCOMPARE(line.value("isActivities").toString(),
                 price.toInt() > 0 ? QStringLiteral("Y") : QStringLiteral("N"));
    }

    // The kinds of a product asked in its running promotion: the kind it sells, made of its
    // values, at the promotion's price; asked without one, or in one that does not hold the
    // product, every kind and no activity.
    void kindsInAPromotion_data() {
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QVariant>("price");
        QTest::newRow("its promotion") << "act01" << QStringList{"p1012-1"} << QVariant(7990);
        QTest::newRow("none") << "" << QStringList{"p1012-1", "p1012-2", "p1012-3", "p1012-1g", "p1012-2g"}
                              << QVariant();
        QTest::newRow("another's") << "tg1013"
                                   << QStringList{"p1012-1", "p1012-2", "p1012-3", "p1012-1g", "p1012-2g"}
                                   << QVariant();
    }
    void kindsInAPromotion() {
        QFETCH(QString, activity);
        QFETCH(QStringList, kinds);
        QFETCH(QVariant, price);
        Mall m;
        const QVariantMap result =
            data(m.post("products/id/specifications",
                        {{"productId", "p1012"}, {"activitiesId", activity}, {"skuCode", ""}}))
                .value("result")
                .toMap();
        QStringList got;
        for (const QVariant& entry : result.value("productSpecificationsGroupList").toList())
            got << entry.toMap().value("skuCode").toString();
        QCOMPARE(got, kinds);
        QCOMPARE(result.value("activitiesProductPrice"), price);
        QCOMPARE(result.value("activitiesId").toString(), price.isValid() ? activity : QString());
        QStringList values;
        for (const QVariant& group : result.value("productSpecificationsList").toList())
            values << QString::number(group.toMap().value("specificationsAttributeArray").toList().size());
        QCOMPARE(values.join(' '), price.isValid() ? QStringLiteral("1 1") : QStringLiteral("3 2"));
    }
    // A product asked for in one of its promotions carries the promotion's state at the server's
    // clock, so the product page and the promotion pages agree; asked for without it, none.
    void productPageCarriesThePromotion_data() {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("8 pm sale, not begun") << "p1015"
                                              << "wbd1011" << 0
                                              << QVariantMap{{"activitiesType", "wbd"},
                                                             {"activitiesState", "not_start"},
                                                             {"ifPlatformActivities", "Y"},
                                                             {"productPrice", 2590},
                                                             {"stock", 15},
                                                             {"activitiesStartTime", "2026-06-01 20:00:00"},
                                                             {"activitiesEndTime", "2026-06-01 21:00:00"}};
        QTest::newRow("8 pm sale, open") << "p1015"
                                         << "wbd1011" << 5 << QVariantMap{{"activitiesState", "has_begun"}};
        QTest::newRow("group buy sold out") << "p1007"
                                            << "tg1014" << 0
                                            << QVariantMap{{"activitiesType", "ht"},
                                                           {"activitiesState", "has_begun"},
                                                           {"stock", 0},
                                                           {"productDiscount", "7.6"}};
        QTest::newRow("group buy ended") << "p1016"
                                         << "tg1016" << 0 << QVariantMap{{"activitiesState", "has_ended"}};
        QTest::newRow("without its promotion")
            << "p1015"
            << "" << 0 << QVariantMap{{"activitiesType", ""}, {"ifPlatformActivities", "N"}};
        QTest::newRow("another promotion's id")
            << "p1015"
            << "tg1013" << 0 << QVariantMap{{"activitiesType", ""}, {"ifPlatformActivities", "N"}};
    }
    void productPageCarriesThePromotion() {
        QFETCH(QString, productId);
        QFETCH(QString, activity);
        QFETCH(int, minutes);
        QFETCH(QVariantMap, expected);
        Clock::setNow(QDateTime::fromString("2026-06-01 19:58:00", kFormat));
        Mall m;
        Clock::advance(minutes * 60.0);
        const QVariantMap product =
            data(m.post("products/productId",
                        {{"productId", productId}, {"activitiesId", activity}, {"skuCode", ""}}))
                .value("resultMapList")
                .toMap()
                .value("productInfoEntity")
                .toMap();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(product.value(it.key()).toString(), it.value().toString());
    }

    // demo has used 3 of 3 in one group buy and 1 of 3 in the 8 pm sale; a promotion without a
    // quota answers −1 and is no platform activity; an unknown account is refused.
    void quota_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<int>("perAccount");
        QTest::addColumn<int>("bought");
        QTest::addColumn<QString>("platform");
        QTest::newRow("3 of 3") << "10001"
                                << "tg1013" << 3 << 3 << "Y";
        QTest::newRow("1 of 3") << "10001"
                                << "wbd1011" << 3 << 1 << "Y";
        QTest::newRow("another account") << "10002"
                                         << "tg1013" << 3 << 0 << "Y";
        QTest::newRow("no quota") << "10001"
                                  << "none" << -1 << 0 << "N";
        QTest::newRow("unknown account") << "99"
                                         << "tg1013" << 0 << 0 << "";
    }
    void quota() {
        QFETCH(QString, userId);
        QFETCH(QString, activity);
        QFETCH(int, perAccount);
        QFETCH(int, bought);
        QFETCH(QString, platform);
        Mall m;
        const QVariantMap reply = m.post(
            "activities/quota",
            {{"skuCode", QVariantList{"p1001-1"}}, {"userId", userId}, {"activitiesId", activity}}, {}, true);
        if (platform.isEmpty()) {
            QCOMPARE(reply.value("code").toInt(), 300);
            return;
        }
        const QVariantList list = data(reply).value("resultList").toList();
        QCOMPARE(list.size(), 1);
        const QVariantMap first = list.first().toMap();
        QCOMPARE(first.value("activitiesPreferentialNumber").toInt(), perAccount);
        QCOMPARE(first.value("userBuyNumber").toInt(), bought);
        QCOMPARE(first.value("ifPlatformActivities").toString(), platform);
    }

    // A promotion puts its product in a line of its own beside the line at the catalogue price, and
    // more of it than the account's quota leaves is refused at the add, as the order would be; the
    // cart then orders as it stands.
    void promotionLineIsItsOwn() {
        Clock::setNow(QDateTime::fromString("2026-06-01 10:00:00", kFormat));
        Mall m;
        const DemoMallOrders::Book orders = m.attachCheckout();
        const auto add = [&m](const QString& product, const QString& sku, const QString& activity) {
            return m.post("shoppingCarts/increment",
                          {{"userId", "10001"},
                           {"villageId", "101"},
                           {"productId", product},
                           {"productName", ""},
                           {"productQuantity", 1},
                           {"specificationsCode", sku},
                           {"activitiesId", activity},
                           {"shoppingCartId", ""}},
                          {}, true);
        };
        // The lines of a product: "<quantity>@<price>" for each, the promotion's price where it has one.
        const auto linesOf = [&m](const QString& product) {
            QStringList lines;
            for (const QVariant& each : m.cart("10001", "101")) {
                const QVariantMap line = each.toMap();
                if (line.value("productId") != product) continue;
                const bool promoted = line.value("isActivities") == QLatin1String("Y");
                lines << QStringLiteral("%1@%2")
                             .arg(line.value("productQuantity").toInt())
                             .arg(line.value(promoted ? "activitiesPrice" : "productPrice").toInt());
            }
            lines.sort();
            return lines;
        };

        // demo's quota of the apple group buy is used up: refused, and the apples' lines (2.5 kg
        // and 5 kg) stay as they were.
        const QVariantMap used = add("p1001", "p1001-1", "tg1013");
        QCOMPARE(used.value("code").toInt(), DemoMallCarts::kRefusedCode);
        QCOMPARE(used.value("msg").toString(), DemoMallActivities::kQuotaUsed);
        QCOMPARE(linesOf("p1001"), (QStringList{"1@2390", "2@1290"}));

        // Kiwis: one at the catalogue price, then two of the group buy (2 per account).
        QCOMPARE(add("p1011", "p1011-1", "").value("code").toInt(), 200);
        QCOMPARE(add("p1011", "p1011-1", "tg1011").value("code").toInt(), 200);
        QCOMPARE(add("p1011", "p1011-1", "tg1011").value("code").toInt(), 200);
        QCOMPARE(linesOf("p1011"), (QStringList{"1@2290", "2@1990"}));
        const QVariantMap over = add("p1011", "p1011-1", "tg1011");
        QCOMPARE(over.value("msg").toString(), DemoMallActivities::quotaLeft(2, 2));
        QCOMPARE(add("p1011", "p1011-1", "").value("code").toInt(), 200);
        QCOMPARE(linesOf("p1011"), (QStringList{"2@1990", "2@2290"}));

        // Its line grows no further than the quota at a change of quantity either; it may shrink.
        const auto setKiwiPromotion = [&m](int quantity) {
            QString id;
            for (const QVariant& each : m.cart("10001", "101"))
                if (each.toMap().value("productId") == QLatin1String("p1011") &&
                    each.toMap().value("isActivities") == QLatin1String("Y"))
                    id = each.toMap().value("shoppingCartId").toString();
            return m.post("shoppingCarts/total",
                          {{"userId", "10001"}, {"shoppingCartId", id}, {"productQuantity", quantity}}, {},
                          true);
        };
        QCOMPARE(setKiwiPromotion(3).value("msg").toString(), DemoMallActivities::quotaLeft(2, 2));
        QCOMPARE(linesOf("p1011"), (QStringList{"2@1990", "2@2290"}));
        QCOMPARE(setKiwiPromotion(1).value("code").toInt(), 200);
        QCOMPARE(linesOf("p1011"), (QStringList{"1@1990", "2@2290"}));
        QCOMPARE(setKiwiPromotion(2).value("code").toInt(), 200);

        // The oranges' line of an activity the data gave the cart is that line still.
        QCOMPARE(add("p1002", "p1002-1", "a2001").value("code").toInt(), 200);
        QCOMPARE(linesOf("p1002"), QStringList{"2@990"});

        // The whole cart orders: each kiwi line at its own price.
        const QVariantMap submitted =
            m.post("orders/submit", DemoMallClient::cartOrder("10001", "101", "5001"), {}, true);
        QCOMPARE(submitted.value("code").toInt(), 200);
        QStringList kiwis;
        for (const QVariant& item : orders->value("10001")
                                        .toMap()
                                        .value("product")
                                        .toList()
                                        .first()
                                        .toMap()
                                        .value("arrAPPProductOrderItem")
                                        .toList())
            if (item.toMap().value("productId") == "p1011")
                kiwis << QStringLiteral("%1@%2")
                             .arg(item.toMap().value("productNum").toInt())
                             .arg(item.toMap().value("amount").toInt());
        kiwis.sort();
        QCOMPARE(kiwis, (QStringList{"2@1990", "2@2290"}));
        Clock::reset();
    }
};

NW_TEST(DemoMallActivitiesTest)
#include "DemoMallActivitiesTest.moc"
