#include "PVKaXiangViewController.h"

#include "shell/PlaceholderPage.h"

PVKaXiangViewController::PVKaXiangViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void PVKaXiangViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    PlaceholderPage::addNotBuiltLabel(view());
}
