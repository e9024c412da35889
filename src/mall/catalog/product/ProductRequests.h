#pragma once

#include "platform/foundation/LatestRequest.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class HttpTask;
class ViewController;
struct FailedRequest;

// The product page's requests and what their answers hold: the product ("products/productId",
// its wait "请稍后..." over the page), the resident's quota of the product's activity
// ("activities/quota") and the products of its type ("guess you like"). A product load gives way
// to a newer one; one the page leaves is dropped with its wait. The page shows what they read.
class ProductRequests final : public QObject {
    Q_OBJECT
public:
    static inline const QString kProductPath = QStringLiteral("products/productId");
    static inline const QString kLoadFailed = QStringLiteral("加载失败");

    // What a product reply gives: the product record ("productInfoEntity") and the merchant's
    // phone, or the failure text ("加载失败", or the server's message).
    struct Product {
        QVariantMap record;
        QString serverTime;
        QString phone;
        QString failure;
        bool failed() const { return !failure.isEmpty(); }
    };
    static Product readProduct(const QVariant& reply, const FailedRequest& failure);
    // The "limitCount" a quota reply gives: the pieces left in the activity, or "-1" without a
    // limit; none for a reply that holds no quota.
    static std::optional<QString> readQuota(const QVariant& reply);
    // The products of a "guess you like" reply; none for a failed or refused one.
    static std::optional<QVariantList> readSameType(const QVariant& reply, const FailedRequest& failure);

    // The requests of `page`, which owns them.
    explicit ProductRequests(ViewController* page);

    // Loads the product of `fields` ("productId", "activitiesId", "skuCode"), a load running gives
    // way; `done` hears its reading.
    void loadProduct(const QVariantMap& fields, std::function<void(const Product&)> done);
    // The page is left: a load that runs is dropped, and its wait closed.
    void leave();
    // Asks the resident's quota of the activity's kind; `answered` hears the "limitCount" of an
    // answer that holds one. The page's wait closes either way.
    void askQuota(const QString& skuCode, const QString& activitiesId,
                  std::function<void(const QString&)> answered);
    // Asks the products of the type; `done` hears them, or none.
    void askSameType(const QString& productTypeCode,
                     std::function<void(const std::optional<QVariantList>&)> done);

private:
    QPointer<ViewController> m_page;
    QPointer<HttpTask> m_loading;
    // The newest load; a reply of an abandoned load (the page left while it ran) is dropped.
    LatestRequest m_productLoad;
};
