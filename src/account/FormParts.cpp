#include "FormParts.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"

#include <QLabel>
#include <QLineEdit>

namespace FormParts {

void setColors(QWidget* widget, const QColor& text, const QColor& disabledText) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    if (disabledText.isValid()) palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    widget->setPalette(palette);
}

QLabel* titleLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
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

} // namespace FormParts
