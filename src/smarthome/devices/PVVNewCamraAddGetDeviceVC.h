#pragma once

#include "gateway/SmartHomePageInputs.h"
#include "platform/ui/lists/ScrollView.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QPushButton>

// The camera add flow's first step ("PVVNewCamraAddGetDeviceVC", "连接到设备"): asks the resident
// to join the camera's own hotspot. Each time it shows, Next is enabled (alpha 1) only while the
// phone's Wi-Fi name holds "QOB_" (case counts), else disabled at alpha 0.5. Next opens the Wi-Fi
// step with the camera's name, the help button the LED help; back asks before abandoning the flow.
//
// Object names: "nextBtnOutlet", "helpBtnOutlet", "scrollViewOutlet".
class PVVNewCamraAddGetDeviceVC final : public PVBaseViewController, public SmartHomePageInputs {
    Q_OBJECT
public:
    static inline const QString kHotspotMark = QStringLiteral("QOB_");

    explicit PVVNewCamraAddGetDeviceVC(QObject* parent = nullptr);

    void setDeviceName(const QString& name) override { m_deviceName = name; }
    QString deviceName() const { return m_deviceName; }
    QPushButton* nextBtnOutlet() const { return m_nextBtnOutlet; }
    QPushButton* helpBtnOutlet() const { return m_helpBtnOutlet; }

    void nextBtnListern(QPushButton* sender);
    void helpBtnListern(QPushButton* sender);
    void back(QAbstractButton* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QString m_deviceName;
    QPointer<ScrollView> m_scrollViewOutlet;
    QPointer<QPushButton> m_nextBtnOutlet;
    QPointer<QPushButton> m_helpBtnOutlet;
};
