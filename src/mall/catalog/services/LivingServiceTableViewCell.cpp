/*
 * Shows a category name whose colour follows the selection, while the chosen look behind it is a
 * separate background widget handed to the base class. The constructor builds both, setSelected()
 * recolours the name and layoutSubviews() sizes the parts by hand, as no Qt layout manages them.
 */
#include "LivingServiceTableViewCell.h"

#include "mall/member/MallPageSupport.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"

#include <QLabel>

namespace {
// 0.204 of 255 is about 52, so the style sheet receives #343434.
const QColor kPlainServiceTitle = QColor::fromRgbF(0.204f, 0.204f, 0.204f);

// name() gives #rrggbb without alpha, so a translucent colour would come out opaque.
void setColour(QLabel* label, const QColor& colour) {
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour.name()));
}
} // namespace

LivingServiceTableViewCell::LivingServiceTableViewCell(QWidget* parent)
    : TableViewCell(parent) {
    m_nameLabel = new QLabel(contentView());
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setFont(Font::systemFontOfSize(14));
    setColour(m_nameLabel, kPlainServiceTitle);
    m_rightLineVIew = new QWidget(contentView());
    m_rightLineVIew->setObjectName(QStringLiteral("rightLineVIew"));
    // Has Qt paint the style sheet's background on a bare widget.
    m_rightLineVIew->setAttribute(Qt::WA_StyledBackground);
    m_rightLineVIew->setStyleSheet(QStringLiteral("#rightLineVIew { background: rgb(215, 215, 215); }"));
    // Waking from the nib: the chosen row's background, with the accent bar at its left edge.
    auto* chosen = new QWidget;
    chosen->setObjectName(QStringLiteral("selectedBackground"));
    chosen->setAttribute(Qt::WA_StyledBackground);
    chosen->setStyleSheet(QStringLiteral("#selectedBackground { background: rgb(249, 249, 249); }"));
    auto* bar = new QWidget(chosen);
    // No member holds the bar: layoutSubviews() finds it by this name, and its style sheet selects
    // by it, so the three must change together.
    bar->setObjectName(QStringLiteral("selectedBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        QStringLiteral("#selectedBar { background: %1; }").arg(MallPageSupport::kAccent.name()));
    setSelectedBackgroundView(chosen);
}

LivingServiceTableViewCell* LivingServiceTableViewCell::loadFromNib() {
    auto* cell = new LivingServiceTableViewCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

void LivingServiceTableViewCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    setColour(m_nameLabel, selected ? MallPageSupport::kAccent : kPlainServiceTitle);
}

void LivingServiceTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Inset by the bar's width on both sides, so the name stays centred in the row: at a width of
    // 90 it runs from 5 to 85.
    m_nameLabel->setGeometry(kBarWidth, 0, qMax(0, width() - 2 * kBarWidth), height());
    m_rightLineVIew->setGeometry(width() - 1, 0, 1, height());
    // The lookup tolerates a missing background or one without the bar, in which case there is
    // nothing to size.
    if (QWidget* background = selectedBackgroundView())
        if (auto* bar = background->findChild<QWidget*>(QStringLiteral("selectedBar")))
            bar->setGeometry(0, 0, kBarWidth, height());
}
