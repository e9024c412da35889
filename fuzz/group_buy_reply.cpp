// The group buy ("activities/goodGroup": "data"."activitiesCommodityResultList") and the 8 pm sale
// ("activities/eightPM": the first of "data"."productAcitvitiesInfoList") as the mall's group-buy
// page reads them (LSJuHuaSuanCore::handleReply), each on its page made once as a resident opens
// it: the lists and their countdowns, the header's strips and clock, every row as the table shows
// it (LSHaoTuanCell, LSWanEightCell), then the seconds the page's timer counts. The first byte
// chooses the promotion (its value modulo 2: "0" the group buy, "1" the 8 pm sale in the corpus)
// and the seconds counted ((its value / 2) modulo 4); the rest is the body.
// Whatever the body, nothing crashes, and: a reply that is not an accepted list leaves no rows; an
// accepted group buy gives a row and a countdown per entry, an 8 pm sale a row per product of its
// first entry, with a countdown; the countdowns stay one per row as the seconds go; the clock shows
// whole numbers. After each input the page reads a refusal, which takes its rows away.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/home/LSJuHuaSuanController.h"
#include "net/FailedRequest.h"
#include "platform/foundation/Values.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

namespace {
using Core = LSJuHuaSuanCore;

QVariantMap product(const QString& id, const QVariant& state, const QVariant& serviceTime,
                    const QVariant& start, const QVariant& end) {
    return {{QStringLiteral("productId"), id},
            {QStringLiteral("activitiesId"), QStringLiteral("tg1")},
            {QStringLiteral("activitiesProductName"), QStringLiteral("徐香猕猴桃")},
            {QStringLiteral("activitiesProductPrice"), 1990},
            {QStringLiteral("activitiesMarketPrice"), 2690},
            {QStringLiteral("activitiesAllNumber"), 40},
            {QStringLiteral("activitiesBuyNumber"), 31},
            {QStringLiteral("listImg"), QStringLiteral("/mall/product-kiwi.png")},
            {QStringLiteral("activitiesProductState"), state},
            {QStringLiteral("serviceTime"), serviceTime},
            {QStringLiteral("productStartTime"), start},
            {QStringLiteral("productEndTime"), end}};
}

QVariantMap eightSale(const QVariant& state, const QVariant& serviceTime, const QVariant& start,
                      const QVariant& end, const QVariantList& products) {
    return {
        {QStringLiteral("productAcitvitiesInfoList"),
         QVariantList{QVariantMap{{QStringLiteral("productActivities"),
                                   QVariantMap{{QStringLiteral("activitiesId"), QStringLiteral("wbd1")},
                                               {QStringLiteral("activitiesState"), state},
                                               {QStringLiteral("serviceTime"), serviceTime},
                                               {QStringLiteral("activitiesStartTime"), start},
                                               {QStringLiteral("activitiesEndTime"), end},
                                               {QStringLiteral("ifAddShoppingCart"), QStringLiteral("Y")}}},
                                  {QStringLiteral("productActivitiesCommodityList"), products}}}}};
}

QByteArray input(int choice, const QByteArray& body) {
    return QByteArray::number(choice) + body;
}

// The two pages, made once as the mall opens them, with their own timers stopped: the input's
// seconds are counted by the target, so that a finding replays the same.
struct Pages {
    Pages() {
        for (int state : {Core::kHaoTuan, Core::kEight})
            pages[state] = new LSJuHuaSuanController(state == Core::kEight);
        MallReplies::openPages({pages[0], pages[1]});
        for (Core* page : pages) {
            if (page->timer()) page->timer()->stop();
            page->handleReply(page->currentState(), refusal(), {});
        }
    }
    static QVariant refusal() {
        return *Fuzz::decodedReply(MallReplies::refusal(300, QStringLiteral("暂无活动")));
    }

    Core* pages[2] = {};
};

bool wholeNumber(const QString& text) {
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}
} // namespace

NW_FUZZ_SEEDS {
    using MallReplies::envelope;
    const QString now = QStringLiteral("2026-12-16 10:00:00");
    return {
        input(0,
              envelope(QVariantMap{
                  {QStringLiteral("activitiesCommodityResultList"),
                   QVariantList{product("p1", "has_begun", now, "2026-12-16 09:00:00", "2026-12-16 10:00:02"),
                                product("p2", "not_start", now, "2026-12-16 10:00:01", "2026-12-16 11:00:00"),
                                product("p3", "has_ended", now, now, now)}}})),
        input(2 * 3,
              envelope(QVariantMap{{QStringLiteral("activitiesCommodityResultList"),
                                    QVariantList{product("p4", 7, 1e300, -1, QVariant::fromValue(nullptr)),
                                                 QStringLiteral("not a product")}}})),
        input(1 + 2 * 2,
              envelope(eightSale("not_start", now, "2026-12-16 10:00:01", "2026-12-16 10:00:03",
                                 {product("p5", "", now, now, now), product("p6", "", now, now, now)}))),
        input(1 + 2 * 3, envelope(eightSale("has_begun", now, "2026-12-16 09:00:00", "2026-12-16 10:00:01",
                                            {product("p7", "", now, now, now)}))),
        input(1, envelope(eightSale("has_ended", "x", QVariant(), 3, {}))),
        input(1, envelope(QVariantMap{{QStringLiteral("productAcitvitiesInfoList"), QVariantList{}}})),
        input(0, envelope(QStringLiteral("not a dictionary"))),
        input(0, MallReplies::refusal(400, QStringLiteral("请重新登录")))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    MallReplies::setUpOnce();
    static Pages* pages = new Pages;
    const auto loadsEnded = qScopeGuard(Fuzz::endPictureLoads);
    const int choice = quint8(data[0]);
    const unsigned state = choice % 2 == 0 ? Core::kHaoTuan : Core::kEight;
    const int seconds = (choice / 2) % 4;
    const std::optional<QVariant> reply = Fuzz::decodedReply(Fuzz::bytes(data + 1, size - 1));
    if (!reply) return 0;
    Core* page = pages->pages[state];

    page->handleReply(state, *reply, {});
    const QVariant body = reply->toMap().value(ReplyEnvelope::Data);
    const bool accepted = ReplyEnvelope::code(*reply) == ReplyEnvelope::Success;
    const QVariant list =
        body.toMap().value(state == Core::kEight ? QStringLiteral("productAcitvitiesInfoList")
                                                 : QStringLiteral("activitiesCommodityResultList"));
    const bool shown = accepted && body.typeId() == QMetaType::QVariantMap &&
                       list.typeId() == QMetaType::QVariantList && !list.toList().isEmpty();
    if (state == Core::kHaoTuan) {
        FUZZ_CHECK(page->dataArrForHaoTuan() == (shown ? list.toList() : QVariantList()));
        FUZZ_CHECK(page->dataArrForHaoTuanTimer().size() == page->dataArrForHaoTuan().size());
    } else if (shown) {
        FUZZ_CHECK(page->dataArrForEight() ==
                   Values::list(list.toList().constFirst().toMap(), "productActivitiesCommodityList"));
        FUZZ_CHECK(page->dataDicForEight().has_value());
    } else if (accepted && body.typeId() == QMetaType::QVariantMap) {
        FUZZ_CHECK(page->dataArrForEight().isEmpty());
    }
    FUZZ_CHECK(MallReplies::showEveryRow(page->tableView(), page));

    for (int i = 0; i < seconds; ++i) {
        page->handleTimer();
        FUZZ_CHECK(page->dataArrForHaoTuanTimer().size() == page->dataArrForHaoTuan().size());
        FUZZ_CHECK(MallReplies::showEveryRow(page->tableView(), page));
    }
    for (const QLabel* clock : {page->hourLabel(), page->minLabel(), page->secondLabel()})
        FUZZ_CHECK(clock->text().isEmpty() || wholeNumber(clock->text()));

    // Back to no rows for the next input.
    page->handleReply(state, Pages::refusal(), {});
    FUZZ_CHECK(page->numberOfRowsInSection(page->tableView(), 0) == 0);
    Fuzz::drainEvents();
    return 0;
}
