/*
 * Fills the detail page of a gift card that can still be used. buildCard places the labels and
 * fillCard sets their texts, draws the QR code and starts loading the gift's picture by its
 * address. The expiry tag has to be passed in with setQixTime before fillCard runs, as it is not
 * derived from the card here.
 */
#include "PVLKSXViewController.h"

#include "CardRecord.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Screen.h"

PVLKSXViewController::PVLKSXViewController(QObject* parent)
    : CardDetailPage(parent) {}

int PVLKSXViewController::buildCard(QWidget* card, int top) {
    m_shangjiaLable = addLine(card, "shangjiaLable", top, 24, 16);
    m_liPinImage = addLine(card, "liPinImage", top + 28, 60);
    // addLine gives a line's frame, so the picture is cut back to a 60 by 60 square. With scaled
    // contents it is stretched to fill that square, without keeping its proportions.
    m_liPinImage->setGeometry(10, top + 28, 60, 60);
    m_liPinImage->setScaledContents(true);
    m_LiNameLable = addLine(card, "LiNameLable", top + 30, 24, 16);
    // The name and quantity start at x = 80, which is 10 to the right of the picture's edge at 10
    // + 60 = 70. move() changes the position and keeps the size from addLine.
    m_LiNameLable->move(80, top + 30);
    m_liNumLblOutlet = addLine(card, "liNumLblOutlet", top + 58, 24, 14);
    m_liNumLblOutlet->move(80, top + 58);
    m_quanXianLable = addLine(card, "quanXianLable", top + 94, 20, 13);
    m_qiXianLable = addLine(card, "qiXianLable", top + 116, 20, 12);
    m_guoQiTime = addLine(card, "guoQiTime", top + 138, 20, 12);
    m_guoQiTime->setStyleSheet(QStringLiteral("color: #ff9900;"));
    m_kaPassLable = addLine(card, "kaPassLable", top + 164, 24, 18);
    m_kaPassLable->setAlignment(Qt::AlignCenter);
    m_QRCodeImageView = addLine(card, "QRCodeImageView", top + 192, kQRCodeSize);
    m_QRCodeImageView->setGeometry((Screen::width() - 20 - kQRCodeSize) / 2, top + 192, kQRCodeSize,
                                   kQRCodeSize);
    // Ends 12 below the QR code; this sum has to follow any change to the offsets above.
    return top + 192 + kQRCodeSize + 12;
}

void PVLKSXViewController::fillCard(const QVariantMap& card) {
    // "Mug", "2" and "pcs" give "Mug2pcs 礼品券". The three values are replaced in one pass, so a
    // percent sign in a gift's name does no harm.
    const QString gift = QStringLiteral("%1%2%3 礼品券")
                             .arg(Values::textOrEmpty(card, "gifName"), Values::textOrEmpty(card, "giftNum"),
                                  Values::textOrEmpty(card, "giftUnit"));
    m_shangjiaLable->setText(QStringLiteral("%1 %2").arg(Values::textOrEmpty(card, "companyname"), gift));
    m_qiXianLable->setText(CardRecord::validityText(card));
    m_guoQiTime->setText(m_qixTime);
    // Hidden only if no tag was set (a null string); an empty non-null tag leaves the line
    // visible.
    m_guoQiTime->setVisible(!m_qixTime.isNull());
    const QString pwd = Values::textOrEmpty(card, "pwd");
    m_kaPassLable->setText(getPaymentStr(pwd));
    // The code is drawn from the raw password, while the label above shows it as formatted by
    // getPaymentStr.
    m_QRCodeImageView->setPixmap(qrPicture(pwd));
    m_LiNameLable->setText(Values::textOrEmpty(card, "gifName"));
    m_liNumLblOutlet->setText(Values::textOrEmpty(card, "giftNum") + Values::textOrEmpty(card, "giftUnit"));
    RemoteImageLoader::shared()->setImageWithURL(m_liPinImage, QUrl(Values::textOrEmpty(card, "icon")),
                                                 QPixmap());
    // Only an empty text counts as no condition for a gift.
    const QString prerequisite = Values::textOrEmpty(card, "prerequisite");
    m_quanXianLable->setText(prerequisite.isEmpty() ? QStringLiteral("无")
                                                    : QStringLiteral("满%1可兑换").arg(prerequisite));
}
