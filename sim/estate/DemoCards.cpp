/*
 * Serves the coupon cards and merchants of a demo mall through five POST routes that read form
 * fields. The card routes draw on allCards, which leaves out deleted cards and fills in origins;
 * the list and the merchant counts narrow its result to one account and one status group.
 * Deletions live in a set those routes share, not in the mall, so a card deleted by one route is
 * gone from the others. The mall and the date are copied when the routes are set up, while the
 * advert server is held by pointer and must outlive the handlers.
 */
#include "sim/estate/DemoCards.h"

#include "net/EndpointTable.h"
#include "net/ReplyEnvelope.h"
#include "sim/estate/AdvertServerSim.h"
#include "sim/mall/DemoMall.h"

#include <QSet>
#include <memory>

#include <QtMath>

namespace DemoCards {

namespace {
const QString kUnknownCard = QStringLiteral("卡券不存在");
const QString kDeleted = QStringLiteral("删除成功");
const QString kUnknownSeller = QStringLiteral("商家不存在");
constexpr int kUnknownSellerCode = 300;
constexpr int kUnknownCardCode = 300;

QString formField(const SimRequest& request, const char* name) {
    return request.form.value(QLatin1String(name)).toString();
}

// There are just two groups: a status other than "0", an empty one included, selects every card
// whose own status is not "0". A card with status "2" therefore counts as used or expired.
bool inGroup(const QVariantMap& card, const QString& status) {
    const bool valid = card.value(QStringLiteral("status")).toString() == QLatin1String("0");
    return status == QLatin1String("0") ? valid : !valid;
}

using Deleted = std::shared_ptr<QSet<QString>>;

// Every card of every account that is not deleted, with the servers' origins filled in.
QVariantList allCards(const DemoMall& mall, const QDate& today, const Deleted& deleted, qint64 uid = -1) {
    // Looked up on each call rather than when the routes are set up, so a changed origin shows in
    // the next reply.
    const QString web = EndpointTable::origin(EndpointTable::Server::Web);
    const QString image = EndpointTable::origin(EndpointTable::Server::Image);
    QVariantList cards;
    for (const qint64 account : mall.cardHolders()) {
        // A negative uid, the default, takes the cards of every holder; zero or more takes that
        // one account's.
        if (uid >= 0 && account != uid) continue;
        for (const QVariant& element : mall.cards(account, today)) {
            QVariantMap card = element.toMap();
            if (deleted->contains(card.value(QStringLiteral("id")).toString())) continue;
            // Only the card's own string fields are rewritten: other values keep their type, and
            // strings inside nested lists or maps stay as they are.
            for (auto it = card.begin(); it != card.end(); ++it)
                if (it.value().typeId() == QMetaType::QString)
                    it.value() = it.value()
                                     .toString()
                                     .replace(QLatin1String("{web}"), web)
                                     .replace(DemoMall::kImageOrigin, image);
            cards << card;
        }
    }
    return cards;
}

// The account's cards of the status group.
QVariantList cardsOf(const DemoMall& mall, const SimRequest& request, const QDate& today,
                     const Deleted& deleted) {
    const QString status = formField(request, "status");
    const qint64 uid = formField(request, "uid").toLongLong();
    // A missing or non-numeric uid reads as 0. Negative ones must stop here as well, because
    // allCards would take them to mean every account.
    if (uid <= 0) return {};
    QVariantList cards;
    for (const QVariant& element : allCards(mall, today, deleted, uid)) {
        const QVariantMap card = element.toMap();
        if (!inGroup(card, status)) continue;
        cards << card;
    }
    return cards;
}
} // namespace

void serve(const DemoMall& mall, AdvertServerSim* advert, const QDate& today) {
    // Four handlers copy this pointer, so they see one set and it lives as long as any of them.
    // Each call of serve starts with an empty set.
    const Deleted deleted = std::make_shared<QSet<QString>>();
    advert->route(QStringLiteral("POST"), advert->fullPath(QStringLiteral("user/card/list")),
                  [mall, advert, today, deleted](const SimRequest& request) {
                      QVariantList cards;
                      const QString merchant = formField(request, "cname");
                      for (const QVariant& card : cardsOf(mall, request, today, deleted))
                          if (merchant.isEmpty() ||
                              card.toMap().value(QStringLiteral("companyname")).toString() == merchant)
                              cards << card;
                      // A missing, zero or negative size or page number becomes 1, which also
                      // keeps the division below from dividing by zero.
                      const int size = qMax(1, formField(request, "pageSize").toInt());
                      const int pageNo = qMax(1, formField(request, "pageNo").toInt());
                      // The division is done in double so that a partly filled page counts: 7
                      // cards at size 3 give 2.33, rounded up to 3, and page 3 starts at index 6
                      // with one card. Without cards the total is 0 while pageNo still reads 1.
                      const int totalPage = qCeil(double(cards.size()) / size);
                      // A page past the end gets an empty list and its number back as asked. The
                      // start index is computed in 64 bits, since a large page number times the
                      // size could overflow an int.
                      const QVariantMap page{
                          {QStringLiteral("result"), cards.mid(qint64(pageNo - 1) * size, size)},
                          {QStringLiteral("pageNo"), pageNo},
                          {QStringLiteral("totalPage"), totalPage}};
                      return SimResponse::json(advert->successEnvelope(page));
                  });
    advert->route(QStringLiteral("POST"), advert->fullPath(QStringLiteral("seller/list")),
                  [mall, advert, today, deleted](const SimRequest& request) {
                      // The list keeps the order in which merchants first appear, which the hash
                      // alone would lose. Cards from A, B, A give A with 2, then B with 1.
                      QStringList names;
                      QHash<QString, int> counts;
                      for (const QVariant& card : cardsOf(mall, request, today, deleted)) {
                          const QString name = card.toMap().value(QStringLiteral("companyname")).toString();
                          // Must come before the increment, which inserts the name into the hash.
                          if (!counts.contains(name)) names << name;
                          ++counts[name];
                      }
                      QVariantList merchants;
                      for (const QString& name : names)
                          merchants << QVariantMap{{QStringLiteral("companyname"), name},
                                                   {QStringLiteral("num"), counts.value(name)}};
                      return SimResponse::json(advert->successEnvelope(merchants));
                  });
    advert->route(QStringLiteral("POST"), advert->fullPath(QStringLiteral("user/card/info")),
                  [mall, advert, today, deleted](const SimRequest& request) {
                      // A deleted card no longer comes out of allCards, so its id gets the same
                      // refusal as one that never existed.
                      const QString cid = formField(request, "cid");
                      for (const QVariant& card : allCards(mall, today, deleted))
                          if (card.toMap().value(QStringLiteral("id")).toString() == cid)
                              return SimResponse::json(advert->successEnvelope(card));
                      return SimResponse::json(advert->messageEnvelope(kUnknownCardCode, kUnknownCard));
                  });
    // The only route here registered as changing state; the others leave that argument at its
    // default.
    advert->route(
        QStringLiteral("POST"), advert->fullPath(QStringLiteral("user/card/dele")),
        [mall, advert, today, deleted](const SimRequest& request) {
            const QString cid = formField(request, "cid");
            for (const QVariant& card : allCards(mall, today, deleted))
                if (card.toMap().value(QStringLiteral("id")).toString() == cid) {
                    // Only an id found among the remaining cards is added, so unknown ids never
                    // enter the set and deleting the same card twice is refused the second time.
                    deleted->insert(cid);
                    return SimResponse::json(advert->messageEnvelope(ReplyEnvelope::Success, kDeleted));
                }
            return SimResponse::json(advert->messageEnvelope(kUnknownCardCode, kUnknownCard));
        },
        SimRoute::Effect::Changes);
    advert->route(QStringLiteral("POST"), advert->fullPath(QStringLiteral("seller/detial")),
                  [mall, advert](const SimRequest& request) {
                      // An empty map stands for an unknown merchant. The deleted set plays no
                      // part: a merchant can still be looked up after all its cards are deleted.
                      const QVariantMap seller = mall.seller(formField(request, "aduid"));
                      if (seller.isEmpty())
                          return SimResponse::json(
                              advert->messageEnvelope(kUnknownSellerCode, kUnknownSeller));
                      return SimResponse::json(advert->successEnvelope(seller));
                  });
}

} // namespace DemoCards
