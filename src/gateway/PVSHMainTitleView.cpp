/*
 * Builds a title bar from an icon area at the left and a centred title with an arrow beside it,
 * placed by hand without a layout. The constructor creates the child widgets and fixes only the
 * icon's position; resizeEvent sizes the two areas, the label and the arrow on each size change.
 */
#include "PVSHMainTitleView.h"

#include "platform/ui/views/Image.h"

namespace {
constexpr int kSideArea = 60;
constexpr int kIconSide = 24;
constexpr int kArrowWidth = 12;
} // namespace

PVSHMainTitleView::PVSHMainTitleView(QWidget* parent)
    : QWidget(parent) {
    m_backViewOutlet = new QWidget(this);
    m_backViewOutlet->setObjectName(QStringLiteral("backViewOutlet"));
    auto* icon = new QLabel(m_backViewOutlet);
    icon->setPixmap(Image::named(QStringLiteral("SH_My_noLogin")));
    icon->setScaledContents(true);
    icon->setGeometry(11, 10, kIconSide, kIconSide);

    m_titleViewOutlet = new QWidget(this);
    m_titleViewOutlet->setObjectName(QStringLiteral("titleViewOutlet"));
    m_titleLabel = new QLabel(m_titleViewOutlet);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    m_titleLabel->setFont(bold);
    // The arrow that says the house can be changed.
    m_arrow = new QLabel(QStringLiteral("▾"), m_titleViewOutlet);
}

void PVSHMainTitleView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int h = height();
    m_backViewOutlet->setGeometry(0, 0, kSideArea, h);
    // The same width stays free at the right, which keeps this area centred: a width of 320 gives
    // 200, from 60 to 260. It must be set before the label and the arrow, which are placed by its
    // width.
    m_titleViewOutlet->setGeometry(kSideArea, 0, width() - 2 * kSideArea, h);
    m_titleLabel->setGeometry(0, 0, m_titleViewOutlet->width() - kArrowWidth, h);
    m_arrow->setGeometry(m_titleViewOutlet->width() - kArrowWidth, 0, kArrowWidth, h);
}
