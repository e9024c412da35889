#include "Mall_refoundReasonViewController.h"

Mall_refoundReasonViewController::Mall_refoundReasonViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void Mall_refoundReasonViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
}
