#pragma once

#include "shell/PVBaseViewController.h"

// The camera's device information ("PVNewCamaraSetDeviceMsgVC", "设备信息"): nine captioned rows
// (name, model, serial number, MAC, system and software versions, Wi-Fi, storage, running time)
// whose values stay empty, as no camera is reached. Value labels: "device...LblOutlet".
class PVNewCamaraSetDeviceMsgVC final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVNewCamaraSetDeviceMsgVC(QObject* parent = nullptr);

protected:
    void loadView() override;
    void viewDidLoad() override;
};
