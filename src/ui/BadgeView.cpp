/*
 * Builds a pill-shaped badge from a coloured layer and a centred label, both sized once from the
 * frame given to the constructor.
 */
#include "BadgeView.h"

#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"

#include <QLabel>

BadgeView::BadgeView(const QRect& frame, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_badgeValue(text) {
    setGeometry(frame);
    Layer* layer = Layer::of(this);
    layer->setBackgroundColor(badgeColor());
    // Half the height makes the short ends full half circles: a badge 18 high gets a radius of 9.
    layer->setCornerRadius(frame.height() / 2.0);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setGeometry(0, 0, frame.width(), frame.height());
    m_textLabel->setFont(Font::systemFontOfSize(10));
    m_textLabel->setAlignment(Qt::AlignCenter);
    QPalette palette = m_textLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_textLabel->setPalette(palette);
    m_textLabel->setText(text);
}

QColor BadgeView::badgeColor() {
    return QColor::fromRgbF(1.0f, 0.753f, 0.0f, 1.0f);
}
