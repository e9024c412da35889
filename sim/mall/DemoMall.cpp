/*
 * Loads the demo mall's data from one JSON file and answers the simulator's mall queries from it:
 * products and their pages, types, adverts, reviews, coupons, hours and pictures. load() splits
 * the file's root object into members kept as plain QVariant trees, and the query methods build
 * their answers from copies of those trees, so reshaping an answer leaves the data as it was.
 * Texts may hold placeholders for the web origin, a day or an image address, which are filled in
 * per query from the caller's arguments. Stock is the exception to read-only use: changeStock()
 * writes it back into the product list, and later product queries show the new figure.
 */
#include "sim/mall/DemoMall.h"
#include "net/MallProductFields.h"

#include "sim/estate/DemoStoredFiles.h"
#include "sim/http/SimHttpServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

namespace {
// Placeholder in the file's texts for the web origin, which withWebOrigin() swaps for the address
// the caller passes.
const QString kWeb = QStringLiteral("{web}");
const QString kCodeKey = QStringLiteral("productTypeCode");
// A type points at its parent by the parent's productTypeCode; categories() and isOfType() walk
// the tree through this link, as the types themselves are one flat list.
const QString kParentKey = QStringLiteral("productTypeParentsCode");
const QString kProductIdsKey = QStringLiteral("productIds");

// The value with every text in it, at any depth, passed through `change`.
QVariant mapTexts(const QVariant& value, const std::function<QString(QString)>& change) {
    // Anything that is not a text, map or list falls through to the end and comes back unchanged,
    // so numbers and booleans keep their type. Map keys are not passed through `change` either.
    if (value.typeId() == QMetaType::QString) return change(value.toString());
    if (value.typeId() == QMetaType::QVariantMap) {
        // toMap() gives a copy, so the caller's tree stays untouched and the rewritten copy has to
        // be returned.
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = mapTexts(it.value(), change);
        return map;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = mapTexts(element, change);
        return list;
    }
    return value;
}

QVariant withWebOrigin(const QVariant& value, const QString& origin) {
    return mapTexts(value, [&origin](QString text) { return text.replace(kWeb, origin); });
}

// "{today}", "{today+N}" and "{today-N}" in every text made the day N days after or before
// `today` ("yyyy-MM-dd").
QVariant dated(const QVariant& value, const QDate& today) {
    // Sign and digits are optional only together, so "{today+}" or "{today3}" does not match and
    // stays as text. For a bare "{today}" both captures are empty and the offset comes out as 0.
    static const QRegularExpression day(QStringLiteral("\\{today(?:([+-])(\\d+))?\\}"));
    return mapTexts(value, [&today](QString text) {
        // The search starts afresh after each replacement because the new text has another length
        // and would shift the positions of earlier matches. It ends because a formatted day holds
        // no braces and so cannot match again. On the 10th of a month, "{today-3}" becomes the 7th
        // and "{today+2}" the 12th.
        for (QRegularExpressionMatch match = day.match(text); match.hasMatch(); match = day.match(text)) {
            const qint64 offset = match.captured(2).toLongLong();
            const QDate date = today.addDays(match.captured(1) == QLatin1String("-") ? -offset : offset);
            text.replace(match.capturedStart(), match.capturedLength(),
                         date.toString(QStringLiteral("yyyy-MM-dd")));
        }
        return text;
    });
}

// Walks the whole tree and adds the picture paths found in its texts to `paths`. The set drops
// repeats, so a picture shared by a product and an advert is entered once. Map keys are not looked
// at.
void collectPictures(const QVariant& value, QSet<QString>* paths) {
    if (value.typeId() == QMetaType::QString) {
        // A list picture may name several paths, separated by "|" and ";"; the product page's
        // pictures are separated by ",".
        static const QRegularExpression separators(QStringLiteral("[|;,]"));
        // A text without any separator comes back from split() as a single piece, so ordinary
        // texts take the same route and are sorted out by the prefix and suffix test below.
        for (QString text : value.toString().split(separators)) {
            // A coupon's picture is given as an address on the image server.
            if (text.startsWith(DemoMall::kImageOrigin)) text.remove(0, DemoMall::kImageOrigin.size());
            // An advert's path given without its leading "/" is read with it.
            if (text.startsWith(DemoMall::kPicturePrefix.mid(1))) text.prepend(u'/');
            // Both ends are checked, and servePictures() depends on that: it cuts the prefix and
            // the four characters of ".png" off without testing again.
            if (text.startsWith(DemoMall::kPicturePrefix) && text.endsWith(QLatin1String(".png")))
                paths->insert(text);
        }
    } else if (value.typeId() == QMetaType::QVariantMap) {
        for (const QVariant& member : value.toMap())
            collectPictures(member, paths);
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : value.toList())
            collectPictures(element, paths);
    }
}
} // namespace

// The part before the first "|" or ";": "a.png|b.png;c.png" gives "a.png". A text without
// separators is returned whole, and a missing value gives an empty text. A comma does not split
// here, unlike in collectPictures().
QString DemoMall::firstPicture(const QVariant& listImg) {
    static const QRegularExpression separators(QStringLiteral("[|;]"));
    return listImg.toString().section(separators, 0, 0);
}

// Reads the file and returns its top-level object. On failure the result is nullopt and `error`,
// which may be null, receives a message naming the path.
std::optional<QVariantMap> DemoMall::readRoot(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // False for text that does not parse as well as for a valid document whose top level is an
    // array.
    if (!document.isObject()) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, parseError.errorString());
        return std::nullopt;
    }
    return document.toVariant().toMap();
}

// Fails only when readRoot() does. A section absent from the file becomes an empty map or list,
// and the queries on it then answer with nothing rather than an error.
std::optional<DemoMall> DemoMall::load(const QString& path, QString* error) {
    const std::optional<QVariantMap> read = readRoot(path, error);
    if (!read) return std::nullopt;
    const QVariantMap& root = *read;
    DemoMall mall;
    mall.m_villages = root.value(QStringLiteral("villages")).toMap();
    mall.m_categories = root.value(QStringLiteral("categories")).toList();
    mall.m_serviceCategories = root.value(QStringLiteral("serviceCategories")).toList();
    mall.m_products = root.value(QStringLiteral("products")).toList();
    // JSON object keys are texts while the mall looks these lists up by numeric user id, so the
    // keys are converted here; the service carts, cards, wallets and checkout coupons below are
    // treated the same way. A key that is not a number converts to 0.
    const QVariantMap carts = root.value(QStringLiteral("carts")).toMap();
    for (auto it = carts.cbegin(); it != carts.cend(); ++it)
        mall.m_carts.insert(it.key().toLongLong(), it.value().toList());
    const QVariantMap serviceCarts = root.value(QStringLiteral("serviceCarts")).toMap();
    for (auto it = serviceCarts.cbegin(); it != serviceCarts.cend(); ++it)
        mall.m_serviceCarts.insert(it.key().toLongLong(), it.value().toList());
    mall.m_freight = root.value(QStringLiteral("freight")).toMap();
    mall.m_reviews = root.value(QStringLiteral("reviews")).toMap();
    const QVariantMap cards = root.value(QStringLiteral("cards")).toMap();
    for (auto it = cards.cbegin(); it != cards.cend(); ++it)
        mall.m_cards.insert(it.key().toLongLong(), it.value().toList());
    mall.m_sellers = root.value(QStringLiteral("sellers")).toMap();
    mall.m_invoiceCategories = root.value(QStringLiteral("invoiceCategories")).toList();
    mall.m_valueGroups = root.value(QStringLiteral("valueGroups")).toMap();
    const QVariantMap wallets = root.value(QStringLiteral("wallets")).toMap();
    for (auto it = wallets.cbegin(); it != wallets.cend(); ++it)
        mall.m_wallets.insert(it.key().toLongLong(), it.value().toList());
    const QVariantMap coupons = root.value(QStringLiteral("checkoutCoupons")).toMap();
    for (auto it = coupons.cbegin(); it != coupons.cend(); ++it)
        mall.m_checkoutCoupons.insert(it.key().toLongLong(), it.value().toList());
    mall.m_mallHours = root.value(QStringLiteral("mallHours")).toMap();
    mall.m_merchantHours = root.value(QStringLiteral("merchantHours")).toMap();
    mall.m_recommend = root.value(QStringLiteral("recommend")).toMap();
    mall.m_newGoods = root.value(QStringLiteral("newGoods")).toMap();
    mall.m_hot = root.value(QStringLiteral("hot")).toMap();
    mall.m_productDetails = root.value(QStringLiteral("productDetails")).toMap();
    mall.m_serviceMerchants = root.value(QStringLiteral("serviceMerchants")).toMap();
    mall.m_serviceProductDetails = root.value(QStringLiteral("serviceProductDetails")).toMap();
    // Every picture the file names, in whichever part.
    QSet<QString> pictures;
    // Collected from the root rather than from the members, so that pictures in sections added
    // later are found too. Placeholders are still unfilled here, which is why collectPictures()
    // looks for the image server's address as the file writes it.
    collectPictures(root, &pictures);
    mall.m_picturePaths = QStringList(pictures.cbegin(), pictures.cend());
    // A QSet has no fixed order; sorting makes the list the same on each run.
    mall.m_picturePaths.sort();
    return mall;
}

QVariantList DemoMall::adverts(const QString& vid, const QString& channel, const QString& webOrigin) const {
    // An unknown village or channel gives an invalid value at some step of this chain, which ends
    // as an empty list.
    const QVariantMap byChannel = m_villages.value(vid).toMap().value(QStringLiteral("adverts")).toMap();
    return withWebOrigin(byChannel.value(channel), webOrigin).toList();
}

QVariantList DemoMall::templates(const QString& vid, const QString& webOrigin) const {
    return withWebOrigin(m_villages.value(vid).toMap().value(QStringLiteral("templates")), webOrigin)
        .toList();
}

// The village's suggested products in the order of its own id list, not that of the product list.
// An id without a product is skipped. The full records are returned, with their skus, not the
// shortened form of productListed().
QVariantList DemoMall::interested(const QString& vid) const {
    QVariantList suggested;
    for (const QVariant& id : m_villages.value(vid).toMap().value(QStringLiteral("interested")).toList()) {
        // The ids are compared as QVariants, without turning them into text as product() does, so
        // an id must have the same kind of value in both places: the text "7" does not equal the
        // number 7.
        for (const QVariant& product : m_products)
            if (product.toMap().value(QStringLiteral("productId")) == id) suggested << product;
    }
    return suggested;
}

QVariantList DemoMall::recommended(const QString& vid) const {
    return listedEntries(m_recommend.value(vid).toList());
}

QVariantList DemoMall::weeklyNew(const QString& vid) const {
    return listedEntries(m_newGoods.value(vid).toList());
}

QVariantList DemoMall::hot(const QString& vid, const QString& typeCode) const {
    return listedEntries(m_hot.value(vid).toMap().value(typeCode).toList());
}

// Turns entries that name a productId into listed products, keeping the entries' order and
// dropping those whose product does not exist. Shared by recommended(), weeklyNew() and hot().
QVariantList DemoMall::listedEntries(const QVariantList& entries) const {
    QVariantList listed;
    for (const QVariant& entry : entries) {
        const QVariantMap fields = entry.toMap();
        const QVariantMap found = product(fields.value(QStringLiteral("productId")).toString());
        if (found.isEmpty()) continue;
        QVariantMap row = productListed(found);
        // The entry's fields go in last and so win over the product's: an entry with productPrice
        // 900 for a product priced 1000 is listed at 900. Fields the product lacks are added.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            row.insert(it.key(), it.value());
        listed << row;
    }
    return listed;
}

// Ids are compared as texts, so one written as a number in the file is found too. The first match
// counts; an empty map means there is none, and callers test for that with isEmpty().
QVariantMap DemoMall::product(const QString& productId) const {
    for (const QVariant& product : m_products)
        if (product.toMap().value(QStringLiteral("productId")).toString() == productId)
            return product.toMap();
    return {};
}

// Adds `delta` to the stock of one kind and to the product's total; a negative delta takes stock
// away. An unknown product changes nothing.
void DemoMall::changeStock(const QString& productId, const QString& skuCode, qint64 delta) {
    for (QVariant& entry : m_products) {
        QVariantMap product = entry.toMap();
        if (product.value(QStringLiteral("productId")).toString() != productId) continue;
        const auto changed = [delta](const QVariant& stock) {
            // Stock does not fall below zero: 3 with a delta of -5 gives 0. The kind and the total
            // are limited separately.
            return qMax<qint64>(0, stock.toLongLong() + delta);
        };
        QVariantList kinds = product.value(QStringLiteral("skus")).toList();
        for (QVariant& kind : kinds) {
            QVariantMap sku = kind.toMap();
            if (sku.value(QStringLiteral("skuCode")).toString() != skuCode) continue;
            sku.insert(QStringLiteral("stock"), changed(sku.value(QStringLiteral("stock"))));
            // Every level taken out of a QVariant is a copy, so the change has to be written back
            // step by step: the sku into `kinds`, `kinds` into the product, and the product into
            // m_products.
            kind = sku;
        }
        product.insert(QStringLiteral("skus"), kinds);
        product.insert(QStringLiteral("stock"), changed(product.value(QStringLiteral("stock"))));
        entry = product;
        return;
    }
}

// Builds the choice of kinds for a product: the groups with their values, and one entry per
// combination with price and stock. Groups and entries come from the file's valueGroups when it
// has them; price and stock are taken from the product's skus, so changes made by changeStock()
// show up. Unknown products give an empty map.
QVariantMap DemoMall::valueGroups(const QString& productId) const {
    const QVariantMap found = product(productId);
    if (found.isEmpty()) return {};
    const QVariantList skus = found.value(QStringLiteral("skus")).toList();
    QVariantMap given = m_valueGroups.value(productId).toMap();
    // Without groups in the file, one group is made with a value per sku. The sku code doubles as
    // the value code, so each entry's groupInfo is just its own skuCode.
    if (given.isEmpty()) {
        QVariantList values;
        QVariantList entries;
        for (const QVariant& sku : skus) {
            const QString code = sku.toMap().value(QStringLiteral("skuCode")).toString();
            // The outer QVariant keeps the pair of code and name nested as one element. Streaming
            // a bare QVariantList would append its two members separately, and productDetail()
            // reads each value as a pair.
            values << QVariant(QVariantList{code, sku.toMap().value(QStringLiteral("name"))});
            entries << QVariantMap{{QStringLiteral("groupInfo"), code}, {QStringLiteral("skuCode"), code}};
        }
        given = {{QStringLiteral("groups"),
                  QVariantList{QVariantMap{{MallProductFields::kGroupName, QStringLiteral("规格")},
                                           {MallProductFields::kGroupValues, values}}}},
                 {QStringLiteral("entries"), entries}};
    }
    const qint64 base = found.value(QStringLiteral("productPrice")).toLongLong();
    QVariantList entries;
    for (const QVariant& each : given.value(QStringLiteral("entries")).toList()) {
        QVariantMap entry = each.toMap();
        for (const QVariant& sku : skus) {
            if (sku.toMap().value(QStringLiteral("skuCode")) != entry.value(QStringLiteral("skuCode")))
                continue;
            // The price is given as the difference from the product's price: a sku at 1200 in a
            // product at 1000 gives 200, and one at 900 gives -100.
            entry.insert(QStringLiteral("sellingPrice"),
                         sku.toMap().value(QStringLiteral("price")).toLongLong() - base);
            entry.insert(QStringLiteral("stock"), sku.toMap().value(QStringLiteral("stock")));
            entry.insert(MallProductFields::kEntryStock, sku.toMap().value(QStringLiteral("stock")));
        }
        entries << entry;
    }
    return {{MallProductFields::kGroups, given.value(QStringLiteral("groups"))},
            {MallProductFields::kEntries, entries}};
}

// Puts together the answer for the product page from three sources: the product's listed form, its
// optional figures under productDetails, and its kinds from valueGroups(). Figures missing from
// the file get the defaults written here. Unknown products give an empty map.
QVariantMap DemoMall::productDetail(const QString& productId, const QDateTime& now) const {
    const QVariantMap found = product(productId);
    if (found.isEmpty()) return {};
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QVariantMap figures =
        m_productDetails.value(QStringLiteral("products")).toMap().value(productId).toMap();
    QVariantMap entity = productListed(found);
    const QString typeCode = found.value(QStringLiteral("productTypeCode")).toString();
    for (const QVariant& type : m_categories)
        if (type.toMap().value(QStringLiteral("productTypeCode")).toString() == typeCode)
            entity.insert(QStringLiteral("productTypeName"),
                          type.toMap().value(QStringLiteral("productTypeName")));
    entity.insert(QStringLiteral("merchantId"), QStringLiteral("mall"));
    entity.insert(QStringLiteral("sellingPrice"), 0);
    entity.insert(QStringLiteral("productDiscount"),
                  figures.value(QStringLiteral("productDiscount"), QString()));
    entity.insert(QStringLiteral("ifAddShoppingCart"),
                  figures.value(QStringLiteral("ifAddShoppingCart"), QStringLiteral("Y")));
    entity.insert(QStringLiteral("activitiesId"), found.value(QStringLiteral("activitiesId"), QString()));
    const QVariantMap activity = figures.value(QStringLiteral("activity")).toMap();
    // Activity times are stored as hours relative to `now`, so an activity stays running, past or
    // upcoming whenever the simulator is used. Fractions and negatives work: -1.5 is 5400 seconds
    // ago. A missing key counts as 0, that is, `now` itself.
    const auto hoursFromNow = [&](const char* key) {
        return now.addSecs(qint64(activity.value(QLatin1String(key)).toDouble() * 3600)).toString(format);
    };
    entity.insert(QStringLiteral("ifPlatformActivities"),
                  activity.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"));
    entity.insert(QStringLiteral("activitiesType"),
                  activity.value(QStringLiteral("activitiesType"), QString()));
    entity.insert(QStringLiteral("activitiesState"),
                  activity.value(QStringLiteral("activitiesState"), QString()));
    entity.insert(QStringLiteral("activitiesStartTime"),
                  activity.isEmpty() ? QString() : hoursFromNow("startHours"));
    entity.insert(QStringLiteral("activitiesEndTime"),
                  activity.isEmpty() ? QString() : hoursFromNow("endHours"));
    entity.insert(QStringLiteral("activitiesAllNumber"),
                  activity.value(QStringLiteral("activitiesAllNumber"), 0));
    entity.insert(QStringLiteral("activitiesBuyNumber"),
                  activity.value(QStringLiteral("activitiesBuyNumber"), 0));
    // The kinds, each named by its values' names in group order.
    const QVariantMap kinds = valueGroups(productId);
    // One table from value code to name for all groups together, so a code has to be unique within
    // the product, not just within its group.
    QHash<QString, QString> valueNames;
    for (const QVariant& group : kinds.value(MallProductFields::kGroups).toList())
        for (const QVariant& value : group.toMap().value(MallProductFields::kGroupValues).toList())
            valueNames.insert(value.toList().value(0).toString(), value.toList().value(1).toString());
    QVariantList entries;
    for (const QVariant& each : kinds.value(MallProductFields::kEntries).toList()) {
        QVariantMap entry = each.toMap();
        QStringList names;
        // groupInfo lists one value code per group, separated by commas: "c1,s2" with the names
        // "Red" and "Large" gives "Red Large". A code without a name stands for itself.
        for (const QString& code :
             entry.value(QStringLiteral("groupInfo")).toString().split(QLatin1Char(',')))
            names << valueNames.value(code, code);
        entry.insert(QStringLiteral("groupName"), names.join(QLatin1Char(' ')));
        entry.insert(QStringLiteral("defaultPlatformNumber"),
                     figures.value(QStringLiteral("defaultPlatformNumber"), -1));
        entries << entry;
    }
    entity.insert(MallProductFields::kEntries, entries);
    entity.insert(MallProductFields::kGroups, kinds.value(MallProductFields::kGroups));
    const QString listPicture = firstPicture(found.value(QStringLiteral("listImg")));
    entity.insert(QStringLiteral("lookNumber"), figures.value(QStringLiteral("lookNumber"), 0));
    entity.insert(QStringLiteral("productAvg"), figures.value(QStringLiteral("productAvg"), 100));
    // The fallback reads `found` because productListed() has already removed "sales" from
    // `entity`.
    entity.insert(QStringLiteral("monthlySales"),
                  figures.value(QStringLiteral("monthlySales"), found.value(QStringLiteral("sales"), 0)));
    entity.insert(QStringLiteral("displayImg"), figures.value(QStringLiteral("displayImg"), listPicture));
    entity.insert(QStringLiteral("detailImg"), figures.value(QStringLiteral("detailImg"), listPicture));
    return {{QStringLiteral("productInfoEntity"), entity},
            {QStringLiteral("phone"), m_productDetails.value(QStringLiteral("phone"))},
            {QStringLiteral("serverTime"), now.toString(format)}};
}

// The form in which a product goes into lists: its skus are reduced to isSingle and the first
// skuCode, and the fields used just for choosing and sorting are taken out. A product with no skus
// counts as single and gets no skuCode from here.
QVariantMap DemoMall::productListed(const QVariantMap& product) {
    QVariantMap listed = product;
    const QVariantList skus = listed.take(QStringLiteral("skus")).toList();
    listed.remove(QStringLiteral("villages"));
    listed.remove(QStringLiteral("sales"));
    listed.insert(QStringLiteral("isSingle"), skus.size() > 1 ? QStringLiteral("N") : QStringLiteral("Y"));
    if (!skus.isEmpty())
        listed.insert(QStringLiteral("skuCode"), skus.first().toMap().value(QStringLiteral("skuCode")));
    // A status given in the file is kept; only a missing one becomes "up".
    if (!listed.contains(QStringLiteral("productStatus")))
        listed.insert(QStringLiteral("productStatus"), QStringLiteral("up"));
    return listed;
}

// Filters the products, sorts them and cuts out one page. The full records are kept until the end,
// because the villages and sales that filtering and sorting need are removed by productListed().
QVariantMap DemoMall::productPage(const ProductQuery& query) const {
    QVariantList matching;
    for (const QVariant& entry : m_products) {
        const QVariantMap product = entry.toMap();
        const QVariant villages = product.value(QStringLiteral("villages"));
        // A query without a village matches nothing, while a product without a "villages" field is
        // sold in all of them. An empty "villages" list, by contrast, hides the product
        // everywhere.
        if (query.villageId.isEmpty() ||
            (villages.isValid() && !villages.toStringList().contains(query.villageId)))
            continue;
        if (!query.productTypeCode.isEmpty() && !isOfType(product, query.productTypeCode)) continue;
        if (!query.activitiesId.isEmpty() &&
            product.value(QStringLiteral("activitiesId")).toString() != query.activitiesId)
            continue;
        // An empty keyword is contained in any name, so it lets every product through.
        if (!product.value(QStringLiteral("productName"))
                 .toString()
                 .contains(query.keyword, Qt::CaseInsensitive))
            continue;
        matching << product;
    }
    // Any other type leaves the key empty and the products in the file's order.
    const QString key = query.type == QLatin1String("sales")   ? QStringLiteral("sales")
                        : query.type == QLatin1String("price") ? QStringLiteral("productPrice")
                                                               : QString();
    if (!key.isEmpty()) {
        const bool ascending = query.sort == QLatin1String("asc");
        // The stable sort keeps products with equal values in file order, so pages of the same
        // query fit together. Anything but "asc" sorts downwards.
        std::stable_sort(matching.begin(), matching.end(),
                         [&key, ascending](const QVariant& a, const QVariant& b) {
                             const qint64 left = a.toMap().value(key).toLongLong();
                             const qint64 right = b.toMap().value(key).toLongLong();
                             return ascending ? left < right : left > right;
                         });
    }
    QVariantList content;
    // QList::mid() takes a negative length as "to the end", so a negative count is raised to 0 and
    // gives an empty page instead. A start past the last match also gives an empty page.
    for (const QVariant& product : matching.mid(qMax(0, query.start), qMax(0, query.count)))
        content << productListed(product.toMap());
    // The total counts all matches, not those on this page: 25 matches with start 20 and count 10
    // give 5 rows and a total of 25.
    return {{QStringLiteral("content"), content}, {QStringLiteral("totalElements"), matching.size()}};
}

QVariantList DemoMall::merchants(const QString& vid) const {
    return m_villages.value(vid).toMap().value(QStringLiteral("merchants")).toList();
}

// The types directly below `parent`. An empty `parent` selects those whose parent code is empty or
// absent.
QVariantList DemoMall::categories(const QString& parent) const {
    QVariantList types;
    for (int i = 0; i < m_categories.size(); ++i) {
        QVariantMap type = m_categories.at(i).toMap();
        if (type.value(kParentKey).toString() != parent) continue;
        type.remove(kProductIdsKey);
        // Numbered by position in the whole list, not among the types returned, so a type has the
        // same _id whichever way it is reached: the fifth type in the file gets 5 even as the
        // first child of its parent.
        type.insert(QStringLiteral("_id"), i + 1);
        types << type;
    }
    return types;
}

// Two levels in one answer: the types below `parent`, each with its own children cut down to name,
// picture and code. A type without children gets an empty list, not a missing field.
QVariantList DemoMall::childCategories(const QString& parent) const {
    QVariantList sections;
    for (const QVariant& entry : categories(parent)) {
        QVariantMap section = entry.toMap();
        QVariantList items;
        for (const QVariant& child : categories(section.value(kCodeKey).toString())) {
            const QVariantMap type = child.toMap();
            items << QVariantMap{
                {QStringLiteral("productTypeName"), type.value(QStringLiteral("productTypeName"))},
                {QStringLiteral("imageUrl"), type.value(QStringLiteral("imageUrl"))},
                {kCodeKey, type.value(kCodeKey)}};
        }
        section.insert(QStringLiteral("childProductTypeList"), items);
        sections << section;
    }
    return sections;
}

// A product belongs to a type by carrying its code, or by being named in the productIds of that
// type or of one below it.
bool DemoMall::isOfType(const QVariantMap& product, const QString& typeCode) const {
    if (product.value(kCodeKey).toString() == typeCode) return true;
    const QString id = product.value(QStringLiteral("productId")).toString();
    // The type and every type below it, by their parents.
    QStringList types{typeCode};
    // The list grows while it is walked, which is why the loop goes by index and reads size() anew
    // each time. With B below A and C below B, asking for A gives A, then B, then C. This relies
    // on the parent links forming a tree.
    for (int i = 0; i < types.size(); ++i) {
        for (const QVariant& entry : m_categories) {
            const QVariantMap type = entry.toMap();
            if (type.value(kParentKey).toString() != types.at(i)) continue;
            types << type.value(kCodeKey).toString();
        }
    }
    for (const QVariant& entry : m_categories) {
        const QVariantMap type = entry.toMap();
        // toStringList() turns ids written as numbers into texts, matching how `id` was read.
        if (types.contains(type.value(kCodeKey).toString()) &&
            type.value(kProductIdsKey).toStringList().contains(id))
            return true;
    }
    return false;
}

// An empty grade lets all reviews through. Their days are written relative to `today`, so they
// keep the same age whenever the mall is shown; an unknown product gives an empty list.
QVariantList DemoMall::reviews(const QString& productId, const QString& grade, const QDate& today) const {
    QVariantList listed;
    for (const QVariant& review : m_reviews.value(productId).toList())
        if (grade.isEmpty() || review.toMap().value(QStringLiteral("appraisalStatus")).toString() == grade)
            listed << review;
    return dated(listed, today).toList();
}

QVariantList DemoMall::cards(qint64 uid, const QDate& today) const {
    return dated(m_cards.value(uid), today).toList();
}

QVariantList DemoMall::checkoutCoupons(qint64 uid, const QDate& today, const QString& imageOrigin) const {
    // The image server's address in the coupons is swapped for the caller's origin. Since
    // collectPictures() strips that same address, the path left after it is one that
    // servePictures() has looked at.
    return mapTexts(dated(m_checkoutCoupons.value(uid), today),
                    [&imageOrigin](QString text) { return text.replace(kImageOrigin, imageOrigin); })
        .toList();
}

QVariantMap DemoMall::seller(const QString& aduid) const {
    return m_sellers.value(aduid).toMap();
}

QStringList DemoMall::picturePaths() const {
    return m_picturePaths;
}

// Registers a GET route for each picture path the file names, with a PNG drawn from the SVG
// resource of the same name.
void DemoMall::servePictures(SimHttpServer& server) const {
    for (const QString& path : picturePaths()) {
        // The picture prefix and ".png" are cut off, leaving "apple" for a file apple.png, which
        // is then read from :/sim/mall/apple.svg.
        const QString name = path.mid(kPicturePrefix.size()).chopped(4);
        const QByteArray png = DemoStoredFiles::pngOfSvg(QStringLiteral(":/sim/mall/%1.svg").arg(name));
        // A picture without a usable drawing gets no route here, and the remaining ones are still
        // served.
        if (png.isEmpty()) continue;
        // The bytes are captured by value because the handler runs after this loop's `png` is
        // gone; QByteArray shares its data, so the copy is cheap.
        server.route(QStringLiteral("GET"), path, [png](const SimRequest&) {
            return SimResponse::bytes(png, QByteArrayLiteral("image/png"));
        });
    }
}

// A merchant without hours in the file, or with an empty record, gets isBusiness "ING" and empty
// tips, so callers find these three fields even then. A record from the file is returned as it
// stands, without filling in missing fields.
QVariantMap DemoMall::merchantHours(const QString& merchantId) const {
    const QVariantMap hours = m_merchantHours.value(merchantId).toMap();
    if (!hours.isEmpty()) return hours;
    return {{QStringLiteral("isBusiness"), QStringLiteral("ING")},
            {QStringLiteral("serviceTips"), QString()},
            {QStringLiteral("unServiceTips"), QString()}};
}
