#pragma once

#include "net/VillageReads.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class HttpTask;

// The order confirmation's reads of the selected village, on the mall API server's form client:
// its delivery addresses, its delivery fee rule and the usable coupons for a total. A village's
// reads begin anew with begin(): the answers of earlier ones no longer count, and nothing is told
// of them. Each returns its request (for the wait the page shows) and says whether it runs, so
// that the page's wait closes once none does. Nothing is told once this (its page) has gone.
class CheckoutReads final : public QObject {
    Q_OBJECT
public:
    static inline const QString kAddressPath =
        QStringLiteral("delivery/address/delivery/address/village/addresses");
    static inline const QString kFreightPath = QStringLiteral("merchant/freight/view");
    static inline const QString kCouponPath = QStringLiteral("common/order/stamp/and/wallet");

    using Answered = std::function<void(const QVariant& reply)>;

    explicit CheckoutReads(QObject* page);

    // The reads of the selected village begin: earlier answers no longer count.
    void begin() { m_reads.start(); }
    // Another village was chosen: none of the reads runs any more (their answers do not count).
    void forget() { m_addressRunning = m_feeRunning = m_couponRunning = false; }
    // Whether a read of the village runs.
    bool running() const { return m_addressRunning || m_feeRunning || m_couponRunning; }

    // The addresses ("userId", "villageId"): the answer to `answered`, a failed request to `failed`.
    HttpTask* addresses(Answered answered, std::function<void()> failed);
    // The fee rule ("villageId"): the answer, or a failed request (an empty reply and `failed`
    // true), to `answered`. None while one runs.
    HttpTask* fee(std::function<void(const QVariant& reply, bool failed)> answered);
    // The coupons for `totalPrice` ("userId", "villageId", "totalPrice"): the answer to `answered`;
    // a failed request, or an answer that no longer counts, to `failed`, with whether it was for
    // the village of the reads under way.
    HttpTask* coupons(const QString& totalPrice, Answered answered, std::function<void(bool counts)> failed);

private:
    bool m_addressRunning = false;
    bool m_feeRunning = false;
    bool m_couponRunning = false;
    VillageReads m_reads;
};
