/*
 * Draws a PairingGuide as a picture in a fixed-height container with the instruction text below.
 * The constructor creates the widgets without placing them; showGuide() fills them and stores the
 * picture's measures in the members. layoutContent() computes the positions from those members and
 * the current width, and runs after a new guide and after a resize, so the two may come in either
 * order.
 */
#include "PairingGuideView.h"

#include "platform/services/AnimatedImageView.h"

#include <QLabel>
#include <QtMath>

namespace {
constexpr int kTextMargin = 20;
constexpr int kTextTop = 16;
constexpr int kTextHeight = 110;
const QColor kContainerColour(242, 242, 242);

// Changes just the palette's window colour; it becomes visible because the constructor turned on
// autoFillBackground for the container.
void fill(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}
} // namespace

PairingGuideView::PairingGuideView(QWidget* parent)
    : QWidget(parent) {
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("sensorViewOutlet"));
    m_container->setAutoFillBackground(true);
    fill(m_container, kContainerColour);
    m_picture = new AnimatedImageView(m_container);
    m_picture->setObjectName(QStringLiteral("sensorImgOutlet"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("sensorMsgLblOutlet"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = m_text->font();
    font.setPixelSize(14);
    m_text->setFont(font);
    m_text->setStyleSheet(QStringLiteral("color: #666666;"));
}

void PairingGuideView::showGuide(const PairingGuide& guide) {
    if (guide.picture.isEmpty())
        m_picture->clearImage();
    else if (guide.animated)
        m_picture->setAnimatedImageNamed(guide.picture);
    else
        m_picture->setImageNamed(guide.picture);
    m_text->setText(guide.text);
    // A guide without a size keeps the measures already stored, which are 0 until a sized guide
    // has been shown.
    if (guide.sized) {
        m_height = guide.height;
        m_width = guide.width;
        m_lowerEdge = guide.lowerEdge;
    }
    if (guide.whiteBackground) fill(m_container, Qt::white);
    layoutContent();
}

void PairingGuideView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

void PairingGuideView::layoutContent() {
    m_container->setGeometry(0, 0, width(), kContainerHeight);
    const int w = qRound(m_width);
    const int h = qRound(m_height);
    // Measured up from the container's bottom. A guide 177.5 high and 134.5 wide with lower edge
    // 31.5 rounds to 178, 135 and 32, so its top is 250 - 32 - 178 = 40 and, in a view 320 wide,
    // its left is 92. A lower edge of -1 puts the picture one point past the bottom, where the
    // container clips it.
    m_picture->setGeometry((width() - w) / 2, kContainerHeight - qRound(m_lowerEdge) - h, w, h);
    m_text->setGeometry(kTextMargin, kContainerHeight + kTextTop, width() - 2 * kTextMargin, kTextHeight);
}
