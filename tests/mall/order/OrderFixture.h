#pragma once

#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

// What the order tests share: orders as the mall API server sends them and the look of a row's
// parts as a person sees them.
namespace OrderTest {

using namespace AccountTest;

// What the order page tests stand on: a fresh state at the quick timer rate, the mall API server
// on loopback, a window of pages, user 10001 logged in and 栖木花园 (101) chosen.
inline void openMall(std::unique_ptr<RoleSimFixture<MallApiServerSim>>& mall, std::unique_ptr<Stack>& stack) {
    TestSupport::freshState();
    Timer::setRate(20);
    mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
    stack = std::make_unique<Stack>();
    logInAs(QStringLiteral("10001"));
    selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
}
// The window goes before the server.
inline void closeMall(std::unique_ptr<RoleSimFixture<MallApiServerSim>>& mall, std::unique_ptr<Stack>& stack) {
    stack.reset();
    mall.reset();
}

// The paths of the product, standard service and custom service order lists.
inline const QStringList kOrderListPaths{"productOrders", "ci/order/standard/app/list",
                                         "service/custom/order/app"};

// The class of a page, or "" for none.
inline QString classOf(const QObject* page) {
    return page ? QString::fromLatin1(page->metaObject()->className()) : QString();
}

inline QVariantMap item(const QString& name,
                        const QString& picture = QStringLiteral("/mall/product-apple.png")) {
    return {{"productName", name},
            {"skuCodeName", QString(name + QStringLiteral("规格"))},
            {"productImg", picture}};
}

inline QVariantMap productOrder(const QString& id, const QString& status, int items = 2) {
    QVariantList list;
    for (int i = 0; i < items; ++i)
        list << item(QStringLiteral("商品%1").arg(i));
    return {{"orderId", id},
            {"status", status},
            {"appStatus", status},
            {"rowAddTime", "2026-11-30 09:00:00"},
            {"sumNumber", items},
            {"payAmount", 1999},
            {"skuCodeName", "订单规格"},
            {"arrAPPProductOrderItem", list}};
}

inline QVariantMap standardOrder(int id, int status, int goods = 1) {
    QVariantList items;
    for (int i = 0; i < goods; ++i)
        items << QVariantMap{{"productName", QStringLiteral("服务%1").arg(i)},
                             {"unit", "次"},
                             {"buyNumber", "2"},
                             {"productImg", "/mall/merchant-repair.png"}};
    return {{"id", id},
            {"orderCode", QStringLiteral("FW%1").arg(id)},
            {"status", status},
            {"rawTime", "2026-11-30 10:00:00"},
            {"productTotal", "3"},
            {"payAmount", 5000},
            {"villageId", "101"},
            {"merchantId", "m103"},
            {"merchantName", "邻家维修"},
            {"items", items}};
}

inline QVariantMap customOrder(int id, int status) {
    return {{"id", id},
            {"orderCode", QStringLiteral("DZ%1").arg(id)},
            {"merchantName", "邻家维修"},
            {"listImg", "/mall/merchant-repair.png"},
            {"orderStatus", status},
            {"rawTime", "2026-11-28 09:10:00"},
            {"updateTime", QVariant::fromValue(nullptr)},
            {"handleEndTime", "2026-11-29 17:00:00"},
            {"closeTime", "2026-11-30 12:00:00"}};
}

// The server's own orders of a kind, as it holds them at each request: the list pages them
// (product orders from "start" for "count"; service orders by "pageNo" and "pageSize", with
// "totalPage"), and order calls change them.
struct OrderBook {
    MallApiServerSim& server;
    int kind;
    std::shared_ptr<QVariantList> orders = std::make_shared<QVariantList>();

    QString idKey() const { return kind == 0 ? QStringLiteral("orderId") : QStringLiteral("id"); }
    void serveList() {
        server.route(
            "POST", server.fullPath(kOrderListPaths.at(kind)),
            [&server = server, kind = kind, orders = orders](const SimRequest& request) {
                if (kind == 0) {
                    const QVariantMap fields = request.json.toMap();
                    return SimResponse::json(server.successEnvelope(
                        orders->mid(fields.value("start").toInt(), fields.value("count").toInt())));
                }
                const int page = request.form.value("pageNo").toInt();
                const int size = request.form.value("pageSize").toInt();
                const int total = int((orders->size() + size - 1) / size);
                return SimResponse::json(server.successEnvelope(QVariantMap{
                    {"result", orders->mid(qsizetype(page - 1) * size, size)}, {"totalPage", total}}));
            });
    }
    // The call at `path` gives the order it names its new record, or removes it (nothing).
    void serveCall(const QString& path, std::function<std::optional<QVariantMap>(QVariantMap)> change) {
        server.route("POST", server.fullPath(path),
                     [&server = server, orders = orders, key = idKey(), change](const SimRequest& request) {
                         for (qsizetype i = 0; i < orders->size(); ++i) {
                             if (orders->at(i).toMap().value(key).toString() !=
                                 request.formOrJsonField("orderId"))
                                 continue;
                             if (const std::optional<QVariantMap> changed = change(orders->at(i).toMap()))
                                 (*orders)[i] = *changed;
                             else
                                 orders->removeAt(i);
                             return SimResponse::json(server.successEnvelope(QVariant()));
                         }
                         return SimResponse::json(server.messageEnvelope(300, "订单不存在"));
                     });
    }
    QStringList ids() const {
        QStringList all;
        for (const QVariant& order : *orders)
            all << order.toMap().value(idKey()).toString();
        return all;
    }
};

// The ids of the orders, in order.
inline QStringList idsOf(const QVariantList& orders, const QString& key) {
    QStringList ids;
    for (const QVariant& order : orders)
        ids << order.toMap().value(key).toString();
    return ids;
}

// A button's title while it is shown in its row, else "" (hidden).
inline QString shownTitle(QWidget* row, const QString& name) {
    auto* button = row->findChild<QPushButton*>(name);
    return button && button->isVisibleTo(row) ? button->text() : QString();
}

inline QString labelText(QWidget* row, const QString& name) {
    QLabel* shown = row->findChild<QLabel*>(name);
    return shown ? shown->text() : QStringLiteral("(none)");
}

inline bool shows(QWidget* row, const QString& name) {
    QWidget* child = row->findChild<QWidget*>(name);
    return child && child->isVisibleTo(row);
}

// An order call a row of the list makes: the button pressed, the question asked, the answer.
struct RowCall {
    QString button;
    QString question;
    QString answer;
};
inline const RowCall kProductCancel{"onecMoreBay", "确认取消此订单？", "确认"};
inline const RowCall kProductDelete{"delBtn", "确认删除此订单？", "确认"};
inline const RowCall kStandardCancel{"btn1", "确认取消此订单?", "确认"};
inline const RowCall kStandardDelete{"deleteOrderBtn", "确认删除此订单?", "删除"};
inline const RowCall kCustomDelete{"deletedBtn", "确认删除此订单？", "确认"};

// Presses the row's button and answers its question, as a person does.
inline void callFromRow(QWidget* row, const RowCall& call) {
    QVERIFY(row);
    auto* button = row->findChild<QPushButton*>(call.button);
    QVERIFY2(button && button->isVisibleTo(row), qPrintable(call.button));
    tap(button);
    QTRY_COMPARE(alertMessage(), call.question);
    QVERIFY(alert()->pressButton(call.answer));
}

} // namespace OrderTest
