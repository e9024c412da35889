#include "LSCurrentBuyViewController.h"

#include "shell/PlaceholderPage.h"

LSCurrentBuyViewController::LSCurrentBuyViewController(QObject* parent)
    : LSBaseViewController(parent) {}

void LSCurrentBuyViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    setTitle(kTitle);
    PlaceholderPage::addNotBuiltLabel(view());
}
