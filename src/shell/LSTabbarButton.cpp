/*
 * Paints a bar button from its own stored pictures and colours and manages its badge. Setters
 * store a value and ask for a repaint, and paintEvent then picks the look that fits the selected
 * flag. The badge is a child label outside that painting, placed again whenever its text or origin
 * changes.
 */
#include "LSTabbarButton.h"

#include "platform/ui/views/BadgeButton.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int kTitleHeight = 14;
constexpr int kTitleGap = 3;
constexpr int kBadgeHeight = 16;

// The state values are 0 and 4, so they cannot index the two-element arrays directly: 4 maps to
// slot 1, anything else to slot 0.
int slot(LSTabbarButton::State state) {
    return state == LSTabbarButton::StateSelected ? 1 : 0;
}
} // namespace

LSTabbarButton::LSTabbarButton(QWidget* parent)
    : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
    // Slot 0 is the fallback for the selected state, so it needs a valid colour from the start.
    m_titleColors[0] = QColor(Qt::black);

    m_badge = BadgeButton::makeBadgeLabel(this);
}

void LSTabbarButton::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

void LSTabbarButton::setUserInteractionEnabled(bool enabled) {
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

QPixmap LSTabbarButton::image(State state) const {
    const QPixmap& own = m_images[slot(state)];
    return own.isNull() ? m_images[0] : own;
}

void LSTabbarButton::setImage(const QPixmap& image, State state) {
    m_images[slot(state)] = image;
    update();
}

QColor LSTabbarButton::titleColor(State state) const {
    const QColor& own = m_titleColors[slot(state)];
    return own.isValid() ? own : m_titleColors[0];
}

void LSTabbarButton::setTitleColor(const QColor& color, State state) {
    m_titleColors[slot(state)] = color;
    update();
}

void LSTabbarButton::setBadgeValue(const QString& value) {
    // The value is kept apart from the label's visibility, so a hidden "0" can still be read back.
    m_badgeValue = value;
    m_badge->setText(value);
    m_badge->setVisible(!value.isEmpty() && value != QLatin1String("0"));
    // The width depends on the label's text, so the layout follows setText.
    layoutBadge();
}

void LSTabbarButton::setBadgeOrigin(const QPoint& origin) {
    m_badgeOrigin = origin;
    layoutBadge();
}

void LSTabbarButton::layoutBadge() {
    // Short counts get a 16-point square; longer ones grow to the right from the fixed origin.
    const int width = qMax(kBadgeHeight, m_badge->sizeHint().width());
    m_badge->setGeometry(m_badgeOrigin.x(), m_badgeOrigin.y(), width, kBadgeHeight);
    m_badge->raise();
}

// The base class's paintEvent is not called, so the style draws no frame or text of its own.
void LSTabbarButton::paintEvent(QPaintEvent*) {
    // The picture and the title as one block, centred in the button.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap picture = currentImage();
    const QSize pictureSize = picture.isNull() ? QSize() : picture.deviceIndependentSize().toSize();
    const bool hasTitle = !text().isEmpty();
    const int block = pictureSize.height() + (hasTitle ? kTitleGap + kTitleHeight : 0);
    // With a picture 24 points high and a title, the block is 24 + 3 + 14 = 41; in a 70-point
    // button it starts at 14 and the title at 41.
    int top = (height() - block) / 2;
    if (!picture.isNull()) {
        painter.drawPixmap(QRect(QPoint((width() - pictureSize.width()) / 2, top), pictureSize), picture);
        top += pictureSize.height() + kTitleGap;
    }
    if (hasTitle) {
        painter.setFont(font());
        painter.setPen(currentTitleColor());
        painter.drawText(QRect(0, top, width(), kTitleHeight), Qt::AlignCenter, text());
    }
}
