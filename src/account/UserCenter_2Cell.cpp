/*
 * Builds an icon, title and counter row and places its parts by hand on each resize. The
 * constructor fixes the colours and the stacking order; resizeEvent() alone sets positions,
 * including that of the selection band. The counter's text and the badge's visibility are left to
 * the code that fills the row.
 */
#include "UserCenter_2Cell.h"

#include "UserCenterLook.h"
#include "platform/ui/views/Layer.h"

#include <QLabel>

namespace {
constexpr int kBadge = 20;
constexpr int kBandY = 10;
constexpr int kBandHeight = 24;
} // namespace

UserCenter_2Cell::UserCenter_2Cell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    // The panel's dark look; the middle section paints its rows by row.
    setBackgroundColor(UserCenterLook::kOddRow);
    m_pImageView = new QLabel(contentView());
    m_pImageView->setObjectName(QStringLiteral("pImageView"));
    m_pImageView->setScaledContents(true);
    m_nameLael = UserCenterLook::label(contentView(), QStringLiteral("nameLael"), Qt::white);
    m_numberDisBgImageView = new QLabel(contentView());
    m_numberDisBgImageView->setObjectName(QStringLiteral("numberDisBgImageView"));
    Layer::of(m_numberDisBgImageView)->setBackgroundColor(QColor(232, 56, 40));
    // Half of the 20-point side gives a radius of 10, which turns the square badge into a circle.
    Layer::of(m_numberDisBgImageView)->setCornerRadius(kBadge / 2.0);
    m_numberDisBgImageView->hide();
    // Made after the badge, because later siblings are stacked on top and the number must lie over
    // the red.
    m_numberLabel = UserCenterLook::label(contentView(), QStringLiteral("numberLabel"), Qt::white);
    m_numberLabel->setAlignment(Qt::AlignCenter);
    // The selected look: a band of the row's width, 10 points from its top, 24 high.
    auto* selected = new QWidget;
    m_selectedBand = new QWidget(selected);
    m_selectedBand->setAutoFillBackground(true);
    QPalette palette = m_selectedBand->palette();
    palette.setColor(QPalette::Window, UserCenterLook::kYellow);
    m_selectedBand->setPalette(palette);
    setSelectedBackgroundView(selected);
}

void UserCenter_2Cell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_pImageView->setGeometry(12, (h - 18) / 2, 18, 18);
    // At a width of 260 the title ends at 226 and the badge starts at 230, leaving a gap of 4.
    m_nameLael->setGeometry(38, 0, w - 38 - kBadge - 14, h);
    const QRect badge(w - kBadge - 10, (h - kBadge) / 2, kBadge, kBadge);
    m_numberDisBgImageView->setGeometry(badge);
    // Six points wider than the badge on both sides, so a longer number is not cut at the circle's
    // edge.
    m_numberLabel->setGeometry(badge.adjusted(-6, 0, 6, 0));
    m_selectedBand->setGeometry(0, kBandY, width(), kBandHeight);
}
