// The mall home's promotion lists as their pages read them, each page made once as a resident opens
// it: the week's new products (LSAwayWeakViewController), the recommended ones
// (LSHeRecommendsViewController) and the top ten (LSTop10ViewController) read a
// "products/recommendation" reply ("data"."resultList") into the rows the cart bar merges with the
// cart (PromotionListPage::showListReply), every row filled as the table shows it; the top ten also
// reads its product types ("product/categories": "data"."typeList") into its type row and one page
// of rows per type. The first byte chooses the reply (its value modulo 8, then modulo the kinds: "0"
// to "3" in the corpus), the rest is the body:
// 0 the week's list, 1 the recommended list, 2 the top ten's list (of the type chosen), 3 the top
//   ten's types.
// Whatever the body, nothing crashes, and a list replaces the rows with one row per product only
// when it is accepted and not empty, keeping them otherwise; the types give a button per type after
// "全部". After each input the rows are emptied and the types read again as none but "全部".
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/home/LSAwayWeakViewController.h"
#include "mall/home/LSHeRecommendsViewController.h"
#include "mall/home/LSTop10ViewController.h"
#include "net/AppHTTPClient.h"
#include "net/FailedRequest.h"
#include "platform/foundation/Foundation.h"

#include <QPushButton>
#include <QScopeGuard>

namespace {
enum Kind { Weekly, Recommended, TopTen, TopTenTypes, kKinds };

QVariantMap product(const QString& id, const QVariant& price, const QVariant& stock) {
    return {{QStringLiteral("productId"), id},
            {QStringLiteral("productName"), QStringLiteral("烟台苹果")},
            {QStringLiteral("listImg"), QStringLiteral("/mall/product-apple.png")},
            {QStringLiteral("productPrice"), price},
            {QStringLiteral("marketPrice"), 1690},
            {QStringLiteral("skuCode"), QString(id + QStringLiteral("-1"))},
            {QStringLiteral("isSingle"), QStringLiteral("Y")},
            {QStringLiteral("stock"), stock},
            {QStringLiteral("recommendAccount"), QStringLiteral("产地直发")}};
}

QByteArray input(Kind kind, const QByteArray& body) {
    return QByteArray::number(kind) + body;
}

// The pages as the mall opens them, once; the loads they start as they open end with their client.
struct Pages {
    Pages() {
        MallReplies::openPages({weekly, recommended, topTen});
        reset(TopTenTypes);
    }
    PromotionListPage* page(int kind) const {
        if (kind == Weekly) return weekly;
        if (kind == Recommended) return recommended;
        return topTen;
    }
    TableView* table(int kind) const {
        if (kind == Weekly) return weekly->mTableView();
        if (kind == Recommended) return recommended->tableview();
        return topTen->tableView();
    }
    // No rows, and for the top ten the types read as none but "全部"; the loads that starts end in
    // this input.
    void reset(int kind) {
        page(kind)->cartRows().clear();
        page(kind)->showCartRows();
        if (kind == TopTenTypes)
            topTen->typesReply(*Fuzz::decodedReply(MallReplies::envelope(QVariantMap())), {});
        endLoads();
    }
    static void endLoads() {
        AppHTTPClient::sharePravo()->cancelAll();
        Fuzz::drainEvents();
    }

    LSAwayWeakViewController* weekly = new LSAwayWeakViewController;
    LSHeRecommendsViewController* recommended = new LSHeRecommendsViewController;
    LSTop10ViewController* topTen = new LSTop10ViewController;
};
} // namespace

NW_FUZZ_SEEDS {
    using MallReplies::envelope;
    const QVariantList products{product("p1", 1490, 70), product("p2", "1890", QVariant::fromValue(nullptr)),
                                product("p1", -1, 1e300), QStringLiteral("not a product")};
    const QVariantMap list{{QStringLiteral("resultList"), products}};
    const QVariantList types{QVariantMap{{QStringLiteral("productTypeCode"), QStringLiteral("0101")},
                                         {QStringLiteral("productTypeName"), QStringLiteral("蔬果")}},
                             QVariantMap{{QStringLiteral("productTypeName"), 7}}, QVariant()};
    return {input(Weekly, envelope(list)),
            input(Recommended, envelope(list)),
            input(TopTen, envelope(list)),
            input(TopTenTypes, envelope(QVariantMap{{QStringLiteral("typeList"), types}})),
            input(Weekly, envelope(QVariantMap{{QStringLiteral("resultList"), QVariantList()}})),
            input(Recommended, envelope(QStringLiteral("not a dictionary"))),
            input(TopTen, MallReplies::refusal(400, QStringLiteral("请重新登录"))),
            input(TopTenTypes, MallReplies::refusal(300, QStringLiteral("暂无分类")))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MallReplies::setUpOnce();
    static Pages* pages = new Pages;
    const auto loadsEnded = qScopeGuard(Fuzz::endPictureLoads);
    const std::optional<Fuzz::KindOfWholeReply> input = Fuzz::wholeReply(data, size, kKinds);
    if (!input) return 0;
    const QVariant& reply = input->reply;
    const int kind = input->kind;
    PromotionListPage* page = pages->page(kind);

    if (kind == TopTenTypes) {
        pages->topTen->typesReply(reply, {});
        Pages::endLoads();
        const QVariant list =
            reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("typeList"));
        if (Foundation::textOf(reply.toMap().value(ReplyEnvelope::Code)) == QLatin1String("200")) {
            const qsizetype types = 1 + (list.typeId() == QMetaType::QVariantList ? list.toList().size() : 0);
            FUZZ_CHECK(pages->topTen->arT().size() == types);
            FUZZ_CHECK(pages->topTen->typeButton(int(types)) && !pages->topTen->typeButton(int(types) + 1));
        }
    } else {
        if (kind == TopTen)
            pages->topTen->listReply(pages->topTen->type(), reply, {});
        else if (kind == Weekly)
            pages->weekly->listReply(reply, {});
        else
            pages->recommended->listReply(reply, {});
        const QVariant body = reply.toMap().value(ReplyEnvelope::Data);
        const QVariant list = body.toMap().value(QStringLiteral("resultList"));
        const bool shown = ReplyEnvelope::code(reply) == ReplyEnvelope::Success &&
                           body.typeId() == QMetaType::QVariantMap &&
                           list.typeId() == QMetaType::QVariantList && !list.toList().isEmpty();
        FUZZ_CHECK(page->muArray().size() == (shown ? list.toList().size() : 0));
    }
    if (TableView* table = pages->table(kind)) FUZZ_CHECK(MallReplies::showEveryRow(table, page));
    pages->reset(kind);
    return 0;
}
