/*
 * Answers the mall API's requests from demo data held in memory. screen() refuses a session that
 * is no longer current; defaultReply() strips the API prefix and compares the path with one
 * endpoint after another, handing the cart, checkout, service order and other service paths to
 * helpers and the rest to the base class. The order of these checks decides who answers a path
 * that several would take. The estate server tells which users exist, and without it no user is
 * known. Reviews added while running are kept apart from the mall's own and joined with them at
 * each request.
 */
#include "DemoMallServer.h"

#include "DemoEstateServer.h"
#include "DemoMallServices.h"
#include "net/EndpointTable.h"
#include "net/ReplyEnvelope.h"
#include "net/ServerPaths.h"
#include "platform/foundation/Clock.h"

namespace {
// A field of a form or JSON body, as text.
QString field(const SimRequest& request, const char* name) {
    const QString key = QLatin1String(name);
    // The form wins as soon as it holds the name, even with an empty value. A name in neither
    // place gives an empty text, which callers treat like a field that was not sent.
    if (request.form.contains(key)) return request.form.value(key).toString();
    return request.json.toMap().value(key).toString();
}

QVariantMap resultList(const QVariantList& records) {
    return {{QStringLiteral("resultList"), records}};
}
} // namespace

// A mall that cannot be loaded is replaced by a default-constructed one, so the server comes up
// all the same.
DemoMallServer::DemoMallServer(const DemoEstateServer* estate, QObject* parent)
    : DemoMallServer(DemoMall::load().value_or(DemoMall()), estate, parent) {}

// The helpers are built from the member m_mall and not from the parameter, which has been moved
// from by then. This needs m_mall to be declared ahead of them, since members are initialised in
// the order of their declaration.
DemoMallServer::DemoMallServer(DemoMall mall, const DemoEstateServer* estate, QObject* parent)
    : MallApiServerSim(parent)
    , m_mall(std::move(mall))
    , m_activities(DemoMall::readRoot().value_or(QVariantMap()), m_mall, Clock::now())
    , m_carts(m_mall)
    , m_checkout(m_mall, m_activities, Clock::now().toLocalTime().date())
    , m_serviceOrders(m_mall)
    , m_estate(estate)
    , m_startDay(Clock::now().toLocalTime().date()) {
    // Passed by address, so the carts work with this server's own m_activities and not with a
    // copy.
    m_carts.setActivities(&m_activities);
}

DemoMallServer::~DemoMallServer() = default;

std::optional<SimResponse> DemoMallServer::screen(const SimRequest& request) const {
    if (std::optional<SimResponse> screened = MallApiServerSim::screen(request)) return screened;
    const QString token = request.cookies.value(ServerPaths::MallTokenCookie).toString();
    if (token.isEmpty() || !m_estate) return std::nullopt;
    // Only a token that the estate lists as not current is refused here. One that it does not list
    // at all passes, as does a request without a token.
    for (const DemoEstateServer::Session& session : m_estate->sessions())
        if (session.token == token && !session.current)
            return SimResponse::json(messageEnvelope(ReplyEnvelope::LoginTakenOver, kLoginLostMessage));
    return std::nullopt;
}

bool DemoMallServer::knowsUser(const QVariant& userId) const {
    bool ok = false;
    // Going through text takes an id sent as a number or as a string. "12a" and an empty id clear
    // ok, and the estate is then not asked.
    const qint64 id = userId.toString().toLongLong(&ok);
    return ok && m_estate && m_estate->estate().account(id).has_value();
}

SimResponse DemoMallServer::defaultReply(const SimRequest& request) const {
    // The + 1 drops the slash after the prefix as well, so that the prefix followed by
    // "/products/search" is compared as "products/search".
    const QString path = request.path.mid(ServerPaths::MallApi.size() + 1);
    if (path == QLatin1String("advertisements")) {
        return SimResponse::json(successEnvelope(
            resultList(m_mall.adverts(field(request, "contentVillage"), field(request, "channelNum"),
                                      EndpointTable::origin(EndpointTable::Server::Web)))));
    }
    if (path == QLatin1String("advertisements/templates"))
        return SimResponse::json(successEnvelope(resultList(m_mall.templates(
            field(request, "contentVillage"), EndpointTable::origin(EndpointTable::Server::Web)))));
    if (path == QLatin1String("products/recommendation") &&
        field(request, "recommendType") == QLatin1String("interested")) {
        // With a product type: the village's products of that type (the product page's grid).
        const QString type = field(request, "productType");
        if (type.isEmpty())
            return SimResponse::json(
                successEnvelope(resultList(m_mall.interested(field(request, "villageId")))));
        DemoMall::ProductQuery query;
        query.villageId = field(request, "villageId");
        query.productTypeCode = type;
        // Only the "content" of the page is passed on, because this endpoint answers a bare list.
        // The query's start and count keep their defaults.
        return SimResponse::json(
            successEnvelope(resultList(m_mall.productPage(query).value(QStringLiteral("content")).toList())));
    }
    // A recommendType other than these three returns nothing here and goes on to the checks below.
    if (path == QLatin1String("products/recommendation")) {
        const QString kind = field(request, "recommendType");
        const QString vid = field(request, "villageId");
        if (kind == QLatin1String("recommend"))
            return SimResponse::json(successEnvelope(resultList(m_mall.recommended(vid))));
        if (kind == QLatin1String("new"))
            return SimResponse::json(successEnvelope(resultList(m_mall.weeklyNew(vid))));
        if (kind == QLatin1String("hot"))
            return SimResponse::json(
                successEnvelope(resultList(m_mall.hot(vid, field(request, "productType")))));
    }
    if (path == QLatin1String("products/productId")) {
        QVariantMap detail = m_mall.productDetail(field(request, "productId"), Clock::now().toLocalTime());
        // A product asked for in one of its promotions answers with the promotion's state now.
        QVariantMap entity = detail.value(QStringLiteral("productInfoEntity")).toMap();
        // toMap() gives a copy, so a change made by applyToDetail() reaches the answer only
        // through the insert.
        if (m_activities.applyToDetail(&entity, field(request, "activitiesId"), Clock::now()))
            detail.insert(QStringLiteral("productInfoEntity"), entity);
        // Refused with the carts' code and text, the same as for the specifications of an unknown
        // product below.
        if (detail.isEmpty())
            return SimResponse::json(
                messageEnvelope(DemoMallCarts::kRefusedCode, DemoMallCarts::kNoSuchProduct));
        return SimResponse::json(successEnvelope(QVariantMap{{QStringLiteral("resultMapList"), detail}}));
    }
    if (path == QLatin1String("activities/quota")) {
        // Read straight from the JSON body, because skuCode is a list and field() would turn it
        // into text.
        const QVariantMap body = request.json.toMap();
        if (!knowsUser(body.value(QStringLiteral("userId"))))
            return SimResponse::json(messageEnvelope(kUnknownUserCode, kUnknownUser));
        return SimResponse::json(successEnvelope(resultList(
            m_activities.quota(body.value(QStringLiteral("userId")).toString(),
                               body.value(QStringLiteral("activitiesId")).toString(),
                               body.value(QStringLiteral("skuCode")).toList()))));
    }
    if (path == QLatin1String("activities/goodGroup"))
        return SimResponse::json(
            successEnvelope(m_activities.goodGroup(field(request, "villageId"), Clock::now())));
    if (path == QLatin1String("activities/eightPM"))
        return SimResponse::json(successEnvelope(m_activities.eightPM(
            field(request, "villageId"), field(request, "activitiesType"), Clock::now())));
    if (path == QLatin1String("ci/merchant/merchant/has/recommend")) {
        const QVariantList merchants = m_mall.merchants(field(request, "vid"));
        // A pageNo that is missing, unreadable or below 1 counts as 1, and such a pageSize as 10.
        // With 23 merchants and a size of 10, page 3 starts at 20 and holds 3, and totalPage is
        // (23 + 9) / 10 = 3. No merchants still make one, empty, page. The offset is computed in
        // 64 bits so that a large pageNo does not overflow an int.
        const int pageNo = qMax(1, field(request, "pageNo").toInt());
        const int pageSize = field(request, "pageSize").toInt() > 0 ? field(request, "pageSize").toInt() : 10;
        const QVariantList page = merchants.mid(qint64(pageNo - 1) * pageSize, pageSize);
        const qsizetype totalPage = qMax<qsizetype>(1, (merchants.size() + pageSize - 1) / pageSize);
        return SimResponse::json(successEnvelope(
            QVariantMap{{QStringLiteral("result"), page}, {QStringLiteral("totalPage"), totalPage}}));
    }
    if (path == QLatin1String("ci/standard/service/category/recommend"))
        return SimResponse::json(successEnvelope(m_mall.serviceCategories()));
    if (path == QLatin1String("product/categories")) {
        return SimResponse::json(successEnvelope(QVariantMap{
            {QStringLiteral("typeList"), m_mall.categories(field(request, "productTypeParentsCode"))}}));
    }
    if (path == QLatin1String("productType/selectChildProductType"))
        return SimResponse::json(
            successEnvelope(m_mall.childCategories(field(request, "productTypeParentsCode"))));
    if (path == QLatin1String("shoppingCart/queryShoppingCartProductNum")) {
        const QString userId = field(request, "userId");
        if (!knowsUser(userId)) return SimResponse::json(messageEnvelope(kUnknownUserCode, kUnknownUser));
        return SimResponse::json(successEnvelope(
            QVariantMap{{QStringLiteral("result"),
                         m_carts.cartCount(userId.toLongLong(), field(request, "villageId"))}}));
    }
    if (DemoMallCarts::isCartPath(path)) {
        // namesUser() picks the cart paths whose user has to exist; the others go to the carts
        // unchecked.
        if (DemoMallCarts::namesUser(path) && !knowsUser(field(request, "userId")))
            return SimResponse::json(messageEnvelope(kUnknownUserCode, kUnknownUser));
        return m_carts.answer(path, request, *this);
    }
    if (path == QLatin1String("products/id/specifications")) {
        const QVariantMap found = m_mall.valueGroups(field(request, "productId"));
        if (found.isEmpty())
            return SimResponse::json(
                messageEnvelope(DemoMallCarts::kRefusedCode, DemoMallCarts::kNoSuchProduct));
        return SimResponse::json(successEnvelope(QVariantMap{{QStringLiteral("result"), found}}));
    }
    if (DemoMallCheckout::isCheckoutPath(path)) {
        // "merchant/agent" is the one checkout path that is answered without a known user.
        if (!knowsUser(field(request, "userId")) && path != QLatin1String("merchant/agent"))
            return SimResponse::json(messageEnvelope(kUnknownUserCode, kUnknownUser));
        // An empty answer is no refusal: the request goes on to the checks below.
        if (std::optional<SimResponse> answer = m_checkout.answer(path, request, *this, m_carts))
            return *answer;
    }
    if (DemoMallServiceOrders::isServiceOrderPath(path)) {
        // Only adding an order needs a known user; the other service order paths are passed on
        // without that check.
        if (path.endsWith(QLatin1String("/add")) && !knowsUser(field(request, "userId")))
            return SimResponse::json(messageEnvelope(kUnknownUserCode, kUnknownUser));
        return m_serviceOrders.answer(path, request, *this, m_carts);
    }
    if (path == QLatin1String("appraisal/product/page")) return reviewPage(request);
    // The services may decline with an empty answer, and only then is the product window tried. A
    // path that they take does not get there.
    if (std::optional<SimResponse> service = DemoMallServices::answer(path, request, m_mall, *this))
        return *service;
    if (path == QLatin1String("products") || path == QLatin1String("products/search"))
        return productPage(request);
    return MallApiServerSim::defaultReply(request);
}

// A window of the village's products: of a product type and activity ("products", in
// "resultMapList") or of a part of the name ("products/search", in "pageResultList").
SimResponse DemoMallServer::productPage(const SimRequest& request) const {
    const bool search = request.path.endsWith(QLatin1String("/search"));
    DemoMall::ProductQuery query;
    query.villageId = field(request, "villageId");
    query.type = field(request, "type");
    query.sort = field(request, "sort");
    // Text that is missing or no number reads as 0, so start becomes 0 and count becomes 1. The
    // upper limit holds too: a count of 500 gives 100.
    query.start = qMax(0, field(request, "start").toInt());
    query.count = qBound(1, field(request, "count").toInt(), 100);
    // Each path fills its own filters only, so a keyword sent to "products" has no effect, nor has
    // a product type sent to the search.
    if (search) {
        query.keyword = field(request, "keyword");
    } else {
        query.productTypeCode = field(request, "productTypeCode");
        query.activitiesId = field(request, "activitiesId");
    }
    const QString list = search ? QStringLiteral("pageResultList") : QStringLiteral("resultMapList");
    return SimResponse::json(successEnvelope(QVariantMap{{list, m_mall.productPage(query)}}));
}

// A window of a product's reviews of one grade ("appraisalStatus") by "start" and "count", with
// the counts of all three grades.
SimResponse DemoMallServer::reviewPage(const SimRequest& request) const {
    const QString productId = field(request, "productId");
    // An empty grade matches every added review. These go ahead of the mall's own, so that the
    // window below runs over both as one list.
    const auto reviews = [&](const QString& grade) {
        QVariantList list;
        for (const QVariant& review : m_addedReviews.value(productId))
            if (grade.isEmpty() ||
                review.toMap().value(QStringLiteral("appraisalStatus")).toString() == grade)
                list << review;
        // The day on which the server started, and not today's, is passed on, so the mall's
        // reviews are asked for with the same day in a run that goes past midnight.
        return list + m_mall.reviews(productId, grade, m_startDay);
    };
    // Counted over the whole list, whatever grade and window were asked for: with 3 good reviews
    // and 1 bad, a request for "BAD" still gets "GOOD" 3.
    const auto count = [&](const char* grade) { return reviews(QLatin1String(grade)).size(); };
    const QVariantList all = reviews(field(request, "appraisalStatus"));
    const int start = qMax(0, field(request, "start").toInt());
    const int window = qBound(1, field(request, "count").toInt(), 100);
    // A start past the end gives an empty "content" and no error, since mid() then returns an
    // empty list.
    const QVariantMap data{
        {QStringLiteral("page"), QVariantMap{{QStringLiteral("content"), all.mid(start, window)}}},
        {QStringLiteral("GOOD"), count("GOOD")},
        {QStringLiteral("middleNum"), count("MIDDLE")},
        {QStringLiteral("BAD"), count("BAD")}};
    return SimResponse::json(successEnvelope(data));
}

void DemoMallServer::addReview(const QString& productId, const QVariantMap& review) {
    // The first review of a product creates its list, and prepending keeps the newest first, the
    // order in which reviewPage() shows them.
    m_addedReviews[productId].prepend(review);
}

QString DemoMallServer::userName(const QString& userId) const {
    bool ok = false;
    const qint64 id = userId.toLongLong(&ok);
    if (!ok || !m_estate) return QString();
    const std::optional<DemoEstate::Account> account = m_estate->estate().account(id);
    // An empty name stands for three cases alike: the id is no number, there is no estate, or the
    // estate has no such account.
    return account ? account->username : QString();
}
