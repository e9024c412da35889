#pragma once

#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/order/LSCartCount.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "ui/LoadFailView.h"

#include <QTextDocument>

// What the catalogue tests share: products as the mall API server lists them, the list page
// opened on a navigation stack and what a person reads off it.
namespace CatalogTest {

// The mall API server's paths of a product, the recommendations, the cart and the product's
// kinds, the product types, and the merchant's delivery fee.
inline const QString kProductPath = QStringLiteral("products/productId");
inline const QString kCategoriesPath = QStringLiteral("product/categories");
inline const QString kRecommendationPath = QStringLiteral("products/recommendation");
inline const QString kCartPath = QStringLiteral("shoppingCarts");
inline const QString kCartIncrementPath = QStringLiteral("shoppingCarts/increment");
inline const QString kCartDeletePath = QStringLiteral("shoppingCart/delShoppingCart");
inline const QString kFreightPath = QStringLiteral("merchant/freight/view");
inline const QString kSpecsPath = QStringLiteral("products/id/specifications");

// How a cart test's server answers: an envelope of a kind, or a dropped connection.
enum class CartAnswer { Ok, Refused300, Relogin400, Other500, DataNotMap, Dropped };

// A line of the cart as the server lists it.
inline QVariantMap productCartLine(const char* productId, int quantity, int price, const char* cartId) {
    return {{"productId", productId},
            {"productQuantity", quantity},
            {"productPrice", price},
            {"shoppingCartId", cartId}};
}

// The cart load's payload with these lines.
inline QVariantMap cartPayload(const QVariantList& lines) {
    return {{"ebusiness", QVariantMap{{"cartlist", lines}}}};
}

using namespace AccountTest;

// Product `index` of a list: one kind, in stock, 10 yuan more for each index.
inline QVariantMap product(int index) {
    return {{"productId", QStringLiteral("p%1").arg(index)},
            {"productName", QStringLiteral("商品%1").arg(index)},
            {"productPrice", 1000 * (index + 1)},
            {"marketPrice", 1200 * (index + 1)},
            {"listImg", QStringLiteral("/mall/p%1.png").arg(index)},
            {"stock", 5},
            {"isSingle", "Y"},
            {"skuCode", QStringLiteral("p%1-1").arg(index)}};
}

// The cart's product count as stored.
inline QString storedCount() {
    return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum);
}

// After a cart change of a list's cart bar that was not accepted the list reads the cart again (at
// once; after a lost login at its next change), and the count is its lines': `loads` cart loads
// before the change, `count` the stored count then.
inline void checkCartReadAgain(MallApiServerSim& server, qsizetype loads, bool readNow,
                               const QString& count) {
    if (readNow) {
        QTRY_COMPARE(server.requestsTo(kCartPath).size(), loads + 1);
    } else {
        QVERIFY(mallRequestsSettled());
        QCOMPARE(server.requestsTo(kCartPath).size(), loads);
    }
    QTRY_COMPARE(storedCount(), count);
    QVERIFY(server.requestsTo(LSCartCount::kQueryPath).isEmpty()); // the lines carry it
}

inline QVariantList products(int from, int count) {
    QVariantList list;
    for (int i = from; i < from + count; ++i)
        list << product(i);
    return list;
}

// A list reply in the envelope of the mode: {"data": {<list key>: {"content", "totalElements"}}}.
inline QVariantMap listPayload(bool search, const QVariant& content, qint64 total) {
    return {{search ? "pageResultList" : "resultMapList",
             QVariantMap{{"content", content}, {"totalElements", total}}}};
}

inline QString plainText(const QString& richText) {
    QTextDocument document;
    document.setHtml(richText);
    return document.toPlainText();
}

// The list page from its scene, in keyword mode with `keyWord` when `search`, pushed on the stack.
inline LSSecondViewController* openList(Stack& stack, bool search, const QString& keyWord = {}) {
    auto* page = qobject_cast<LSSecondViewController*>(Storyboard::instantiate("Main", "Second"));
    if (search) {
        page->setIsSearchResult(true);
        if (!keyWord.isNull()) page->setKeyWord(keyWord);
    }
    stack.push(page);
    return page;
}

// The request fields of each request to `path`, oldest first.
inline QList<QVariantMap> sentFields(const MallApiServerSim& server, const QString& path) {
    QList<QVariantMap> fields;
    for (const SimRequest& request : server.requestsTo(path))
        fields << request.json.toMap();
    return fields;
}

} // namespace CatalogTest

Q_DECLARE_METATYPE(CatalogTest::CartAnswer)
