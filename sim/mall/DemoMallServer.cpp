/*
 * Answers the demo mall's API from a mall given at construction, passing carts, checkouts, service
 * orders and life services on to their own classes. screen turns away a token whose login is no
 * longer current. defaultReply cuts the API prefix off the path and tries its branches from top to
 * bottom; the first that returns wins, and the base class gets what is left. Branches that depend
 * on a user ask knowsUser, which looks the id up in the estate. declareServedPaths lists the
 * served paths apart from those branches, so the two have to be kept in step.
 */
#include "sim/mall/DemoMallServer.h"

#include "net/EndpointTable.h"
#include "net/MallProductFields.h"
#include "net/ReplyEnvelope.h"
#include "net/ServerPaths.h"
#include "platform/foundation/Clock.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/mall/DemoMallServices.h"

namespace {
// A field of a form or JSON body, as text.
QVariantMap resultList(const QVariantList& records) {
    // Adverts, recommendations and quotas share this shape: the records under one key instead of a
    // bare list.
    return {{QStringLiteral("resultList"), records}};
}

// A product's value groups and kinds as its promotion sells them: only the promotion's kind, with
// the values that make it up, at the promotion's price ("activitiesId", "activitiesProductPrice").
QVariantMap inPromotion(const QVariantMap& kinds, const QString& activitiesId,
                        const DemoMallActivities::Promotion& promotion) {
    QVariantList entries;
    QStringList codes;
    for (const QVariant& entry : kinds.value(MallProductFields::kEntries).toList()) {
        // Kinds with another "skuCode" are dropped, and their value codes with them, since the
        // codes gathered here decide which values survive below.
        if (entry.toMap().value(QStringLiteral("skuCode")).toString() != promotion.skuCode) continue;
        entries << entry;
        // "groupInfo" joins the codes of a kind's values with commas: "11,21" adds the two codes
        // 11 and 21.
        codes << entry.toMap().value(QStringLiteral("groupInfo")).toString().split(QLatin1Char(','));
    }
    // Each value is itself a list with its code first. With the codes 11 and 21, a group holding
    // 11 and 12 keeps only 11. A group left without values stays in the answer with an empty list.
    QVariantList groups;
    for (const QVariant& each : kinds.value(MallProductFields::kGroups).toList()) {
        QVariantMap group = each.toMap();
        QVariantList values;
        for (const QVariant& value : group.value(MallProductFields::kGroupValues).toList())
            if (codes.contains(value.toList().value(0).toString())) values << value;
        group.insert(MallProductFields::kGroupValues, values);
        groups << group;
    }
    // The map is built anew, so other keys of `kinds` do not carry over.
    return {{MallProductFields::kGroups, groups},
            {MallProductFields::kEntries, entries},
            {QStringLiteral("activitiesId"), activitiesId},
            {QStringLiteral("activitiesProductPrice"), promotion.price}};
}
} // namespace

// When the mall cannot be loaded, an empty one takes its place, so the server still starts.
DemoMallServer::DemoMallServer(const DemoEstateServer* estate, QObject* parent)
    : DemoMallServer(DemoMall::load().value_or(DemoMall()), estate, parent) {}

// `mall` is moved into m_mall, and the activities, carts, checkout and service orders are then
// built from the member, the checkout from m_activities too. Members are initialised in the order
// the class declares them, so m_mall must be declared ahead of those four and m_activities ahead
// of m_checkout. Missing root data gives the activities an empty map.
DemoMallServer::DemoMallServer(DemoMall mall, const DemoEstateServer* estate, QObject* parent)
    : MallApiServerSim(parent)
    , m_mall(std::move(mall))
    , m_activities(DemoMall::readRoot().value_or(QVariantMap()), m_mall, Clock::now())
    , m_carts(m_mall)
    , m_checkout(m_mall, m_activities, Clock::now().toLocalTime().date())
    , m_serviceOrders(m_mall)
    , m_estate(estate)
    , m_startDay(Clock::now().toLocalTime().date()) {
    // The carts get the address of a member, so it stays valid only as long as this server.
    m_carts.setActivities(&m_activities);
    declareServedPaths();
}

// The effect has to be set by hand for each path and cannot be read off its name:
// "shoppingCarts/total" is declared as a change.
void DemoMallServer::declareServedPaths() {
    using Effect = SimRoute::Effect;
    // The paths its answer below serves (each to a form or JSON POST), the carts', checkouts' and
    // service orders' with them, and what each does to what the mall keeps.
    const QList<QPair<QString, Effect>> served{
        {QStringLiteral("advertisements"), Effect::Reads},
        {QStringLiteral("advertisements/templates"), Effect::Reads},
        {QStringLiteral("products/recommendation"), Effect::Reads},
        {QStringLiteral("products/productId"), Effect::Reads},
        {QStringLiteral("activities/quota"), Effect::Reads},
        {QStringLiteral("activities/goodGroup"), Effect::Reads},
        {QStringLiteral("activities/eightPM"), Effect::Reads},
        {QStringLiteral("ci/merchant/merchant/has/recommend"), Effect::Reads},
        {QStringLiteral("ci/standard/service/category/recommend"), Effect::Reads},
        {QStringLiteral("product/categories"), Effect::Reads},
        {QStringLiteral("productType/selectChildProductType"), Effect::Reads},
        {QStringLiteral("shoppingCart/queryShoppingCartProductNum"), Effect::Reads},
        {QStringLiteral("products/id/specifications"), Effect::Reads},
        {QStringLiteral("appraisal/product/page"), Effect::Reads},
        {QStringLiteral("products"), Effect::Reads},
        {QStringLiteral("products/search"), Effect::Reads},
        // the carts
        {QStringLiteral("shoppingCarts"), Effect::Reads},
        {QStringLiteral("merchant/freight/view"), Effect::Reads},
        {QStringLiteral("ci/shopcart/cart/standard/list/merchant"), Effect::Reads},
        {QStringLiteral("shoppingCarts/total"), Effect::Changes},
        {QStringLiteral("shoppingCarts/increment"), Effect::Changes},
        {QStringLiteral("shoppingCart/updateSelected"), Effect::Changes},
        {QStringLiteral("shoppingCart/delShoppingCart"), Effect::Changes},
        {QStringLiteral("ci/shopcart/cart/standard/update/selected"), Effect::Changes},
        {QStringLiteral("ci/shopcart/cart/standard/add"), Effect::Changes},
        {QStringLiteral("ci/shopcart/cart/standard/delete"), Effect::Changes},
        {QStringLiteral("ci/shopcart/cart/standard/clear/merchant"), Effect::Changes},
        // checkouts and service orders
        {QStringLiteral("common/order/stamp/and/wallet"), Effect::Reads},
        {QStringLiteral("merchant/agent"), Effect::Reads},
        {QStringLiteral("orders/submit"), Effect::Changes},
        {QStringLiteral("ci/custom/order/submit"), Effect::Changes},
        {QStringLiteral("ci/order/standard/add"), Effect::Changes},
        {QStringLiteral("ci/order/standard/view"), Effect::Reads},
        // life services
        {DemoMallServices::kDetailPath, Effect::Reads},
        {DemoMallServices::kProductsPath, Effect::Reads},
        {DemoMallServices::kProductDetailPath, Effect::Reads},
        {DemoMallServices::kCategoriesPath, Effect::Reads},
        {DemoMallServices::kMerchantListPath, Effect::Reads},
    };
    // Declared for POST alone, as defaultReply treats other methods as unscripted.
    for (const auto& [path, effect] : served)
        declare(QStringLiteral("POST"), fullPath(path), effect);
}

DemoMallServer::~DemoMallServer() = default;

// The base class is asked first and its refusal stands. An empty result means that nothing here
// speaks against the request.
std::optional<SimResponse> DemoMallServer::screen(const SimRequest& request) const {
    if (std::optional<SimResponse> screened = MallApiServerSim::screen(request)) return screened;
    const QString token = request.cookies.value(ServerPaths::MallTokenCookie).toString();
    // Without a token or an estate there is no login to compare.
    if (token.isEmpty() || !m_estate) return std::nullopt;
    // Only a token the estate still lists under a session that is no longer current is refused
    // here. One that it does not list at all passes this check.
    for (const DemoEstateServer::Session& session : m_estate->sessions())
        if (session.token == token && !session.current)
            return SimResponse::json(messageEnvelope(ReplyEnvelope::LoginTakenOver, kLoginLostMessage));
    return std::nullopt;
}

// Takes a QVariant because the id may come from a form as text or from JSON as a number: 42 and
// "42" both look up account 42. Empty or non-numeric text fails the conversion, and without an
// estate no user is known.
bool DemoMallServer::knowsUser(const QVariant& userId) const {
    bool ok = false;
    const qint64 id = userId.toString().toLongLong(&ok);
    return ok && m_estate && m_estate->estate().account(id).has_value();
}

// Branch order matters where one path has several forms or where a helper may decline: a branch
// that does not return lets the request go on to the checks below it.
SimResponse DemoMallServer::defaultReply(const SimRequest& request) const {
    // The mall API server serves its paths to a form or JSON POST only.
    if (request.method != QLatin1String("POST")) return unscripted(request);
    // The extra character is the slash between the prefix and the path, so the names compared
    // below start without one.
    const QString path = request.path.mid(ServerPaths::MallApi.size() + 1);
    if (path == QLatin1String("advertisements")) {
        return SimResponse::json(successEnvelope(resultList(
            m_mall.adverts(request.formOrJsonField("contentVillage"), request.formOrJsonField("channelNum"),
                           EndpointTable::origin(EndpointTable::Server::Web)))));
    }
    if (path == QLatin1String("advertisements/templates"))
        return SimResponse::json(successEnvelope(resultList(m_mall.templates(
            request.formOrJsonField("contentVillage"), EndpointTable::origin(EndpointTable::Server::Web)))));
    // This kind has two forms, so it is settled before the general recommendation branch below.
    if (path == QLatin1String("products/recommendation") &&
        request.formOrJsonField("recommendType") == QLatin1String("interested")) {
        // With a product type: the village's products of that type (the product page's grid).
        const QString type = request.formOrJsonField("productType");
        if (type.isEmpty())
            return SimResponse::json(
                successEnvelope(resultList(m_mall.interested(request.formOrJsonField("villageId")))));
        // Goes through the same query as the product pages, but only the "content" of the page is
        // passed on, because this path answers a plain list without paging details.
        DemoMall::ProductQuery query;
        query.villageId = request.formOrJsonField("villageId");
        query.productTypeCode = type;
        return SimResponse::json(
            successEnvelope(resultList(m_mall.productPage(query).value(QStringLiteral("content")).toList())));
    }
    // Another "recommendType" matches none of the tests and leaves the branch without an answer,
    // moving on to the later checks instead of getting an empty list.
    if (path == QLatin1String("products/recommendation")) {
        const QString kind = request.formOrJsonField("recommendType");
        const QString vid = request.formOrJsonField("villageId");
        if (kind == QLatin1String("recommend"))
            return SimResponse::json(successEnvelope(resultList(m_mall.recommended(vid))));
        if (kind == QLatin1String("new"))
            return SimResponse::json(successEnvelope(resultList(m_mall.weeklyNew(vid))));
        if (kind == QLatin1String("hot"))
            return SimResponse::json(
                successEnvelope(resultList(m_mall.hot(vid, request.formOrJsonField("productType")))));
    }
    if (path == QLatin1String("products/productId")) {
        QVariantMap detail =
            m_mall.productDetail(request.formOrJsonField("productId"), Clock::now().toLocalTime());
        // A product asked for in one of its promotions answers with the promotion's state now.
        QVariantMap entity = detail.value(QStringLiteral("productInfoEntity")).toMap();
        // `entity` is a copy, so what the promotion changes in it reaches the answer only through
        // the insert.
        if (m_activities.applyToDetail(&entity, request.formOrJsonField("activitiesId"), Clock::now()))
            detail.insert(QStringLiteral("productInfoEntity"), entity);
        // An empty detail is how an unknown product shows.
        if (detail.isEmpty())
            return SimResponse::json(
                messageEnvelope(DemoMallCarts::kRefusedCode, DemoMallCarts::kNoSuchProduct));
        return SimResponse::json(successEnvelope(QVariantMap{{QStringLiteral("resultMapList"), detail}}));
    }
    if (path == QLatin1String("activities/quota")) {
        // Read from the JSON body alone, because "skuCode" is a list here and not a single text
        // field.
        const QVariantMap body = request.json.toMap();
        // A body without "userId" ends here too, since empty text is not a valid id.
        if (!knowsUser(body.value(QStringLiteral("userId"))))
            return SimResponse::json(messageEnvelope(kUnknownUserCode, kUnknownUser));
        return SimResponse::json(successEnvelope(
            resultList(m_activities.quota(body.value(QStringLiteral("userId")).toString(),
                                          body.value(QStringLiteral("activitiesId")).toString(),
                                          body.value(QStringLiteral("skuCode")).toList()))));
    }
    if (path == QLatin1String("activities/goodGroup"))
        return SimResponse::json(
            successEnvelope(m_activities.goodGroup(request.formOrJsonField("villageId"), Clock::now())));
    if (path == QLatin1String("activities/eightPM"))
        return SimResponse::json(successEnvelope(m_activities.eightPM(
            request.formOrJsonField("villageId"), request.formOrJsonField("activitiesType"), Clock::now())));
    if (path == QLatin1String("ci/merchant/merchant/has/recommend")) {
        const QVariantList merchants = m_mall.merchants(request.formOrJsonField("vid"));
        // Pages count from 1; a missing, zero or negative number means the first page, and a size
        // that is not positive means 10.
        const int pageNo = qMax(1, request.formOrJsonField("pageNo").toInt());
        const int pageSize = request.formOrJsonField("pageSize").toInt() > 0
                                 ? request.formOrJsonField("pageSize").toInt()
                                 : 10;
        // The product is computed in 64 bits so that a large page number cannot overflow an int. A
        // start beyond the end gives an empty page.
        const QVariantList page = merchants.mid(qint64(pageNo - 1) * pageSize, pageSize);
        // Rounds up: 23 merchants in pages of 10 give (23 + 9) / 10 = 3 pages, the last with 3
        // entries. With no merchants the division gives 0, which is raised to 1.
        const qsizetype totalPage = qMax<qsizetype>(1, (merchants.size() + pageSize - 1) / pageSize);
        return SimResponse::json(successEnvelope(
            QVariantMap{{QStringLiteral("result"), page}, {QStringLiteral("totalPage"), totalPage}}));
    }
    if (path == QLatin1String("ci/standard/service/category/recommend"))
        return SimResponse::json(successEnvelope(m_mall.serviceCategories()));
    if (path == QLatin1String("product/categories")) {
        return SimResponse::json(successEnvelope(
            QVariantMap{{QStringLiteral("typeList"),
                         m_mall.categories(request.formOrJsonField("productTypeParentsCode"))}}));
    }
    if (path == QLatin1String("productType/selectChildProductType"))
        return SimResponse::json(
            successEnvelope(m_mall.childCategories(request.formOrJsonField("productTypeParentsCode"))));
    // Answered here, ahead of the general cart check, from the count the carts keep for this user
    // and village.
    if (path == QLatin1String("shoppingCart/queryShoppingCartProductNum")) {
        const QString userId = request.formOrJsonField("userId");
        if (!knowsUser(userId)) return SimResponse::json(messageEnvelope(kUnknownUserCode, kUnknownUser));
        return SimResponse::json(successEnvelope(
            QVariantMap{{QStringLiteral("result"),
                         m_carts.cartCount(userId.toLongLong(), request.formOrJsonField("villageId"))}}));
    }
    if (DemoMallCarts::isCartPath(path)) {
        // Only cart paths that carry a user are checked for one; the others would fail knowsUser
        // for lack of an id.
        if (DemoMallCarts::namesUser(path) && !knowsUser(request.formOrJsonField("userId")))
            return SimResponse::json(messageEnvelope(kUnknownUserCode, kUnknownUser));
        return m_carts.answer(path, request, *this);
    }
    if (path == QLatin1String("products/id/specifications")) {
        const QString productId = request.formOrJsonField("productId");
        // As with the product detail, an empty result stands for an unknown product, so it is
        // tested before a promotion is applied.
        QVariantMap found = m_mall.valueGroups(productId);
        if (found.isEmpty())
            return SimResponse::json(
                messageEnvelope(DemoMallCarts::kRefusedCode, DemoMallCarts::kNoSuchProduct));
        // Asked in a running promotion of the product: what the promotion sells.
        const QString activitiesId = request.formOrJsonField("activitiesId");
        const std::optional<DemoMallActivities::Promotion> promotion =
            m_activities.promotion(activitiesId, productId, QString(), Clock::now());
        // Only a promotion in the state "has_begun" narrows the choice. In another state, or with
        // no promotion found, the product answers with all its value groups and kinds.
        if (promotion && promotion->state == QLatin1String("has_begun"))
            found = inPromotion(found, activitiesId, *promotion);
        return SimResponse::json(successEnvelope(QVariantMap{{QStringLiteral("result"), found}}));
    }
    if (DemoMallCheckout::isCheckoutPath(path)) {
        // "merchant/agent" is the one checkout path answered without a known user.
        if (!knowsUser(request.formOrJsonField("userId")) && path != QLatin1String("merchant/agent"))
            return SimResponse::json(messageEnvelope(kUnknownUserCode, kUnknownUser));
        // The checkout may decline by returning nothing, and the request then goes on to the
        // checks below.
        if (std::optional<SimResponse> answer = m_checkout.answer(path, request, *this, m_carts))
            return *answer;
    }
    if (DemoMallServiceOrders::isServiceOrderPath(path)) {
        // Only adding an order needs a known user; the other service order paths skip this check.
        if (path.endsWith(QLatin1String("/add")) && !knowsUser(request.formOrJsonField("userId")))
            return SimResponse::json(messageEnvelope(kUnknownUserCode, kUnknownUser));
        return m_serviceOrders.answer(path, request, *this, m_carts);
    }
    if (path == QLatin1String("appraisal/product/page")) return reviewPage(request);
    // The life services recognise their own paths and return nothing for others, so this call can
    // stand in the chain without a path test.
    if (std::optional<SimResponse> service = DemoMallServices::answer(path, request, m_mall, *this))
        return *service;
    if (path == QLatin1String("products") || path == QLatin1String("products/search"))
        return productPage(request);
    // Reached by unknown paths and by known ones whose branch gave no answer.
    return MallApiServerSim::defaultReply(request);
}

// A window of the village's products: of a product type and activity ("products", in
// "resultMapList") or of a part of the name ("products/search", in "pageResultList").
SimResponse DemoMallServer::productPage(const SimRequest& request) const {
    // Tested on the full path; plain "products" lacks this ending, so one flag tells the two paths
    // apart.
    const bool search = request.path.endsWith(QLatin1String("/search"));
    DemoMall::ProductQuery query;
    query.villageId = request.formOrJsonField("villageId");
    query.type = request.formOrJsonField("type");
    query.sort = request.formOrJsonField("sort");
    // Missing or non-numeric numbers read as 0: such a start means the beginning, and such a count
    // is raised to 1, so one product is asked for. A count of 250 is cut to 100.
    query.start = qMax(0, request.formOrJsonField("start").toInt());
    query.count = qBound(1, request.formOrJsonField("count").toInt(), 100);
    // Each path fills only its own filters, so a "keyword" sent to "products" has no effect, nor
    // has a "productTypeCode" sent to the search.
    if (search) {
        query.keyword = request.formOrJsonField("keyword");
    } else {
        query.productTypeCode = request.formOrJsonField("productTypeCode");
        query.activitiesId = request.formOrJsonField("activitiesId");
    }
    const QString list = search ? QStringLiteral("pageResultList") : QStringLiteral("resultMapList");
    return SimResponse::json(successEnvelope(QVariantMap{{list, m_mall.productPage(query)}}));
}

// A window of a product's reviews of one grade ("appraisalStatus") by "start" and "count", with
// the counts of all three grades.
SimResponse DemoMallServer::reviewPage(const SimRequest& request) const {
    const QString productId = request.formOrJsonField("productId");
    // Joins the reviews added while running with the mall's own, the added ones in front. An empty
    // grade lets every added review through.
    const auto reviews = [&](const QString& grade) {
        QVariantList list;
        for (const QVariant& review : m_addedReviews.value(productId))
            if (grade.isEmpty() ||
                review.toMap().value(QStringLiteral("appraisalStatus")).toString() == grade)
                list << review;
        // The day the server started is passed, not today, so the mall's reviews are worked out
        // from the same day on each call even when the clock moves past midnight.
        return list + m_mall.reviews(productId, grade, m_startDay);
    };
    // Each count builds the joined list for its grade again, so it covers added reviews and
    // depends neither on the window nor on the grade asked for. With 2 added and 5 stored "GOOD"
    // reviews, "GOOD" is 7 even when the page shows "BAD" ones.
    const auto count = [&](const char* grade) { return reviews(QLatin1String(grade)).size(); };
    const QVariantList all = reviews(request.formOrJsonField("appraisalStatus"));
    // A start past the last review gives an empty "content" while the counts stay as they are.
    const int start = qMax(0, request.formOrJsonField("start").toInt());
    const int window = qBound(1, request.formOrJsonField("count").toInt(), 100);
    // The keys do not follow one pattern: the "MIDDLE" count goes out as "middleNum", the other
    // two under the grade's own name.
    const QVariantMap data{
        {QStringLiteral("page"), QVariantMap{{QStringLiteral("content"), all.mid(start, window)}}},
        {QStringLiteral("GOOD"), count("GOOD")},
        {QStringLiteral("middleNum"), count("MIDDLE")},
        {QStringLiteral("BAD"), count("BAD")}};
    return SimResponse::json(successEnvelope(data));
}

// Put in front, so the newest review comes first on the page. The first review of a product
// creates its list. They are held in memory beside the mall's data, which stays unchanged.
void DemoMallServer::addReview(const QString& productId, const QVariantMap& review) {
    m_addedReviews[productId].prepend(review);
}

// Non-numeric id, no estate and unknown account all give an empty name, so a caller cannot tell
// these cases apart.
QString DemoMallServer::userName(const QString& userId) const {
    bool ok = false;
    const qint64 id = userId.toLongLong(&ok);
    if (!ok || !m_estate) return QString();
    const std::optional<DemoEstate::Account> account = m_estate->estate().account(id);
    return account ? account->username : QString();
}
