/*
 * Shows the not-built label where a list would be, after the base class's set-up.
 */
#include "LSSecondViewController.h"

#include "shell/PlaceholderPage.h"

LSSecondViewController::LSSecondViewController(QObject* parent)
    : LSBaseViewController(parent) {}

void LSSecondViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PlaceholderPage::addNotBuiltLabel(view());
}
