/*
 * Shows a heading row with a name at the left, a fixed blue note at the right and a one-point line
 * at the bottom. The owner sets the name and may hide the note through the accessors, while
 * resizeEvent places all three.
 */
#include "PVSJDTableViewCell.h"

#include "platform/ui/views/Font.h"

PVSJDTableViewCell::PVSJDTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    m_nameLable = new QLabel(contentView());
    m_nameLable->setObjectName(QStringLiteral("nameLable"));
    m_nameLable->setFont(Font::systemFontOfSize(15));
    m_blueTextLable = new QLabel(QStringLiteral("适用门店"), contentView());
    m_blueTextLable->setObjectName(QStringLiteral("blueTextLable"));
    m_blueTextLable->setFont(Font::systemFontOfSize(12));
    m_blueTextLable->setStyleSheet(QStringLiteral("color: #3d8be0;"));
    m_blueTextLable->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lineLable = new QLabel(contentView());
    m_lineLable->setObjectName(QStringLiteral("lineLable"));
    m_lineLable->setStyleSheet(QStringLiteral("background: #eeeeee;"));
}

void PVSJDTableViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    // At width 320 the name spans 10 to 220 and the note 220 to 310; both stop one point short of
    // the bottom to leave the line free.
    m_nameLable->setGeometry(10, 0, width() - 110, height() - 1);
    m_blueTextLable->setGeometry(width() - 100, 0, 90, height() - 1);
    m_lineLable->setGeometry(0, height() - 1, width(), 1);
}
