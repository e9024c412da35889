/*
 * Creates the widgets of a card row at fixed positions and leaves their values to the code that
 * shows the row. The kind label gets no text here and neither button is connected, so both are up
 * to that code.
 */
#include "PVMineViewCell.h"

#include <QLabel>
#include <QPushButton>

// The card: the background picture, the logo at the left, the merchant, amount and threshold
// above the dashed line, validity and expiry tag below it; badge and buttons on the light block.
PVMineViewCell::PVMineViewCell(QWidget* parent)
    : CardCell(kIdentifier, parent) {
    const int width = cardWidth();
    // Where the light block with the buttons begins: for a card 315 wide, 315 * 228 / 315 + 10 =
    // 238. The texts to the left are sized from it, so the merchant's name gets 238 - 66 = 172.
    const int block = width * 228 / 315 + 10;
    m_backGroudImage = addPicture(contentView(), "backGroudImage", QRect(10, 4, width, 77));
    m_LableView = new QWidget(contentView());
    m_LableView->setObjectName(QStringLiteral("LableView"));
    m_LableView->setGeometry(10, 4, width, 77);
    m_headImage = addPicture(m_LableView, "headImage", QRect(12, 8, 36, 36));
    m_shangJiaLable = addText(m_LableView, "shangJiaLable", QRect(56, 6, block - 66, 18), 13);
    m_jinLable = addText(m_LableView, "jinLable", kAmountFrame, 22);
    m_youhuiLable = addText(m_LableView, "youhuiLable", QRect(136, 30, block - 146, 18), 11);
    m_timeLable = addText(m_LableView, "timeLable", QRect(12, 55, 150, 16), 10);
    m_qiDayLable =
        addText(m_LableView, "qiDayLable", QRect(162, 55, block - 172, 16), 10, QColor(255, 255, 0));
    m_tapyLable = addText(m_LableView, "tapyLable", QRect(block - 10, 4, width - block + 10, 18), 12);
    m_tapyLable->setAlignment(Qt::AlignCenter);
    m_xiangBtn =
        addButton(m_LableView, "xiangBtn", QStringLiteral("详情"), QRect(block, 26, width - block - 10, 18));
    m_webBtn =
        addButton(m_LableView, "webBtn", QStringLiteral("逛逛"), QRect(block, 52, width - block - 10, 18));
    // These used-card widgets lie over the right end of the texts: at a block of 238 the badge
    // spans x 178 to 226 and the name 56 to 228. Being created later, they are stacked on top.
    m_cardTempImgOutlet = addPicture(m_LableView, "cardTempImgOutlet", QRect(block - 60, 8, 48, 48));
    m_cardUserLblOutlet = addText(m_LableView, "cardUserLblOutlet", QRect(block - 60, 58, 60, 14), 9);
    m_cardUserImgOutlet = addPicture(m_LableView, "cardUserImgOutlet", QRect(block - 80, 58, 14, 14));
}
