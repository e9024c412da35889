/*
 * Marks the page as a shop page after the base set-up, then adds the not-built label.
 */
#include "LSShopViewController.h"

#include "shell/PlaceholderPage.h"

LSShopViewController::LSShopViewController(QObject* parent)
    : NLMainTableViewController(parent) {}

void LSShopViewController::viewDidLoad() {
    NLMainTableViewController::viewDidLoad();
    setIsShopCtrl(true);
    PlaceholderPage::addNotBuiltLabel(view());
}
