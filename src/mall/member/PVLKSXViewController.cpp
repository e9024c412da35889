#include "PVLKSXViewController.h"

#include "shell/PlaceholderPage.h"

PVLKSXViewController::PVLKSXViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void PVLKSXViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    PlaceholderPage::addNotBuiltLabel(view());
}
