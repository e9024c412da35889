/*
 * Shows a store's name, its address and a call button stacked from the top at fixed heights. The
 * cell does not handle the tap itself: the page fills the labels, tags the button and connects it
 * each time it hands out the row.
 */
#include "PVShangXTableViewCell.h"

#include "platform/ui/views/Font.h"

PVShangXTableViewCell::PVShangXTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    m_dressNameLable = new QLabel(contentView());
    m_dressNameLable->setObjectName(QStringLiteral("dressNameLable"));
    m_dressNameLable->setFont(Font::systemFontOfSize(14));
    m_dressLable = new QLabel(contentView());
    m_dressLable->setObjectName(QStringLiteral("dressLable"));
    m_dressLable->setFont(Font::systemFontOfSize(12));
    m_dressLable->setWordWrap(true);
    m_dressLable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_dressLable->setStyleSheet(QStringLiteral("color: #777777;"));
    m_phoneButton = new QPushButton(QStringLiteral("拨打电话"), contentView());
    m_phoneButton->setObjectName(QStringLiteral("phoneButton"));
    // Keeps a tap from moving the keyboard focus to the button.
    m_phoneButton->setFocusPolicy(Qt::NoFocus);
    m_phoneButton->setFont(Font::systemFontOfSize(13));
    m_phoneButton->setStyleSheet(QStringLiteral("QPushButton { color: #ff9900; border: 1px solid #ff9900; "
                                                "border-radius: 4px; background: white; }"));
}

void PVShangXTableViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    // The bands run from 10 to 32, 36 to 72 and 78 to 106, so a row must be at least 106 high; the
    // page gives 115. A longer address does not push the button down.
    m_dressNameLable->setGeometry(10, 10, width() - 20, 22);
    m_dressLable->setGeometry(10, 36, width() - 20, 36);
    m_phoneButton->setGeometry(10, 78, 90, 28);
}
