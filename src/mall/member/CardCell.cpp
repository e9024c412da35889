/*
 * Makes the labels and buttons that card rows are built from, each child placed by a fixed frame
 * and owned by the parent widget passed in. The makers only style and place a part; its content is
 * left to the caller, apart from a button's title.
 */
#include "CardCell.h"

#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>

CardCell::CardCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
}

int CardCell::cardWidth() {
    return Screen::width() - 20;
}

QLabel* CardCell::addPicture(QWidget* parent, const char* outlet, const QRect& frame) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(outlet));
    picture->setScaledContents(true);
    picture->setGeometry(frame);
    return picture;
}

QLabel* CardCell::addText(QWidget* parent, const char* outlet, const QRect& frame, qreal size,
                          const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(outlet));
    label->setFont(Font::systemFontOfSize(size));
    // palette() gives a read-only reference, so the colour is changed in a copy and set back; the
    // other palette roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setGeometry(frame);
    return label;
}

QPushButton* CardCell::addButton(QWidget* parent, const char* outlet, const QString& title,
                                 const QRect& frame) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(outlet));
    button->setFlat(true);
    // Keeps a tap or the Tab key from moving keyboard focus to the button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(11));
    button->setStyleSheet(QStringLiteral("QPushButton { color: #555555; border: 1px solid #bbbbbb; "
                                         "border-radius: 9px; background: rgba(255, 255, 255, 0.7); }"));
    button->setGeometry(frame);
    return button;
}
