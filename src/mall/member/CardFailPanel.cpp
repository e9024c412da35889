/*
 * Builds its icon, tip and reload button once and starts hidden; later failures reuse them through
 * showIn, which sets the tip's text, wrapping and font before it measures and places the parts.
 * The same layout runs again on every resize, reading the tip mode kept in m_tip. A click on
 * reload only leaves as a signal, so whoever holds the panel decides what to load.
 */
#include "CardFailPanel.h"

#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

namespace {
constexpr int kIconSize = 20;
constexpr QSize kButtonSize(100, 45);
} // namespace

CardFailPanel::CardFailPanel(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cardFailPanel"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_icon = new QLabel(this);
    m_icon->setPixmap(Image::named(QStringLiteral("invoice_4")));
    m_icon->setScaledContents(true);
    m_tipLabel = new QLabel(this);
    m_tipLabel->setObjectName(QStringLiteral("tipLabel"));
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_reloadButton = new QPushButton(this);
    m_reloadButton->setObjectName(QStringLiteral("reloadButton"));
    m_reloadButton->setFlat(true);
    m_reloadButton->setFocusPolicy(Qt::NoFocus);
    m_reloadButton->setIcon(QIcon(Image::named(QStringLiteral("chongxinjiazai"))));
    m_reloadButton->setIconSize(kButtonSize);
    m_reloadButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_reloadButton, &QPushButton::clicked, this, &CardFailPanel::reloadRequested);
    hide();
}

void CardFailPanel::showIn(const QRect& frame, int status, const QString& tips, Tip tip) {
    m_tip = tip;
    m_tipLabel->setText(tips);
    m_tipLabel->setWordWrap(tip == Tip::Wrapped);
    m_tipLabel->setFont(Font::systemFontOfSize(tip == Tip::Wrapped ? 13 : 14));
    m_reloadButton->setVisible(status != 0);
    setGeometry(frame);
    // Called here as well as on resize: a frame equal to the last one brings no resize event, yet
    // the new text needs new places.
    layoutParts();
    raise();
    show();
}

void CardFailPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void CardFailPanel::layoutParts() {
    const int maxWidth = m_tip == Tip::Wrapped ? Screen::width() / 2 + 50 : width() - kIconSize - 20;
    const QRect text = m_tipLabel->fontMetrics().boundingRect(
        QRect(0, 0, qMax(maxWidth, 1), 10000),
        int(m_tipLabel->alignment()) | (m_tip == Tip::Wrapped ? Qt::TextWordWrap : 0), m_tipLabel->text());
    const int textWidth = qMin(text.width() + 2, maxWidth);
    // The text ends 10 above the middle, so the button's top falls on the middle: in a 400 high
    // panel a 20 high text starts at 170 and the button at 200.
    const int top = height() / 2 - text.height() - 10;
    const int left = (width() - textWidth) / 2;
    m_tipLabel->setGeometry(left, top, textWidth, text.height());
    m_icon->setGeometry(left - kIconSize - 4, top + (text.height() - kIconSize) / 2, kIconSize, kIconSize);
    m_reloadButton->setGeometry((width() - kButtonSize.width()) / 2, top + text.height() + 10,
                                kButtonSize.width(), kButtonSize.height());
}
