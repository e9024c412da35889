/*
 * Builds and lays out a table row with an icon, two or three lines of text, a button and a
 * separator. The constructor only creates the parts; layoutSubviews places them from the row's
 * current size, and whether m_detail exists decides the vertical arrangement.
 */
#include "RoomContentCell.h"

#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kContentIconSide = 34;
constexpr int kMoreWidth = 44;

QLabel* makeLabel(QWidget* parent, int tag, int size, const QColor& colour, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPixelSize(size);
    label->setFont(font);
    // name() gives the colour as hex, so QColor(52, 52, 52) becomes "color: #343434;".
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    Tag::set(label, tag);
    return label;
}
} // namespace

RoomContentCell::RoomContentCell(QWidget* parent)
    : RoomContentCell(QStringLiteral("roomContentCell"), false, parent) {}

RoomContentCell::RoomContentCell(const QString& reuseIdentifier, bool withDetail, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    m_icon = new QLabel(contentView());
    m_icon->setObjectName(QStringLiteral("deviceIcon"));
    m_icon->setScaledContents(true);
    Tag::set(m_icon, 1000);
    m_name = makeLabel(contentView(), 1001, 15, QColor(52, 52, 52), "deviceName");
    m_time = makeLabel(contentView(), 1002, 11, QColor(153, 153, 153), "deviceTime");
    m_more = new QPushButton(QStringLiteral("更多"), contentView());
    m_more->setObjectName(QStringLiteral("moreButton"));
    m_more->setFlat(true);
    m_more->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153); border: none;"));
    Tag::set(m_more, 1003);
    m_line = new QWidget(contentView());
    m_line->setObjectName(QStringLiteral("separatorLine"));
    m_line->setStyleSheet(QStringLiteral("background-color: rgb(238, 238, 238);"));
    // Asks Qt to paint the style sheet's background on this plain QWidget, which draws nothing
    // else.
    m_line->setAttribute(Qt::WA_StyledBackground);
    Tag::set(m_line, 1004);
    if (withDetail) m_detail = makeLabel(contentView(), 1005, 11, QColor(153, 153, 153), "detailLabel");
}

void RoomContentCell::setIconName(const QString& name) {
    m_iconName = name;
    m_icon->setPixmap(Image::named(name));
}

void RoomContentCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int h = height();
    m_icon->setGeometry(15, (h - kContentIconSide) / 2, kContentIconSide, kContentIconSide);
    const int textLeft = 15 + kContentIconSide + 10;
    // In a row 320 wide the text starts at 59 and is 320 - 59 - 44 - 10 = 207 wide. It ends at
    // 266, 5 short of the button at 271. A very narrow row gets width 0, not a negative one.
    const int textWidth = qMax(0, width() - textLeft - kMoreWidth - 10);
    // A row with a detail line stacks three lines in its 60 points.
    const int top = m_detail ? 5 : 7;
    m_name->setGeometry(textLeft, top, textWidth, 20);
    m_time->setGeometry(textLeft, top + 21, textWidth, 14);
    // With top at 5 the name takes 5 to 25, the time 26 to 40 and the detail 41 to 55.
    if (m_detail) m_detail->setGeometry(textLeft, top + 36, textWidth, 14);
    m_more->setGeometry(width() - kMoreWidth - 5, (h - 30) / 2, kMoreWidth, 30);
    m_line->setGeometry(m_lineX, h - 1, m_lineWidth, 1);
}

// The span is stored as well as applied, because layoutSubviews places the line again from the
// stored values. Until this is called the width is 0 and no line shows.
void RoomContentCell::setSeparatorSpan(int x, int width) {
    m_lineX = x;
    m_lineWidth = width;
    m_line->setGeometry(x, height() - 1, width, 1);
}

void RoomContentCell::setHandleTime(const QString& time) {
    m_time->setText(time.isEmpty() ? QString() : QStringLiteral("操作时间：%1").arg(time));
}
