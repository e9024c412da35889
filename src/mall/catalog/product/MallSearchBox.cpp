/*
 * Builds a navigation bar search box that works as a button: a styled container holds an icon and
 * a line edit, and the gate on that line edit pushes a search page when it is touched. The lookup
 * method finds the line edit again by the object name the builder gave it, so the two names must
 * stay equal.
 */
#include "MallSearchBox.h"

#include "LSSearchController.h"
#include "platform/ui/controls/TextFieldGate.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {
const QString kSearchPlaceholder = QStringLiteral("寻找你喜欢的商品");
const QColor kTextColour(100, 100, 100);
} // namespace

QWidget* MallSearchBox::make(ViewController* page) {
    const int width = Screen::width();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("searchBox"));
    box->setFixedSize(width - 95, 30);
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(
        QStringLiteral("#searchBox { background: rgba(255, 255, 255, 0.5); border-radius: 15px; }"));
    auto* icon = new QLabel(box);
    icon->setScaledContents(true);
    icon->setPixmap(Image::named(QStringLiteral("public_SearchBarImage")));
    icon->setGeometry(10, 8, 15, 15);
    auto* field = new QLineEdit(box);
    field->setObjectName(QStringLiteral("searchField"));
    // The field ends 5 points before the box does: at a screen width of 375 the box is 280 wide
    // and the field runs from 35 to 275.
    field->setGeometry(35, 0, width - 135, 30);
    field->setFont(Font::systemFontOfSize(13));
    field->setPlaceholderText(kSearchPlaceholder);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
                             .arg(kTextColour.name()));
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, kTextColour);
    field->setPalette(palette);
    // A guarded pointer, since the box can outlive the page; a touch then pushes nothing and the
    // handler still returns false.
    const QPointer<ViewController> owner(page);
    TextFieldGate::install(field, [owner](QLineEdit*) {
        if (owner && owner->navigationController())
            owner->navigationController()->pushViewController(new LSSearchController, true);
        return false;
    });
    return box;
}

QLineEdit* MallSearchBox::field(QWidget* box) {
    return box ? box->findChild<QLineEdit*>(QStringLiteral("searchField")) : nullptr;
}
