/*
 * Lays out a row with prices at the left and a minus, quantity, plus group at the right. The
 * constructor creates the widgets without texts and connects no clicks, so the owner supplies both
 * through the accessors. The layout pass works from the right edge inwards: the plus button is
 * placed first, each neighbour takes its position from the one before, and the prices get the
 * width that is left.
 */
#include "CS_shopNumTableViewCell.h"

#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "ui/StrikeThroughLabel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kButtonSide = 30;

// Both buttons take no keyboard focus and differ only in name and picture. The picture's name is
// also kept as a property, because an icon cannot be asked which image it came from.
QPushButton* countButton(QWidget* parent, const char* name, const QString& image) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(Image::named(image)));
    button->setIconSize(QSize(22, 22));
    button->setProperty("imageName", image);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}
} // namespace

CS_shopNumTableViewCell::CS_shopNumTableViewCell(QWidget* parent)
    : TableViewCell(parent) {
    setSelectionStyle(SelectionStyle::None);
    // The three prices follow one another in a line, whatever their texts' widths.
    m_prices = new QWidget(contentView());
    auto* line = new QHBoxLayout(m_prices);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    // The labels are created without a parent; adding them to the line below makes m_prices their
    // owner.
    m_priceLable = new QLabel;
    m_priceLable->setObjectName(QStringLiteral("priceLable"));
    m_priceLable->setFont(Font::systemFontOfSize(18));
    m_priceLable->setStyleSheet(QStringLiteral("QLabel { color: rgb(249, 98, 32); }"));
    m_pricNumLable = new QLabel;
    m_pricNumLable->setObjectName(QStringLiteral("pricNumLable"));
    m_pricNumLable->setFont(Font::systemFontOfSize(12));
    m_pricNumLable->setStyleSheet(QStringLiteral("QLabel { color: rgb(102, 102, 102); }"));
    m_originalPriceLabel = new StrikeThroughLabel;
    m_originalPriceLabel->setObjectName(QStringLiteral("originalPriceLabel"));
    m_originalPriceLabel->setFont(Font::systemFontOfSize(12));
    m_originalPriceLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(150, 150, 150); }"));
    line->addWidget(m_priceLable, 0, Qt::AlignBottom);
    line->addWidget(m_pricNumLable, 0, Qt::AlignBottom);
    line->addSpacing(6);
    line->addWidget(m_originalPriceLabel, 0, Qt::AlignBottom);
    // The stretch takes the spare width, which keeps the prices packed at the left.
    line->addStretch(1);

    m_custBtn = countButton(contentView(), "custBtn", QStringLiteral("sub"));
    m_addBtn = countButton(contentView(), "addBtn", QStringLiteral("jia_sj"));
    // One unit more or less a tap, however quick the taps.
    ActivationGuard::countEveryTap(m_custBtn);
    ActivationGuard::countEveryTap(m_addBtn);
    m_buyNumLable = new QLabel(contentView());
    m_buyNumLable->setObjectName(QStringLiteral("buyNumLable"));
    m_buyNumLable->setAlignment(Qt::AlignCenter);
    m_buyNumLable->setFont(Font::systemFontOfSize(14));
}

CS_shopNumTableViewCell* CS_shopNumTableViewCell::loadFromNib() {
    auto* cell = new CS_shopNumTableViewCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

void CS_shopNumTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Centres the 30 pixel controls vertically: a row 44 high gives a top of 7.
    const int top = (height() - kButtonSide) / 2;
    m_addBtn->setGeometry(width() - 10 - kButtonSide, top, kButtonSide, kButtonSide);
    m_buyNumLable->setGeometry(m_addBtn->x() - kButtonSide, top, kButtonSide, kButtonSide);
    m_custBtn->setGeometry(m_buyNumLable->x() - kButtonSide, top, kButtonSide, kButtonSide);
    // In a row 375 wide, plus is at 335, the quantity at 305 and minus at 275, so the prices are
    // 255 wide and end at 270, 5 short of minus. A very narrow row gives width 0 instead of a
    // negative one.
    m_prices->setGeometry(15, 4, qMax(0, m_custBtn->x() - 20), height() - 10);
}
