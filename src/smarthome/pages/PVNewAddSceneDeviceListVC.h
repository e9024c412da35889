#pragma once

#include "shell/PVBaseViewController.h"
#include "smarthome/link/PVSHDevice.h"
#include "smarthome/link/PVSHScene.h"
#include "smarthome/link/SmartHomePageInputs.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>

// One item the scene member chooser hands back: {"type": the scene or the device, "isScene": "1"
// for a scene, "0" for a device}.
struct SceneMemberChoice {
    PVSHDevice::Ptr device;
    PVSHScene::Ptr scene;
    QString isScene;
};

// Who gets the member chooser's choice (the scene editor).
class SceneMemberChooserDelegate {
public:
    virtual ~SceneMemberChooserDelegate() = default;
    virtual void didSelectDevices(const QList<SceneMemberChoice>& items) = 0;
};

// The scene member chooser ("PVNewAddSceneDeviceListVC" of "NewSmartHomeStoryboard", the scene
// editor's segue "newAddSceneVCToNewAddSceneDeviceListVC"). So far it takes what the editor hands
// over and says that the page is not there yet; it sends nothing and hands nothing back.
class PVNewAddSceneDeviceListVC final : public PVBaseViewController, public SmartHomePageInputs {
    Q_OBJECT
public:
    explicit PVNewAddSceneDeviceListVC(QObject* parent = nullptr);

    void setRoomArr(const QVariantList& rooms) override { m_roomArr = rooms; }
    QVariantList roomArr() const { return m_roomArr; }
    // The editor's members, shown as chosen.
    void setSceneDeviceArr(const PVSHDevice::List& members) { m_sceneDeviceArr = members; }
    PVSHDevice::List sceneDeviceArr() const { return m_sceneDeviceArr; }
    void setDelegate(SceneMemberChooserDelegate* delegate) { m_delegate = delegate; }
    SceneMemberChooserDelegate* delegate() const { return m_delegate; }
    // "0" common, "1" timed, "2" linkage scene.
    void setIsWhoSceneAddDevice(const QString& who) { m_isWhoSceneAddDevice = who; }
    QString isWhoSceneAddDevice() const { return m_isWhoSceneAddDevice; }

protected:
    void viewDidLoad() override;

private:
    QVariantList m_roomArr;
    PVSHDevice::List m_sceneDeviceArr;
    SceneMemberChooserDelegate* m_delegate = nullptr;
    QString m_isWhoSceneAddDevice;
};
