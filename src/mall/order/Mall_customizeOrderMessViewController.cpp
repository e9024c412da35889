#include "Mall_customizeOrderMessViewController.h"

Mall_customizeOrderMessViewController::Mall_customizeOrderMessViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void Mall_customizeOrderMessViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
}
