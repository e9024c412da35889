#include "Mall_refundStatusViewController.h"

Mall_refundStatusViewController::Mall_refundStatusViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void Mall_refundStatusViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
}
