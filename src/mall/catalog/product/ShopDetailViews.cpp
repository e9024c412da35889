/*
 * Makes the plain widgets the product page is put together from, each styled in code and owned by
 * the parent it is given. The makers leave layout to the caller, except picture, which sets its
 * frame; hairline makes nothing and adjusts a line that already has its place.
 */
#include "ShopDetailViews.h"

#include "platform/ui/views/Font.h"

#include <QLabel>
#include <QPushButton>

namespace ShopDetailViews {

QLabel* styledLabel(QWidget* parent, const char* name, qreal size, const QString& colour) {
    auto* made = new QLabel(parent);
    if (name) made->setObjectName(QLatin1String(name));
    made->setFont(Font::systemFontOfSize(size));
    made->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    return made;
}

QWidget* namedPanel(QWidget* parent, const char* name, const QString& background) {
    auto* made = new QWidget(parent);
    made->setObjectName(QLatin1String(name));
    // A plain QWidget needs this attribute to paint a style sheet background.
    made->setAttribute(Qt::WA_StyledBackground, true);
    // The object name doubles as the selector, which keeps the background from spreading to child
    // widgets. Renaming the panel later would lose its style.
    made->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(QLatin1String(name), background));
    return made;
}

QPushButton* clearButton(QWidget* parent, const char* name) {
    auto* made = new QPushButton(parent);
    made->setObjectName(QLatin1String(name));
    made->setFocusPolicy(Qt::NoFocus);
    made->setFlat(true);
    made->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    return made;
}

QLabel* picture(QWidget* parent, const char* name, const QRect& frame) {
    auto* made = new QLabel(parent);
    made->setObjectName(QLatin1String(name));
    made->setScaledContents(true);
    made->setGeometry(frame);
    return made;
}

// Call it once, after the line is placed: it shifts the current position, so a line at y 40 goes
// to 41, and a second call would put it at 42.
void hairline(QWidget* line) {
    if (!line) return;
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QStringLiteral("background: rgb(236, 236, 236);"));
    // Half a point on the phone: the thinnest line here is one pixel, moved down by the rest.
    line->setGeometry(line->x(), line->y() + 1, line->width(), 1);
}

} // namespace ShopDetailViews
