/*
 * Finds the table row that tells the request layer whether a request reads or changes something
 * and whose answer it brings. A URL goes through forUrl, which has below strip a role's address
 * from it and hands the remaining path to find; find walks the rows in order and compares paths
 * through matches. Gateway commands and door frames have no URL here, so their rows are reached
 * through find. The rows are built once, on first use, and stay unchanged, so a returned pointer
 * may be kept and is not the caller's to delete.
 */
#include "RequestTable.h"

#include "EndpointTable.h"
#include "ServerPaths.h"

#include <QHash>
#include <optional>

namespace RequestTable {

namespace {

using R = Role;
using K = Kind;
using A = AnswerFor;

// Each row follows the order of Row's fields. Paths carry no leading slash, because below cuts it
// off: a row written as "/user/login" would not equal the "user/login" it is compared with. The
// AnswerFor has to fit the fields the request sends, since RequestRule::checkScope compares the
// two: a request naming a house on an Account row logs a warning, and so does one naming neither
// village nor house on a Village row.
QList<Row> makeRows() {
    // Rows are searched first to last, so one with an empty method hides a later one of the same
    // role and path, and a fixed path has to precede a "{}" pattern of its role and method that
    // would also fit it. The same path may mean different things under different roles:
    // "shoppingCarts" is a read on the mall API server, while on the mall REST server its POST,
    // PATCH and DELETE are acts and its GET has no row.
    return {
        // --- base server: account ---
        {R::Base, {}, "user/login", K::UngatedAct, A::None},
        {R::Base, {}, "user/register", K::UngatedAct, A::None},
        {R::Base, {}, "user/verify", K::UngatedAct, A::Account},
        {R::Base, {}, "user/fgt/pwd", K::UngatedAct, A::None},
        {R::Base, {}, "user/update/phone/code", K::UngatedAct, A::Account},
        {R::Base, {}, "user/phone/update", K::Act, A::Account},
        {R::Base, {}, "user/check/pwd", K::Read, A::Account},
        {R::Base, {}, "user/update/pwd", K::Act, A::Account},
        {R::Base, {}, "user/alias/update", K::Act, A::Account},
        {R::Base, {}, "user/check/username", K::Read, A::None},
        {R::Base, {}, "user/edit/base", K::Act, A::Account},
        {R::Base, {}, "user/head/update", K::Act, A::Account},
        {R::Base, {}, "app/update/sex", K::Act, A::Account},
        {R::Base, {}, "user/req/info", K::Read, A::Account},
        {R::Base, {}, "user/img/dl", K::Read, A::None},
        {R::Base, {}, "img/url", K::Read, A::None},
        // villages, houses and binding
        {R::Base, {}, "village/nearby", K::Read, A::None},
        {R::Base, {}, "village/search", K::Read, A::None},
        {R::Base, {}, "village/struct", K::Read, A::Named},
        {R::Base, {}, "village/struct/load", K::Read, A::None},
        {R::Base, {}, "owner/bind/info", K::Read, A::Named},
        {R::Base, {}, "verify/code", K::UngatedAct, A::Named},
        {R::Base, {}, "user/bind/verify", K::UngatedAct, A::Named},
        {R::Base, {}, "user/bind", K::Act, A::Named},
        {R::Base, {}, "user/unbind", K::Act, A::Account},
        {R::Base, {}, "invite/code", K::UngatedAct, A::Named},
        {R::Base, {}, "invite/bind", K::Act, A::Account},
        {R::Base, {}, "user/req/binds", K::Read, A::Account},
        {R::Base, {}, "owner/audit/info", K::Read, A::Account},
        {R::Base, {}, "upload/owner/info", K::Act, A::Named},
        // property services, messages and feedback
        {R::Base, {}, "user/msg/load", K::Read, A::Named},
        {R::Base, {}, "msg/check/news", K::Read, A::Village},
        {R::Base, {}, "user/votes/load", K::Read, A::Named},
        {R::Base, {}, "user/vote/sub", K::Act, A::Named},
        {R::Base, {}, "user/ser/load", K::Read, A::Named},
        {R::Base, {}, "user/ser/sub", K::Act, A::Named},
        {R::Base, {}, "advice/load", K::Read, A::Account},
        {R::Base, {}, "advice/add", K::Act, A::Named},
        {R::Base, {}, "other/feedback", K::Act, A::Account},
        {R::Base, {}, "feedback/list", K::Read, A::Account},
        {R::Base, {}, "feedback/detail", K::Read, A::Account},
        {R::Base, {}, "feedback/delete", K::Act, A::Account},
        {R::Base, {}, "notice/newest", K::Read, A::None},
        {R::Base, {}, "load/ad/app", K::Read, A::Village},
        {R::Base, {}, "load/village/contacts", K::Read, A::Named},
        {R::Base, {}, "islast", K::Read, A::None},
        // doors: the door lists name their village themselves (the home tab loads every bound
        // village's after a login), so their answer is that village's whichever is selected
        {R::Base, {}, "user/village/devs", K::Read, A::Named},
        {R::Base, {}, "user/opendoor/req", K::Read, A::Account},
        {R::Base, {}, "user/opendoor/sub", K::UngatedAct, A::Named},

        // --- smart-home branch and cloud ---
        {R::SmartHome, {}, "record/load", K::Read, A::House},
        {R::Cloud, {}, "query", K::Read, A::House},

        // --- advert and wallet server ---
        {R::Advert, {}, "cash/total", K::Read, A::Account},
        {R::Advert, {}, "cash/paycode", K::Read, A::Account},
        {R::Advert, {}, "cash/record", K::Read, A::Account},
        {R::Advert, {}, "user/card/list", K::Read, A::Account},
        {R::Advert, {}, "user/card/info", K::Read, A::Account},
        {R::Advert, {}, "user/card/dele", K::Act, A::Account},
        {R::Advert, {}, "seller/list", K::Read, A::Account},
        {R::Advert, {}, "seller/detial", K::Read, A::None},

        // --- mall API server: the home and promotions, for the selected village ---
        {R::MallApi, {}, "advertisements", K::Read, A::VillageOnly},
        {R::MallApi, {}, "advertisements/templates", K::Read, A::VillageOnly},
        {R::MallApi, {}, "products/recommendation", K::Read, A::VillageOnly},
        {R::MallApi, {}, "activities/eightPM", K::Read, A::VillageOnly},
        {R::MallApi, {}, "activities/goodGroup", K::Read, A::VillageOnly},
        {R::MallApi, {}, "activities/quota", K::Read, A::Village},
        {R::MallApi, {}, "product/getjphdActivitiesProductList", K::Read, A::Village},
        {R::MallApi, {}, "ci/merchant/merchant/has/recommend", K::Read, A::VillageOnly},
        {R::MallApi, {}, "ci/standard/service/category/recommend", K::Read, A::Village},
        {R::MallApi, {}, "ci/standard/service/category/load/all", K::Read, A::None},
        {R::MallApi, {}, "ci/merchant/servicemerchant/api/list", K::Read, A::Village},
        {R::MallApi, {}, "member/userCenterData", K::Read, A::Village},
        {R::MallApi, {}, "shoppingCart/queryShoppingCartProductNum", K::Read, A::Village},
        // the catalogue
        {R::MallApi, {}, "product/categories", K::Read, A::None},
        {R::MallApi, {}, "productType/selectChildProductType", K::Read, A::None},
        {R::MallApi, {}, "product/getProductListByProductClass", K::Read, A::None},
        {R::MallApi, {}, "products", K::Read, A::VillageOnly},
        {R::MallApi, {}, "products/search", K::Read, A::Village},
        {R::MallApi, {}, "products/productId", K::Read, A::None},
        {R::MallApi, {}, "products/id/specifications", K::Read, A::None},
        {R::MallApi, {}, "ci/merchant/servicemerchant/api/load/one", K::Read, A::None},
        {R::MallApi, {}, "ci/standard/service/product/category/merchant", K::Read, A::VillageOnly},
        {R::MallApi, {}, "ci/standard/service/product/load/one", K::Read, A::None},
        {R::MallApi, {}, "service/servicemerchant/user/comments", K::Read, A::Account},
        {R::MallApi, {}, "appraisal/product/page", K::Read, A::None},
        {R::MallApi, {}, "merchant/agent", K::Read, A::VillageOnly},
        {R::MallApi, {}, "merchant/freight/view", K::Read, A::VillageOnly},
        {R::MallApi, {}, "ci/region/load/kids", K::Read, A::None},
        {R::MallApi, {}, "ci/village/loadbycounty", K::Read, A::None},
        // the cart
        {R::MallApi, {}, "shoppingCarts", K::Read, A::Village},
        {R::MallApi, {}, "shoppingCarts/total", K::Act, A::Village},
        {R::MallApi, {}, "shoppingCarts/increment", K::Act, A::Account},
        {R::MallApi, {}, "shoppingCart/delShoppingCart", K::Act, A::Account},
        {R::MallApi, {}, "shoppingCart/updateSelected", K::Act, A::Account},
        {R::MallApi, {}, "ci/shopcart/cart/standard/list/merchant", K::Read, A::Village},
        {R::MallApi, {}, "ci/shopcart/cart/standard/add", K::Act, A::Village},
        {R::MallApi, {}, "ci/shopcart/cart/standard/delete", K::Act, A::Account},
        {R::MallApi, {}, "ci/shopcart/cart/standard/clear/merchant", K::Act, A::Village},
        {R::MallApi, {}, "ci/shopcart/cart/standard/update/selected", K::Act, A::Account},
        // orders, refunds and payment
        {R::MallApi, {}, "orders/submit", K::Act, A::Village},
        {R::MallApi, {}, "orders/cancel", K::Act, A::Account},
        {R::MallApi, {}, "orders/confirm", K::Act, A::Account},
        {R::MallApi, {}, "orders/id", K::Act, A::Account},
        {R::MallApi, {}, "productOrders", K::Read, A::Account},
        {R::MallApi, {}, "productOrders/id", K::Read, A::Account},
        {R::MallApi, {}, "ci/order/standard/add", K::Act, A::Village},
        {R::MallApi, {}, "ci/order/standard/app/list", K::Read, A::Account},
        {R::MallApi, {}, "ci/order/standard/view", K::Read, A::Account},
        {R::MallApi, {}, "ci/order/standard/cancel", K::Act, A::Account},
        {R::MallApi, {}, "ci/order/standard/confirm", K::Act, A::Account},
        {R::MallApi, {}, "ci/order/standard/delete", K::Act, A::Account},
        {R::MallApi, {}, "ci/order/standard/comment", K::Act, A::Account},
        {R::MallApi, {}, "ci/order/cancel", K::Act, A::Account},
        {R::MallApi, {}, "ci/order/delete", K::Act, A::Account},
        {R::MallApi, {}, "ci/custom/order/submit", K::Act, A::Village},
        {R::MallApi, {}, "service/custom/order/app", K::Read, A::Account},
        {R::MallApi, {}, "ci/service/refund/apply", K::Act, A::Account},
        {R::MallApi, {}, "ci/service/refund/view", K::Read, A::Account},
        {R::MallApi, {}, "common/order/o2o/comfirm", K::Act, A::Account},
        {R::MallApi, {}, "common/order/o2o/refund", K::Act, A::Account},
        {R::MallApi, {}, "common/order/view/refund", K::Read, A::Account},
        {R::MallApi, {}, "common/order/stamp/and/wallet", K::Read, A::Village},
        {R::MallApi, {}, "pay/interface", K::UngatedAct, A::Account},
        {R::MallApi, {}, "pay/alipay", K::UngatedAct, A::Account},
        // reviews, messages, addresses
        {R::MallApi, {}, "appraisal/user/page", K::Read, A::Account},
        {R::MallApi, {}, "appraisal/add", K::Act, A::Account},
        {R::MallApi, {}, "users/messages", K::Read, A::Account},
        {R::MallApi, {}, "del/users/messages", K::Act, A::Account},
        {R::MallApi, {}, "delivery/address/load/addresses", K::Read, A::Account},
        {R::MallApi, {}, "delivery/address/delivery/address/village/addresses", K::Read, A::Village},
        {R::MallApi, {}, "delivery/address/add/address", K::Act, A::Named},
        {R::MallApi, {}, "delivery/address/update/one", K::Act, A::Named},
        {R::MallApi, {}, "delivery/address/delete/one", K::Act, A::Account},

        // --- mall REST server: its resources tell reading from changing by the method ---
        {R::MallRest, "GET", "shoppingCarts/total", K::Read, A::Account},
        {R::MallRest, "POST", "shoppingCarts", K::Act, A::Account},
        {R::MallRest, "PATCH", "shoppingCarts", K::Act, A::Account},
        {R::MallRest, "PATCH", "shoppingCarts/{}", K::Act, A::Account},
        {R::MallRest, "DELETE", "shoppingCarts", K::Act, A::Account},
        {R::MallRest, "POST", "shoppingCarts/orderProduct", K::Act, A::Account},
        {R::MallRest, "POST", "productOrders", K::Act, A::Account},
        {R::MallRest, "GET", "productOrders/{}", K::Read, A::Account},
        {R::MallRest, "PATCH", "orders", K::Act, A::Account},
        {R::MallRest, "PATCH", "paymentOrders", K::Act, A::Account},
        {R::MallRest, "DELETE", "orders/{}", K::Act, A::Account},
        {R::MallRest, "POST", "orders/{}/cancel", K::Act, A::Account},
        {R::MallRest, "GET", "orders/{}/confirm", K::Read, A::Account},
        {R::MallRest, "GET", "orders/{}/occupy", K::Read, A::Account},
        {R::MallRest, "GET", "orders/userInvoices", K::Read, A::Account},
        {R::MallRest, "POST", "", K::Act, A::Account}, // an order bought again
        {R::MallRest, "GET", "distributionRange", K::Read, A::None},
        {R::MallRest, "GET", "invoiceCategories", K::Read, A::None},
        {R::MallRest, "GET", "V3.0.0/{}", K::Read, A::None},

        // --- gateway commands: each answers for the current house ---
        {R::Gateway, {}, "CNT", K::Read, A::House},
        {R::Gateway, {}, "GAC", K::Read, A::House},
        {R::Gateway, {}, "LCD", K::Read, A::House},
        {R::Gateway, {}, "GSD", K::Read, A::House},
        {R::Gateway, {}, "SCN", K::Read, A::House},
        {R::Gateway, {}, "GRC", K::Read, A::House}, // the settings' login: reads them
        // the user configuration's upload: nothing the settings menu shows to read again
        {R::Gateway, {}, "MSD", K::UngatedAct, A::House},
        {R::Gateway, {}, "ASC", K::Act, A::House},
        {R::Gateway, {}, "HDS", K::Act, A::House},
        {R::Gateway, {}, "HDT", K::Act, A::House},
        {R::Gateway, {}, "HAL", K::Act, A::House},
        {R::Gateway, {}, "HDD", K::Act, A::House},
        {R::Gateway, {}, "DCD", K::Act, A::House},
        {R::Gateway, {}, "DSD", K::Act, A::House},
        {R::Gateway, {}, "MDD", K::Act, A::House},
        {R::Gateway, {}, "ADD", K::Act, A::House},
        {R::Gateway, {}, "DLC", K::Act, A::House},
        {R::Gateway, {}, "ADC", K::Act, A::House},
        {R::Gateway, {}, "MDC", K::Act, A::House},
        {R::Gateway, {}, "DIC", K::Act, A::House},
        {R::Gateway, {}, "OKA", K::Act, A::House},
        {R::Gateway, {}, "OKU", K::Act, A::House},
        {R::Gateway, {}, "ALO", K::Act, A::House},
        {R::Gateway, {}, "ALN", K::Act, A::House},
        {R::Gateway, {}, "SDC", K::Act, A::House},
        {R::Gateway, {}, "SNC", K::Act, A::House},
        {R::Gateway, {}, "DSS", K::Act, A::House},
        {R::Gateway, {}, "DTL", K::Act, A::House},
        {R::Gateway, {}, "DAL", K::Act, A::House},
        {R::Gateway, {}, "ADS", K::Act, A::House},
        {R::Gateway, {}, "MDS", K::Act, A::House},
        {R::Gateway, {}, "ATL", K::Act, A::House},
        {R::Gateway, {}, "MTL", K::Act, A::House},
        {R::Gateway, {}, "AAL", K::Act, A::House},
        {R::Gateway, {}, "MAL", K::Act, A::House},
        {R::Gateway, {}, "MRC", K::Act, A::House},
        // the factory reset, the reboot, the unbinding: nothing the settings menu shows to read again
        {R::Gateway, {}, "RTF", K::UngatedAct, A::House},
        {R::Gateway, {}, "RBT", K::UngatedAct, A::House},
        {R::Gateway, {}, "UNB", K::UngatedAct, A::House},

        // --- door module frames ---
        {R::Door, {}, "C1", K::Read, A::Account}, // the probe
        {R::Door, {}, "C5", K::Act, A::Account},  // the opening
    };
}

// Without a "{}" the two paths must be equal, letter case included. With one, both are cut at the
// slashes and compared segment by segment: "orders/{}/cancel" takes "orders/17/cancel", where the
// middle segment may be anything, but not "orders/17", which has two segments against three.
bool matches(const QString& pattern, const QString& path) {
    if (!pattern.contains(QLatin1String("{}"))) return pattern == path;
    const QStringList want = pattern.split(u'/');
    const QStringList have = path.split(u'/');
    // Equal counts hold "{}" to a single segment, so "V3.0.0/{}" does not take "V3.0.0/a/b", and
    // they keep have[i] below within range.
    if (want.size() != have.size()) return false;
    // A segment is a wildcard when it is exactly "{}"; inside a longer segment the braces are
    // compared as text. Since split keeps empty parts, "{}" also takes the empty last segment of
    // "orders/".
    for (qsizetype i = 0; i < want.size(); ++i)
        if (want[i] != QLatin1String("{}") && want[i] != have[i]) return false;
    return true;
}

// The path below a role's address, when the URL lies below it.
std::optional<QString> below(const QUrl& url, EndpointTable::Server server, const QString& prefix) {
    // With no address there is nothing to compare, so the role is passed over and forUrl goes on
    // to the next.
    if (!EndpointTable::hasAddress(server)) return std::nullopt;
    const QUrl origin(EndpointTable::originWithPort(server));
    // Scheme, host and port must all agree. A URL may leave its port out, so the usual one is
    // filled in first: 443 for https, 80 for anything else. The origin's port is read without a
    // default, and QUrl gives -1 for a missing one, so originWithPort has to spell the port out.
    if (url.scheme().compare(origin.scheme(), Qt::CaseInsensitive) != 0 ||
        url.host().compare(origin.host(), Qt::CaseInsensitive) != 0 ||
        url.port(url.scheme() == QLatin1String("https") ? 443 : 80) != origin.port())
        return std::nullopt;
    // The query is not part of path(), so parameters sent in the URL do not disturb the match.
    const QString path = url.path();
    const QString start = prefix + u'/';
    // The added slash keeps the match to whole segments: with the prefix "/ci", "/ci/user/login"
    // fits and "/cinema" does not. The bare prefix is let through as well.
    if (!path.startsWith(start) && path != prefix) return std::nullopt;
    // With the prefix "/ci", start has four characters, so "/ci/user/login" leaves "user/login";
    // the bare "/ci" has three, and the smaller count leaves an empty path. With an empty prefix
    // start is "/", and "/orders/17" leaves "orders/17". An empty path is still a result, unlike
    // nullopt: the mall REST server has a POST row for it.
    return path.mid(qMin(path.size(), start.size()));
}

} // namespace

const QList<Row>& rows() {
    // The pointers find returns point into this list, so its elements must not be moved or
    // replaced while the app runs; const sees to that.
    static const QList<Row> table = makeRows();
    return table;
}

// The method is compared with letter case, so it must be in capitals wherever a row names one.
// Gateway and door rows leave it empty, and any text will do for them.
const Row* find(Role role, const QString& method, const QString& path) {
    // The loop variable is a reference, so &row is the address of the table's own entry; with a
    // copy the pointer would dangle after the return.
    for (const Row& row : rows())
        if (row.role == role && (row.method.isEmpty() || row.method == method) && matches(row.path, path))
            return &row;
    return nullptr;
}

// Tells the role from the URL's address and path. Gateway and Door are not among the roles tried,
// so their rows never come from here.
const Row* forUrl(const QString& method, const QUrl& url) {
    using S = EndpointTable::Server;
    // The smart-home branch lies below the base server's origin too: it is asked first.
    const struct {
        Role role;
        S server;
        // Empty for the two roles that take any path of their server. They stand last, so that a
        // role with a prefix is tried before them should both have the same origin.
        QString prefix;
    } roles[] = {
        {Role::SmartHome, S::Base, ServerPaths::SmartHomeCi},
        {Role::Base, S::Base, ServerPaths::BaseCi},
        {Role::Advert, S::Advert, ServerPaths::AdvertCi},
        {Role::MallApi, S::MallApi, ServerPaths::MallApi},
        {Role::MallRest, S::MallRest, QString()},
        {Role::Cloud, S::Cloud, QString()},
    };
    // A fitting address does not end the search: when the role has no row for this method and
    // path, the remaining roles are still tried.
    for (const auto& each : roles)
        if (const std::optional<QString> path = below(url, each.server, each.prefix))
            if (const Row* row = find(each.role, method, *path)) return row;
    // RequestRule lets a request without a row go out with no check of its scope or gate, takes
    // AnswerFor::None for it and treats it as a read, so a new act needs a row before the rules
    // for acts apply to it.
    return nullptr;
}

// True for Act and UngatedAct alike, false for a null row. RequestRule::outgoing asks this for an
// answer whose choice has changed: an act's completion is then called with a cancellation, while a
// read its page has asked again since is dropped without a call. The gate check looks at Kind::Act
// by itself instead.
bool changes(const Row* row) {
    return row && row->kind != Kind::Read;
}

// The names go into log lines and into the key by which RequestRule::outgoing finds a page's
// newest request of a path, so they must differ from role to role. Otherwise "shoppingCarts" on
// the mall API and mall REST servers would share a key, and a newer request to one would count as
// a repeat of the other.
QString roleName(Role role) {
    switch (role) {
    case Role::Base:
        return QStringLiteral("base");
    case Role::SmartHome:
        return QStringLiteral("smart-home");
    case Role::Advert:
        return QStringLiteral("advert");
    case Role::Cloud:
        return QStringLiteral("cloud");
    case Role::MallApi:
        return QStringLiteral("mall API");
    case Role::MallRest:
        return QStringLiteral("mall REST");
    case Role::Gateway:
        return QStringLiteral("gateway");
    case Role::Door:
        return QStringLiteral("door");
    }
    // Reached only with a value that is none of the enumerators, for which the name is empty.
    return {};
}

} // namespace RequestTable
