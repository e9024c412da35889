/*
 * Shows a user's name above a thin line. setUser stores the shared user and lays the row out at
 * once, and layoutSubviews both copies the name and places the widgets.
 */
#include "UserInfoCell.h"

#include "platform/ui/views/Font.h"

#include <QLabel>

UserInfoCell::UserInfoCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    m_myTextLabel = new QLabel(contentView());
    m_myTextLabel->setObjectName(QStringLiteral("myTextLabel"));
    m_myTextLabel->setFont(Font::systemFontOfSize(15));
    m_myTextLabel->setStyleSheet(QStringLiteral("color: #333333;"));
    m_line = new QWidget(contentView());
    m_line->setAttribute(Qt::WA_StyledBackground, true);
    m_line->setStyleSheet(QStringLiteral("background: #ececec;"));
}

UserInfoCell::~UserInfoCell() = default;

void UserInfoCell::setUser(std::shared_ptr<User> user) {
    m_user = std::move(user);
    // Without this the new name would wait for the next layout. A name changed later inside the
    // shared user likewise appears at the next layout.
    layoutSubviews();
}

void UserInfoCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Without a user the label is cleared, so no earlier name remains.
    m_myTextLabel->setText(m_user ? m_user->name : QString());
    m_myTextLabel->setGeometry(15, 0, contentView()->width() - 30, contentView()->height());
    m_line->setGeometry(15, contentView()->height() - 1, contentView()->width() - 15, 1);
}
