/*
 * Builds the title bar's parts once in the constructor and places them by hand in resizeEvent, so
 * their positions follow from the widget's current size. The user button, the title area and the
 * records area are children of the widget itself, while the name and the arrow sit inside the
 * title area and are placed relative to it.
 */
#include "PVSHFirstPageTitleView.h"

#include "platform/ui/views/Image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kButtonSide = 30;
// Reserved on both sides alike, which keeps the title area centred in the widget.
constexpr int kSideArea = 60;
constexpr int kArrowWidth = 12;
} // namespace

PVSHFirstPageTitleView::PVSHFirstPageTitleView(QWidget* parent)
    : QWidget(parent) {
    m_ownerBtnOutlet = new QPushButton(this);
    m_ownerBtnOutlet->setObjectName(QStringLiteral("ownerBtnOutlet"));
    m_ownerBtnOutlet->setFlat(true);
    m_ownerBtnOutlet->setIcon(Image::named(QStringLiteral("SH_My_noLogin")));
    m_ownerBtnOutlet->setIconSize(QSize(kButtonSide - 6, kButtonSide - 6));

    m_titleViewOutlet = new QWidget(this);
    m_titleViewOutlet->setObjectName(QStringLiteral("titleViewOutlet"));
    m_titleLabel = new QLabel(m_titleViewOutlet);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    m_titleLabel->setFont(bold);
    // The unused room-choice marker of the nib: a small arrow beside the name.
    m_chooseRoomView = new QLabel(QStringLiteral("▾"), m_titleViewOutlet);

    m_handleViewOutlet = new QWidget(this);
    m_handleViewOutlet->setObjectName(QStringLiteral("handleViewOutlet"));
    auto* records = new QLabel(QStringLiteral("记录"), m_handleViewOutlet);
    records->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(m_handleViewOutlet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(records);
}

void PVSHFirstPageTitleView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int h = height();
    m_ownerBtnOutlet->setGeometry(8, (h - kButtonSide) / 2, kButtonSide, kButtonSide);
    m_handleViewOutlet->setGeometry(width() - kSideArea, 0, kSideArea, h);
    m_titleViewOutlet->setGeometry(kSideArea, 0, width() - 2 * kSideArea, h);
    // The title area must have its new size first, because the name and the arrow are measured
    // from its width. At a widget width of 375 it gets 375 - 120 = 255, the name 243 and the arrow
    // the last 12.
    m_titleLabel->setGeometry(0, 0, m_titleViewOutlet->width() - kArrowWidth, h);
    m_chooseRoomView->setGeometry(m_titleViewOutlet->width() - kArrowWidth, 0, kArrowWidth, h);
}
