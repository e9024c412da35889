#include "MoreContentCell.h"

#include "platform/ui/Tag.h"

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
    : TableViewCell(Style::Default, QStringLiteral("MoreContentCell"), parent) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(QColor(250, 250, 250));
    m_edit = makeButton(contentView(), QStringLiteral("编辑"), "editDeviceButton", 1000, "rgb(240, 131, 51)");
    m_delete =
        makeButton(contentView(), QStringLiteral("删除"), "deleteDeviceButton", 1001, "rgb(245, 98, 44)");
}

void MoreContentCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int y = (height() - kButtonHeight) / 2;
    m_delete->setGeometry(width() - 15 - kButtonWidth, y, kButtonWidth, kButtonHeight);
    m_edit->setGeometry(width() - 25 - 2 * kButtonWidth, y, kButtonWidth, kButtonHeight);
}
