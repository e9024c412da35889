// The mall server's replies to the order confirmation of goods as the page reads them
// (LSCurrentBuyViewController, CheckoutReplies). The first byte chooses the reply (its value modulo
// 8, then modulo the kinds), the rest is the body:
// 0 the village's delivery addresses, and the address the page keeps of them;
// 1 the delivery fee rule ("merchant/freight/view"), and every amount the page shows with it;
// 2 the usable coupons and the wallet ("common/order/stamp/and/wallet"), as first loaded and as
//   loaded again after a refused submission, and the amount of each coupon;
// 3 the mall's hours ("merchant/agent");
// 4 the submission's answer ("orders/submit").
// Whatever the body, nothing crashes, and:
// - the address kept is one of the list's, the one the resident had when the list still holds it;
// - no refusal gives a fee rule (a fee not given stays unknown); the fee of a subtotal is none or
//   the rule's; a coupon takes nothing below 0 and never more than the goods, so the payable
//   amount is the goods plus the fee less the coupon, never below 0, and never below a fee that is
//   not negative; every amount shown is a number of yuan with two decimals;
// - after a submission the coupon refused is no longer offered, and the one applied stays applied
//   only where it is still offered;
// - a submission is accepted only on code 200, and a pay sheet opens only for an order with an
//   amount to pay.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/member/DeliveryAddress.h"
#include "mall/order/CheckoutAmounts.h"
#include "mall/order/CheckoutCoupons.h"
#include "mall/order/CheckoutReplies.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

enum Kind { Addresses, Fee, Coupons, Hours, Submission, kKinds };

using Checkout = LSCurrentBuyViewController;

QByteArray body(int kind, const QVariant& data, int code = ReplyEnvelope::Success) {
    return QByteArray::number(kind) + MallReplies::envelope(data, code);
}

QVariantMap address(const QString& id, const QString& isDefault) {
    return {{DeliveryAddress::Id, id},
            {DeliveryAddress::VillageId, MallReplies::kVillageId},
            {DeliveryAddress::Consignee, "陈明"},
            {DeliveryAddress::Phone, "13800000001"},
            {DeliveryAddress::HouseNumber, "3-2-501"},
            {DeliveryAddress::IsDefault, isDefault}};
}

QVariantMap coupon(const QVariant& id, const QVariant& type, const QVariant& discount,
                   const QVariant& lessPrice) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("typeId"), type},
            {QStringLiteral("discount"), discount},
            {QStringLiteral("lessPrice"), lessPrice},
            {QStringLiteral("condition"), 0}};
}

// The amounts a resident reads: "￥12.34" (or "-￥12.34" for the coupon) and "12.34元".
bool isMoney(const QString& text) {
    static const QRegularExpression money(QStringLiteral("^-?￥-?[0-9]+\\.[0-9]{2}$"));
    return money.match(text).hasMatch();
}

constexpr qint64 kRoomyFen = 1LL << 62;

// The subtotals the page is opened with.
const QList<Money> kSubtotals{Money::fen(0),
                              Money::fen(1),
                              Money::fen(2000),
                              Money::fen(2999),
                              Money::fen(3000),
                              Money::fen(999),
                              Money::fen(1000000000000000)};

// Every amount of a subtotal under `rule` with `coupon` applied.
void checkAmounts(const QVariantMap& rule, Money subtotal, const std::optional<CheckoutCoupon>& coupon) {
    const Money fee = CheckoutAmounts::feeFor(rule, subtotal);
    FUZZ_CHECK(fee.isZero() || fee == Money::fromFen(rule.value(QStringLiteral("freight"))));
    const Money off = CheckoutAmounts::couponAmount(coupon, rule, subtotal);
    FUZZ_CHECK(off >= Money() && off <= subtotal);
    const Money payable = CheckoutAmounts::payableFor(rule, subtotal, coupon);
    FUZZ_CHECK(payable >= Money());
    FUZZ_CHECK(payable == std::max(Money(), subtotal + fee - off));
    // (Where the sum stays well inside Money's limits: the subtotals here are below 2^50 fen.)
    if (fee >= Money() && fee < Money::fen(kRoomyFen)) FUZZ_CHECK(payable >= fee);
    FUZZ_CHECK(isMoney((subtotal + fee).text()));
    FUZZ_CHECK(isMoney(fee.text()));
    FUZZ_CHECK(isMoney(QLatin1Char('-') + off.text()));
    FUZZ_CHECK(isMoney(payable.text()));
}

void checkAddresses(const QVariant& reply) {
    const CheckoutReplies::Addresses addresses = CheckoutReplies::addressesIn(reply);
    if (addresses.outcome != CheckoutReplies::Addresses::Outcome::Listed) return;
    const QVariantMap had = address(QStringLiteral("a2"), DeliveryAddress::NotDefault);
    const QVariantMap kept = DeliveryAddress::keptOrDefault(addresses.list, had);
    bool listed = kept.isEmpty();
    bool stillThere = false;
    for (const QVariant& entry : addresses.list) {
        listed = listed || entry.toMap() == kept;
        stillThere = stillThere || DeliveryAddress::idOf(entry.toMap()) == DeliveryAddress::idOf(had);
    }
    FUZZ_CHECK(listed);
    if (stillThere) FUZZ_CHECK(DeliveryAddress::idOf(kept) == DeliveryAddress::idOf(had));
}

void checkFee(const QVariant& reply) {
    const std::optional<QVariantMap> rule = Checkout::feeRuleIn(reply);
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) FUZZ_CHECK(!rule);
    if (!rule) return;
    // Without a coupon, and with a discount, which applies to the fee too (the coupons' own values
    // are the coupon reply's).
    const QList<std::optional<CheckoutCoupon>> coupons{std::nullopt, CheckoutCoupon(coupon(1, 1, 8.5, 0))};
    QList<Money> subtotals = kSubtotals;
    const Money threshold = Money::fromFen(rule->value(QStringLiteral("freightAmount")));
    // Around the rule's threshold too, where a page can be opened with it (a subtotal is never below 0).
    for (const Money around : {threshold - Money::fen(1), threshold})
        if (around >= Money()) subtotals << around;
    for (const Money subtotal : std::as_const(subtotals))
        for (const std::optional<CheckoutCoupon>& applied : coupons)
            checkAmounts(*rule, subtotal, applied);
}

void checkCoupons(const QVariant& reply) {
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return;
    const CheckoutCoupons::Offer coupons = CheckoutCoupons::offerIn(reply);
    const QVariantMap rule{{QStringLiteral("freight"), 500}, {QStringLiteral("freightAmount"), 3000}};
    // Each coupon on goods below the rule's threshold (the fee charged) and on an odd fen.
    for (const CheckoutCoupon& offered : coupons.stamps)
        for (const Money subtotal : {Money::fen(2000), Money::fen(999)})
            checkAmounts(rule, subtotal, offered);

    // Loaded again after a submission: the first coupon was applied, the last refused.
    if (coupons.stamps.isEmpty()) return;
    const QVariant before = coupons.stamps.constFirst().couponId();
    const QVariant refused = coupons.stamps.constLast().couponId();
    QList<CheckoutCoupon> left = coupons.stamps;
    const int row = CheckoutCoupons::rowAfterSubmission(&left, before, refused);
    FUZZ_CHECK(row == Checkout::kNoCouponRow || (row >= 0 && row < left.size()));
    // (A coupon without an id is never named as refused.)
    if (refused.isValid())
        for (const CheckoutCoupon& offered : std::as_const(left))
            FUZZ_CHECK(Foundation::describe(offered.couponId()) != Foundation::describe(refused));
    if (row != Checkout::kNoCouponRow)
        FUZZ_CHECK(Foundation::describe(left.at(row).couponId()) == Foundation::describe(before));
}

void checkHours(const QVariant& reply) {
    const CheckoutReplies::Hours hours = CheckoutReplies::hoursIn(reply);
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success)
        FUZZ_CHECK(hours.state == CheckoutReplies::Hours::State::Refused);
    else
        FUZZ_CHECK(hours.state != CheckoutReplies::Hours::State::Refused);
}

void checkSubmission(const QVariant& reply) {
    const CheckoutReplies::Submission answer = CheckoutReplies::submissionIn(reply);
    const bool accepted = answer.outcome == CheckoutReplies::Submission::Outcome::Accepted;
    FUZZ_CHECK(accepted == (ReplyEnvelope::code(reply) == ReplyEnvelope::Success));
    if (!accepted) FUZZ_CHECK(!answer.toPay && answer.order.isEmpty());
    if (answer.toPay)
        FUZZ_CHECK(Numbers::saturatedInteger(answer.order.value(QStringLiteral("payAmount"))) != 0);
}

} // namespace

NW_FUZZ_SEEDS {
    const QVariantMap rule{{QStringLiteral("freight"), 500}, {QStringLiteral("freightAmount"), 3000}};
    return {
        body(Addresses, QVariantList{address(QStringLiteral("a1"), DeliveryAddress::Default),
                                     address(QStringLiteral("a2"), DeliveryAddress::NotDefault)}),
        body(Addresses, QVariantList{QStringLiteral("none"), address(QStringLiteral("a3"), "1")}),
        body(Addresses, QStringLiteral("none")),
        QByteArray::number(Addresses) + MallReplies::refusal(400, QStringLiteral("登录失效")),
        body(Fee, rule),
        body(Fee, QVariantMap{{QStringLiteral("freight"), "1e300"}, {QStringLiteral("freightAmount"), -1}}),
        body(Fee, QVariantMap()),
        body(Fee, rule, 300),
        body(Coupons, QVariantMap{{QStringLiteral("stampsList"),
                                   QVariantList{coupon(11, 1, 8.5, 0), coupon("12", "4", 0, "30"),
                                                coupon(13, 2, 0, 1e300), coupon(14, 1, "1e400", 0),
                                                QStringLiteral("none"), coupon(11, 9, 0, -5)}},
                                  {QStringLiteral("wallet"), QVariantMap{{QStringLiteral("balance"), 100}}}}),
        body(Coupons, QVariantMap{{QStringLiteral("stampsList"), QStringLiteral("none")}}),
        body(Hours, QVariantMap{{QStringLiteral("result"),
                                 QVariantMap{{QStringLiteral("isBusiness"), QStringLiteral("ING")},
                                             {QStringLiteral("serviceTips"),
                                              QStringLiteral("配送时间9:00-21:00")}}}}),
        body(Hours,
             QVariantMap{{QStringLiteral("result"), QVariantMap{{QStringLiteral("isBusiness"), "NO"}}}}),
        body(Hours, QVariantMap{}),
        QByteArray::number(Hours) + MallReplies::refusal(500, QString()),
        body(Submission, QVariantMap{{QStringLiteral("id"), "o1"}, {QStringLiteral("payAmount"), 2125}}),
        body(Submission, QVariantMap{{QStringLiteral("checkMsg"), QStringLiteral("商品库存不足")}}),
        body(Submission, QVariantMap{{QStringLiteral("payAmount"), "0.5"}}),
        QByteArray::number(Submission) + MallReplies::refusal(300, QStringLiteral("优惠券不可用"))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MallReplies::setUpOnce();
    // The whole reply, refusals too: the readers tell them apart.
    const std::optional<Fuzz::KindOfWholeReply> input = Fuzz::wholeReply(data, size, kKinds);
    if (!input) return 0;
    // One reader's check a kind, in the order of Kind.
    static constexpr void (*kChecks[kKinds])(const QVariant& reply) = {checkAddresses, checkFee, checkCoupons,
                                                                       checkHours, checkSubmission};
    kChecks[input->kind](input->reply);
    return 0;
}
