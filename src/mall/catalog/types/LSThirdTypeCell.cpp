/*
 * Shows a third-level category whose name colour carries the row's state. Each colour change ends
 * in setNameLook(), which sets font and colour together.
 */
#include "LSThirdTypeCell.h"

#include "platform/foundation/Foundation.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"

#include <QLabel>

LSThirdTypeCell::LSThirdTypeCell(QWidget* parent)
    : TableViewCell(parent) {
    setSelectionStyle(SelectionStyle::Gray);
    m_typeName = new QLabel(contentView());
    m_typeName->setObjectName(QStringLiteral("typeName"));
    setNameLook(m_typeName, kPlainColour);
}

LSThirdTypeCell* LSThirdTypeCell::loadFromNib() {
    auto* cell = new LSThirdTypeCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

// Replaces the label's whole style sheet, so any other rule set on the label is lost.
void LSThirdTypeCell::setNameLook(QLabel* label, const QColor& colour) {
    label->setFont(Font::systemFontOfSize(13));
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour.name()));
}

void LSThirdTypeCell::showType(const QVariantMap& row) {
    m_typeName->setText(Foundation::textOf(row.value(QStringLiteral("productTypeName"))));
    // Clears the colour that a reused cell kept from its last row; a chosen row must therefore be
    // coloured after this call.
    setNameColour(kPlainColour);
}

void LSThirdTypeCell::setNameColour(const QColor& colour) {
    setNameLook(m_typeName, colour);
}

void LSThirdTypeCell::setHighlighted(bool highlighted, bool animated) {
    // Read before the base call, which may change it. Black is set just when a highlight ends, so
    // a repeated false leaves a chosen row's colour alone.
    const bool was = isHighlighted();
    TableViewCell::setHighlighted(highlighted, animated);
    if (highlighted)
        setNameColour(kHighlightColour);
    else if (was)
        setNameColour(Qt::black);
}

void LSThirdTypeCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    m_typeName->setGeometry(15, 0, qMax(0, width() - 25), height());
}
