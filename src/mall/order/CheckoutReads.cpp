/*
 * Starts the checkout's reads of addresses, delivery fee and coupons, and marks each as running
 * until its answer comes. A read takes a ticket when it starts, and its callbacks check that
 * ticket before they touch a flag or hand on a reply, so a late answer cannot pass for a current
 * one. They hold the object weakly, as the page may be gone by then.
 */
#include "CheckoutReads.h"

#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"

#include <QPointer>

CheckoutReads::CheckoutReads(QObject* page)
    : QObject(page) {}

HttpTask* CheckoutReads::addresses(Answered answered, std::function<void()> failed) {
    m_addressRunning = true;
    const QPointer<CheckoutReads> self(this);
    const VillageReads::Ticket ticket = m_reads.ticket();
    return AppHTTPClient::sharePravo()->postMethod(
        kAddressPath, IdentityFields::mallUserAndVillageNow(),
        [self, ticket, answered](const QVariant& reply) {
            if (!self || !self->m_reads.counts(ticket)) return;
            self->m_addressRunning = false;
            answered(reply);
        },
        [self, ticket, failed](const QString&) {
            if (!self || !self->m_reads.counts(ticket)) return;
            self->m_addressRunning = false;
            failed();
        },
        false);
}

HttpTask* CheckoutReads::fee(std::function<void(const QVariant& reply, bool failed)> answered) {
    // A fee read already under way is not doubled. The caller gets nullptr, and its callback is
    // not kept, so it will not be called.
    if (m_feeRunning) return nullptr;
    m_feeRunning = true;
    const QPointer<CheckoutReads> self(this);
    const VillageReads::Ticket ticket = m_reads.ticket();
    return AppHTTPClient::sharePravo()->postMethod(
        kFreightPath, IdentityFields::mallVillageNow(),
        [self, ticket, answered](const QVariant& reply) {
            if (!self || !self->m_reads.counts(ticket)) return;
            // Cleared before the callback runs, so that the callback may start another fee read;
            // with the flag still set, that call would return nullptr.
            self->m_feeRunning = false;
            answered(reply, false);
        },
        [self, ticket, answered](const QString&) {
            if (!self || !self->m_reads.counts(ticket)) return;
            self->m_feeRunning = false;
            answered(QVariant(), true);
        },
        false);
}

HttpTask* CheckoutReads::coupons(const QString& totalPrice, Answered answered, std::function<void(bool counts)> failed) {
    m_couponRunning = true;
    QVariantMap fields = IdentityFields::mallUserAndVillageNow();
    fields.insert(QStringLiteral("totalPrice"), totalPrice);
    // A reply for a village no longer selected is no answer: the read ends as failed, and the
    // running flag is left to the new village's reads.
    const QPointer<CheckoutReads> self(this);
    const VillageReads::Ticket ticket = m_reads.ticket();
    return AppHTTPClient::sharePravo()->postMethod(
        kCouponPath, fields,
        [self, ticket, answered, failed](const QVariant& reply) {
            if (!self) return;
            if (!self->m_reads.counts(ticket)) {
                // Unlike the address and fee reads, which drop an outdated reply silently, this
                // one still reports its end, with false to say that the failure does not concern
                // the current village.
                failed(false);
                return;
            }
            self->m_couponRunning = false;
            answered(reply);
        },
        [self, ticket, failed](const QString&) {
            if (!self) return;
            // Asked once and kept, so the flag and the value handed to the caller rest on the same
            // answer.
            const bool counts = self->m_reads.counts(ticket);
            if (counts) self->m_couponRunning = false;
            failed(counts);
        },
        false);
}
