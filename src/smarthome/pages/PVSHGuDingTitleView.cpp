/*
 * Draws a section header as a thin coloured bar followed by a text label, with the bar's colour
 * held in its palette and both parts placed again on each resize.
 */
#include "PVSHGuDingTitleView.h"

#include <QLabel>

namespace {
constexpr int kMarkerLeft = 15;
constexpr int kMarkerWidth = 4;
constexpr int kMarkerHeight = 16;
constexpr int kNameGap = 8;
constexpr int kTitleFontSize = 14;
} // namespace

PVSHGuDingTitleView::PVSHGuDingTitleView(QWidget* parent)
    : CollectionReusableView(parent) {
    m_imgView = new QWidget(this);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    // A plain QWidget paints its palette's Window colour only with this on; setMarkerColor relies
    // on it.
    m_imgView->setAutoFillBackground(true);
    m_nameLblOutlet = new QLabel(this);
    m_nameLblOutlet->setObjectName(QStringLiteral("nameLblOutlet"));
    QFont font = m_nameLblOutlet->font();
    font.setPixelSize(kTitleFontSize);
    m_nameLblOutlet->setFont(font);
    m_nameLblOutlet->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52);"));
}

void PVSHGuDingTitleView::setMarkerColor(const QColor& color) {
    m_markerColor = color;
    QPalette palette = m_imgView->palette();
    palette.setColor(QPalette::Window, color);
    m_imgView->setPalette(palette);
}

void PVSHGuDingTitleView::resizeEvent(QResizeEvent* event) {
    CollectionReusableView::resizeEvent(event);
    m_imgView->setGeometry(kMarkerLeft, (height() - kMarkerHeight) / 2, kMarkerWidth, kMarkerHeight);
    // The name starts at 15 + 4 + 8 = 27 and leaves the marker's left margin free on the right: a
    // width of 375 gives it 333.
    const int nameLeft = kMarkerLeft + kMarkerWidth + kNameGap;
    m_nameLblOutlet->setGeometry(nameLeft, 0, width() - nameLeft - kMarkerLeft, height());
}
