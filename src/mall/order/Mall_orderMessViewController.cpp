#include "Mall_orderMessViewController.h"

Mall_orderMessViewController::Mall_orderMessViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void Mall_orderMessViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
}
