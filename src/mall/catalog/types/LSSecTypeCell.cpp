/*
 * Shows a second-level category with a marker for the chosen row. showType() sets the name and the
 * marker from the row's data, so the marker follows the "isSelected" entry and not the table's own
 * selection. The name's look comes from LSThirdTypeCell, which keeps the two levels alike.
 */
#include "LSSecTypeCell.h"

#include "LSThirdTypeCell.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"

#include <QLabel>

LSSecTypeCell::LSSecTypeCell(QWidget* parent)
    : TableViewCell(parent) {
    setSelectionStyle(SelectionStyle::Gray);
    m_typeName = new QLabel(contentView());
    m_typeName->setObjectName(QStringLiteral("typeName"));
    LSThirdTypeCell::setNameLook(m_typeName, LSThirdTypeCell::kPlainColour);
    m_cursorView = new QLabel(contentView());
    m_cursorView->setObjectName(QStringLiteral("cursorView"));
    m_cursorView->setScaledContents(true);
    m_cursorView->setPixmap(Image::named(kCursorImage));
    // Waking from the nib: the line and the marker hidden.
    m_lineView = new QWidget(contentView());
    // showType() leaves this line alone; a page that wants it has to show it through lineView().
    m_lineView->setObjectName(QStringLiteral("lineView"));
    m_lineView->setAttribute(Qt::WA_StyledBackground);
    m_lineView->setStyleSheet(QStringLiteral("#lineView { background: rgb(204, 204, 204); }"));
    m_lineView->hide();
    m_cursorView->hide();
}

LSSecTypeCell* LSSecTypeCell::loadFromNib() {
    auto* cell = new LSSecTypeCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

void LSSecTypeCell::showType(const QVariantMap& row) {
    m_typeName->setText(Foundation::textOf(row.value(QStringLiteral("productTypeName"))));
    LSThirdTypeCell::setNameLook(m_typeName, LSThirdTypeCell::kPlainColour);
    // Compared as text with "0" alone, so a row without the entry shows the marker too.
    m_cursorView->setHidden(Foundation::textOf(row.value(QStringLiteral("isSelected"))) ==
                            QLatin1String("0"));
}

void LSSecTypeCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int h = height();
    // Centred vertically: at the height of 48 the marker starts at (48 - 20) / 2 = 14 and ends at
    // 34.
    m_cursorView->setGeometry(0, (h - 20) / 2, 4, 20);
    // Leaves 15 at the left and 10 at the right; a row narrower than 25 gets width 0 instead of a
    // negative one.
    m_typeName->setGeometry(15, 0, qMax(0, width() - 25), h);
    m_lineView->setGeometry(116, 0, 1, h); // at 116.5, half a point wide on the phone
}
