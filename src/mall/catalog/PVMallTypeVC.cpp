/*
 * Adds the not-built label to the view after the base set-up.
 */
#include "PVMallTypeVC.h"

#include "shell/PlaceholderPage.h"

PVMallTypeVC::PVMallTypeVC(QObject* parent)
    : LSBaseViewController(parent) {}

void PVMallTypeVC::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PlaceholderPage::addNotBuiltLabel(view());
}
