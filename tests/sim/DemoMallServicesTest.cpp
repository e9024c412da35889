/*
 * Checks the demo mall's answers about service merchants by posting requests to a newly made Mall
 * and reading the envelope that comes back. Details and product pages run from data tables, one
 * row per case, while the cart test is a single sequence in which each step builds on the cart the
 * step before left. There the cart is changed through one request path and read back through
 * another, so the checks see the stored lines and not just the reply.
 */
#include "sim/mall/DemoMallServices.h"
#include "DemoMallClient.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
using DemoMallClient::data;
using DemoMallClient::Mall;

// Turns one user's cart at one merchant into short texts, so a whole cart, order included, is
// compared at once. The reply's code is not looked at: an empty result says no more than that no
// lines came.
QStringList lines(Mall& m, const QString& merchantId, const QString& userId = "10001") {
    const QVariantMap cart =
        m.post("ci/shopcart/cart/standard/list/merchant",
               {{"villageId", "101"}, {"selectedType", "-1"}, {"userId", userId}, {"merchantId", merchantId}},
               {}, true);
    QStringList shown;
    for (const QVariant& line : data(cart).value("items").toList()) {
        const QVariantMap item = line.toMap();
        // Product 1013 bought once with "selected" 0 reads "1013×1 (unselected)". A missing
        // "selected" also converts to 0 and is marked the same way.
        shown << QStringLiteral("%1×%2%3").arg(item.value("productId").toString(),
                                               item.value("buyNumber").toString(),
                                               item.value("selected").toInt() == 1 ? "" : " (unselected)");
    }
    return shown;
}
} // namespace

// The demo mall's life-service merchants: their details, their service products by category and
// page, and each merchant's cart lines with a first unit of a new service.
class DemoMallServicesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before each data row as well as before each plain test, so no row builds
    // on another.
    void init() { TestSupport::freshState(); }

    void details_data() {
        QTest::addColumn<QString>("merchant");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notices");
        QTest::newRow("laundry") << "m101" << 200 << "洁衣坊洗衣"
                                 << "冬季羽绒服清洗八折,满三件免费上门取送";
        // An absent "notices" and an empty one both read as "", so this row accepts either.
        QTest::newRow("bakery, no notices") << "m104" << 200 << "麦香烘焙"
                                            << "";
        QTest::newRow("tailor, closed") << "m107" << 200 << "老街裁缝"
                                        << "店铺装修中，暂停接单";
        QTest::newRow("unknown") << "m999" << 300 << ""
                                 << "";
    }
    void details() {
        QFETCH(QString, merchant);
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, notices);
        Mall m;
        const QVariantMap envelope = m.post(DemoMallServices::kDetailPath, {{"merchantId", merchant}});
        QCOMPARE(envelope.value("code").toInt(), code);
        // An unknown merchant has no details to compare; the empty name in its row is a filler.
        if (code != 200) return;
        const QVariantMap detail = data(envelope);
        QCOMPARE(detail.value("merchantName").toString(), name);
        QCOMPARE(detail.value("notices").toString(), notices);
        QVERIFY(detail.value("detailImg").toString().startsWith("/mall/"));
        QVERIFY(!detail.value("phone").toString().isEmpty());
    }

    void productPages_data() {
        QTest::addColumn<QString>("merchant");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("pageNo");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("totalPage");
        // With 20 products to a page, 20 and 5 make 25 products, hence two pages.
        QTest::newRow("housekeeping, first of two") << "m102"
                                                    << "" << 1 << 20 << 2;
        QTest::newRow("housekeeping, second") << "m102"
                                              << "" << 2 << 5 << 2;
        QTest::newRow("housekeeping, nannies") << "m102"
                                               << "509" << 1 << 3 << 1;
        QTest::newRow("laundry") << "m101"
                                 << "" << 1 << 5 << 1;
        QTest::newRow("repairs, plumbing") << "m103"
                                           << "504" << 1 << 2 << 1;
        // A merchant without products still reports one page, not zero.
        QTest::newRow("unknown merchant") << "m999"
                                          << "" << 1 << 0 << 1;
    }
    void productPages() {
        QFETCH(QString, merchant);
        QFETCH(QString, category);
        QFETCH(int, pageNo);
        QFETCH(int, count);
        QFETCH(int, totalPage);
        Mall m;
        const QVariantMap page = data(m.post(DemoMallServices::kProductsPath,
                                             {{"merchantId", merchant},
                                              {"categoryId", category},
                                              {"pageNo", QString::number(pageNo)},
                                              {"pageSize", "20"},
                                              {"villageId", "101"}},
                                             {}, true));
        QCOMPARE(page.value("pageNo").toInt(), pageNo);
        QCOMPARE(page.value("totalPage").toInt(), totalPage);
        const QVariantList result = page.value("result").toList();
        QCOMPARE(result.size(), count);
        for (const QVariant& product : result) {
            QCOMPARE(product.toMap().value("merchantId").toString(), merchant);
            // An empty category asks for the merchant's whole range, so there is no single id to
            // compare with.
            if (!category.isEmpty()) QCOMPARE(product.toMap().value("categoryId").toString(), category);
        }
    }

    // demo's laundry cart: a selected and an unselected line; a new service's first unit makes its
    // line, and the last unit taken removes it.
    void merchantCart() {
        Mall m;
        QCOMPARE(lines(m, "m101"), (QStringList{"1011×2", "1012×1", "1013×1 (unselected)"}));
        QCOMPARE(lines(m, "m105"), QStringList());
        // Another user at the same merchant has no lines: the cart belongs to user and merchant
        // together.
        QCOMPARE(lines(m, "m101", "10002"), QStringList());
        // The "buyNumber" sent here is a signed change, not the new quantity, and the reply's code
        // is what comes back.
        const auto add = [&m](const QString& productId, const QString& merchantId, const QString& step) {
            return m
                .post("ci/shopcart/cart/standard/add",
                      {{"userId", "10001"},
                       {"villageId", "101"},
                       {"productId", productId},
                       {"merchantId", merchantId},
                       {"buyNumber", step}},
                      {}, true)
                .value("code")
                .toInt();
        };
        QCOMPARE(add("1014", "m101", "1"), 200);
        QCOMPARE(add("1014", "m101", "1"), 200);
        // Two additions of 1 end in one line of 2, placed after the older lines, not in two lines
        // of 1.
        QCOMPARE(lines(m, "m101"), (QStringList{"1011×2", "1012×1", "1013×1 (unselected)", "1014×2"}));
        QCOMPARE(add("1051", "m105", "1"), 200);
        QCOMPARE(lines(m, "m105"), QStringList{"1051×1"});
        QCOMPARE(add("1051", "m105", "-1"), 200);
        QCOMPARE(lines(m, "m105"), QStringList());
        // The line went with the previous unit, so taking one more is refused instead of leaving a
        // quantity of -1.
        QCOMPARE(add("1051", "m105", "-1"), 300);
        QCOMPARE(add("9999", "m105", "1"), 300);
    }
};

NW_TEST(DemoMallServicesTest)
#include "DemoMallServicesTest.moc"
