// The product page's purchase state: the resident's quota of an activity, the bottom bar, the
// activity strip with its countdown, the activity-over overlay and the badges.
#include "LSShopViewController.h"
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

namespace {
const QString kNotStart = QStringLiteral("not_start");
const QString kHasBegun = QStringLiteral("has_begun");
const QString kHasEnded = QStringLiteral("has_ended");
} // namespace

bool LSShopViewController::quotaUsedUp(const QVariant& limitCount) {
    if (!limitCount.isValid() || Foundation::isNull(limitCount)) return true;
    if (Foundation::textOf(limitCount) == QLatin1String("-1")) return false;
    return Numbers::saturatedInteger(limitCount) <= 0;
}

// --- the quota ---

void LSShopViewController::getProductLimitCount(const QString& skuCode, const QString& activitiesId) {
    const QVariantMap fields = IdentityFields::mallUserNow(
        {{QStringLiteral("skuCode"), QVariantList{skuCode}}, {QStringLiteral("activitiesId"), activitiesId}});
    const QPointer<LSShopViewController> self(this);
    LSClassIfication::getOnSaleProductsCount(
        fields,
        [self](const QVariant& reply) {
            ProgressHUD::dismiss(self);
            if (!self || ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return;
            const QVariant list =
                reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("resultList"));
            if (list.typeId() != QMetaType::QVariantList || list.toList().isEmpty()) return;
            const QVariantMap first = list.toList().constFirst().toMap();
            const QVariant perUser = first.value(QStringLiteral("activitiesPreferentialNumber"));
            const bool limited = Numbers::saturatedInteger(perUser) != -1 &&
                                 Values::text(first, "ifPlatformActivities") == QLatin1String("Y");
            const qint64 left = Numbers::saturatedSubtract(
                Numbers::saturatedInteger(perUser),
                Numbers::saturatedInteger(first.value(QStringLiteral("userBuyNumber"))));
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
    Timer::after(kReloadDelay, this, [self] {
        if (self) self->getSportsDescription();
    });
}

void LSShopViewController::layoutProductView(const QVariantMap& record) {
    m_strip->paintBackgrounds();
    // Each layout starts from a bar that buys: a product that was sold out or off the shelf when
    // the page last showed it may be for sale now.
    m_bar->offerBuy();
    const QString state = Values::text(record, "activitiesState");
    const qint64 stock = Numbers::saturatedInteger(record.value(QStringLiteral("stock")));
    const bool usedUp = quotaUsedUp(m_dataDic.value(QStringLiteral("limitCount")));
    const bool down = Values::text(record, "productStatus") == QLatin1String("down");
    if (m_shopType == kEightPm) {
        layoutEightPm(record, state, stock, usedUp);
    } else if (m_shopType == kGroupBuy) {
        layoutGroupBuy(record, state, stock, usedUp);
    } else {
        m_strip->hideBadge();
        m_strip->hideOver();
        if (stock < 1)
            reloadSell();
        else if (down)
            reloadDown();
    }
    placePageIndicator();
}

void LSShopViewController::layoutEightPm(const QVariantMap& record, const QString& state, qint64 stock,
                                         bool usedUp) {
    m_strip->showBadge("shopDetail_qiang");
    m_strip->setTimeStripShown(true);
    m_strip->hideOver();
    m_strip->setCountdownShown(true);
    m_strip->setTimeIcon("shopDetail_wanBawillbeginimg");
    const qint64 remain = Numbers::saturatedInteger(record.value(QStringLiteral("remainTime")));
    if (Values::text(record, "productStatus") == QLatin1String("down")) {
        reloadDown();
        m_strip->startCountdown(0);
    } else if (state == kNotStart) {
        m_bar->showStatus(kNotStarted, kAmber, true);
        m_strip->startCountdown(remain);
    } else if (state == kHasEnded) {
        m_bar->showStatus(kEnded, kGrey, false);
        m_strip->setTimeStripShown(false);
        m_strip->showOver("shopDetail_eightEnd");
        m_strip->startCountdown(0);
    } else if (state == kHasBegun) {
        if (stock < 1)
            m_bar->showStatus(kSoldOut, kAmber, false);
        else if (usedUp)
            m_bar->showStatus(kTakenPart, kAmber, false);
        else
            m_bar->showAllButtons();
        m_strip->setTimeStripShown(true);
        m_strip->hideOver();
        m_strip->setTimeIcon("shopDetail_wanBawillover");
        m_strip->startCountdown(remain);
    }
}

void LSShopViewController::layoutGroupBuy(const QVariantMap& record, const QString& state, qint64 stock,
                                          bool usedUp) {
    m_strip->showBadge("shopDetail_haoTuan");
    m_strip->showDiscount(Values::text(record, "productDiscount"));
    m_strip->setTimeStripShown(true);
    m_strip->setCountdownShown(true);
    m_strip->setTimeIcon("shopDetail_clock");
    const qint64 remain = Numbers::saturatedInteger(record.value(QStringLiteral("remainTime")));
    if (Values::text(record, "productStatus") == QLatin1String("down")) {
        reloadDown();
        m_strip->startCountdown(0);
    } else if (state == kHasBegun) {
        m_strip->hideOver();
        if (stock < 1) {
            m_bar->showStatus(kSoldOut, kAmber, false);
        } else {
            if (usedUp) {
                m_bar->showStatus(kTakenPart, kAmber, false);
            } else {
                // The buttons lie clear over their areas, which carry their look: both show.
                m_bar->showAllButtons();
            }
            m_strip->setCountdownShown(true);
            m_strip->setTimeStripShown(true);
            m_bar->offerBuy();
        }
        m_strip->startCountdown(remain);
    } else if (state == kNotStart) {
        m_bar->showStatus(kNotStarted, kAmber, true);
        m_strip->setTimeStripShown(true);
        m_strip->setCountdownShown(true);
        m_strip->setTimeIcon("shopDetail_hourglass");
        m_strip->hideOver();
        m_strip->startCountdown(remain);
    } else if (state == kHasEnded) {
        m_bar->showStatus(kEnded, kGrey, false);
        m_strip->setTimeStripShown(false);
        m_strip->setCountdownShown(false);
        m_strip->showOver("shopDetail_haoTuanEnd");
        m_strip->startCountdown(0);
    } else if (stock < 1) {
        m_bar->showStatus(kSoldOut, kAmber, false);
        m_strip->hideOver();
        m_strip->setTimeStripShown(false);
        m_strip->startCountdown(0);
    }
}
