#pragma once

#include "OrderFixture.h"
#include "ShopCarFixture.h"
#include "account/FEPopView.h"
#include "account/FEPopupMenuController.h"
#include "account/myVillageViewController.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "mall/order/LSShoppingOrderController.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "platform/ui/views/Screen.h"
#include "sim/Sandbox.h"

#include <memory>

namespace OrderTest {

// demo logged in on the sandbox with 栖木花园 selected and the village tab's root page in the
// window; open() taps a row of its user-centre drawer, as a person opens the mall's own pages.
struct DemoDrawer {
    Sandbox sandbox;
    std::unique_ptr<Stack> stack;

    // Starts the sandbox and shows the page; check QTest::currentTestFailed() after it.
    void start() {
        registerScenes();
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        stack = std::make_unique<Stack>(new myVillageViewController);
    }

    // Opens the cart from the drawer and waits until its three groups are in and its loads have
    // ended; nullptr (with the test failed) when it does not come.
    Mall_ShopCarViewController* openCart() {
        open(1, 1);
        if (QTest::currentTestFailed()) return nullptr;
        const bool loaded = QTest::qWaitFor(
            [this] {
                auto* cart = qobject_cast<Mall_ShopCarViewController*>(stack->top());
                return cart && cart->mallListArray().size() == 3 &&
                       (!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
            },
            5000);
        if (!loaded) QTest::qFail("the cart did not load", __FILE__, __LINE__);
        return loaded ? qobject_cast<Mall_ShopCarViewController*>(stack->top()) : nullptr;
    }

    // Opens the cart and settles 社区超市's chosen lines: the order confirmation once its loads have
    // ended (demo's three coupons in); nullptr (with the test failed) when it does not come.
    LSCurrentBuyViewController* checkOutSupermarket() {
        Mall_ShopCarViewController* cart = openCart();
        if (!cart) return nullptr;
        ShopCarTest::tap(ShopCarTest::footer(cart, 1)->payOrDeleBtn());
        auto* page = qobject_cast<LSCurrentBuyViewController*>(stack->top());
        const bool loaded =
            page && QTest::qWaitFor(
                        [page] { return page->stampsList().size() == 3 && !ProgressHUD::isVisible(); }, 5000);
        if (!loaded) QTest::qFail("the order confirmation did not load", __FILE__, __LINE__);
        return loaded ? page : nullptr;
    }

    // Opens 我的订单 from the drawer: 商品类, 进行中, once page 1 is in and its wait has ended;
    // nullptr (with the test failed) when it does not come.
    Mall_orderListViewController* openOrders() {
        open(1, 0);
        if (QTest::currentTestFailed()) return nullptr;
        const bool loaded = QTest::qWaitFor(
            [this] {
                auto* list = qobject_cast<Mall_orderListViewController*>(stack->top());
                return list && !list->orderList().isEmpty() && !ProgressHUD::isVisible();
            },
            5000);
        if (!loaded) QTest::qFail("the order list did not load", __FILE__, __LINE__);
        return loaded ? qobject_cast<Mall_orderListViewController*>(stack->top()) : nullptr;
    }

    // Opens the detail of the listed product order by a tap on its row; nullptr (with the test
    // failed) when the order is not listed or the detail does not come.
    LSShoppingOrderController* openOrder(Mall_orderListViewController* list, const QString& orderId) {
        int row = -1;
        for (int i = 0; i < list->orderList().size(); ++i)
            if (list->orderList().at(i).toMap().value("orderId").toString() == orderId) row = i;
        if (row < 0) {
            QTest::qFail("the order is not listed", __FILE__, __LINE__);
            return nullptr;
        }
        list->mTableView()->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Top, false);
        if (!QTest::qWaitFor([&] { return list->mTableView()->cellForRowAtIndexPath({0, row}) != nullptr; }))
            return nullptr;
        tapRow(list->mTableView(), row);
        const bool opened =
            QTest::qWaitFor([this] { return qobject_cast<LSShoppingOrderController*>(stack->top()); });
        if (!opened) QTest::qFail("the order detail did not open", __FILE__, __LINE__);
        return opened ? qobject_cast<LSShoppingOrderController*>(stack->top()) : nullptr;
    }

    void open(int section, int row) {
        QTRY_VERIFY(myVillageViewController::sharedDrawer());
        FEPopupMenuController* drawer = myVillageViewController::sharedDrawer();
        drawer->toucheShow();
        QTRY_COMPARE(drawer->panelOffset(), Screen::width() / 2);
        TableView* menu = drawer->templateA()->mTableView();
        QTRY_VERIFY(menu->cellForRowAtIndexPath({section, row}));
        tapRow(menu, row, section);
    }
};

} // namespace OrderTest
