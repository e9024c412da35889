/*
 * Hides and detaches a menu at once, leaving deletion to the event loop.
 */
#include "platform/ui/controls/MenuView.h"

MenuView::MenuView(QWidget* parent)
    : QWidget(parent) {}

void MenuView::leaveHost() {
    hide();
    setParent(nullptr);
    deleteLater();
}
