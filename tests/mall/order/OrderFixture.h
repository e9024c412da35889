#pragma once

#include "account/AccountFixture.h"
#include "account/HudRecorder.h"

#include <QPushButton>

// What the order tests share: orders as the mall API server sends them and the look of a row's
// parts as a person sees them.
namespace OrderTest {

using namespace AccountTest;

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

} // namespace OrderTest
