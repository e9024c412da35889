/*
 * Builds the widgets of the account forms with their fonts, colours, object names and focus rules
 * set, and leaves their geometry to the caller, barTextButton's fixed size apart. Titles and
 * buttons get their text colour from setColors, boxes and lines their fill from Animation. The
 * widgets belong to the parent passed in; barTextButton takes none.
 */
#include "FormParts.h"

#include "SmsCountdown.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace FormParts {

void setColors(QWidget* widget, const QColor& text, const QColor& disabledText) {
    QPalette palette = widget->palette();
    // A label, a button and a field each draw their text with a different palette role, so setting
    // all three lets one function serve them.
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    // Has to follow the calls above: setColor without a group writes the disabled group too and
    // would overwrite this. With the default, invalid colour a disabled button keeps the normal
    // text colour.
    if (disabledText.isValid()) palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    widget->setPalette(palette);
}

QLabel* titleLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // also shows server texts (a village's name, a room)
    label->setFont(Font::systemFontOfSize(15));
    setColors(label, kTitleColor);
    return label;
}

QLineEdit* plainField(QWidget* parent, const QString& name, const QString& placeholder) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setFont(Font::systemFontOfSize(15));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // Editing begins with a tap, not when the window becomes active.
    field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

QWidget* whiteBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    Animation::setBackgroundColor(box, Qt::white);
    return box;
}

QWidget* line(QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("rowLine"));
    Animation::setBackgroundColor(widget, kLineColor);
    return widget;
}

QPushButton* sendCodeButton(QWidget* parent) {
    auto* button = new QPushButton(SmsCountdown::kGetCodeTitle, parent);
    button->setObjectName(QStringLiteral("sendMsgBtn"));
    // A tap on the button leaves the keyboard focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(13));
    setColors(button, kInk, QColor(0x99, 0x99, 0x99));
    return button;
}

QPushButton* mainButton(QWidget* parent, const QString& title, const QString& name) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    // No bevel of the widget style over the layer's accent (pages that give it no common look).
    button->setFlat(true);
    button->setFont(Font::systemFontOfSize(16));
    // While disabled the title is white at 150 of 255, about 59 % opaque, so the accent shows
    // through.
    setColors(button, Qt::white, QColor(255, 255, 255, 150));
    Layer::of(button)->setBackgroundColor(kAccent);
    return button;
}

QPushButton* barTextButton(const QString& title, const QString& name, const QSize& size) {
    // Made without a parent, so it is the caller's until it is put into a widget or bar that owns
    // it.
    auto* button = new QPushButton(title);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setFlat(true); // its title only, unless the page styles it
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(13));
    setColors(button, kInk);
    return button;
}

} // namespace FormParts
