/*
 * Answers three POST requests on the simulated advert server from the demo mall's data: an
 * account's cards page by page, the merchants behind those cards with their counts, and one
 * seller's record. Both card routes go through the same filter, so for equal "uid" and "status"
 * the counts match the cards listed.
 */
#include "DemoCards.h"

#include "AdvertServerSim.h"
#include "DemoMall.h"
#include "net/EndpointTable.h"

#include <QtMath>

namespace DemoCards {

namespace {
const QString kUnknownSeller = QStringLiteral("商家不存在");
constexpr int kUnknownSellerCode = 300;

QString field(const SimRequest& request, const char* name) {
    return request.form.value(QLatin1String(name)).toString();
}

// Status "0" asks for the cards whose own status is "0"; any other value, a missing one included,
// gets all the rest, so a card with status "2" also answers a request for "1".
bool inGroup(const QVariantMap& card, const QString& status) {
    const bool valid = card.value(QStringLiteral("status")).toString() == QLatin1String("0");
    return status == QLatin1String("0") ? valid : !valid;
}

// The account's cards of the status group, with the servers' origins filled in.
QVariantList cardsOf(const DemoMall& mall, const SimRequest& request, const QDate& today) {
    const QString web = EndpointTable::origin(EndpointTable::Server::Web);
    const QString image = EndpointTable::origin(EndpointTable::Server::Image);
    const QString status = field(request, "status");
    QVariantList cards;
    // A missing or non-numeric "uid" converts to 0, and the mall is then asked for account 0.
    for (const QVariant& element : mall.cards(field(request, "uid").toLongLong(), today)) {
        QVariantMap card = element.toMap();
        if (!inGroup(card, status)) continue;
        // Only strings at the card's top level are filled in; the type check keeps numbers from
        // turning into text.
        for (auto it = card.begin(); it != card.end(); ++it)
            if (it.value().typeId() == QMetaType::QString)
                it.value() = it.value()
                                 .toString()
                                 .replace(QLatin1String("{web}"), web)
                                 .replace(QLatin1String("{image}"), image);
        cards << card;
    }
    return cards;
}
} // namespace

// The handlers keep the `advert` pointer, so it must outlive them, and the `today` given here,
// however late a request comes.
void serve(const DemoMall& mall, AdvertServerSim* advert, const QDate& today) {
    advert->route(QStringLiteral("POST"), advert->fullPath(QStringLiteral("user/card/list")),
                  [mall, advert, today](const SimRequest& request) {
                      QVariantList cards;
                      const QString merchant = field(request, "cname");
                      for (const QVariant& card : cardsOf(mall, request, today))
                          if (merchant.isEmpty() ||
                              card.toMap().value(QStringLiteral("companyname")).toString() == merchant)
                              cards << card;
                      // Missing or malformed numbers read as 0 and are raised to 1, which keeps
                      // the division below from dividing by zero and the offset from going
                      // negative.
                      const int size = qMax(1, field(request, "pageSize").toInt());
                      const int pageNo = qMax(1, field(request, "pageNo").toInt());
                      // Divides as double so a part page counts: 5 cards by 2 give 2.5, hence 3
                      // pages; no cards give 0.
                      const int totalPage = qCeil(double(cards.size()) / size);
                      // Page 3 of size 2 starts at offset 4; a page past the end is an empty list.
                      // The product is widened first so that it can't overflow int.
                      const QVariantMap page{
                          {QStringLiteral("result"), cards.mid(qint64(pageNo - 1) * size, size)},
                          {QStringLiteral("pageNo"), pageNo},
                          {QStringLiteral("totalPage"), totalPage}};
                      return SimResponse::json(advert->successEnvelope(page));
                  });
    advert->route(QStringLiteral("POST"), advert->fullPath(QStringLiteral("seller/list")),
                  [mall, advert, today](const SimRequest& request) {
                      // The hash has no order of its own, so the list keeps merchants in order of
                      // first appearance.
                      QStringList names;
                      QHash<QString, int> counts;
                      for (const QVariant& card : cardsOf(mall, request, today)) {
                          const QString name = card.toMap().value(QStringLiteral("companyname")).toString();
                          // Must come before the increment, which inserts the name.
                          if (!counts.contains(name)) names << name;
                          ++counts[name];
                      }
                      QVariantList merchants;
                      for (const QString& name : names)
                          merchants << QVariantMap{{QStringLiteral("companyname"), name},
                                                   {QStringLiteral("num"), counts.value(name)}};
                      return SimResponse::json(advert->successEnvelope(merchants));
                  });
    advert->route(QStringLiteral("POST"), advert->fullPath(QStringLiteral("seller/detial")),
                  [mall, advert](const SimRequest& request) {
                      const QVariantMap seller = mall.seller(field(request, "aduid"));
                      if (seller.isEmpty())
                          return SimResponse::json(
                              advert->messageEnvelope(kUnknownSellerCode, kUnknownSeller));
                      return SimResponse::json(advert->successEnvelope(seller));
                  });
}

} // namespace DemoCards
