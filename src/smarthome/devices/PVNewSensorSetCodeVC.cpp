#include "PVNewSensorSetCodeVC.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "smarthome/link/SmartHomeTypes.h"

PVNewSensorSetCodeVC::PVNewSensorSetCodeVC(QObject* parent)
    : DevicePageStandIn(QStringLiteral("对码"), parent) {}

void PVNewSensorSetCodeVC::setDeviceMsg(const PVSHDevice::Ptr& device) {
    m_deviceMsg = device;
    DevicePageStandIn::setDeviceMsg(device);
}

void PVNewSensorSetCodeVC::back(QAbstractButton* sender) {
    NavigationController* nav = navigationController();
    if (!nav) return;
    // The pages this one serves sit in a folder below: they are found by their class names.
    const char* served = m_deviceMsg && m_deviceMsg->contrl_type() == ControlType::CommonScene
                             ? "PVNewSceneListTVC"
                             : "PVNewSHRoomDeviceListTVC";
    const QList<ViewController*> stack = nav->viewControllers();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (qstrcmp((*it)->metaObject()->className(), served) != 0) continue;
        ProgressHUD::dismiss();
        nav->popToViewController(*it, true);
        return;
    }
    DevicePageStandIn::back(sender);
}
