/*
 * Puts the not-built label on the view after the base class's own set-up.
 */
#include "LSSearchController.h"

#include "shell/PlaceholderPage.h"

LSSearchController::LSSearchController(QObject* parent)
    : LSBaseViewController(parent) {}

void LSSearchController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PlaceholderPage::addNotBuiltLabel(view());
}
