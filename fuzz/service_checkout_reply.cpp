// The mall server's replies to the order confirmation of a merchant's services as the page reads
// them (newSubmitOrderViewController, CheckoutReplies). The first byte chooses the reply (its value
// modulo 8, then modulo the kinds), the rest is the body:
// 0 the village's service addresses, and the address the page keeps of them;
// 1 the merchant's hours ("merchant/agent"), and the page's next step;
// 2 the order's answer ("ci/order/standard/add").
// Whatever the body, nothing crashes, and:
// - the address kept is one of the list's (the default, else the first), none for an empty list;
// - the order goes on only when the server says the merchant is open, asks first when it rests,
//   and a refusal always ends the submission with a text to read;
// - an order is accepted only on code 200, a refused one is told with a text, and a pay sheet opens
//   only for an order with an amount to pay.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/member/DeliveryAddress.h"
#include "mall/order/CheckoutReplies.h"
#include "mall/order/newSubmitOrderViewController.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"

namespace {

enum Kind { Addresses, Hours, Order, kKinds };

using ServiceCheckout = newSubmitOrderViewController;
using Step = ServiceCheckout::HoursStep::Kind;

QByteArray body(int kind, const QVariant& data, int code = ReplyEnvelope::Success) {
    return QByteArray::number(kind) + MallReplies::envelope(data, code);
}

QVariantMap address(const QVariant& id, const QVariant& isDefault) {
    return {{DeliveryAddress::Id, id},
            {DeliveryAddress::Consignee, QStringLiteral("陈明")},
            {DeliveryAddress::HouseNumber, QStringLiteral("3-2-501")},
            {DeliveryAddress::IsDefault, isDefault}};
}

QVariantMap hours(const QVariant& business) {
    return {{QStringLiteral("result"), QVariantMap{{QStringLiteral("isBusiness"), business}}}};
}

void checkAddresses(const QVariant& reply) {
    const CheckoutReplies::Addresses addresses = CheckoutReplies::addressesIn(reply);
    if (addresses.outcome != CheckoutReplies::Addresses::Outcome::Listed) {
        FUZZ_CHECK(addresses.list.isEmpty());
        return;
    }
    // The page opens with no address: it takes the default, else the first.
    const QVariantMap kept = DeliveryAddress::keptOrDefault(addresses.list, {});
    if (addresses.list.isEmpty()) {
        FUZZ_CHECK(kept.isEmpty());
        return;
    }
    bool anyDefault = false;
    for (const QVariant& entry : addresses.list)
        anyDefault = anyDefault || DeliveryAddress::isDefault(entry.toMap());
    if (anyDefault)
        FUZZ_CHECK(DeliveryAddress::isDefault(kept));
    else
        FUZZ_CHECK(kept == addresses.list.constFirst().toMap());
}

void checkHours(const QVariant& reply) {
    const ServiceCheckout::HoursStep step = ServiceCheckout::hoursStep(reply);
    const bool success = ReplyEnvelope::code(reply) == ReplyEnvelope::Success;
    if (!success) FUZZ_CHECK(step.kind == Step::End && !step.error.isEmpty());
    const QString business = Foundation::textOf(reply.toMap()
                                                    .value(ReplyEnvelope::Data)
                                                    .toMap()
                                                    .value(QStringLiteral("result"))
                                                    .toMap()
                                                    .value(QStringLiteral("isBusiness")));
    if (step.kind == Step::GoOn) FUZZ_CHECK(success && business == QLatin1String("ING"));
    if (step.kind == Step::AskResting) FUZZ_CHECK(success && business == QLatin1String("NO"));
    if (step.kind == Step::AskClosure) FUZZ_CHECK(success && business == QLatin1String("CLOSURE"));
}

void checkOrder(const QVariant& reply) {
    const CheckoutReplies::Submission answer = CheckoutReplies::submissionIn(reply);
    const int code = ReplyEnvelope::code(reply);
    const bool accepted = answer.outcome == CheckoutReplies::Submission::Outcome::Accepted;
    FUZZ_CHECK(accepted == (code == ReplyEnvelope::Success));
    if (answer.outcome == CheckoutReplies::Submission::Outcome::Refused)
        FUZZ_CHECK(!ServiceCheckout::refusalText(answer.message).isEmpty());
    if (!accepted) FUZZ_CHECK(!answer.toPay && answer.order.isEmpty());
    if (answer.toPay)
        FUZZ_CHECK(Numbers::saturatedInteger(answer.order.value(QStringLiteral("payAmount"))) != 0);
}

} // namespace

NW_FUZZ_SEEDS {
    return {
        body(Addresses, QVariantList{address(QStringLiteral("a1"), "-1"), address(QStringLiteral("a2"), 1)}),
        body(Addresses, QVariantList{address(7, "1.0"), QStringLiteral("none")}),
        body(Addresses, QVariantMap()),
        QByteArray::number(Addresses) + MallReplies::refusal(300, QStringLiteral("暂无地址")),
        body(Hours, hours(QStringLiteral("ING"))),
        body(Hours, hours(QStringLiteral("NO"))),
        body(Hours, hours(QStringLiteral("CLOSURE"))),
        body(Hours, hours(QVariant::fromValue(nullptr))),
        body(Hours, QStringLiteral("none")),
        QByteArray::number(Hours) + MallReplies::refusal(500, QString()),
        QByteArray::number(Hours) + MallReplies::refusal(300, QStringLiteral("商户信息有误")),
        body(Order, QVariantMap{{QStringLiteral("id"), "s1"}, {QStringLiteral("payAmount"), 4990}}),
        body(Order, QVariantMap{{QStringLiteral("payAmount"), 0}}),
        body(Order, QVariantList{QStringLiteral("s2")}),
        QByteArray::number(Order) + MallReplies::refusal(300, QStringLiteral("服务已下架")),
        QByteArray::number(Order) + MallReplies::refusal(400, QStringLiteral("登录失效"))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MallReplies::setUpOnce();
    // The whole reply, refusals too: the readers tell them apart.
    const std::optional<Fuzz::KindOfWholeReply> input = Fuzz::wholeReply(data, size, kKinds);
    if (!input) return 0;
    // One reader's check a kind, in the order of Kind.
    static constexpr void (*kChecks[kKinds])(const QVariant& reply) = {checkAddresses, checkHours,
                                                                       checkOrder};
    kChecks[input->kind](input->reply);
    return 0;
}
