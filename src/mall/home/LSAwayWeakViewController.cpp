#include "LSAwayWeakViewController.h"

#include "shell/PlaceholderPage.h"

LSAwayWeakViewController::LSAwayWeakViewController(QObject* parent)
    : LSBaseViewController(parent) {}

void LSAwayWeakViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PlaceholderPage::addNotBuiltLabel(view());
}
