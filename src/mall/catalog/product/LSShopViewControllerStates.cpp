// The product page's purchase state: the resident's quota of an activity, the bottom bar, the
// activity strip with its countdown, the activity-over overlay and the badges.
#include "LSShopViewController.h"
#include "ProductPurchaseLook.h"
#include "mall/catalog/countdown/LSTimeLabelWithDay.h"

#include "mall/member/MallPageSupport.h"
#include "net/FailedRequest.h"
#include "net/IdentityFields.h"
#include "net/MallProductFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "shell/LSClassIfication.h"

bool LSShopViewController::quotaUsedUp(const QVariant& limitCount) {
    return ProductPurchaseLook::quotaUsedUp(limitCount);
}

// --- the quota ---

void LSShopViewController::getProductLimitCount(const QString& skuCode, const QString& activitiesId) {
    // The SKU goes as a one-element list, the activity as plain text.
    const QVariantMap fields = IdentityFields::mallUserNow(
        {{QStringLiteral("skuCode"), QVariantList{skuCode}}, {QStringLiteral("activitiesId"), activitiesId}});
    // The reply may arrive after the page is destroyed, so both callbacks hold it weakly and the
    // success path checks it before touching any member.
    const QPointer<LSShopViewController> self(this);
    LSClassIfication::getOnSaleProductsCount(
        fields,
        [self](const QVariant& reply) {
            ProgressHUD::dismiss(self);
            // A reply with another code, or below with no "resultList" entries, returns before
            // anything is written: "limitCount" and the bar keep their previous state.
            if (!self || ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return;
            const QVariant list =
                reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("resultList"));
            if (list.typeId() != QMetaType::QVariantList || list.toList().isEmpty()) return;
            const QVariantMap first = list.toList().constFirst().toMap();
            const QVariant perUser = first.value(QStringLiteral("activitiesPreferentialNumber"));
            // A per-user number of -1 means no limit, and so does any "ifPlatformActivities" other
            // than "Y"; both store "-1" below.
            const bool limited = Numbers::saturatedInteger(perUser) != -1 &&
                                 Values::text(first, "ifPlatformActivities") == QLatin1String("Y");
            // What the resident may still buy: 3 allowed with 1 already bought stores "2".
            const qint64 left = Numbers::saturatedSubtract(
                Numbers::saturatedInteger(perUser),
                Numbers::saturatedInteger(first.value(QStringLiteral("userBuyNumber"))));
            // Must be stored before the layout call, which reads the quota from m_dataDic.
            self->m_dataDic.insert(QStringLiteral("limitCount"),
                                   limited ? QString::number(left) : QStringLiteral("-1"));
            self->layoutProductView(self->m_dataDic);
        },
        [self](const FailedRequest&) { ProgressHUD::dismiss(self); });
}

// --- the bar ---

void LSShopViewController::reloadSell() {
    m_strip->hideOver();
    m_bar->offerSameType();
}

void LSShopViewController::reloadDown() {
    m_strip->hideOver();
    m_bar->offerSameTypeOffShelf();
}

void LSShopViewController::countdownRanOut() {
    const QPointer<LSShopViewController> self(this);
    // The reload fetches the product afresh, so the next state comes from the server's reply and
    // not from the countdown.
    Timer::after(kReloadDelay, this, [self] {
        if (self) self->getSportsDescription();
    });
}

// ProductPurchaseLook decides the whole look first; the lines after it only apply it, and their
// order matters. An optional part left unset keeps what the strip already shows.
void LSShopViewController::layoutProductView(const QVariantMap& record) {
    m_strip->paintBackgrounds();
    // Each layout starts from a bar that buys: a product that was sold out or off the shelf when
    // the page last showed it may be for sale now.
    m_bar->offerBuy();
    // The quota comes from m_dataDic even when another record is passed in.
    const ProductPurchaseLook look =
        ProductPurchaseLook::of(m_shopType, record, quotaUsedUp(m_dataDic.value(QStringLiteral("limitCount"))));
    if (look.badge.isEmpty())
        m_strip->hideBadge();
    else
        m_strip->showBadge(look.badge.constData());
    if (look.discount) m_strip->showDiscount(*look.discount);
    if (look.timeStripShown) m_strip->setTimeStripShown(*look.timeStripShown);
    if (look.countdownShown) m_strip->setCountdownShown(*look.countdownShown);
    if (!look.timeIcon.isEmpty()) m_strip->setTimeIcon(look.timeIcon.constData());
    // Three cases: unset leaves the overlay alone, an empty name hides it, any other name shows
    // that image.
    if (look.over && look.over->isEmpty()) m_strip->hideOver();
    if (look.over && !look.over->isEmpty()) m_strip->showOver(look.over->constData());
    // Runs after the overlay step because reloadSell and reloadDown also hide the overlay, so a
    // same-type offer ends without one.
    if (look.offer == ProductPurchaseLook::Offer::SameType) reloadSell();
    if (look.offer == ProductPurchaseLook::Offer::SameTypeOffShelf) reloadDown();
    if (look.buttons == ProductPurchaseLook::Buttons::All) m_bar->showAllButtons();
    if (look.buttons == ProductPurchaseLook::Buttons::Status)
        m_bar->showStatus(look.status, look.statusColour, look.statusIcon);
    if (look.countdown) m_strip->startCountdown(*look.countdown);
    // Comes after the strip's visibility is settled, since the indicator is raised by the strip's
    // height only while the strip shows.
    placePageIndicator();
}
