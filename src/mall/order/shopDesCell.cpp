/*
 * Adds a coupon line to the shared summary row and lays a transparent button over it to take the
 * taps.
 */
#include "shopDesCell.h"

#include "CheckoutRows.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>

// The first value is two line heights, where the row without coupons passes one: the line between
// is the coupon's.
shopDesCell::shopDesCell(QWidget* parent)
    : CheckoutSummaryCell(kIdentifier, {2 * CheckoutRows::kLineHeight, CheckoutRows::kLineHeight, QString()},
                          parent) {
    using namespace CheckoutRows;
    const int w = Screen::width();
    m_cardNameLable = valueLine(contentView(), kLineHeight, QStringLiteral("优惠券"), "cardNameLable");
    // Only the right edge moves in, by 15 points, to make room for the arrow at w - 20.
    m_cardNameLable->setGeometry(m_cardNameLable->geometry().adjusted(0, 0, -15, 0));
    auto* arrow = new QLabel(contentView());
    arrow->setScaledContents(true);
    arrow->setPixmap(Image::named(QStringLiteral("arrow_right")));
    arrow->setGeometry(w - 20, kLineHeight + 18, 8, 14);
    m_chooseCardBtn = new QPushButton(contentView());
    m_chooseCardBtn->setObjectName(QStringLiteral("chooseCardBtn"));
    m_chooseCardBtn->setFocusPolicy(Qt::NoFocus);
    m_chooseCardBtn->setFlat(true);
    m_chooseCardBtn->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // Made after the text and the arrow, the button lies above both and takes touches on the whole
    // line.
    m_chooseCardBtn->setGeometry(0, kLineHeight, w, kLineHeight);
    m_qianBaoLable = hiddenLabel(contentView(), "qianBaoLable");
    m_useQianBaoBtn = hiddenButton(contentView(), "useQianBaoBtn");
}
