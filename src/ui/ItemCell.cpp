/*
 * Builds a sheet row from two labels, one for the picture and one for the text, and places them by
 * hand. setData() fills both labels and then runs layoutSubviews(), which reads the width of the
 * text label.
 */
#include "ItemCell.h"

#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"

#include <QLabel>

ItemCell::ItemCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent)
    , m_leftView(new QLabel(contentView()))
    , m_titleLabel(new QLabel(contentView())) {
    Layer::of(this)->setCornerRadius(5);
    setSelectionStyle(SelectionStyle::Default);
    m_leftView->setObjectName(QStringLiteral("leftView"));
    // The picture is stretched to the square label, whatever its own size.
    m_leftView->setScaledContents(true);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(Font::systemFontOfSize(20));
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.188f, 0.125f, 0.11f));
    m_titleLabel->setPalette(palette);
    m_titleLabel->setAttribute(Qt::WA_TranslucentBackground);
}

void ItemCell::setData(const Item& item) {
    m_item = item;
    m_leftView->setPixmap(Image::named(item.icon()));
    m_titleLabel->setText(item.title());
    // The label has to fit its new text before the layout below measures it.
    m_titleLabel->adjustSize();
    layoutSubviews();
}

void ItemCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // An empty title counts as no width, whatever size the label has.
    const int titleWidth = m_item.title().isEmpty() ? 0 : m_titleLabel->width();
    const int iconX = (width() - titleWidth - kGap) / 2;
    m_leftView->setGeometry(iconX, (height() - kIconSize) / 2, kIconSize, kIconSize);
    m_titleLabel->move(iconX + kIconSize + kGap, (height() - m_titleLabel->height()) / 2);
}
