#include "PVNewAddSceneDeviceListVC.h"

#include "shell/PlaceholderPage.h"

PVNewAddSceneDeviceListVC::PVNewAddSceneDeviceListVC(QObject* parent)
    : PVBaseViewController(parent) {
    setTitle(QStringLiteral("选择设备"));
    setHidesBottomBarWhenPushed(true);
}

void PVNewAddSceneDeviceListVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    PlaceholderPage::addNotBuiltLabel(view());
}
