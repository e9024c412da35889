#pragma once

#include "UnansweredSave.h"
#include "gateway/PVSHDevice.h"
#include "gateway/SmartHomePageInputs.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/navigation/StoryboardSegue.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class ActGate;
struct Notification;

// Adds a switch, an infrared device or a curtain to a room, or edits one ("PVNewSHAddDeviceVC" of
// "NewSmartHomeStoryboard", opened by the room device list). Without a device it is
// "<room>[添加设备]" and sends ADD; with one it is "<name>[修改]" and sends MDD (no "CT": the
// class of a device cannot change). The name field follows the smart-home name rule
// (SmartHomeNameRule); the class ("开关", "红外", "窗帘") and the kind within it are chosen on two
// panels that slide up from below the page; the kind gives the icon grid.
//
// A successful answer takes a new switch, or an edited switch never paired (MAC "0"), on to the
// pairing page; anything else goes back to the room device list. A refusal shows the gateway's
// text and keeps what was typed. A save is an act (ActGate, GatewayAct): one whose answer did not
// come (the person cancelled its wait, or none came in time) may have been done all the same, so
// the page reads the room's devices again (GatewayStateRead) before it saves again. A device the
// gateway then holds as the save left it (added: under the name sent in the room; edited: this
// device under the name sent) is the person's: the page goes on as after a success, with the
// gateway's device. Otherwise a save whose answer did not come in time says "请检查网络连接"; a
// cancelled one says nothing.
//
// Object names: "deviceNameTextFiledOutelt", "deviceTypeLblOutlet", "deviceTypeBtnOutlet",
// "chooseDeviceLblOutlet", "chooseDeviceBtnOutlet", "chooseImgCollectionViewOutlet",
// "addBtnOutlet", the class panel "chooseDeviceTypeView" with "tableViewOutlet" (tag 8000) and
// "cancleBtnOutlet", the kind panel "chooseDeviceView" with "chooseDeviceTableViewOutlet" and
// "cancleChooseDeviceViewBtnOutlet".
class PVNewSHAddDeviceVC final : public PVBaseViewController,
                                 public SmartHomePageInputs,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegateFlowLayout,
                                 public StoryboardSegue::Source {
    Q_OBJECT
public:
    static inline const QString kToPairing = QStringLiteral("newSHAddDeviceVCTONewSensorSetCodeVC");
    static inline const QString kEnterName = QStringLiteral("请输入设备名称");
    static inline const QString kInvalidName = QStringLiteral("设备名只能包含数字、中文或字母");
    static inline const QString kChooseClass = QStringLiteral("请选择设备类型");
    static inline const QString kChooseKind = QStringLiteral("请选择设备");
    static inline const QString kClassFixed = QStringLiteral("您不能修改设备类型");
    // The panels' position: on screen, and off it below the page.
    static constexpr int kPanelShown = 0;
    static constexpr int kPanelHidden = -500;
    static constexpr double kPanelSlide = 0.3;
    static constexpr int kListRowHeight = 41;
    static constexpr int kClassListTag = 8000;

    explicit PVNewSHAddDeviceVC(QObject* parent = nullptr);
    ~PVNewSHAddDeviceVC() override;

    static void registerSegues();

    void setDeviceMsg(const PVSHDevice::Ptr& device) override { m_deviceMsg = device; }
    void setSelectRoomMsg(const QVariantMap& room) override { m_selectRoomMsg = room; }
    PVSHDevice::Ptr deviceMsg() const { return m_deviceMsg; }

    // The choice so far: control type, device type and icon index, and the lists on screen.
    int controlType() const { return m_controlType; }
    int deviceType() const { return m_deviceType; }
    int chooseIcon() const { return m_chooseIcon; }
    QStringList kindList() const { return m_kindList; }
    int chooseImgCollectionHeight() const { return m_chooseImgCollectionHeight; }
    int chooseDeviceTypeViewLocation() const { return m_classPanelLocation; }
    int chooseDeviceViewLocation() const { return m_kindPanelLocation; }

    QLineEdit* deviceNameTextFiledOutelt() const { return m_deviceNameTextFiledOutelt; }
    QLabel* deviceTypeLblOutlet() const { return m_deviceTypeLblOutlet; }
    QPushButton* deviceTypeBtnOutlet() const { return m_deviceTypeBtnOutlet; }
    QLabel* chooseDeviceLblOutlet() const { return m_chooseDeviceLblOutlet; }
    QPushButton* chooseDeviceBtnOutlet() const { return m_chooseDeviceBtnOutlet; }
    CollectionView* chooseImgCollectionViewOutlet() const { return m_chooseImgCollectionViewOutlet; }
    QPushButton* addBtnOutlet() const { return m_addBtnOutlet; }
    TableView* tableViewOutlet() const { return m_tableViewOutlet; }
    TableView* chooseDeviceTableViewOutlet() const { return m_chooseDeviceTableViewOutlet; }
    QPushButton* cancleBtnOutlet() const { return m_cancleBtnOutlet; }

    // Shows a class and a kind: the class's kind list and name (control type 2, 3 or 5), then the
    // kind's name and icons when the class lists the device type (4 shows like 2 for a switch and
    // like 0 for an infrared device). The choice itself is not changed.
    void initDeviceImgArr(int controlType, int deviceType);

    void textFiledEditChanged();
    void addBtnListern(QPushButton* sender);
    void deviceTypeBtnListern(QPushButton* sender);
    void chooseDeviceBtnListern(QPushButton* sender);
    void cancleBtnListern(QPushButton* sender);
    void cancleChooseDeviceViewBtnListern(QPushButton* sender);
    void mqttAndLocal(const Notification& notification);
    void back(QAbstractButton* sender) override;

    // The two lists.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    // The icon grid.
    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                               const IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewLayout* layout,
                                                 const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sendSave();
    void readDevices(std::function<void(bool)> settled);
    // The room the saved device is in.
    QString savedRoom() const;
    // After a save went through: a new or never paired switch goes on to pairing, anything else back.
    void goOn(bool added);

    QPointer<ActGate> m_gate;
    bool m_saving = false;
    // How the running save ended when its answer did not come.
    UnansweredSave m_unanswered;
    void chooseClass(int row);
    void chooseKind(int row);
    void reloadIcons();
    void layoutContent();
    // Moves a panel to a position, over 0.3 s.
    void slidePanel(QWidget* panel, int* location, int to);
    QRect panelFrame(const QWidget* panel, int location);
    void didAnswer(const QVariantMap& message);

    PVSHDevice::Ptr m_deviceMsg;
    QVariantMap m_selectRoomMsg;
    // The device of the command in flight: the new one, or deviceMsg itself.
    PVSHDevice::Ptr m_sendingDevice;
    int m_controlType = 3;
    int m_deviceType = 2;
    int m_chooseIcon = 0;
    QStringList m_classList;
    QStringList m_kindList;
    QStringList m_iconList;
    int m_chooseImgCollectionHeight = 63;
    int m_classPanelLocation = kPanelHidden;
    int m_kindPanelLocation = kPanelHidden;
    int m_kindPanelHeight = 0;

    QPointer<ScrollView> m_contentScrollViewOutlet;
    QPointer<QLineEdit> m_deviceNameTextFiledOutelt;
    QPointer<QLabel> m_deviceTypeLblOutlet;
    QPointer<QPushButton> m_deviceTypeBtnOutlet;
    QPointer<QLabel> m_chooseDeviceLblOutlet;
    QPointer<QPushButton> m_chooseDeviceBtnOutlet;
    QPointer<CollectionView> m_chooseImgCollectionViewOutlet;
    QPointer<QPushButton> m_addBtnOutlet;
    QPointer<QWidget> m_classPanel;
    QPointer<TableView> m_tableViewOutlet;
    QPointer<QPushButton> m_cancleBtnOutlet;
    QPointer<QWidget> m_kindPanel;
    QPointer<TableView> m_chooseDeviceTableViewOutlet;
    QPointer<QPushButton> m_cancleKindBtnOutlet;
};
