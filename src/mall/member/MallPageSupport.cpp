/*
 * Small styling and text helpers that write to the widget they are given and keep no state of
 * their own.
 */
#include "MallPageSupport.h"

#include "platform/foundation/Foundation.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"

#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace MallPageSupport {

QString refusalText(const QVariantMap& envelope) {
    // The first key with text wins: an empty "statusMsg" with "msg" set to "x" gives "x". With
    // neither, the fallback text keeps a refusal from showing blank.
    for (const char* key : {"statusMsg", "msg"}) {
        const QString text = Foundation::textOf(envelope.value(QLatin1String(key)));
        if (!text.isEmpty()) return text;
    }
    return kDataError;
}

QLabel* label(QWidget* parent, const char* name, qreal size, const QColor& colour) {
    auto* made = new QLabel(parent);
    made->setObjectName(QLatin1String(name));
    made->setFont(Font::systemFontOfSize(size));
    setTextColour(made, colour);
    return made;
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void fillBackground(QWidget* widget, const QColor& colour) {
    // A plain child widget does not paint its palette's window colour unless automatic filling is
    // on.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

void setTitleColour(QPushButton* button, const QColor& colour) {
    // This replaces the button's whole style sheet, so rules set on it earlier are lost.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                              .arg(colour.name()));
}

void setButtonImage(QPushButton* button, const QString& name) {
    button->setIcon(QIcon(Image::named(name)));
    button->setProperty("imageName", name);
}

} // namespace MallPageSupport
