#pragma once

#include "RoomChooserPage.h"
#include "SceneMemberChoice.h"
#include "gateway/PVSHDevice.h"
#include "gateway/PVSHScene.h"

#include <QList>
#include <QString>
#include <QVariantList>

struct Notification;

// Who gets the member chooser's choice (the scene editor).
class SceneMemberChooserDelegate {
public:
    virtual ~SceneMemberChooserDelegate() = default;
    virtual void didSelectDevices(const QList<SceneMemberChoice>& items) = 0;
};

// The scene member chooser ("PVNewAddSceneDeviceListVC" of "NewSmartHomeStoryboard", the scene
// editor's segue "newAddSceneVCToNewAddSceneDeviceListVC"), titled "选择设备". Every appearance
// and every pull-to-refresh loads the rooms through the room-by-room loader in member mode, after
// the fixed room (布防, 撤防, 全开, 全关): a linkage scene ("2") is offered neither the scene room
// nor the security room, a timed scene ("1") not the scene room, a common scene ("0") every room,
// the scene room with its timed and linkage scenes. The editor's members are marked. A tap flips
// an item; 布防 and 撤防, and 全开 and 全关, cannot both be chosen. "保存" hands the chosen items,
// in grid order, to the editor's didSelectDevices and pops the page. While a load runs, taps and
// "保存" do nothing.
//
// Over the MQTT link the page hands the "LCD" messages to the loader, in a later turn of the
// event loop; at home the loader reads its own connection.
//
// Object names: "chooseDeviceCollectionViewOutlet" (the grid), the right bar button
// "rightBarButton".
class PVNewAddSceneDeviceListVC final : public RoomChooserPage {
    Q_OBJECT
public:
    static inline const QString kArmPairText = QStringLiteral("布防、撤防不能同时存在");
    static inline const QString kAllPairText = QStringLiteral("全开、全关不能同时存在");

    explicit PVNewAddSceneDeviceListVC(QObject* parent = nullptr);
    ~PVNewAddSceneDeviceListVC() override;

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
    void setIsChangeLinkageScene(const QString& value) { m_isChangeLinkageScene = value; }
    void setIsChooseAnFangEquipment(const QString& value) { m_isChooseAnFangEquipment = value; }

    void listAllDevice() override;
    void initAllOpenAllCloseAndBuFangCheFang();
    void chooseDeviceOrScene(const IndexPath& indexPath) override;
    void saveDevice() override;
    void mqtt(const Notification& notification);
    void didGetAllRoomDeviceList() override;

protected:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QVariantList m_roomArr;
    PVSHDevice::List m_sceneDeviceArr;
    SceneMemberChooserDelegate* m_delegate = nullptr;
    QString m_isWhoSceneAddDevice;
    QString m_isChangeLinkageScene;
    QString m_isChooseAnFangEquipment;
};
