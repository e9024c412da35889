#pragma once

#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/catalog/merchant/CS_containerViewController.h"
#include "mall/catalog/merchant/CS_storeDetailViewController.h"
#include "mall/catalog/merchant/MenuItemCell.h"
#include "mall/catalog/merchant/ShopCartView.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"

#include <QJsonObject>
#include <memory>

// What the life-service merchant tests share: service products and cart lines as the mall API
// server gives them, and the merchant page opened on a navigation stack against a scripted server.
namespace MerchantTest {

using namespace AccountTest;

// What the mall API server says when the account logged in elsewhere since (code 400).
inline const QString kLoginTaken = QStringLiteral("您的账号已在其他地方登录");

inline const QString kServiceCart = CS_containerViewController::kCartPath;
inline const QString kProducts = CS_containerViewController::kProductsPath;
inline const QString kAdd = MenuItemCell::kAddPath;
inline const QString kDetail = CS_storeDetailViewController::kPath;

// Service product `index` of merchant m1: id 100 + index, `price` fen a unit.
inline QVariantMap serviceItem(int index, int price = 1500) {
    return {{"id", 100 + index},
            {"productName", QStringLiteral("服务%1").arg(index)},
            {"listImg", QStringLiteral("/mall/s%1.png").arg(index)},
            {"marketPrice", price + 375},
            {"price", price},
            {"unit", "次"},
            {"description", "上门服务"},
            {"merchantId", "m1"},
            {"merchantName", "洁衣坊洗衣"},
            {"productCode", QStringLiteral("XY%1").arg(index)}};
}

inline QVariantList serviceItems(int from, int count, int price = 1500) {
    QVariantList items;
    for (int i = from; i < from + count; ++i)
        items << serviceItem(i, price);
    return items;
}

inline QVariantMap cartLine(int productId, int count, int selected, int price = 1500) {
    return {{"id", QStringLiteral("s%1").arg(productId)},
            {"productId", productId},
            {"productName", QStringLiteral("服务%1").arg(productId - 100)},
            {"productPrice", price},
            {"productUnit", "次"},
            {"productImg", "/mall/cart.png"},
            {"listImg", "/mall/list.png"},
            {"description", "上门服务"},
            {"buyNumber", count},
            {"selected", selected}};
}

inline QVariantMap productPage(const QVariantList& items, int pageNo, int totalPage) {
    return {{"pageNo", pageNo}, {"totalPage", totalPage}, {"result", items}};
}

inline SimResponse nullData() {
    return SimResponse::json(QJsonObject{{"code", 200}, {"data", QJsonValue::Null}});
}

// The merchant's cart on the server, kept as the operator's server keeps it: the add exchange
// takes a product's line one unit up or down and chooses it (a line at 0 leaves; a product
// without a line gets one at `newLinePrice`), and the cart-lines request lists the lines as they
// are. `refuseWith` a code: the add is refused with it and changes nothing.
struct ServedBasket {
    QVariantList lines;
    int newLinePrice = 1500;
    int refuseWith = 0;

    void serve(MallApiServerSim& server) {
        server.route("POST", server.fullPath(kServiceCart), [this, &server](const SimRequest&) {
            return SimResponse::json(server.successEnvelope(QVariantMap{{"items", lines}}));
        });
        server.route("POST", server.fullPath(kAdd), [this, &server](const SimRequest& request) {
            if (refuseWith) return SimResponse::json(server.messageEnvelope(refuseWith, "no"));
            const QVariantMap fields = request.json.toMap();
            const int productId = fields.value("productId").toInt();
            const int step = fields.value("buyNumber").toInt() < 0 ? -1 : 1;
            change(productId, step);
            return SimResponse::json(server.successEnvelope(QVariantMap()));
        });
    }
    void change(int productId, int step) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVariantMap line = lines.at(i).toMap();
            if (line.value("productId").toInt() != productId) continue;
            line.insert("buyNumber", line.value("buyNumber").toInt() + step);
            line.insert("selected", 1);
            if (line.value("buyNumber").toInt() > 0)
                lines[i] = line;
            else
                lines.removeAt(i);
            return;
        }
        if (step > 0) lines << cartLine(productId, 1, 1, newLinePrice);
    }
    int count(int productId) const {
        for (const QVariant& line : lines)
            if (line.toMap().value("productId").toInt() == productId)
                return line.toMap().value("buyNumber").toInt();
        return 0;
    }
};

// The merchant page of m1 on a stack, with its server (the cart, the products and the detail
// answered as the test scripts them; by default a cart of `lines`, one page of `items`).
struct Merchant {
    std::unique_ptr<RoleSimFixture<MallApiServerSim>> mall;
    std::unique_ptr<Stack> stack;
    CS_containerViewController* page = nullptr;
    std::unique_ptr<HudRecorder> hud;

    explicit Merchant(bool loggedIn = true) {
        TestSupport::freshState();
        Timer::setRate(50);
        mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        server().setPayload(kAdd, QVariantMap()); // a change of a basket line is taken
        stack = std::make_unique<Stack>();
        hud = std::make_unique<HudRecorder>();
        if (loggedIn) logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }
    MallApiServerSim& server() { return mall->server(); }

    void serve(const QVariantList& lines, const QVariantList& items, int pageNo = 1, int totalPage = 1) {
        server().setPayload(kServiceCart, QVariantMap{{"items", lines}});
        server().setPayload(kProducts, productPage(items, pageNo, totalPage));
    }

    // Opens the page (status as the opener gives it) and waits for `rows` rows.
    void open(int rows = -1, const QString& status = QStringLiteral("OPEN")) {
        page = qobject_cast<CS_containerViewController*>(
            Storyboard::instantiate("CommunityService", "CS_containerViewController"));
        page->setStoreId(QStringLiteral("m1"));
        page->setTitleStr(QStringLiteral("洁衣坊洗衣"));
        page->setCategoryId(QStringLiteral("502"));
        page->setStoreStatus(status);
        stack->push(page);
        if (rows >= 0) waitForRows(rows);
    }
    void waitForRows(int rows) {
        QTRY_COMPARE(
            page->rightTableView()->numberOfSections() ? page->rightTableView()->numberOfRowsInSection(0) : 0,
            rows);
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }
    MenuItemCell* row(int index) {
        return qobject_cast<MenuItemCell*>(page->rightTableView()->cellForRowAtIndexPath({0, index}));
    }
    QString badge() {
        BadgeView* view = page->shopCartView()->badgeView();
        return view->isHidden() ? QString() : view->textLabel()->text();
    }
    QString total() { return page->shopCartView()->totalPriceLabel()->text(); }
    int requests(const QString& path) { return int(server().requestsTo(path).size()); }
    QVariantMap lastFields(const QString& path) {
        const QList<SimRequest> sent = server().requestsTo(path);
        if (sent.isEmpty()) return {};
        const SimRequest& last = sent.last();
        return last.form.isEmpty() ? last.json.toMap() : last.form;
    }
};

} // namespace MerchantTest
