/*
 * Builds the row's amount line with a fixed caption and leaves its text for the page to fill in.
 */
#include "server_lastMessCell.h"

#include "CheckoutRows.h"

#include <QLabel>

server_lastMessCell::server_lastMessCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace CheckoutRows;
    setSelectionStyle(SelectionStyle::None);
    m_goodsMountLable = valueLine(contentView(), 0, QStringLiteral("实付款"), "goodsMountLable", nullptr, 47);
    m_goodsMountLable->setStyleSheet(QStringLiteral("color: #ff8a00;"));
    // Built though hidden, so jiFenLable() has a label to return.
    m_jiFenLable = hiddenLabel(contentView(), "jiFenLable");
}
