// The mall home's, the catalogue's and the life services' replies as their pages read them. The
// first byte chooses the reply (its value modulo 8, then modulo the kinds: "0" to "3" in the
// corpus), the rest is the body:
// 0 adverts and page templates ("advertisements", "advertisements/templates": "data"."resultList")
//   as records (LSADImage), with every template's tiles;
// 1 the product categories ("data"."typeList", and a level's children in "childProductTypeList")
//   as records (LSProductCratroyType);
// 2 a product list or a search ("data"."resultMapList" or "pageResultList", their "content"):
//   every row's picture and prices (LSShopCell);
// 3 the life services' categories ("data" a list) and recommended merchants ("data"."result").
// Whatever the body, nothing crashes, there is one advert record per dictionary of the list and
// one category record per entry.
#include "ServerReply.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "mall/catalog/types/LSProductCratroyType.h"
#include "mall/home/LSADImage.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

#include <algorithm>

namespace {
enum Kind { Adverts, Categories, Products, LifeServices, kKinds };

void readAdverts(const QVariant& data) {
    const QVariant list = data.toMap().value(QStringLiteral("resultList"));
    const QList<LSADImage> records = LSADImage::recordsFromList(list);
    const QVariantList entries = list.typeId() == QMetaType::QVariantList ? list.toList() : QVariantList();
    FUZZ_CHECK(records.size() == std::count_if(entries.cbegin(), entries.cend(), [](const QVariant& entry) {
                   return entry.typeId() == QMetaType::QVariantMap;
               }));
    for (const LSADImage& record : records)
        for (const QVariant& tile : record.channelTemplateContentList)
            LSADImage::fromDictionary(tile.toMap());
}

void readCategories(const QVariant& data) {
    const QVariantList levels = {data.toMap().value(QStringLiteral("typeList")), data};
    for (const QVariant& level : levels) {
        const QVariantList entries = level.toList();
        const QList<LSProductCratroyType> types = LSProductCratroyType::arrayFromTypeList(entries);
        FUZZ_CHECK(types.size() == entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QVariantMap entry = entries.at(i).toMap();
            Values::textOrEmpty(entry, "imageUrl");
            for (const QVariant& child : entry.value(QStringLiteral("childProductTypeList")).toList())
                LSProductCratroyType::arrayFromTypeList({child});
        }
    }
}

void readProducts(const QVariant& data) {
    // A product list's window ("resultMapList") or a search's ("pageResultList").
    QVariantList products;
    for (const char* window : {"resultMapList", "pageResultList"})
        products +=
            data.toMap().value(QLatin1String(window)).toMap().value(QStringLiteral("content")).toList();
    for (const QVariant& entry : std::as_const(products)) {
        const QVariantMap product = entry.toMap();
        LSShopCell::picturePath(product, false);
        LSShopCell::picturePath(product, true);
        LSShopCell::prices(product);
        Values::textOrEmpty(product, "productName");
    }
}

void readLifeServices(const QVariant& data) {
    // The service categories (a list), or a page of recommended merchants ("result").
    for (const QVariant& entry : data.toList() + data.toMap().value(QStringLiteral("result")).toList()) {
        const QVariantMap row = entry.toMap();
        for (const char* key : {"id", "categoryName", "merchantId", "merchantName", "img", "status"})
            Values::textOrEmpty(row, key);
    }
    Numbers::saturatedInteger(data.toMap().value(QStringLiteral("totalPage")));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Fuzz::freshState(), true);
    Q_UNUSED(ready);
    const std::optional<Fuzz::KindOfReply> input = Fuzz::successReply(data, size, kKinds);
    if (!input) return 0;
    const QVariant body = input->envelope.value(ReplyEnvelope::Data);
    switch (input->kind) {
    case Adverts:
        readAdverts(body);
        break;
    case Categories:
        readCategories(body);
        break;
    case Products:
        readProducts(body);
        break;
    case LifeServices:
        readLifeServices(body);
        break;
    }
    return 0;
}
