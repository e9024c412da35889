#pragma once

#include "mall/member/CheckoutCoupon.h"

#include <QList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// The coupons a checkout offers and the one applied: the usable coupons of the coupon reply
// ("common/order/stamp/and/wallet": "data"."stampsList", in the server's order), its "wallet"
// record (only read for being empty), and the applied coupon's row among them, or kNoCouponRow
// for none. The first coupon is applied until the resident chooses another. After a submission
// the server refused or whose answer was lost they are read again: the coupon applied before stays
// applied while the server still offers it, and a refused one goes. It knows no page and sends
// nothing.
class CheckoutCoupons final {
public:
    static constexpr int kNoCouponRow = 999;

    // The coupons ("stampsList", none unless a list) and the wallet record ("wallet", empty unless a
    // dictionary) of a coupon reply with code 200.
    struct Offer {
        QList<CheckoutCoupon> stamps;
        QVariantMap wallet;
    };
    static Offer offerIn(const QVariant& reply);
    // The coupons offered again after a submission: `refused` (when valid) taken out of `stamps`,
    // and the row of `before` (the coupon applied before; invalid for none) in what is left, or
    // kNoCouponRow when it is no longer offered.
    static int rowAfterSubmission(QList<CheckoutCoupon>* stamps, const QVariant& before, const QVariant& refused);

    const QList<CheckoutCoupon>& stamps() const { return m_stamps; }
    const QVariantMap& wallet() const { return m_wallet; }
    int selectedRow() const { return m_selectedRow; }
    // The resident's choice: a row of stamps(), or kNoCouponRow.
    void choose(int row) { m_selectedRow = row; }
    // The applied coupon, when there is one.
    std::optional<CheckoutCoupon> applied() const;
    // Whether nothing was read yet (no coupon and no wallet record).
    bool unread() const { return m_wallet.isEmpty() && m_stamps.isEmpty(); }

    // A coupon reply with code 200 is what is offered now (after a submission: as afterSubmission()
    // said).
    void take(const QVariant& reply);
    // The next reply is read after a submission, with `refused` (when valid) the coupon the server
    // refused: the coupon applied now stays applied where it is still offered.
    void afterSubmission(const QVariant& refused);
    // Whether a read after a submission is due.
    bool readingAfterSubmission() const { return m_before.has_value(); }
    // A read after a submission ended without coupons: the choice stays as it was.
    void notReadAfterSubmission() { m_before.reset(); }
    // Another village (or account): nothing offered; its first coupon is applied, unless the
    // resident chose none (that choice holds).
    void forget();

private:
    QList<CheckoutCoupon> m_stamps;
    QVariantMap m_wallet;
    int m_selectedRow = 0;
    // A reload after a submission: the coupon applied before it (an invalid value: none) and the
    // one the server refused.
    std::optional<QVariant> m_before;
    QVariant m_refused;
};
