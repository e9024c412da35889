/*
 * Draws one icon of a four-column grid with its chosen mark and grid lines. setIcon decides the
 * picture and which decorations show, while resizeEvent places all parts, hidden ones too, so
 * showing one later needs no new layout.
 */
#include "RoomIconCell.h"

#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>

namespace {
constexpr int kRoomIconSide = 34;
constexpr int kChosenMarkSide = 16;

QWidget* line(QWidget* parent, int tag) {
    auto* view = new QWidget(parent);
    view->setStyleSheet(QStringLiteral("background-color: rgb(238, 238, 238);"));
    view->setAttribute(Qt::WA_StyledBackground);
    Tag::set(view, tag);
    return view;
}
} // namespace

RoomIconCell::RoomIconCell(QWidget* parent)
    : CollectionViewCell(parent) {
    // Qt fills the background with the palette's Window colour, so the white needs both this flag
    // and the palette below.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_icon = new QLabel(contentView());
    m_icon->setObjectName(QStringLiteral("roomIcon"));
    m_icon->setScaledContents(true);
    Tag::set(m_icon, 1000);
    m_chosen = new QLabel(contentView());
    m_chosen->setObjectName(QStringLiteral("chosenMark"));
    m_chosen->setScaledContents(true);
    m_chosen->setPixmap(Image::named(QStringLiteral("SH_addRoomChooseImg")));
    Tag::set(m_chosen, 1001);
    m_topLine = line(contentView(), 1002);
    m_leftLine = line(contentView(), 1004);
}

void RoomIconCell::setIcon(int n, bool chosen) {
    setIcon(QStringLiteral("SH_Class_Room_%1").arg(n), n, chosen);
}

void RoomIconCell::setIcon(const QString& imageName, int n, bool chosen) {
    m_iconName = imageName;
    m_icon->setPixmap(Image::named(m_iconName));
    m_chosen->setVisible(chosen);
    // n counts from 0: icon 0 gets both lines, 3 only the top one, 8 only the left one and 5
    // neither.
    m_topLine->setVisible(n <= 3);
    m_leftLine->setVisible(n % 4 == 0);
}

void RoomIconCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int left = (width() - kRoomIconSide) / 2;
    const int top = (height() - kRoomIconSide) / 2;
    m_icon->setGeometry(left, top, kRoomIconSide, kRoomIconSide);
    // The mark is centred on the icon's right edge: in a cell 80 wide the icon spans 23 to 57 and
    // the mark 49 to 65.
    m_chosen->setGeometry(left + kRoomIconSide - kChosenMarkSide / 2, top - 4, kChosenMarkSide,
                          kChosenMarkSide);
    m_topLine->setGeometry(0, 0, width(), 1);
    m_leftLine->setGeometry(0, 0, 1, height());
}
