/*
 * Builds the form widgets with fixed geometry and finds the way back from a settings page. Widths
 * are worked out once from the parent's width, so the parent needs its size before the call, and a
 * later resize does not move anything. The parent owns what is built; callers must not delete the
 * returned pointers while it lives.
 */
#include "GatewayPageParts.h"

#include "GatewaySettingsTableRole.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "ui/PageOnStack.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QColor kTitleColor(0x33, 0x33, 0x33);
const QColor kAccent(0x2E, 0xA7, 0xE0);
const int kTitleWidth = 96;
} // namespace

namespace GatewayPageParts {

QLineEdit* addFieldRow(QWidget* parent, int y, const QString& title, const QString& name,
                       const QString& placeholder, bool secret) {
    auto* row = new QWidget(parent);
    row->setGeometry(0, y, parent->width(), kRowHeight);
    Animation::setBackgroundColor(row, Qt::white);
    auto* label = new QLabel(title, row);
    label->setFont(Font::systemFontOfSize(15));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kTitleColor);
    label->setPalette(palette);
    label->setGeometry(15, 0, kTitleWidth, kRowHeight);
    auto* field = new QLineEdit(row);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setFont(Font::systemFontOfSize(15));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // Focus comes by a click, not by the Tab key.
    field->setFocusPolicy(Qt::ClickFocus);
    if (secret) field->setEchoMode(QLineEdit::Password);
    // In a row 375 wide the field starts at 15 + 96 = 111 and is 375 - 96 - 30 = 249 wide, so it
    // ends at 360, 15 short of the right edge.
    field->setGeometry(15 + kTitleWidth, 0, row->width() - kTitleWidth - 30, kRowHeight);
    auto* line = new QWidget(row);
    Animation::setBackgroundColor(line, QColor(0xE5, 0xE5, 0xE5));
    // The divider lies inside the row, on its last line (y 49 of 50), so rows stacked kRowHeight
    // apart do not cover it.
    line->setGeometry(15, kRowHeight - 1, row->width() - 15, 1);
    return field;
}

QPushButton* addMainButton(QWidget* parent, int y, const QString& title, const QString& name) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setFont(Font::systemFontOfSize(16));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(palette);
    Layer::of(button)->setBackgroundColor(kAccent);
    button->setGeometry(20, y, parent->width() - 40, 44);
    return button;
}

void popToSettingsTable(ViewController* page) {
    NavigationController* nav = page->navigationController();
    // A page outside a navigation stack has nothing to go back to, and stays.
    if (!nav) return;
    if (ViewController* table = PageOnStack::lowest<GatewaySettingsTableRole>(nav))
        nav->popToViewController(table, true);
    else
        nav->popViewControllerAnimated(true);
}

} // namespace GatewayPageParts
