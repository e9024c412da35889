/*
 * Fills a card detail page for cards that can still be used. buildCard creates the labels at fixed
 * offsets and fillCard later writes the card's values into them, so it relies on buildCard having
 * run. The expiry tag is not computed here: it comes in through setQixStr and has to be set before
 * fillCard.
 */
#include "PVKaXiangViewController.h"

#include "CardRecord.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Screen.h"

PVKaXiangViewController::PVKaXiangViewController(QObject* parent)
    : CardDetailPage(parent) {}

int PVKaXiangViewController::buildCard(QWidget* card, int top) {
    m_shangJiaLable = addLine(card, "shangJiaLable", top, 24, 16);
    m_mianELable = addLine(card, "mianELable", top + 28, 34, 26);
    m_xianZhiLable = addLine(card, "xianZhiLable", top + 64, 20, 13);
    m_timeLable = addLine(card, "timeLable", top + 86, 20, 12);
    m_gouQiTime = addLine(card, "gouQiTime", top + 108, 20, 12);
    m_gouQiTime->setStyleSheet(QStringLiteral("color: #ff9900;"));
    m_kaquanMimmLable = addLine(card, "kaquanMimmLable", top + 134, 24, 18);
    m_kaquanMimmLable->setAlignment(Qt::AlignCenter);
    m_QRCodeImageView = addLine(card, "QRCodeImageView", top + 162, kQRCodeSize);
    // Replaces the frame from addLine with a square, centred in a width 20 less than the screen's.
    m_QRCodeImageView->setGeometry((Screen::width() - 20 - kQRCodeSize) / 2, top + 162, kQRCodeSize,
                                   kQRCodeSize);
    // The return value is the y below the last element plus a gap of 12, so a row added or moved
    // above has to be reflected here.
    return top + 162 + kQRCodeSize + 12;
}

std::pair<QString, QString> PVKaXiangViewController::feastTexts() const {
    return {QStringLiteral("允许特殊节假日使用（如情人节、五一劳动节等）"),
            QStringLiteral("不允许特殊节假日使用（如情人节、五一劳动节等）")};
}

void PVKaXiangViewController::fillCard(const QVariantMap& card) {
    m_nameStr = CardRecord::kindText(card);
    m_shangJiaLable->setText(Values::textOrEmpty(card, "companyname") + m_nameStr);
    m_timeLable->setText(CardRecord::validityText(card));
    m_gouQiTime->setText(m_qixStr);
    // Tests for null, not for empty: a tag that was never set hides the line, while an empty but
    // non-null text keeps it visible.
    m_gouQiTime->setVisible(!m_qixStr.isNull());
    const QString pwd = Values::textOrEmpty(card, "pwd");
    m_kaquanMimmLable->setText(getPaymentStr(pwd));
    m_QRCodeImageView->setPixmap(qrPicture(pwd));
    // Every kind but Discount is shown as money, so a lessPrice of "20" reads "20元".
    m_mianELable->setText(CardRecord::kindOf(card) == CardRecord::Kind::Discount
                              ? CardRecord::discountText(card) + QStringLiteral("折")
                              : QStringLiteral("%1元").arg(Values::textOrEmpty(card, "lessPrice")));
    m_xianZhiLable->setText(CardRecord::thresholdText(card, QStringLiteral("无")));
}
