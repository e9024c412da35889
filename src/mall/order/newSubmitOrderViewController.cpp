#include "newSubmitOrderViewController.h"

#include "shell/PlaceholderPage.h"

newSubmitOrderViewController::newSubmitOrderViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void newSubmitOrderViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    PlaceholderPage::addNotBuiltLabel(view());
}
