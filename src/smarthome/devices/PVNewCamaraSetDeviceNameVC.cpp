/*
 * Shows one text field and a button in the navigation bar. loadView creates the field; viewDidLoad
 * adds the button and routes its click to addDevice.
 */
#include "PVNewCamaraSetDeviceNameVC.h"

#include "platform/ui/views/Screen.h"
#include "smarthome/pages/SmartHomePageSupport.h"

PVNewCamaraSetDeviceNameVC::PVNewCamaraSetDeviceNameVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewCamaraSetDeviceNameVC::loadView() {
    PVBaseViewController::loadView();
    m_deviceNameTextFiledOutlet = new QLineEdit(view());
    m_deviceNameTextFiledOutlet->setObjectName(QStringLiteral("deviceNameTextFiledOutlet"));
    m_deviceNameTextFiledOutlet->setPlaceholderText(QStringLiteral("请输入设备名称"));
    m_deviceNameTextFiledOutlet->setStyleSheet(
        QStringLiteral("background-color: white; border: none; padding: 0 15px;"));
    m_deviceNameTextFiledOutlet->setGeometry(0, 15, Screen::width(), 44);
}

void PVNewCamaraSetDeviceNameVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("设备名称"));
    QPushButton* done =
        SmartHomePageSupport::setRightBarButton(this, QStringLiteral("完成"), QColor(240, 131, 51));
    // Appended rather than assigned, so the rules the helper put on the button stay; the leading
    // space separates the two pieces.
    done->setStyleSheet(done->styleSheet() + QStringLiteral(" color: rgb(240, 131, 51);"));
    // With this page as the connection's context, Qt drops the connection when the page is
    // destroyed, so the lambda cannot run on a dead page.
    connect(done, &QPushButton::clicked, this, [this, done] { addDevice(done); });
}

void PVNewCamaraSetDeviceNameVC::addDevice(QPushButton* sender) {
    Q_UNUSED(sender);
}
