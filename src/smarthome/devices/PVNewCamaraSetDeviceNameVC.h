#pragma once

#include "shell/PVBaseViewController.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// The camera's name ("PVNewCamaraSetDeviceNameVC", "设备名称"): a name field and the bar button
// "完成" ("rightBarButton"), which does nothing: no camera is reached, so the name is neither
// kept nor sent. Object name: "deviceNameTextFiledOutlet".
class PVNewCamaraSetDeviceNameVC final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVNewCamaraSetDeviceNameVC(QObject* parent = nullptr);

    QLineEdit* deviceNameTextFiledOutlet() const { return m_deviceNameTextFiledOutlet; }
    void addDevice(QPushButton* sender);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<QLineEdit> m_deviceNameTextFiledOutlet;
};
