/*
 * Builds a voucher card from labels at fixed places, stretching some of them with the card's
 * width.
 */
#include "PVKDaiJTableViewCell.h"

#include <QLabel>

PVKDaiJTableViewCell::PVKDaiJTableViewCell(QWidget* parent)
    : CardCell(kIdentifier, parent) {
    const int width = cardWidth();
    // Added first, so the labels made after it are drawn over this background.
    m_backGroudImage = addPicture(contentView(), "backGroudImage", QRect(10, 4, width, 77));
    m_headImage = addPicture(contentView(), "headImage", QRect(22, 12, 36, 36));
    // With a card 300 wide this runs from 66 to 216, clear of m_tapyLable, which starts at 230.
    m_shangJiaLable = addText(contentView(), "shangJiaLable", QRect(66, 10, width - 150, 18), 13);
    m_jinLable = addText(contentView(), "jinLable", QRect(66, 28, 80, 26), 22);
    m_youhuiLable = addText(contentView(), "youhuiLable", QRect(146, 34, width - 230, 18), 11);
    m_timeLable = addText(contentView(), "timeLable", QRect(22, 59, 150, 16), 10);
    m_qiDayLable = addText(contentView(), "qiDayLable", QRect(172, 59, 90, 16), 10, QColor(255, 255, 0));
    m_tapyLable = addText(contentView(), "tapyLable", QRect(width - 70, 8, 70, 18), 12);
}
