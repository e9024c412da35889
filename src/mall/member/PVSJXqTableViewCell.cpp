/*
 * Shows a wrapping, top-aligned text whose row height is worked out by the page.
 */
#include "PVSJXqTableViewCell.h"

#include "platform/ui/views/Font.h"

PVSJXqTableViewCell::PVSJXqTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    m_xiangQlable = new QLabel(contentView());
    m_xiangQlable->setObjectName(QStringLiteral("xiangQlable"));
    m_xiangQlable->setFont(Font::systemFontOfSize(kFontSize));
    m_xiangQlable->setWordWrap(true);
    m_xiangQlable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PVSJXqTableViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    // A row of 320 by 105 gives a label of 300 by 65; changing these insets means changing the
    // page's height calculation too.
    m_xiangQlable->setGeometry(10, 20, width() - 20, height() - 40);
}
