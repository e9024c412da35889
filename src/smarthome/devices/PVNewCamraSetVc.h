#pragma once

#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The camera's function settings ("PVNewCamraSetVc", "功能设置"): rows for the name, the location,
// the device information, Wi-Fi, recording, the memory card and video, the mains note and the
// unbind button. The name, information and recording rows open their pages; the others do
// nothing, as no camera is reached. Object names: "<row>BtnOutlet" and "<row>LblOutlet" for the
// rows deviceName, deviceLocation, deviceMsg, wifi, deviceLuxiang, deviceSD, deviceshiPing;
// "deviceshidianLblOutlet", "devicejiechuBindBtnOutlet".
class PVNewCamraSetVc final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kMainsNote =
        QStringLiteral("设备所在地区的民用交流电为110V 60HZ时，需要开启此功能，否则影响视频观看效果");

    explicit PVNewCamraSetVc(QObject* parent = nullptr);

    QLabel* deviceshidianLblOutlet() const { return m_deviceshidianLblOutlet; }
    QPushButton* devicejiechuBindBtnOutlet() const { return m_devicejiechuBindBtnOutlet; }

    void deviceNameBtnListern(QPushButton* sender);
    void deviceMsgBtnListern(QPushButton* sender);
    void deviceLuxiangBtnListern(QPushButton* sender);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_deviceshidianLblOutlet;
    QPointer<QPushButton> m_devicejiechuBindBtnOutlet;
};
