#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class SimHttpServer;

// The demo mall (sim/demo-mall.json, compiled in as kResourcePath): per village the adverts by
// channel, the mall home's templates and the recommended merchants; the product types and
// products; each account's e-business cart and cash wallet records. It changes in memory only (carts,
// the stock that orders take).
// "{web}" in a text stands for the web server's origin, filled in when it is read.
class DemoMall final {
public:
    static inline const QString kResourcePath = QStringLiteral(":/sim/demo-mall.json");
    // In a text, the image server's origin, filled in when it is read.
    static inline const QString kImageOrigin = QStringLiteral("{image}");
    // Where the pictures lie on the image server: "/mall/<name>.png".
    static inline const QString kPicturePrefix = QStringLiteral("/mall/");
    // The one picture of a product's list picture, which may name several paths separated by
    // "|" and ";": the first, as a cart line or an order item shows it.
    static QString firstPicture(const QVariant& listImg);

    static std::optional<DemoMall> load(const QString& path = kResourcePath, QString* error = nullptr);
    // The file's top-level object as it stands (the one reader of the file, shared with the demo
    // orders and addresses); nothing when it cannot be read or is not a JSON object.
    static std::optional<QVariantMap> readRoot(const QString& path = kResourcePath, QString* error = nullptr);

    // The adverts of a village's channel, in order (none for an unknown village or channel).
    QVariantList adverts(const QString& vid, const QString& channel, const QString& webOrigin) const;
    // The mall home's templates of a village, "{web}" in their texts filled in.
    QVariantList templates(const QString& vid, const QString& webOrigin) const;
    // The products the mall home suggests to a village ("interested"), in order.
    QVariantList interested(const QString& vid) const;
    // The products the mall recommends to a village ("recommend"), in order, as the lists show
    // them with the entry's own fields ("recommendAccount", an "activitiesPrice") added.
    QVariantList recommended(const QString& vid) const;
    // The week's new products of a village ("newGoods"), the same way.
    QVariantList weeklyNew(const QString& vid) const;
    // The best sellers of a village in a first-level product type ("hot", "01" for every type),
    // the same way; none for a type without a list.
    QVariantList hot(const QString& vid, const QString& typeCode) const;
    QVariantList merchants(const QString& vid) const;
    // The recommended life-service categories (the same for every village), in order.
    QVariantList serviceCategories() const { return m_serviceCategories; }
    // The product types whose "productTypeParentsCode" is `parent` ("01" the first level), in order,
    // as "product/categories" lists them (without the products the data gives them).
    QVariantList categories(const QString& parent) const;
    // The product types below `parent`, each with its own children as "childProductTypeList"
    // ({"productTypeName", "imageUrl", "productTypeCode"}), as "productType/selectChildProductType"
    // lists them.
    QVariantList childCategories(const QString& parent) const;
    // Whether a product is in a product type: its own "productTypeCode" is the type's, or the type or
    // one below it names the product ("productIds").
    bool isOfType(const QVariantMap& product, const QString& typeCode) const;
    QVariantList products() const { return m_products; }

    // What the product lists ask: the village (a product with "villages" is sold only there, one
    // without everywhere; no village, no products), the product type and activity (empty: any),
    // a part of the name (empty: any), the order ("default" the data's order, "sales" by
    // "sales", "price" by "productPrice"; "asc" or else descending) and the window.
    struct ProductQuery {
        QString villageId;
        QString productTypeCode;
        QString activitiesId;
        QString keyword;
        QString type;
        QString sort;
        int start = 0;
        int count = 10;
    };
    // {"content": that window of the matching products as the lists show them (productList),
    //  "totalElements": how many match}.
    QVariantMap productPage(const ProductQuery& query) const;
    // A product as the lists show it: without its "skus", "villages" and "sales"; "isSingle" "Y"
    // for one kind and "N" for several, "skuCode" that of its first kind, "productStatus" "up"
    // unless the data says otherwise.
    static QVariantMap productListed(const QVariantMap& product);
    // A product's value groups and stock-keeping entries as the mall server's value-group request
    // answers them (field names in net/MallProductFields.h): the groups, each a name and its
    // values [[code, name]...], and the entries, each {"groupInfo", "skuCode", "sellingPrice" (the
    // kind's price above the product's), "stock" and the entry stock (the kind's stock),
    // "imageUrl" where the data gives one}. The groups and entries come from "valueGroups" in the
    // data file; a product without them has one group of its kinds.
    // Empty for an unknown product.
    QVariantMap valueGroups(const QString& productId) const;
    // The product with that id, or an empty map.
    QVariantMap product(const QString& productId) const;
    // Changes the stock of a product's kind (and the product's own) by `delta`: an order takes its
    // pieces, a cancelled unpaid order gives them back. Every answer that shows stock reads it.
    void changeStock(const QString& productId, const QString& skuCode, qint64 delta);
    // What "products/productId" answers in "resultMapList" for a product: {"productInfoEntity":
    // the product as the lists show it with its type's name, the merchant, its kinds (each with
    // "groupName", the names of its values, and "defaultPlatformNumber") and value groups, and
    // the page's figures from "productDetails" in the data file ("lookNumber", "productAvg",
    // "monthlySales", "displayImg", "detailImg", an "activity" whose times are hours from `now`);
    // "phone": the merchant's phone; "serverTime": `now`}. Empty for an unknown product.
    QVariantMap productDetail(const QString& productId, const QDateTime& now) const;
    // Each account's e-business cart lines (every village) and life-service cart groups, and the
    // delivery fee rules by village id, as the file gives them (DemoMallCarts keeps them changing).
    QHash<qint64, QVariantList> carts() const { return m_carts; }
    QHash<qint64, QVariantList> serviceCarts() const { return m_serviceCarts; }
    QVariantMap freight() const { return m_freight; }
    // The reviews of a product, in the server's order: those of one grade ("GOOD", "MIDDLE",
    // "BAD"; every grade for an empty one), with "{today}" and "{today-N}" in their times made
    // dates counted back from `today`.
    QVariantList reviews(const QString& productId, const QString& grade, const QDate& today) const;
    // An account's coupon cards in the server's order, dated from `today` as the reviews are.
    QVariantList cards(qint64 uid, const QDate& today) const;
    // The accounts that hold cards.
    QList<qint64> cardHolders() const { return m_cards.keys(); }
    // A card merchant by its "aduid": {"sname", "introduce", "stores"}; empty for an unknown one.
    QVariantMap seller(const QString& aduid) const;
    // The account's cash wallet records, newest first (none for an account without a wallet).
    QVariantList walletRecords(qint64 uid) const { return m_wallets.value(uid); }
    // Every account's wallet records by account id, as the file gives them.
    QHash<qint64, QVariantList> wallets() const { return m_wallets; }
    // The invoice categories the mall REST server offers: {"invoiceType", "invoiceName"}.
    QVariantList invoiceCategories() const { return m_invoiceCategories; }
    // An account's coupons for the order confirmation, in the server's order, dated from `today`
    // as the reviews are and with "{image}" made the image server's origin.
    QVariantList checkoutCoupons(qint64 uid, const QDate& today, const QString& imageOrigin) const;
    // The mall's hours of a village {"isBusiness", "serviceTips", "unServiceTips"}; empty for one
    // without.
    QVariantMap mallHours(const QString& vid) const { return m_mallHours.value(vid).toMap(); }
    // A life-service merchant's hours {"isBusiness", "serviceTips", "unServiceTips"}
    // ("merchantHours"); a merchant without an entry is open ("ING").
    QVariantMap merchantHours(const QString& merchantId) const;
    // The life-service merchants by id, each {"merchantName", "detail", "products"}
    // ("serviceMerchants"; DemoMallServices answers from them).
    QVariantMap serviceMerchants() const { return m_serviceMerchants; }
    // The service products' details by product id ("serviceProductDetails"): "sales",
    // "detailImgs", "description", "remark".
    QVariantMap serviceProductDetails() const { return m_serviceProductDetails; }

    // The picture paths the data names anywhere ("{image}" before a path stands for the image
    // server), in name order.
    QStringList picturePaths() const;
    // Routes every picture path on the image server (PNG drawn from sim/mall/<name>.svg).
    void servePictures(SimHttpServer& server) const;

private:
    // Entries {"productId", own fields} as the lists show them: the product with the entry's fields
    // added; an unknown product is left out.
    QVariantList listedEntries(const QVariantList& entries) const;

    QVariantMap m_villages;
    QVariantList m_categories;
    QVariantList m_serviceCategories;
    QVariantList m_products;
    QHash<qint64, QVariantList> m_carts;
    QHash<qint64, QVariantList> m_serviceCarts;
    QVariantMap m_freight;
    QVariantMap m_reviews;
    QHash<qint64, QVariantList> m_cards;
    QVariantMap m_sellers;
    QHash<qint64, QVariantList> m_wallets;
    QVariantList m_invoiceCategories;
    QVariantMap m_valueGroups;
    QHash<qint64, QVariantList> m_checkoutCoupons;
    QVariantMap m_mallHours;
    QVariantMap m_merchantHours;
    QVariantMap m_productDetails;
    QVariantMap m_serviceMerchants;
    QVariantMap m_serviceProductDetails;
    QVariantMap m_recommend;
    QVariantMap m_newGoods;
    QVariantMap m_hot;
    QStringList m_picturePaths;
};
