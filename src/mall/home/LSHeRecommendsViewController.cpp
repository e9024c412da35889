#include "LSHeRecommendsViewController.h"

#include "shell/PlaceholderPage.h"

LSHeRecommendsViewController::LSHeRecommendsViewController(QObject* parent)
    : LSBaseViewController(parent) {}

void LSHeRecommendsViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PlaceholderPage::addNotBuiltLabel(view());
}
