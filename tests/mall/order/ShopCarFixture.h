/*
 * Builds cart replies as nested variant maps and opens a cart page whose rows tests can look up
 * and tap. Line builders feed group builders, and those feed a whole reply, which a test hands to
 * the simulated server before the page loads. The row helpers then rely on one layout per section:
 * row 0 is the group's header, its lines start at row 1, and the footer comes after the last line.
 */
#pragma once

#include "OrderFixture.h"
#include "mall/order/Mall_ShopCarGoodsCell.h"
#include "mall/order/Mall_ShopCarLastCell.h"
#include "mall/order/Mall_ShopCarTitleCell.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "ui/SharedScenes.h"

// What the cart tests share: cart replies as the mall API server sends them and the cart page's
// rows as a person sees them.
namespace ShopCarTest {

using namespace OrderTest;

// Prices are whole fen, so 1250 shows as ￥12.50. The line starts selected and without an activity;
// a test that needs one overwrites the keys afterwards.
inline QVariantMap mallLine(const QString& cartId, const QString& productId, int quantity, int price,
                            int selected = 1) {
    return {{"productId", productId},
            {"productImg", "/mall/product-apple.png"},
            {"productName", QString(QStringLiteral("商品") + productId)},
            {"productPrice", price},
            {"activitiesPrice", 0},
            {"isActivities", "N"},
            {"activitiesId", ""},
            {"stock", 10},
            {"selected", selected},
            {"productQuantity", quantity},
            {"shoppingCartId", cartId},
            {"specificationsCode", QString(productId + QStringLiteral("-1"))},
            {"merchantId", "mall"}};
}

// Service lines carry their id under "id" and their quantity under "buyNumber", where mall lines
// use "shoppingCartId" and "productQuantity".
inline QVariantMap serviceLine(const QString& id, const QString& productId, int quantity, int price,
                               int selected = 1) {
    return {{"productId", productId},
            {"productImg", "/mall/merchant-laundry.png"},
            {"productName", QString(QStringLiteral("服务") + productId)},
            {"productPrice", price},
            {"productUnit", "件"},
            {"selected", selected},
            {"buyNumber", quantity},
            {"id", id},
            {"productCode", QString(QStringLiteral("XY") + productId)}};
}

inline QVariantMap serviceGroup(const QString& merchantId, const QString& name, const QString& time,
                                const QVariantList& items) {
    return {{"merchantId", merchantId},
            {"merchantName", name},
            {"villageName", "栖木花园"},
            {"newTime", time},
            {"items", items}};
}

inline QVariantMap cartData(const QVariantList& service, const QVariantList& mallLines,
                            const QString& mallTime = QStringLiteral("2024-05-01 10:00:00")) {
    return {{"service", service}, {"ebusiness", QVariantMap{{"newTime", mallTime}, {"cartlist", mallLines}}}};
}

inline Mall_ShopCarViewController* newCartPage() {
    return qobject_cast<Mall_ShopCarViewController*>(Storyboard::instantiate(SharedScenes::kShoppingCart));
}

// The cast gives null when the row at that place is of another cell class, so a wrong index shows
// up as a null cell.
template <class Cell> Cell* row(Mall_ShopCarViewController* page, int section, int row) {
    return qobject_cast<Cell*>(page->mTableView()->cellForRowAtIndexPath({section, row}));
}

// The row of a line, by group and line index, and a group's footer, once they are laid out.
inline Mall_ShopCarGoodsCell* goodsRow(Mall_ShopCarViewController* page, int section, int line) {
    page->mTableView()->scrollToRowAtIndexPath({section, line + 1}, TableView::ScrollPosition::Middle, false);
    return row<Mall_ShopCarGoodsCell>(page, section, line + 1);
}
inline Mall_ShopCarLastCell* footer(Mall_ShopCarViewController* page, int section) {
    // With three lines the footer is row 4: the header is row 0 and the lines are rows 1 to 3. The
    // section must name a loaded group, because at() requires a valid index.
    const int last = int(page->mallListArray().at(section)->goodsArray.size()) + 1;
    page->mTableView()->scrollToRowAtIndexPath({section, last}, TableView::ScrollPosition::Middle, false);
    return row<Mall_ShopCarLastCell>(page, section, last);
}

// The groups' names in display order.
inline QStringList groupNames(Mall_ShopCarViewController* page) {
    QStringList names;
    for (const GoodsCategoryPtr& group : page->mallListArray())
        names << group->goodsCategoryName;
    return names;
}

using AccountTest::failureTip;

} // namespace ShopCarTest
