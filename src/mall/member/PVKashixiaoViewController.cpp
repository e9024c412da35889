/*
 * Fills a card detail page for cards that can no longer be used. buildCard stacks the labels and
 * fillCard writes the values, choosing the amount and condition by the card's kind and the closing
 * lines by its status. The two choices are independent, so a used gift and an expired gift differ
 * only in the status texts.
 */
#include "PVKashixiaoViewController.h"

#include "CardRecord.h"
#include "platform/foundation/Values.h"

PVKashixiaoViewController::PVKashixiaoViewController(QObject* parent)
    : CardDetailPage(parent) {}

int PVKashixiaoViewController::buildCard(QWidget* card, int top) {
    m_businessLblOutlet = addLine(card, "businessLblOutlet", top, 24, 16);
    m_mianELable = addLine(card, "mianELable", top + 28, 20, 12);
    // The default caption; fillCard replaces it for gifts and leaves it alone for the other kinds.
    m_mianELable->setText(QStringLiteral("面额"));
    m_cardMoneyLblOutlet = addLine(card, "cardMoneyLblOutlet", top + 48, 34, 24);
    m_cardMsgLblOutlet = addLine(card, "cardMsgLblOutlet", top + 84, 20, 13);
    m_userTimeLblOutlet = addLine(card, "userTimeLblOutlet", top + 106, 20, 12);
    m_cardStatusLblOutlet = addLine(card, "cardStatusLblOutlet", top + 132, 24, 16);
    m_cardStatusLblOutlet->setStyleSheet(QStringLiteral("color: #999999;"));
    m_userEdTimeLblOutlet = addLine(card, "userEdTimeLblOutlet", top + 158, 20, 12);
    m_cardPasswdLblOutlet = addLine(card, "cardPasswdLblOutlet", top + 182, 20, 12);
    // The last line ends at top + 182 + 20 = top + 202, which leaves a gap of 8.
    return top + 210;
}

void PVKashixiaoViewController::fillCard(const QVariantMap& card) {
    const CardRecord::Kind kind = CardRecord::kindOf(card);
    m_nameStr = CardRecord::kindText(card);
    m_businessLblOutlet->setText(Values::textOrEmpty(card, "companyname") + m_nameStr);
    m_userTimeLblOutlet->setText(CardRecord::validityText(card));
    m_cardPasswdLblOutlet->setText(QStringLiteral("卡券密码"));
    const QString prerequisite = Values::textOrEmpty(card, "prerequisite");
    // There is no default branch: a kind added to the enum needs its own case, or the amount and
    // condition would stay unset.
    switch (kind) {
    case CardRecord::Kind::Discount:
        m_cardMoneyLblOutlet->setText(CardRecord::discountText(card) + QStringLiteral("折"));
        m_cardMsgLblOutlet->setText(CardRecord::thresholdText(card));
        break;
    case CardRecord::Kind::Gift:
        // Joined without separators: "Mug", "2" and "pcs" read "Mug2pcs".
        m_cardMoneyLblOutlet->setText(Values::textOrEmpty(card, "gifName") +
                                      Values::textOrEmpty(card, "giftNum") +
                                      Values::textOrEmpty(card, "giftUnit"));
        m_mianELable->setText(QStringLiteral("礼品名称"));
        // Only an empty text counts as no condition for a gift.
        m_cardMsgLblOutlet->setText(prerequisite.isEmpty() ? CardRecord::kNoThreshold
                                                           : QStringLiteral("满%1可兑换").arg(prerequisite));
        break;
    case CardRecord::Kind::Reduction:
    case CardRecord::Kind::Cash:
        m_cardMoneyLblOutlet->setText(QStringLiteral("%1元").arg(Values::textOrEmpty(card, "lessPrice")));
        m_cardMsgLblOutlet->setText(CardRecord::thresholdText(card, QStringLiteral("无")));
        break;
    }
    // Only "1" means used. Any other status is worded as expired, so this page should not be given
    // a card that is still valid. A used card takes its date from "time", an expired one from
    // "lastDate".
    const bool used = Values::textOrEmpty(card, "status") == QLatin1String("1");
    m_userEdTimeLblOutlet->setText(
        used ? QStringLiteral("卡券已于%1使用").arg(Values::textOrEmpty(card, "time"))
             : QStringLiteral("卡券于%1过期").arg(Values::textOrEmpty(card, "lastDate")));
    m_cardStatusLblOutlet->setText(used ? QStringLiteral("已使用") : QStringLiteral("已过期"));
}
