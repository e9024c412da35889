/*
 * Draws a room as an icon above its name, with a badge for the edit mode. setRoom and setMark
 * change the contents independently, and resizeEvent alone places the parts, including a hidden
 * badge.
 */
#include "RoomListCell.h"

#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>

namespace {
constexpr int kListIconSide = 36;
constexpr int kBadgeSide = 18;
constexpr int kNameLabelHeight = 18;
} // namespace

RoomListCell::RoomListCell(QWidget* parent)
    : CollectionViewCell(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_name = new QLabel(contentView());
    m_name->setObjectName(QStringLiteral("roomName"));
    m_name->setAlignment(Qt::AlignCenter);
    QFont font = m_name->font();
    font.setPixelSize(12);
    m_name->setFont(font);
    Tag::set(m_name, 1000);
    m_icon = new QLabel(contentView());
    m_icon->setObjectName(QStringLiteral("roomIcon"));
    m_icon->setScaledContents(true);
    Tag::set(m_icon, 1001);
    m_badge = new QLabel(contentView());
    m_badge->setObjectName(QStringLiteral("roomBadge"));
    m_badge->setScaledContents(true);
    Tag::set(m_badge, 1002);
    // Matches the empty m_badgeName, so a cell that never gets a mark shows no badge.
    m_badge->hide();
}

void RoomListCell::setRoom(const QString& iconName, const QString& name) {
    m_iconName = iconName;
    m_icon->setPixmap(Image::named(iconName));
    m_name->setText(name);
}

void RoomListCell::setMark(const QString& mark) {
    if (mark == QLatin1String("0"))
        m_badgeName = QStringLiteral("SH_roomListDeleteRoomBG");
    else if (mark == QLatin1String("1"))
        m_badgeName = QStringLiteral("SH_addRoomChooseImg");
    else
        m_badgeName.clear();
    // Any mark other than "0" and "1" leaves the name empty and hides the badge. The label keeps
    // its old picture, unseen, until another mark replaces it.
    m_badge->setVisible(!m_badgeName.isEmpty());
    if (!m_badgeName.isEmpty()) m_badge->setPixmap(Image::named(m_badgeName));
}

void RoomListCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    // Icon and name are centred as one block: at height 76 top is (76 - 36 - 18) / 2 = 11, the
    // icon ends at 47 and the name starts at 49. The minimum of 2 keeps the badge, placed at top -
    // 2, from starting above the cell.
    const int top = qMax(2, (height() - kListIconSide - kNameLabelHeight) / 2);
    const int left = (width() - kListIconSide) / 2;
    m_icon->setGeometry(left, top, kListIconSide, kListIconSide);
    m_badge->setGeometry(left + kListIconSide - kBadgeSide / 2, top - 2, kBadgeSide, kBadgeSide);
    m_name->setGeometry(0, top + kListIconSide + 2, width(), kNameLabelHeight);
}
