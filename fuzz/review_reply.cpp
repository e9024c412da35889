// The review pages' replies as the pages read them. The first byte chooses the reply (its value
// modulo 8, then modulo 3: "0" in the corpus), the rest is the body:
// 0 a page of a product's reviews ("appraisal/product/page": the counts "GOOD", "middleNum", "BAD"
//   and "data"."page"."content") on the product's review page (LSEvaluateController), made once:
//   the tab of the first byte's (value / 8) modulo 3, as a first page when (value / 24) is even,
//   else as the next one; the rows of the tab shown are filled as the table shows them;
// 1 the answer to a review of an order's item ("appraisal/add") on the order's review page
//   (LSEvaluateDetailControllor), made for the input with two items, the first one sent;
// 2 the answer to a comment on a service order ("ci/order/standard/comment") on the comment page
//   (Mall_SubmitCommentViewController), made once.
// Whatever the body, nothing crashes, and: an accepted page of reviews gives the tab one row per
// review of its content (after the rows it had, for a next page), a refused one leaves the rows;
// an item is reviewed only by an accepted answer or the refusal that says it was reviewed already,
// and the order only when both items are; a comment is taken only when accepted. After each input
// the review page reads every tab again as empty.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/member/LSEvaluateController.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "mall/member/Mall_SubmitCommentViewController.h"
#include "platform/foundation/Values.h"

#include <QPointer>
#include <QScopeGuard>

namespace {
enum Kind { Reviews, ReviewAnswer, CommentAnswer, kKinds };

QVariantMap review(const QString& user, const QVariant& status, const QVariant& text) {
    return {{QStringLiteral("userName"), user},
            {QStringLiteral("appraisalStatus"), status},
            {QStringLiteral("description"), text},
            {QStringLiteral("skuName"), QStringLiteral("2.5kg装")},
            {QStringLiteral("headImg"), QStringLiteral("/mall/head-reviewer-a.png")},
            {QStringLiteral("rowAddTime"), QStringLiteral("2026-12-13 10:12:40")},
            {QStringLiteral("isReply"), QStringLiteral("Y")},
            {QStringLiteral("comment"), QStringLiteral("感谢您的支持")}};
}

QVariantMap reviewPage(const QVariant& good, const QVariant& middle, const QVariant& bad,
                       const QVariantList& content) {
    return {{QStringLiteral("GOOD"), good},
            {QStringLiteral("middleNum"), middle},
            {QStringLiteral("BAD"), bad},
            {QStringLiteral("page"), QVariantMap{{QStringLiteral("content"), content}}}};
}

QByteArray input(int choice, const QByteArray& body) {
    return QByteArray(1, char(choice)) + body;
}

const QVariantMap kServiceOrder{{QStringLiteral("id"), 6001}, {QStringLiteral("orderStatus"), 5}};

struct Pages {
    Pages() {
        comment->setOrderDic(kServiceOrder);
        comment->setChangeResult([this](const QVariantMap& order) { commented << order; });
        MallReplies::openPages({reviews, comment});
        emptyTabs();
    }
    void emptyTabs() {
        const QVariant none = *Fuzz::decodedReply(MallReplies::envelope(reviewPage(0, 0, 0, {})));
        for (int tag = 1; tag <= 3; ++tag)
            reviews->handleReply(none, tag, true);
    }

    LSEvaluateController* reviews = LSEvaluateController::initWithProductID(QStringLiteral("p1001"));
    Mall_SubmitCommentViewController* comment = new Mall_SubmitCommentViewController;
    QList<QVariantMap> commented;
};

QVariantList orderItems() {
    QVariantList items;
    for (const char* id : {"2026112001000-1", "2026112001000-2"})
        items << QVariantMap{{QStringLiteral("orderItemId"), QLatin1String(id)},
                             {QStringLiteral("productName"), QStringLiteral("红富士苹果")},
                             {QStringLiteral("productImg"), QStringLiteral("/mall/product-apple.png")},
                             {QStringLiteral("productAppraisalStatus"), QStringLiteral("N")}};
    return items;
}

void checkReviews(Pages* pages, int choice, const QVariant& reply) {
    const int tag = (choice / 8) % 3 + 1;
    const bool fresh = (choice / 24) % 2 == 0;
    const QVariantList before = pages->reviews->rows(tag);
    pages->reviews->handleReply(reply, tag, fresh);
    if (ReplyEnvelope::code(reply) == ReplyEnvelope::Success) {
        const QVariantList content = Values::list(
            reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("page")).toMap(),
            "content");
        FUZZ_CHECK(pages->reviews->rows(tag) == (fresh ? content : before + content));
    } else {
        FUZZ_CHECK(pages->reviews->rows(tag) == before);
    }
    FUZZ_CHECK(MallReplies::showEveryRow(pages->reviews->tableView(), pages->reviews));
    pages->emptyTabs();
}

void checkReviewAnswer(const QVariant& reply) {
    QStringList done;
    const QPointer<LSEvaluateDetailControllor> page = LSEvaluateDetailControllor::controllerWithData(
        orderItems(), QStringLiteral("2026112001000"), QStringLiteral("1"));
    page->setEvaluteALL([&done](const QString& orderId) { done << orderId; });
    page->loadViewIfNeeded();
    page->handleReply(reply, 0);
    const int code = ReplyEnvelope::code(reply);
    // Only an accepted review marks the item; a refusal ("该商品已评价" too) is read again from the
    // server, which decides.
    const bool reviewed = code == ReplyEnvelope::Success;
    FUZZ_CHECK((page->dataArr().at(0).toMap().value(QStringLiteral("productAppraisalStatus")) ==
                QStringLiteral("Y")) == reviewed);
    FUZZ_CHECK(page->dataArr().at(1) == orderItems().at(1));
    FUZZ_CHECK(done.isEmpty());
    // The second item's answer, accepted: the order is done once its first item is too.
    page->handleReply(*Fuzz::decodedReply(MallReplies::envelope(QVariant())), 1);
    FUZZ_CHECK(done == (reviewed ? QStringList{QStringLiteral("2026112001000")} : QStringList()));
    delete page.data();
}

void checkCommentAnswer(Pages* pages, const QVariant& reply) {
    pages->commented.clear();
    pages->comment->handleReply(reply);
    const bool accepted = ReplyEnvelope::code(reply) == ReplyEnvelope::Success;
    QVariantMap changed = kServiceOrder;
    changed.insert(QStringLiteral("orderStatus"), 6);
    FUZZ_CHECK(pages->commented == (accepted ? QList<QVariantMap>{changed} : QList<QVariantMap>()));
}
} // namespace

NW_FUZZ_SEEDS {
    using MallReplies::envelope;
    const QVariantList content{review("林**", "GOOD", "苹果很新鲜"),
                               review("", 7, QVariant::fromValue(nullptr)), QStringLiteral("not a review")};
    return {
        input(0, envelope(reviewPage(23, 0, 3, content))),
        input(8 + 24, envelope(reviewPage("1000", 1e300, "x", content))),
        input(16, envelope(QStringLiteral("not a dictionary"))),
        input(0, MallReplies::refusal(300, QStringLiteral("暂无评价"))),
        input(1, envelope(QVariant())),
        input(1, MallReplies::refusal(ReplyEnvelope::Message, LSEvaluateDetailControllor::kReviewedAlready)),
        input(1, MallReplies::refusal(400, QStringLiteral("请重新登录"))),
        input(2, envelope(QVariant())),
        input(2, MallReplies::refusal(300, QStringLiteral("该订单暂不能评价")))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MallReplies::setUpOnce();
    static Pages* pages = new Pages;
    const auto loadsEnded = qScopeGuard([] {
        Fuzz::drainEvents();
        Fuzz::endPictureLoads();
    });
    const std::optional<Fuzz::KindOfWholeReply> input = Fuzz::wholeReply(data, size, kKinds);
    if (!input) return 0;
    if (input->kind == Reviews)
        checkReviews(pages, quint8(data[0]), input->reply);
    else if (input->kind == ReviewAnswer)
        checkReviewAnswer(input->reply);
    else
        checkCommentAnswer(pages, input->reply);
    return 0;
}
