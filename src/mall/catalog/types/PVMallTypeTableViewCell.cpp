/*
 * Shows a category name as a table row whose look changes with selection. The constructor builds
 * the label, the dividing line at the right and a separate background for the selected state,
 * which it hands to the base class. setSelected() then only restyles the name, while
 * layoutSubviews() sizes the parts, including the bar inside that background.
 */
#include "PVMallTypeTableViewCell.h"

#include "mall/member/MallPageSupport.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"

#include <QLabel>

namespace {
const QColor kPlainTypeTitle(17, 17, 17);
const int kBarWidth = 5;

// Replaces the label's whole style sheet, so the transparent background has to be repeated each
// time. QColor::name() gives the form style sheets accept: (17, 17, 17) becomes #111111.
void setLook(QLabel* label, const QColor& colour, qreal size) {
    label->setFont(Font::systemFontOfSize(size));
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour.name()));
}
} // namespace

PVMallTypeTableViewCell::PVMallTypeTableViewCell(QWidget* parent)
    : TableViewCell(parent) {
    m_nameLabel = new QLabel(contentView());
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    setLook(m_nameLabel, kPlainTypeTitle, 13);
    m_rightLineVIew = new QWidget(contentView());
    m_rightLineVIew->setObjectName(QStringLiteral("rightLineVIew"));
    m_rightLineVIew->setAttribute(Qt::WA_StyledBackground);
    m_rightLineVIew->setStyleSheet(QStringLiteral("#rightLineVIew { background: rgb(224, 224, 224); }"));
    // Waking from the nib: the chosen row's background, light grey with the accent bar at its left.
    auto* selected = new QWidget;
    // The id selector limits the grey to this widget, so the bar inside it keeps its own colour.
    selected->setObjectName(QStringLiteral("selectedBackground"));
    selected->setAttribute(Qt::WA_StyledBackground);
    selected->setStyleSheet(QStringLiteral("#selectedBackground { background: rgb(249, 249, 249); }"));
    auto* bar = new QWidget(selected);
    // layoutSubviews() finds the bar by this name; renaming it here alone would leave the bar
    // without its geometry.
    bar->setObjectName(QStringLiteral("selectedBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        QStringLiteral("#selectedBar { background: %1; }").arg(MallPageSupport::kAccent.name()));
    setSelectedBackgroundView(selected);
}

PVMallTypeTableViewCell* PVMallTypeTableViewCell::loadFromNib() {
    auto* cell = new PVMallTypeTableViewCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

void PVMallTypeTableViewCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    // Both branches set colour and size, so a reused cell doesn't keep the look of its former row.
    if (selected)
        setLook(m_nameLabel, MallPageSupport::kAccent, 14);
    else
        setLook(m_nameLabel, kPlainTypeTitle, 13);
}

void PVMallTypeTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The bar's width is kept free at both sides, so the centred name stays in the middle of the
    // row: 80 wide leaves 70 for the text, from 5 to 75.
    m_nameLabel->setGeometry(kBarWidth, 0, qMax(0, width() - 2 * kBarWidth), height());
    m_rightLineVIew->setGeometry(width() - 1, 0, 1, height());
    // The bar keeps to the left edge and the full height, as its constraints hold it.
    if (QWidget* background = selectedBackgroundView())
        if (auto* bar = background->findChild<QWidget*>(QStringLiteral("selectedBar")))
            bar->setGeometry(0, 0, kBarWidth, height());
}
