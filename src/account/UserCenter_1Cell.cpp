/*
 * Draws a two-label row whose amount has to stay readable on a yellow selection: the constructor
 * makes the labels and the selected background, setHighlighted() switches the amount's colour, and
 * resizeEvent() splits the width between them.
 */
#include "UserCenter_1Cell.h"

#include "UserCenterLook.h"

#include <QLabel>

UserCenter_1Cell::UserCenter_1Cell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    // The panel's dark look; the middle section paints its rows by row.
    setBackgroundColor(UserCenterLook::kOddRow);
    m_nameLabel = UserCenterLook::label(contentView(), QStringLiteral("nameLabel"), Qt::white);
    m_numberLabel =
        UserCenterLook::label(contentView(), QStringLiteral("numberLabel"), UserCenterLook::kYellow);
    m_numberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* selected = new QWidget;
    selected->setAutoFillBackground(true);
    QPalette palette = selected->palette();
    palette.setColor(QPalette::Window, UserCenterLook::kYellow);
    selected->setPalette(palette);
    setSelectedBackgroundView(selected);
}

void UserCenter_1Cell::setHighlighted(bool highlighted, bool animated) {
    TableViewCell::setHighlighted(highlighted, animated);
    // The amount's normal yellow is also the colour of the selected background, where it could not
    // be read.
    UserCenterLook::setTextColor(m_numberLabel, highlighted ? QColor(Qt::white) : UserCenterLook::kYellow);
}

void UserCenter_1Cell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    // With a content width of 300 the title runs from 15 to 150 and the amount from 150 to 290.
    m_nameLabel->setGeometry(15, 0, w / 2 - 15, h);
    m_numberLabel->setGeometry(w / 2, 0, w / 2 - 10, h);
}
