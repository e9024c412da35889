/*
 * Builds the two or three small coloured buttons of a row and places them from its right edge. The
 * constructor makes the buttons once; layoutSubviews places them again from the row's current
 * size.
 */
#include "MoreContentCell.h"

#include "platform/ui/views/Tag.h"

#include <QPushButton>

namespace {
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 28;

QPushButton* makeButton(QWidget* parent, const QString& title, const char* name, int tag,
                        const char* colour) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setStyleSheet(
        QStringLiteral("color: white; background-color: %1; border: none; border-radius: 2px;")
            .arg(QLatin1String(colour)));
    Tag::set(button, tag);
    return button;
}
} // namespace

MoreContentCell::MoreContentCell(QWidget* parent)
    : MoreContentCell(QStringLiteral("MoreContentCell"), false, parent) {}

MoreContentCell::MoreContentCell(const QString& reuseIdentifier, bool withPair, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(QColor(250, 250, 250));
    m_edit = makeButton(contentView(), QStringLiteral("编辑"), "editDeviceButton", 1000, "rgb(240, 131, 51)");
    m_delete =
        makeButton(contentView(), QStringLiteral("删除"), "deleteDeviceButton", 1001, "rgb(245, 98, 44)");
    // Without a pair button m_pair stays null, so layoutSubviews tests it before use.
    if (withPair)
        m_pair = makeButton(contentView(), QStringLiteral("对码"), "pairButton", 1002, "rgb(100, 135, 250)");
}

void MoreContentCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int y = (height() - kButtonHeight) / 2;
    // Each button starts 80 points left of the one before: its width of 70 plus a gap of 10. In a
    // row 375 wide, delete starts at 290, edit at 210 and pair at 130.
    m_delete->setGeometry(width() - 15 - kButtonWidth, y, kButtonWidth, kButtonHeight);
    m_edit->setGeometry(width() - 25 - 2 * kButtonWidth, y, kButtonWidth, kButtonHeight);
    if (m_pair) m_pair->setGeometry(width() - 35 - 3 * kButtonWidth, y, kButtonWidth, kButtonHeight);
}
