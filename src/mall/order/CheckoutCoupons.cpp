/*
 * Keeps the offered coupons and the applied row in step across reloads. afterSubmission() notes
 * the applied coupon by its id, since a row number may point elsewhere in a new list; the next
 * take() looks that id up again and drops the note. A take() without a note leaves the chosen row
 * as it is.
 */
#include "CheckoutCoupons.h"

#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"

#include <utility>

CheckoutCoupons::Offer CheckoutCoupons::offerIn(const QVariant& reply) {
    const QVariantMap data = reply.toMap().value(ReplyEnvelope::Data).toMap();
    const QVariant stamps = data.value(QStringLiteral("stampsList"));
    const QVariant wallet = data.value(QStringLiteral("wallet"));
    return {stamps.typeId() == QMetaType::QVariantList ? CheckoutCoupon::listFrom(stamps) : QList<CheckoutCoupon>(),
            wallet.typeId() == QMetaType::QVariantMap ? wallet.toMap() : QVariantMap()};
}

int CheckoutCoupons::rowAfterSubmission(QList<CheckoutCoupon>* stamps, const QVariant& before,
                                        const QVariant& refused) {
    // Removal comes before the search because the row must index the shortened list: with A, B, C
    // offered, C applied and A refused, the result is 1.
    if (refused.isValid())
        stamps->removeIf([&refused](const CheckoutCoupon& coupon) {
            return Foundation::describe(coupon.couponId()) == Foundation::describe(refused);
        });
    int row = kNoCouponRow;
    for (qsizetype i = 0; i < stamps->size() && before.isValid(); ++i)
        if (Foundation::describe(stamps->at(i).couponId()) == Foundation::describe(before)) row = int(i);
    return row;
}

std::optional<CheckoutCoupon> CheckoutCoupons::applied() const {
    // The kept row can lie past the end of a shorter or empty list, and then counts as no coupon.
    if (m_selectedRow == kNoCouponRow || m_selectedRow < 0 || m_selectedRow >= m_stamps.size())
        return std::nullopt;
    return m_stamps.at(m_selectedRow);
}

void CheckoutCoupons::take(const QVariant& reply) {
    Offer offer = offerIn(reply);
    if (m_before) {
        // The coupon applied before stays applied where the server still offers it; a refused
        // one is gone, and with it the deduction.
        const QVariant before = *std::exchange(m_before, std::nullopt);
        const QVariant refused = std::exchange(m_refused, QVariant());
        m_selectedRow = rowAfterSubmission(&offer.stamps, before, refused);
    }
    m_stamps = offer.stamps;
    m_wallet = offer.wallet;
}

void CheckoutCoupons::afterSubmission(const QVariant& refused) {
    const std::optional<CheckoutCoupon> coupon = applied();
    // An invalid value still fills the optional, so "no coupon was applied" stays distinct from
    // "no submission to follow", and the reload then yields kNoCouponRow.
    m_before = coupon ? coupon->couponId() : QVariant();
    m_refused = refused;
}

void CheckoutCoupons::forget() {
    m_stamps.clear();
    m_wallet.clear();
    if (m_selectedRow != kNoCouponRow) m_selectedRow = 0;
    m_before.reset();
    m_refused = QVariant();
}
