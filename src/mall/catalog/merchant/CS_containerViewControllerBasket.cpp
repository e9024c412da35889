/*
 * Keeps the merchant page's local basket in step with the taps on its rows. A plus or minus
 * arrives from a product row or from a row of the chosen-goods list, adjusts m_totalOrders and
 * m_totalPrice, updates m_orderArray and pushes all three to the bar. Goods are shared objects, so
 * the product rows and the basket read the same count and selection. The cart lines last read
 * (m_allShopCarArr) are joined in at checkout, which is why a line emptied by a product row's
 * minus also leaves them.
 */
#include "CS_containerViewController.h"

#include "CS_productDetViewController.h"
#include "OrderDetailListView.h"
#include "ShopCartView.h"
#include "mall/order/LSGoodsViewController.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "mall/order/newSubmitOrderViewController.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Image.h"

#include <algorithm>

// The basket of the merchant page: the rows' plus and minus with the totals and the flight into
// the basket, the chosen-goods rows, and the bar's buttons (cart, checkout, custom request).

bool CS_containerViewController::isChosen(const QVariant& selected) {
    // A bool is answered before the numeric reading; of the numbers only 1 counts, so 0 and 2 are
    // both not chosen.
    if (selected.typeId() == QMetaType::Bool) return selected.toBool();
    return Numbers::saturatedInteger(selected) == 1;
}

// The selected cart lines as last read, as goods lines, after the goods already chosen here
// (which carry this page's counts).
void CS_containerViewController::appendSelectedCartLines(const QString& iconKey) {
    // Before any cart read there are no lines to add, and m_orderArray stays as it is.
    if (!m_allShopCarArr) return;
    for (const QVariant& entry : std::as_const(*m_allShopCarArr)) {
        const QVariantMap line = entry.toMap();
        if (!isChosen(line.value(QStringLiteral("selected")))) continue;
        const QVariant productId = line.value(QStringLiteral("productId"));
        // Goods already listed win over the cart line: with product 7 chosen here at 3 units and
        // read from the cart at 2, the 3 stays. This also lets checkout be tapped twice without
        // doubling lines.
        const bool known =
            std::any_of(m_orderArray.cbegin(), m_orderArray.cend(),
                        [&](const GoodsModelPtr& goods) { return sameId(goods->goodsID, productId); });
        if (known) continue;
        auto goods = std::make_shared<GoodsModel>();
        goods->goodsID = Foundation::textOf(productId);
        goods->goodsIcon = Foundation::textOf(line.value(iconKey));
        goods->goodsName = Foundation::textOf(line.value(QStringLiteral("productName")));
        goods->goodsSalePrice = Money::fromFen(line, "productPrice");
        goods->goodsDesc = Foundation::textOf(line.value(QStringLiteral("description")));
        goods->goodsUnit = Foundation::textOf(line.value(QStringLiteral("productUnit")));
        // buyNumber is saturated to 64 bits and then clamped to int, so an oversized value ends at
        // the int limit instead of wrapping.
        goods->orderCount =
            Numbers::clampToInt(Numbers::saturatedInteger(line.value(QStringLiteral("buyNumber"))));
        goods->isSelected = true;
        m_orderArray.append(goods);
    }
}

// --- plus and minus ---

void CS_containerViewController::menuItemCellDidClickPlusButton(MenuItemCell* cell) {
    // orderCount is read here as the count after the tap; this method only brings the totals and
    // the basket into line with it.
    if (isGoToLoginVC()) return;
    const GoodsModelPtr goods = cell->goods();
    if (!goods) return;
    // A selected line gains one unit. An unselected one was not in the totals, so all its units
    // come in at once: at 5 yuan with 3 units after the tap, the totals grow by 15 yuan and 3, and
    // the line is selected from then on.
    if (goods->isSelected) {
        m_totalPrice += goods->goodsSalePrice;
        m_totalOrders += 1;
    } else {
        m_totalPrice += goods->goodsSalePrice * goods->orderCount;
        m_totalOrders += goods->orderCount;
        goods->isSelected = true;
    }
    if (!m_orderArray.contains(goods)) m_orderArray.append(goods);
    m_shopCartView->detailListView()->setObjects(m_orderArray);
    m_shopCartView->setOrderArray(m_orderArray);
    flyToBasket(cell);
    showTotals();
}

// Positions are mapped into the page's view because the plus button sits inside a table cell and
// the basket button inside the bar. The label belongs to this page until
// animationDidFinishWithView deletes it.
void CS_containerViewController::flyToBasket(MenuItemCell* cell) {
    auto* flying = new QLabel(view());
    flying->setObjectName(QStringLiteral("shopAnimationView"));
    flying->setPixmap(Image::named(QStringLiteral("ShopAnimationImg")));
    flying->setScaledContents(true);
    flying->resize(20, 20);
    flying->show();
    QPushButton* plus = cell->plusButton();
    const QPoint from = plus->parentWidget()->mapTo(view(), plus->pos()) + QPoint(15, 25);
    QPushButton* basket = m_shopCartView->shopCartBtn();
    const QPoint to = basket->parentWidget()->mapTo(view(), m_basketFrame.topLeft());
    // The tool is shared with other pages, so the delegate is set before each throw; otherwise the
    // end of the flight could be reported elsewhere.
    ThrowLineTool* tool = ThrowLineTool::sharedTool();
    tool->setDelegate(this);
    tool->throwObject(flying, from, to);
}

// Receives the label that flyToBasket made, frees it, and then bounces the basket button as the
// goods land.
void CS_containerViewController::animationDidFinishWithView(QWidget* view) {
    delete view;
    m_shopCartView->bounceShopCartBtn();
}

void CS_containerViewController::menuItemCellDidClickMinusButton(MenuItemCell* cell) {
    if (isGoToLoginVC()) return;
    const GoodsModelPtr goods = cell->goods();
    if (!goods) return;
    // orderCount is again the count after the tap. An unselected line with 2 units left becomes
    // selected and brings those 2 into the totals, so a minus can raise them; a selected line
    // simply loses one unit.
    if (goods->isSelected) {
        m_totalPrice -= goods->goodsSalePrice;
        m_totalOrders -= 1;
    } else {
        m_totalPrice += goods->goodsSalePrice * goods->orderCount;
        m_totalOrders += goods->orderCount;
        goods->isSelected = true;
    }
    // The last unit is gone: the goods leave the chosen list and the cached cart lines too, or
    // appendSelectedCartLines would bring the line back at checkout.
    if (goods->orderCount == 0) {
        m_orderArray.removeAll(goods);
        deleteShopCarGoodsWithGoods(goods);
    }
    m_shopCartView->detailListView()->setObjects(m_orderArray);
    m_shopCartView->setOrderArray(m_orderArray);
    showTotals();
}

// Removes the first cached cart line of this product and returns at once, as the indexes after it
// have shifted.
void CS_containerViewController::deleteShopCarGoodsWithGoods(const GoodsModelPtr& goods) {
    if (!m_allShopCarArr) return;
    for (qsizetype i = 0; i < m_allShopCarArr->size(); ++i) {
        if (sameId(m_allShopCarArr->at(i).toMap().value(QStringLiteral("productId")), goods->goodsID)) {
            m_allShopCarArr->removeAt(i);
            return;
        }
    }
}

void CS_containerViewController::orderDetailCellPlusButtonClicked(DetailListCell* cell) {
    const GoodsModelPtr goods = cell->goods();
    if (!goods) return;
    Log::write(QStringLiteral("订单 + 按钮点击: %1 %2 %3")
                   .arg(goods->goodsID, goods->goodsName)
                   .arg(goods->goodsStock));
    // Goods in this list are already part of the totals, so one unit and one price are enough,
    // without the selection case of the product rows.
    m_totalPrice += goods->goodsSalePrice;
    m_totalOrders += 1;
    m_shopCartView->detailListView()->setObjects(m_orderArray);
    m_shopCartView->setOrderArray(m_orderArray);
    showTotals();
    // The product rows show counts of the same goods, so they are redrawn to match the change made
    // in the basket list.
    m_rightTableView->reloadData();
}

void CS_containerViewController::orderDetailCellMinusButtonClicked(DetailListCell* cell) {
    const GoodsModelPtr goods = cell->goods();
    if (!goods) return;
    Log::write(QStringLiteral("订单 - 按钮点击: %1 %2 %3")
                   .arg(goods->goodsID, goods->goodsName)
                   .arg(goods->goodsStock));
    m_totalPrice -= goods->goodsSalePrice;
    m_totalOrders -= 1;
    // The goods leave the chosen list at zero, before the list is handed to the bar and its rows.
    if (goods->orderCount == 0) m_orderArray.removeAll(goods);
    m_shopCartView->detailListView()->setObjects(m_orderArray);
    m_shopCartView->setOrderArray(m_orderArray);
    showTotals();
    m_rightTableView->reloadData();
}

// --- the bar's buttons ---

void CS_containerViewController::shopCartClicked() {
    if (isGoToLoginVC()) return;
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new Mall_ShopCarViewController, true);
}

// Checkout takes the goods chosen here plus the selected cart lines that m_orderArray lacks, such
// as products on pages not loaded yet. The closure check comes first, so a closed merchant gets
// its message whatever state the basket is in.
void CS_containerViewController::submitActionList() {
    if (isClosure()) {
        showClosureAlert(MenuItemCell::kClosureBuyMessage);
        return;
    }
    if (!m_cartGate->linesKnown()) return; // the basket is read again first
    appendSelectedCartLines(QStringLiteral("productImg"));
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    auto* page = new newSubmitOrderViewController;
    page->setOrderArray(m_orderArray);
    page->setStoreDic(m_storeDic);
    page->setOrderPrice(m_totalPrice);
    navigation->pushViewController(page, true);
}

// Login is asked for before the closure check, so a visitor who is not logged in meets the login
// page first.
void CS_containerViewController::dingZhiAction() {
    if (isGoToLoginVC()) return;
    if (isClosure()) {
        showClosureAlert(kClosureCustomMessage);
        return;
    }
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    auto* page = new LSGoodsViewController;
    page->setHidesBottomBarWhenPushed(true);
    page->setMerchantId(storeIdText());
    navigation->pushViewController(page, true);
}
