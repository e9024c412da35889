/*
 * Builds a card row once, in its constructor, at fixed positions derived from the card width. The
 * background picture and a container with the same frame sit on the content view. The texts,
 * smaller pictures and buttons are placed in the container, so their coordinates count from the
 * card's corner and not from the row's. Apart from the captions set here, the content has to come
 * in through the accessors.
 */
#include "PVKJLipinTableViewCell.h"

#include <QLabel>
#include <QPushButton>

PVKJLipinTableViewCell::PVKJLipinTableViewCell(QWidget* parent)
    : CardCell(kIdentifier, parent) {
    const int width = cardWidth();
    // Left edge of the button column. The multiplication has to come first, as 228 / 315 alone is
    // 0 in integers. A width of 315 gives 228 + 10 = 238, which leaves the buttons 315 - 238 - 10
    // = 67 wide.
    const int block = width * 228 / 315 + 10;
    m_backGroundImage = addPicture(contentView(), "backGroundImage", QRect(0, 0, 0, 0));
    m_backImgOutlet = addPicture(contentView(), "backImgOutlet", QRect(10, 4, width, 77));
    m_lableView = new QWidget(contentView());
    m_lableView->setObjectName(QStringLiteral("lableView"));
    m_lableView->setGeometry(10, 4, width, 77);
    m_logoImgOutlet = addPicture(m_lableView, "logoImgOutlet", QRect(12, 8, 36, 36));
    m_businessLblOutlet = addText(m_lableView, "businessLblOutlet", QRect(56, 6, block - 66, 18), 13);
    m_numLblOutlet = addText(m_lableView, "numLblOutlet", QRect(56, 24, 60, 26), 22);
    m_unitLblOutlet = addText(m_lableView, "unitLblOutlet", QRect(116, 32, 30, 16), 12);
    m_cardMsgLblOutlet = addText(m_lableView, "cardMsgLblOutlet", QRect(146, 30, block - 156, 18), 12);
    m_useTimeLblOutlet = addText(m_lableView, "useTimeLblOutlet", QRect(12, 55, 150, 16), 10);
    m_timeUserMsgLblOutlet = addText(m_lableView, "timeUserMsgLblOutlet", QRect(162, 55, block - 172, 16), 10,
                                     QColor(255, 255, 0));
    // With this empty frame the label shows nothing, whatever its text, until it is given a size.
    m_timeOutLblOutlet = addText(m_lableView, "timeOutLblOutlet", QRect(0, 0, 0, 0), 10);
    m_tapyLable = addText(m_lableView, "tapyLable", QRect(block - 10, 4, width - block + 10, 18), 12);
    m_tapyLable->setAlignment(Qt::AlignCenter);
    m_tapyLable->setText(QStringLiteral("礼品券"));
    m_xiangBtn =
        addButton(m_lableView, "xiangBtn", QStringLiteral("详情"), QRect(block, 26, width - block - 10, 18));
    m_webBtn =
        addButton(m_lableView, "webBtn", QStringLiteral("逛逛"), QRect(block, 52, width - block - 10, 18));
    m_userEdImgOutlet = addPicture(m_lableView, "userEdImgOutlet", QRect(block - 60, 8, 48, 48));
    m_userEdTimeLblOutlet = addText(m_lableView, "userEdTimeLblOutlet", QRect(block - 60, 58, 60, 14), 9);
    connect(m_xiangBtn, &QPushButton::clicked, this, [this] { xiangBtnAction(m_xiangBtn); });
}

void PVKJLipinTableViewCell::xiangBtnAction(QPushButton*) {}
