#include "PVSXiaoTableController.h"

#include "shell/PlaceholderPage.h"

PVSXiaoTableController::PVSXiaoTableController(QObject* parent)
    : PVBaseViewController(parent) {}

void PVSXiaoTableController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    PlaceholderPage::addNotBuiltLabel(view());
}
