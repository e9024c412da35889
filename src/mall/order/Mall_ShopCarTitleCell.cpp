/*
 * Lays out a cart group's header row: a white strip with two labels and a flat text button, placed
 * by fixed offsets from the screen width read once at construction.
 */
#include "Mall_ShopCarTitleCell.h"

#include "OrderRowSupport.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>

Mall_ShopCarTitleCell::Mall_ShopCarTitleCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(kRowGap);
    const int w = Screen::width();
    // The strip starts 8 points down, so the kRowGap background shows above it as the gap between
    // groups: 8 + 30 makes the row's 38 points.
    whiteCard(contentView(), QRect(0, 8, w, 30));
    m_storeNameLable = label(contentView(), "storeNameLable", 14, kDarkText);
    m_storeNameLable->setGeometry(15, 8, w / 2 - 15, 30);
    m_villageNameLable = label(contentView(), "villageNameLable", 12, kGreyText);
    m_villageNameLable->setGeometry(w / 2, 8, w / 2 - 70, 30);
    m_changeBtn = button(contentView(), "changeBtn");
    m_changeBtn->setGeometry(w - 60, 8, 50, 30);
    m_changeBtn->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
            .arg(kDarkText.name()));
    m_changeBtn->show();
    setDeleteState(false);
}

void Mall_ShopCarTitleCell::setDeleteState(bool deleteState) {
    m_deleteState = deleteState;
    m_changeBtn->setText(deleteState ? kDoneTitle : kEditTitle);
}
