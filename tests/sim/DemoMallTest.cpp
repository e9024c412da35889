/*
 * Runs the app's mall requests against the demo mall's server and compares the replies with the
 * demo data: adverts, merchants, product lists, categories, product pages, carts, sessions and
 * pictures. Most tests make a Mall, post to a path and unpack the nested maps of the envelope,
 * with data tables where one request is tried for several villages or types. Cart tests read the
 * cart again after a change, so they judge what the server stored. Picture paths in replies are
 * held against those DemoMall lists, and the last test fetches the listed ones over HTTP and
 * decodes them.
 */
#include "sim/mall/DemoMall.h"
#include "DemoEstateClient.h"
#include "DemoMallClient.h"
#include "platform/foundation/Clock.h"
#include "platform/net/HttpClient.h"
#include "sim/http/SimHttpServer.h"
#include "sim/mall/DemoMallServer.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

namespace {
using DemoMallClient::Mall;

// Takes one list out of the envelope's "data". A missing key, or "data" that is no map, gives an
// empty list and no error, so a test that expects an empty list learns from the code alone whether
// the request was accepted.
QVariantList list(const QVariantMap& envelope, const char* key) {
    return envelope.value("data").toMap().value(QLatin1String(key)).toList();
}
} // namespace

// The demo mall on the sandbox's mall API role: adverts, merchants, categories and the cart count
// per village and account, the login check and the pictures.
class DemoMallTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void advertsByVillage_data() {
        QTest::addColumn<QString>("vid");
        QTest::addColumn<int>("count");
        QTest::newRow("栖木花园") << "101" << 2;
        QTest::newRow("竹溪苑") << "102" << 1;
        QTest::newRow("云栖里") << "103" << 0;
        // A request without a village is still answered with 200; it just gets no adverts.
        QTest::newRow("no village") << "" << 0;
    }
    void advertsByVillage() {
        QFETCH(QString, vid);
        QFETCH(int, count);
        Mall m;
        const QVariantMap envelope = m.adverts(vid);
        QCOMPARE(envelope.value("code").toInt(), 200);
        const QVariantList adverts = list(envelope, "resultList");
        QCOMPARE(adverts.size(), count);
        // The pages they open lie on the web server.
        for (const QVariant& advert : adverts)
            QVERIFY(advert.toMap()
                        .value("redirectpath")
                        .toString()
                        .startsWith(EndpointTable::origin(EndpointTable::Server::Web) + "/"));
    }

    // The mall home's adverts by village: their sub-codes in order, pages on the web server and
    // pictures the image server has (a path without its leading "/" read with it).
    void mallAdvertsByVillage_data() {
        QTest::addColumn<QString>("vid");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("栖木花园") << "101" << QStringList{"PVCS01", "PVCS01", "PVCS02", "PVCS03", "PVCS09",
                                                          "PVCS10", "PVCS11", "PVCS12", "PVCS08"};
        QTest::newRow("竹溪苑") << "102" << QStringList{"PVCS01", "PVCS03", "PVCS09", "PVCS10"};
        QTest::newRow("云栖里") << "103" << QStringList{"PVCS01", "PVCS01", "PVCS01", "PVCS02", "PVCS03"};
    }
    void mallAdvertsByVillage() {
        QFETCH(QString, vid);
        QFETCH(QStringList, codes);
        Mall m;
        const QVariantList adverts =
            list(m.post(QStringLiteral("advertisements"),
                        {{"channelNum", "PVCS"}, {"channelType", "A"}, {"contentVillage", vid}}, {}, true),
                 "resultList");
        // The paths come from a separately loaded DemoMall, not from the replies, so a reply
        // cannot vouch for its own pictures.
        const QStringList pictures = DemoMall::load()->picturePaths();
        QStringList got;
        for (const QVariant& advert : adverts) {
            const QVariantMap record = advert.toMap();
            got << record.value("channelNum").toString();
            const QString path = record.value("redirectpath").toString();
            // Records of another type, and HTML records without a path, have no page to check. The
            // "/" added to the origin closes its host and port: without it an origin ending in
            // port 80 would also accept an address at port 8080.
            if (record.value("redirectType") == QVariant("HTML") && !path.isEmpty())
                QVERIFY(path.startsWith(EndpointTable::origin(EndpointTable::Server::Web) + "/"));
            for (const char* key : {"contentImage", "url"}) {
                QString picture = record.value(QLatin1String(key)).toString();
                // A record may leave out either picture, so an empty one is passed over instead of
                // being looked up.
                if (picture.isEmpty()) continue;
                // The served paths start with "/", so "mall/a.png" has to become "/mall/a.png"
                // before the lookup can find it.
                if (!picture.startsWith(u'/')) picture.prepend(u'/');
                QVERIFY2(pictures.contains(picture), qPrintable(picture));
            }
        }
        // Comparing the lists whole checks order and repeats too. In village 101, for example,
        // PVCS01 comes twice and PVCS08 comes last, after PVCS12, so the sub-codes are not simply
        // sorted.
        QCOMPARE(got, codes);
    }

    // The mall home's templates and suggested products by village; a web tile's address lies
    // on the web server.
    void mallHomeByVillage_data() {
        QTest::addColumn<QString>("vid");
        QTest::addColumn<int>("templates");
        QTest::addColumn<QStringList>("suggested");
        QTest::newRow("栖木花园") << "101" << 4 << QStringList{"p1001", "p1002", "p1003", "p1004", "p1005"};
        QTest::newRow("竹溪苑") << "102" << 2 << QStringList{"p1004", "p1002"};
        QTest::newRow("云栖里") << "103" << 0 << QStringList();
    }
    void mallHomeByVillage() {
        QFETCH(QString, vid);
        QFETCH(int, templates);
        QFETCH(QStringList, suggested);
        Mall m;
        const QVariantList records =
            list(m.post(QStringLiteral("advertisements/templates"),
                        {{"channelNum", "PVCS"}, {"channelType", "A"}, {"contentVillage", vid}}, {}, true),
                 "resultList");
        QCOMPARE(records.size(), templates);
        for (const QVariant& record : records) {
            for (const QVariant& tile : record.toMap().value("channelTemplateContentList").toList()) {
                // Tiles of another type may hold something other than a web address, so they are
                // skipped. The key below is "redirectPath" with a capital P, while the adverts use
                // "redirectpath"; map keys are case-sensitive, and the wrong spelling would read
                // as an empty string.
                if (tile.toMap().value("redirectType") != QVariant("HTML")) continue;
                QVERIFY(tile.toMap()
                            .value("redirectPath")
                            .toString()
                            .startsWith(EndpointTable::origin(EndpointTable::Server::Web) + "/"));
            }
        }
        // No "productType" is sent, so the village's own suggestions come back. productDetail
        // sends the same "interested" request with a type and gets products of that type.
        const QVariantMap reply = m.post(QStringLiteral("products/recommendation"),
                                         {{"villageId", vid}, {"recommendType", "interested"}});
        QCOMPARE(reply.value("code").toInt(), 200);
        QStringList ids;
        for (const QVariant& product : list(reply, "resultList"))
            ids << product.toMap().value("productId").toString();
        // The order is part of the expectation: village 102 lists p1004 before p1002.
        QCOMPARE(ids, suggested);
    }

    // The week's new goods and the best sellers by type, per village; a type without a list and a
    // village without any give an empty list.
    void weeklyAndHotLists_data() {
        // The request is a column of its own because the rows differ in their keys: the "new" rows
        // send no "productType", the "hot" rows do.
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("new, 栖木花园")
            << QVariantMap{{"villageId", "101"}, {"recommendType", "new"}}
            << QStringList{"p1017", "p1018", "p1020", "p1026", "p1002", "p1029", "p1030"};
        QTest::newRow("new, 云栖里") << QVariantMap{{"villageId", "103"}, {"recommendType", "new"}}
                                     << QStringList();
        QTest::newRow("hot, every type")
            << QVariantMap{{"villageId", "101"}, {"recommendType", "hot"}, {"productType", "01"}}
            << QStringList{"p1001", "p1002", "p1005", "p1012", "p1004", "p1007", "p1006", "p1003"};
        // The type's list keeps the order of the list for "01": p1004 and p1003 stand there in
        // fifth and eighth place, and here in first and second.
        QTest::newRow("hot, 粮油") << QVariantMap{{"villageId", "101"},
                                                  {"recommendType", "hot"},
                                                  {"productType", "0102"}}
                                   << QStringList{"p1004", "p1003"};
        // The type does have products, as productDetail finds two of type 0103 to recommend. What
        // it lacks is best sellers, and that gives an empty list with code 200.
        QTest::newRow("hot, 零食 sells none")
            << QVariantMap{{"villageId", "101"}, {"recommendType", "hot"}, {"productType", "0103"}}
            << QStringList();
        QTest::newRow("hot, 竹溪苑") << QVariantMap{{"villageId", "102"},
                                                    {"recommendType", "hot"},
                                                    {"productType", "01"}}
                                     << QStringList{"p1002", "p1007", "p1004"};
    }
    void weeklyAndHotLists() {
        QFETCH(QVariantMap, fields);
        QFETCH(QStringList, listed);
        Mall m;
        const QVariantMap reply = m.post(QStringLiteral("products/recommendation"), fields);
        QCOMPARE(reply.value("code").toInt(), 200);
        QStringList ids;
        for (const QVariant& product : list(reply, "resultList")) {
            ids << product.toMap().value("productId").toString();
            QVERIFY(!product.toMap().value("productName").toString().isEmpty());
        }
        QCOMPARE(ids, listed);
    }

    // Village 101 has seven merchants, so pages of six hold 6 and then 1. The pages are joined
    // afterwards to look at the statuses of all seven.
    void merchantsByPage() {
        Mall m;
        const QVariantList first = list(m.post("ci/merchant/merchant/has/recommend",
                                               {{"vid", "101"}, {"pageNo", "1"}, {"pageSize", "6"}}),
                                        "result");
        QCOMPARE(first.size(), 6);
        const QVariantList second = list(m.post("ci/merchant/merchant/has/recommend",
                                                {{"vid", "101"}, {"pageNo", "2"}, {"pageSize", "6"}}),
                                         "result");
        QCOMPARE(second.size(), 1);
        QStringList statuses;
        for (const QVariant& merchant : first + second)
            statuses << merchant.toMap().value("status").toString();
        // Merchants in these two states stay in the list instead of being filtered out.
        // QStringList::contains compares whole strings, so "CLOSURE" cannot stand in for "CLOSE".
        QVERIFY(statuses.contains("CLOSE") && statuses.contains("CLOSURE"));
        // Without page fields the request still works, and the village's three merchants arrive
        // together.
        QCOMPARE(list(m.post("ci/merchant/merchant/has/recommend", {{"vid", "102"}}), "result").size(), 3);
        QVERIFY(list(m.post("ci/merchant/merchant/has/recommend", {{"vid", "103"}}), "result").isEmpty());
    }

    // The lists by village, type, activity and part of the name, in each order, with the true total.
    void productLists_data() {
        // "total" is the number of matches over all pages, while "firstIds" need only be the
        // beginning of the returned page. A row may therefore name three ids of a page of ten.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("firstIds");
        // The base request that most rows vary. "start" is an offset in products, not a page
        // number, and "count" is the page size. "count" is text here and a number in the search
        // request below, so the rows cover both forms.
        const QVariantMap fruit{{"villageId", "101"}, {"productTypeCode", "0101"},
                                {"activitiesId", ""}, {"type", "default"},
                                {"sort", "desc"},     {"start", 0},
                                {"count", "10"}};
        // Takes the base by value and overwrites the keys named in the changes, so the shared
        // request stays as it was for the next row. Keys that a row does not name keep their base
        // values: "fruit by sales", for instance, still sorts "desc".
        const auto with = [](QVariantMap fields, const QVariantMap& changes) {
            fields.insert(changes);
            return fields;
        };
        QTest::newRow("fruit, first page")
            << "products" << fruit << 25 << QStringList{"p1001", "p1002", "p1006"};
        // Skipping 20 of 25 leaves 5 products, and the row names all five.
        QTest::newRow("fruit, last page") << "products" << with(fruit, {{"start", 20}}) << 25
                                          << QStringList{"p1024", "p1025", "p1026", "p1027", "p1028"};
        QTest::newRow("fruit by price") << "products" << with(fruit, {{"type", "price"}, {"sort", "asc"}})
                                        << 25 << QStringList{"p1025", "p1008", "p1014"};
        QTest::newRow("fruit by sales")
            << "products" << with(fruit, {{"type", "sales"}}) << 25 << QStringList{"p1021", "p1008", "p1017"};
        QTest::newRow("another village")
            << "products" << with(fruit, {{"villageId", "103"}}) << 2 << QStringList{"p1001", "p1002"};
        // An empty village matches nothing; it does not mean every village.
        QTest::newRow("no village") << "products" << with(fruit, {{"villageId", ""}}) << 0 << QStringList();
        // The base's fruit type still applies, so this asks for fruit within the activity.
        QTest::newRow("activity") << "products" << with(fruit, {{"activitiesId", "act01"}}) << 1
                                  << QStringList{"p1012"};
        // The invalid QVariant is a marker for the test method, which drops such keys before
        // sending. The request then has no type at all, which is not the same as sending an empty
        // one.
        QTest::newRow("every type") << "products" << with(fruit, {{"productTypeCode", QVariant()}}) << 30
                                    << QStringList{"p1001", "p1002", "p1003"};
        // A type holds the products the types below it name.
        QTest::newRow("apples, below fruit") << "products" << with(fruit, {{"productTypeCode", "01010101"}})
                                             << 4 << QStringList{"p1001", "p1017", "p1018", "p1019"};
        // The total covers the types below as well; with five matches and a page size of ten, the
        // ids named here are the whole list.
        QTest::newRow("tropical fruit, two levels down")
            << "products" << with(fruit, {{"productTypeCode", "010102"}}) << 5
            << QStringList{"p1008", "p1016", "p1022", "p1023", "p1027"};
        // Type 0104 has no types below it, as categoriesByParent checks, so its one product must
        // come from the type itself.
        QTest::newRow("first level without children")
            << "products" << with(fruit, {{"productTypeCode", "0104"}}) << 1 << QStringList{"p1005"};
        QTest::newRow("snacks by their own type and the types below")
            << "products" << with(fruit, {{"productTypeCode", "01030201"}}) << 1 << QStringList{"p1030"};
        // Search takes a word and leaves out the type and activity keys of the base above.
        const QVariantMap word{{"villageId", "101"}, {"keyword", "苹果"}, {"type", "default"},
                               {"sort", "asc"},      {"start", 0},        {"count", 10}};
        QTest::newRow("word") << "products/search" << word << 4
                              << QStringList{"p1001", "p1017", "p1018", "p1019"};
        QTest::newRow("word without products")
            << "products/search" << with(word, {{"keyword", "榴莲"}}) << 0 << QStringList();
    }
    void productLists() {
        QFETCH(QString, path);
        QFETCH(QVariantMap, fields);
        QFETCH(int, total);
        QFETCH(QStringList, firstIds);
        Mall m;
        QVariantMap sent = fields;
        // The loop walks "fields" and removes from the copy "sent". Removing from the map being
        // walked would invalidate the iterator.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            if (!it.value().isValid()) sent.remove(it.key());
        const QVariantMap envelope = m.post(path, sent, {}, true);
        QCOMPARE(envelope.value("code").toInt(), 200);
        // The two paths put the same kind of page under different keys: "resultMapList" for the
        // lists, "pageResultList" for the search.
        const QVariantMap page = envelope.value("data")
                                     .toMap()
                                     .value(path == "products" ? "resultMapList" : "pageResultList")
                                     .toMap();
        // This stays at 25 for the fruit rows whether the page holds the first ten products or the
        // last five.
        QCOMPARE(page.value("totalElements").toInt(), total);
        const QVariantList content = page.value("content").toList();
        // Each row asks for ten products, so a longer page would mean that "count" was ignored.
        QVERIFY(content.size() <= 10);
        // value(i) gives an invalid QVariant beyond the end, so a page that is too short fails the
        // comparison with an empty id, where at(i) would stop on an assertion. Rows without ids
        // check nothing here and rely on the total.
        for (int i = 0; i < firstIds.size(); ++i)
            QCOMPARE(content.value(i).toMap().value("productId").toString(), firstIds.at(i));
        for (const QVariant& product : content) {
            const QVariantMap listed = product.toMap();
            // The demo data's stock kinds and village lists must not leak into a listed product,
            // yet the product still has to carry one "skuCode" and say whether it has a single
            // kind.
            QVERIFY(!listed.contains("skus") && !listed.contains("villages"));
            QVERIFY(QStringList({"Y", "N"}).contains(listed.value("isSingle").toString()));
            QVERIFY(!listed.value("skuCode").toString().isEmpty());
        }
    }

    // Nine recommended service categories, each named and with a picture the image server has.
    void serviceCategories() {
        Mall m;
        const QVariantMap reply = m.post("ci/standard/service/category/recommend", {}, {}, true);
        QCOMPARE(reply.value("code").toInt(), 200);
        // Here "data" is itself the list, with no key in between, so the list helper does not fit.
        const QVariantList categories = reply.value("data").toList();
        QCOMPARE(categories.size(), 9);
        const QStringList pictures = DemoMall::load()->picturePaths();
        for (const QVariant& category : categories) {
            QVERIFY(!category.toMap().value("categoryName").toString().isEmpty());
            QVERIFY(pictures.contains(category.toMap().value("img").toString()));
        }
    }

    // The first level below "01", each with a description and a picture the image server has; the
    // products it names stay out of the reply.
    void categoriesByParent() {
        Mall m;
        QStringList codes;
        QStringList names;
        const QStringList pictures = DemoMall::load()->picturePaths();
        for (const QVariant& entry :
             list(m.post("product/categories", {{"productTypeParentsCode", "01"}}), "typeList")) {
            const QVariantMap type = entry.toMap();
            codes << type.value("productTypeCode").toString();
            names << type.value("productTypeName").toString();
            // Only direct children may come back: a type from two levels down, such as one below
            // 0101, would name another parent.
            QCOMPARE(type.value("productTypeParentsCode").toString(), QStringLiteral("01"));
            QVERIFY(!type.value("productTypeDescription").toString().isEmpty());
            QVERIFY(pictures.contains(type.value("imageUrl").toString()));
            QVERIFY(!type.contains("productIds"));
        }
        // The codes are compared in reply order, and the names follow in the same order, so a name
        // attached to the wrong code shows up too.
        QCOMPARE(codes, (QStringList{"0101", "0102", "0103", "0104"}));
        QCOMPARE(names, (QStringList{"蔬果", "粮油", "零食", "日用"}));
        // A type without children is answered with an empty list. The app can thus ask about any
        // of these four types in the same way.
        QVERIFY(
            list(m.post("product/categories", {{"productTypeParentsCode", "0104"}}), "typeList").isEmpty());
    }

    // The sub-categories of a type with their own children as items: each item has a picture and
    // holds products.
    void childCategories() {
        Mall m;
        const QVariantMap reply =
            m.post("productType/selectChildProductType", {{"productTypeParentsCode", "0101"}});
        QCOMPARE(reply.value("code").toInt(), 200);
        const QVariantList sections = reply.value("data").toList();
        QStringList names;
        for (const QVariant& section : sections)
            names << section.toMap().value("productTypeName").toString();
        // Comparing the names first also proves that there are three sections, which the at(0) and
        // at(2) below depend on.
        QCOMPARE(names, (QStringList{"国产水果", "热带水果", "进口鲜果"}));
        QCOMPARE(sections.at(0).toMap().value("childProductTypeList").toList().size(), 5);
        // A section without children is still listed, with an empty item list.
        QVERIFY(sections.at(2).toMap().value("childProductTypeList").toList().isEmpty());
        const QStringList pictures = DemoMall::load()->picturePaths();
        // Type 0104 is not in the loop, since categoriesByParent finds nothing below it.
        for (const char* parent : {"0101", "0102", "0103"}) {
            const QVariantList all =
                m.post("productType/selectChildProductType", {{"productTypeParentsCode", parent}})
                    .value("data")
                    .toList();
            QVERIFY(!all.isEmpty());
            for (const QVariant& section : all) {
                for (const QVariant& entry : section.toMap().value("childProductTypeList").toList()) {
                    const QVariantMap item = entry.toMap();
                    QVERIFY(pictures.contains(item.value("imageUrl").toString()));
                    // Asks for the item's products just as productLists does, with the item's own
                    // code. This ties the two data sets together: a new sub-category needs a
                    // picture and at least one product sold in village 101, or this test fails.
                    const QVariantMap page = m.post("products",
                                                    {{"villageId", "101"},
                                                     {"productTypeCode", item.value("productTypeCode")},
                                                     {"start", 0},
                                                     {"count", 10}},
                                                    {}, true)
                                                 .value("data")
                                                 .toMap()
                                                 .value("resultMapList")
                                                 .toMap();
                    // The total is used, not the page's content, so the page size has no effect on
                    // the check. The message names the item that came up empty.
                    QVERIFY2(page.value("totalElements").toInt() > 0,
                             qPrintable(item.value("productTypeName").toString()));
                }
            }
        }
    }

    void cartCount_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("vid");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("count");
        // The count is not the number of demo's mall lines: cartOfEachAccount finds four of those
        // in the same village.
        QTest::newRow("demo in 栖木花园") << "10001"
                                          << "101" << 200 << 5;
        QTest::newRow("family in 栖木花园") << "10003"
                                            << "101" << 200 << 1;
        // The same account has nothing in the other village, so the count depends on user and
        // village together.
        QTest::newRow("demo in 竹溪苑") << "10001"
                                        << "102" << 200 << 0;
        // A known account with an empty cart gets 200 and 0, unlike an unknown or missing user,
        // who is refused with 300.
        QTest::newRow("guest, empty cart") << "10002"
                                           << "101" << 200 << 0;
        // A count of -1 marks a refusal; cartCount then compares the message in place of a number.
        QTest::newRow("unknown user") << "99999"
                                      << "101" << 300 << -1;
        QTest::newRow("no user") << ""
                                 << "101" << 300 << -1;
    }
    void cartCount() {
        QFETCH(QString, userId);
        QFETCH(QString, vid);
        QFETCH(int, code);
        QFETCH(int, count);
        Mall m;
        const QVariantMap envelope =
            m.post("shoppingCart/queryShoppingCartProductNum", {{"userId", userId}, {"villageId", vid}});
        QCOMPARE(envelope.value("code").toInt(), code);
        if (count >= 0)
            QCOMPARE(envelope.value("data").toMap().value("result").toInt(), count);
        else
            QCOMPARE(envelope.value("msg").toString(), DemoMallServer::kUnknownUser);
    }

    // The value groups and entries of a product with several kinds (two groups, an entry left
    // out, stocks of 9 and 10, a gift box without a picture of its own) and of one with one kind.
    void valueGroups() {
        Mall m;
        const QVariantMap apple = m.post("products/id/specifications",
                                         {{"productId", "p1001"}, {"activitiesId", ""}, {"skuCode", ""}})
                                      .value("data")
                                      .toMap()
                                      .value("result")
                                      .toMap();
        const QVariantList groups = apple.value("productSpecificationsList").toList();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(1).toMap().value("specificationsAttributeArray").toList().size(), 2);
        // With two values in each group there are 2 × 2 = 4 pairings; one of them is not sold,
        // which leaves three entries. The list holds what can be bought and not each possible
        // pairing.
        const QVariantList entries = apple.value("productSpecificationsGroupList").toList();
        QCOMPARE(entries.size(), 3); // 5kg装 礼盒装 is left out
        const QVariantMap gift = entries.at(2).toMap();
        QCOMPARE(gift.value("skuCode").toString(), QStringLiteral("p1001-1g"));
        QCOMPARE(gift.value("sellingPrice").toInt(), 800);
        QCOMPARE(gift.value("stock").toInt(), 9);
        // "specificationsNumber" repeats the stock of the kind. cartIncrement depends on this 9 as
        // the most that the cart may hold.
        QCOMPARE(gift.value("specificationsNumber").toInt(), 9);
        // The key has to be missing altogether; an empty string under it would fail here.
        QVERIFY(!gift.contains("imageUrl"));
        QCOMPARE(entries.at(0).toMap().value("imageUrl").toString(),
                 QStringLiteral("/mall/product-apple.png"));
        // Only the product id is sent this time, so the activity and kind keys of the first
        // request are optional.
        const QVariantList rice = m.post("products/id/specifications", {{"productId", "p1004"}})
                                      .value("data")
                                      .toMap()
                                      .value("result")
                                      .toMap()
                                      .value("productSpecificationsGroupList")
                                      .toList();
        QCOMPARE(rice.at(2).toMap().value("stock").toInt(), 10);
        const QVariantMap orange = m.post("products/id/specifications", {{"productId", "p1002"}})
                                       .value("data")
                                       .toMap()
                                       .value("result")
                                       .toMap();
        // A product with one kind still has a group and an entry, so a reader of the reply needs
        // no special case for it.
        QCOMPARE(orange.value("productSpecificationsList").toList().size(), 1);
        QCOMPARE(orange.value("productSpecificationsGroupList")
                     .toList()
                     .first()
                     .toMap()
                     .value("groupInfo")
                     .toString(),
                 QStringLiteral("p1002-1"));
        QCOMPARE(m.post("products/id/specifications", {{"productId", "nope"}}).value("code").toInt(), 300);
    }

    // "products/productId": the product page's record, its kinds named, the activity's times and
    // "serverTime" from the settable clock; "products/recommendation" by product type.
    void productDetail() {
        // Set before the requests, because the reply takes "serverTime" from this clock. The
        // moment lies 24 hours after the cherry activity's start and 50 hours before its end,
        // which is why its state below is "has_begun". Moving it outside those times would call
        // for another state.
        Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        Mall m;
        const QVariantMap apple =
            m.post("products/productId", {{"productId", "p1001"}, {"activitiesId", ""}, {"skuCode", ""}})
                .value("data")
                .toMap()
                .value("resultMapList")
                .toMap();
        QCOMPARE(apple.value("serverTime").toString(), QStringLiteral("2026-12-13 10:00:00"));
        QVERIFY(!apple.value("phone").toString().isEmpty());
        const QVariantMap entity = apple.value("productInfoEntity").toMap();
        // This is the name of the first-level type 0101, although productLists also finds this
        // product under the much deeper type 01010101.
        QCOMPARE(entity.value("productTypeName").toString(), QStringLiteral("蔬果"));
        // "N" goes with the three kinds counted below; a product with one kind is the other case.
        QCOMPARE(entity.value("isSingle").toString(), QStringLiteral("N"));
        QCOMPARE(entity.value("ifPlatformActivities").toString(), QStringLiteral("N"));
        QCOMPARE(entity.value("lookNumber").toInt(), 1280);
        // The pictures come as one comma-separated string. split keeps empty parts, so a stray
        // comma at the end would make this 4.
        QCOMPARE(entity.value("displayImg").toString().split(',').size(), 3);
        const QVariantList kinds = entity.value("productSpecificationsGroupList").toList();
        QCOMPARE(kinds.size(), 3);
        // The name joins one value from each group with a space, in the order of the groups. It is
        // the same gift box that valueGroups reads, with the same 9 in stock.
        QCOMPARE(kinds.at(2).toMap().value("groupName").toString(), QStringLiteral("2.5kg装 礼盒装"));
        QCOMPARE(kinds.at(2).toMap().value("specificationsNumber").toInt(), 9);
        QCOMPARE(entity.value("productSpecificationsList").toList().size(), 2);
        // p1012 is the product that productLists finds under activity act01, so this record
        // carries the activity's state and times, while the apple above reports "N" for platform
        // activities.
        const QVariantMap cherry = m.post("products/productId", {{"productId", "p1012"}})
                                       .value("data")
                                       .toMap()
                                       .value("resultMapList")
                                       .toMap()
                                       .value("productInfoEntity")
                                       .toMap();
        QCOMPARE(cherry.value("activitiesState").toString(), QStringLiteral("has_begun"));
        QCOMPARE(cherry.value("activitiesStartTime").toString(), QStringLiteral("2026-12-12 10:00:00"));
        QCOMPARE(cherry.value("activitiesEndTime").toString(), QStringLiteral("2026-12-15 12:00:00"));
        QCOMPARE(m.post("products/productId", {{"productId", "nope"}}).value("code").toInt(), 300);
        // With a product type, "interested" gives products of that type in place of the village's
        // suggestions seen in mallHomeByVillage.
        const QVariantList sameType =
            list(m.post("products/recommendation",
                        {{"villageId", "101"}, {"recommendType", "interested"}, {"productType", "0103"}}),
                 "resultList");
        QCOMPARE(sameType.size(), 2);
        QCOMPARE(sameType.first().toMap().value("productTypeCode").toString(), QStringLiteral("0103"));
        // The clock is set through static calls and does not belong to this test's Mall, so the
        // fixed time has to be taken back explicitly.
        Clock::reset();
    }

    // "shoppingCarts/increment" changes the account's line of a product and kind, within its stock.
    void cartIncrement() {
        Mall m;
        // The quantity sent is a signed change. "shoppingCartId" stays empty: the server finds the
        // line by account, product and kind, and the reply tells its id. The whole envelope is
        // returned, since callers read the code, the message or the id.
        const auto add = [&m](const QString& user, const QString& sku, const QString& quantity) {
            return m.post("shoppingCarts/increment",
                          {{"userId", user},
                           {"villageId", "101"},
                           {"productId", "p1001"},
                           {"productName", "红富士苹果"},
                           {"specificationsCode", sku},
                           {"productQuantity", quantity},
                           {"shoppingCartId", ""},
                           {"activitiesId", ""}},
                          {}, true);
        };
        // Fetches the cart anew on each call, so it shows what the server holds now. An empty map
        // means that there is no line of that kind.
        const auto line = [&m](const QString& sku) {
            for (const QVariant& each : m.cart("10001", "101"))
                if (each.toMap().value("specificationsCode").toString() == sku) return each.toMap();
            return QVariantMap();
        };
        const QVariantMap added = add("10001", "p1001-1g", "2");
        QCOMPARE(added.value("code").toInt(), 200);
        const QString id =
            added.value("data").toMap().value("result").toMap().value("shoppingCartId").toString();
        // The id in the reply must be that of the stored line, since later changes of quantity and
        // removals address the line by it.
        QCOMPARE(line("p1001-1g").value("shoppingCartId").toString(), id);
        QCOMPARE(line("p1001-1g").value("productQuantity").toInt(), 2);
        // The check is on the sum and not on the step: 2 in the cart and 8 more make 10, one above
        // the stock of 9, although 8 alone would fit.
        const QVariantMap over = add("10001", "p1001-1g", "8"); // 10 of 9
        QCOMPARE(over.value("code").toInt(), 300);
        QCOMPARE(over.value("msg").toString(), DemoMallCarts::kOutOfStock);
        QCOMPARE(add("10001", "p1001-1", "1")
                     .value("data")
                     .toMap()
                     .value("result")
                     .toMap()
                     .value("shoppingCartId")
                     .toString(),
                 QStringLiteral("c1")); // demo's own line of that kind
        // Demo's line starts with 2, so one more gives 3; no second line of the kind was made.
        QCOMPARE(line("p1001-1").value("productQuantity").toInt(), 3);
        // Taking 2 empties the line. This also shows that the refused 8 added nothing, not even up
        // to the limit: with 9 in the line, 7 would be left.
        add("10001", "p1001-1g", "-2");
        QVERIFY(line("p1001-1g").isEmpty());
        QCOMPARE(add("99999", "p1001-1", "1").value("code").toInt(), DemoMallServer::kUnknownUserCode);
        // The product exists but the kind does not, and that is enough for the "no such product"
        // answer.
        QCOMPARE(add("10001", "zzz", "1").value("msg").toString(), DemoMallCarts::kNoSuchProduct);
    }

    // A cart change whose answer is lost after the server made it: the change stands, as the
    // cart then reads it.
    void cartChangeWithItsAnswerLost_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<int>("quantity"); // of demo's line c1 (p1001-1) afterwards; 0: gone
        // Adds 1 to the 2 in the line. Were the request carried out twice, the line would hold 4.
        QTest::newRow("add") << "shoppingCarts/increment"
                             << QVariantMap{{"userId", "10001"},      {"villageId", "101"},
                                            {"productId", "p1001"},   {"specificationsCode", "p1001-1"},
                                            {"productQuantity", "1"}, {"activitiesId", ""}}
                             << 3;
        // On this path the quantity is the new total, not a change: the line goes from 2 to 5.
        QTest::newRow("quantity") << "shoppingCarts/total"
                                  << QVariantMap{{"userId", "10001"},
                                                 {"shoppingCartId", "c1"},
                                                 {"productQuantity", 5}}
                                  << 5;
        // The line's id is enough here; neither user nor village is sent.
        QTest::newRow("remove") << "shoppingCart/delShoppingCart" << QVariantMap{{"shoppingCartId", "c1"}}
                                << 0;
    }
    void cartChangeWithItsAnswerLost() {
        QFETCH(QString, path);
        QFETCH(QVariantMap, fields);
        QFETCH(int, quantity);
        Mall m;
        // Has to be set before sending. The server first handles the request and then drops the
        // connection, so the cart has changed although the client gets no answer. The setting
        // applies to this path.
        m.mall->setAfterHandling(m.mall->fullPath(path), SimResponse::Mode::Drop, 0, 1);
        // Sent as the app sends it, once: the app's JSON client.
        HttpClient client(m.mall->origin());
        client.setRequestFormat(HttpClient::RequestFormat::Json);
        // Makes the asynchronous POST look like a plain call and returns the reply with an error
        // flag. qWaitFor keeps the event loop running, which the request needs to make progress.
        // The callback writes to locals of this lambda by reference, so it has to run before the
        // lambda returns.
        const auto send = [&client, &m, &path, &fields] {
            bool done = false;
            HttpError error;
            QVariant reply;
            client.POST(m.mall->fullPath(path), fields,
                        [&](const QVariant& answer, const HttpError& failure) {
                            reply = answer;
                            error = failure;
                            done = true;
                        });
            [[maybe_unused]] const bool came = QTest::qWaitFor([&done] { return done; }, 5000);
            return std::pair{reply.toMap(), error.isError()};
        };
        // To the client this is a failure, even though the server did its part.
        QCOMPARE(send().second, true);
        // One request means that the client did not send again by itself after the lost answer.
        // For the "add" row a repeat would change the cart a second time.
        QCOMPARE(m.mall->requestsTo(path).size(), 1);
        // Starts at 0, so a removed line ends up equal to the "remove" row's quantity without a
        // case of its own.
        int found = 0;
        for (const QVariant& line : m.cart("10001", "101"))
            if (line.toMap().value("shoppingCartId") == "c1")
                found = line.toMap().value("productQuantity").toInt();
        QCOMPARE(found, quantity);
        // Only that one answer was lost: the next request is answered.
        QVERIFY(send().first.contains("code"));
    }

    // The cart page's view of the carts: demo's merchants and mall lines in 栖木花园, guest's empty
    // cart, and each village's delivery fee rule.
    void cartOfEachAccount() {
        Mall m;
        const QVariantMap demo =
            m.post("shoppingCarts", {{"userId", "10001"}, {"villageId", "101"}}, {}, true)
                .value("data")
                .toMap();
        QStringList merchants;
        // Joining name and time into one text checks both, and the order of the merchants, in a
        // single comparison. The merchant with the later time, 12-12, comes before the one of
        // 12-01.
        for (const QVariant& group : demo.value("service").toList())
            merchants << group.toMap().value("merchantName").toString() + "@" +
                             group.toMap().value("newTime").toString();
        QCOMPARE(merchants, (QStringList{"洁衣坊洗衣@2026-12-12 18:20:00", "安心家政@2026-12-01 15:00:00"}));
        const QVariantMap ebusiness = demo.value("ebusiness").toMap();
        QCOMPARE(ebusiness.value("newTime").toString(), QStringLiteral("2026-12-10 09:30:00"));
        const QVariantList lines = ebusiness.value("cartlist").toList();
        // Fixing the size first makes the at(2) and at(3) below valid.
        QCOMPARE(lines.size(), 4);
        // An activity line carries both prices, 990 for the activity and 2590 as the normal one,
        // so the activity price does not overwrite the other.
        const QVariantMap activity = lines.at(3).toMap();
        QCOMPARE(activity.value("isActivities").toString(), QStringLiteral("Y"));
        QCOMPARE(activity.value("activitiesPrice").toInt(), 990);
        QCOMPARE(activity.value("productPrice").toInt(), 2590);
        QCOMPARE(activity.value("stock").toInt(), 3);
        // An unselected line stays in the cart with its price; only its "selected" differs.
        QCOMPARE(lines.at(2).toMap().value("selected").toInt(), 0);
        QCOMPARE(lines.at(2).toMap().value("productPrice").toInt(), 2390);
        const QVariantMap guest =
            m.post("shoppingCarts", {{"userId", "10002"}, {"villageId", "101"}}, {}, true)
                .value("data")
                .toMap();
        // Guest is a known account without lines and gets empty lists, whereas the unknown account
        // below is refused with a code of its own.
        QVERIFY(guest.value("service").toList().isEmpty());
        QVERIFY(guest.value("ebusiness").toMap().value("cartlist").toList().isEmpty());
        QCOMPARE(m.post("shoppingCarts", {{"userId", "99999"}, {"villageId", "101"}}, {}, true)
                     .value("code")
                     .toInt(),
                 DemoMallServer::kUnknownUserCode);
        // The whole map is compared, so an additional field in the fee rule would fail here as
        // well.
        QCOMPARE(m.post("merchant/freight/view", {{"villageId", "101"}}).value("data").toMap(),
                 (QVariantMap{{"freight", 500}, {"freightAmount", 6000}}));
        const QVariantMap none = m.post("merchant/freight/view", {{"villageId", "102"}});
        // A village without a fee rule is no error: the code is 200 and "data" is empty. A caller
        // has to look for the fields and not at the code.
        QCOMPARE(none.value("code").toInt(), 200);
        QVERIFY(none.value("data").toMap().isEmpty());
    }

    // A token whose session a later login of the same account ended gets 400; the new one is served.
    void endedSessionGets400() {
        Mall m;
        QVERIFY(DemoEstateClient::logIn("demo", "123456", "dev-1").answered);
        // The helper is shared and holds the token of the latest login, so the first one has to be
        // copied before the second login replaces it.
        const QString first = UserInfoHelper::share()->getToken();
        QVERIFY(DemoEstateClient::logIn("demo", "123456", "dev-2").answered);
        const QString second = UserInfoHelper::share()->getToken();
        QVERIFY(!first.isEmpty() && first != second);
        QCOMPARE(m.adverts("101").value("code").toInt(), 200);
        // The third argument is the token to send. This request and the one after it differ in
        // nothing else, so the different codes can only come from the session.
        const QVariantMap ended = m.post("advertisements", {{"contentVillage", "101"}}, first, true);
        QCOMPARE(ended.value("code").toInt(), 400);
        QCOMPARE(m.post("advertisements", {{"contentVillage", "101"}}, second, true).value("code").toInt(),
                 200);
    }

    // An answer scripted for a path wins over the demo data: without the script this same request
    // gets 200 in advertsByVillage. Tests can therefore force a failure on one path of an
    // otherwise working mall.
    void scriptsComeFirst() {
        Mall m;
        m.mall->setMessage("advertisements", 300, QStringLiteral("维护中"));
        QCOMPARE(m.adverts("101").value("code").toInt(), 300);
    }

    void picturesAreServed() {
        // Loading gives an optional, so it is checked before use; an empty one means that there is
        // no demo data.
        const std::optional<DemoMall> mall = DemoMall::load();
        QVERIFY(mall);
        SimHttpServer images;
        // The server has to listen before url() is asked for an address to fetch from.
        QVERIFY(images.listen());
        mall->servePictures(images);
        const QStringList paths = mall->picturePaths();
        // Keeps the loop below from passing with nothing to fetch, should the list of paths come
        // back short or empty.
        QVERIFY(paths.size() >= 10);
        QNetworkAccessManager network;
        for (const QString& path : paths) {
            QNetworkReply* reply = network.get(QNetworkRequest(images.url(path)));
            // The reply arrives through the event loop, which qWaitFor runs for up to five seconds
            // per picture.
            QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000));
            // Decoding is a stricter check than a status code: an error page, an empty body or a
            // damaged file gives a null image. The message names the path at fault.
            QVERIFY2(!QImage::fromData(reply->readAll()).isNull(), qPrintable(path));
            // The caller has to dispose of a reply that QNetworkAccessManager hands out;
            // deleteLater leaves that to the event loop once pending events are done.
            reply->deleteLater();
        }
    }
};

NW_TEST(DemoMallTest)
#include "DemoMallTest.moc"
