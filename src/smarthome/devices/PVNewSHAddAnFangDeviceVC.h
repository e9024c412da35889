#pragma once

#include "gateway/PVSHDevice.h"
#include "gateway/SmartHomePageInputs.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/PickerViewDataSource.h"
#include "platform/ui/controls/PickerViewDelegate.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/lists/ScrollView.h"
#include "smarthome/pages/UnansweredSave.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <functional>

class ActGate;
class PVEnlargeTouchArea;
struct Notification;

// Adds a security sensor to the security room "2" or edits one ("PVNewSHAddAnFangDeviceVC" of
// "NewSmartHomeStoryboard", opened by the sensor list): "安防[添加探头]" or "<name>[修改]". The type
// (门磁, 烟感, 燃气, 红外幕帘, 广角红外, 窗磁, 紧急求助, 摄像头) is picked on a panel that slides up
// from below (0 shown, -300 hidden, 0.3 s), with its pictures in the grid below the name; an
// existing sensor keeps its type. Smoke, gas and emergency sensors are always armed without delay
// (their options disabled); the others take the always-armed switch and a delay of 0, 20 or 40 s,
// or one of 1 to 60 s typed in a dialog (ZoneDelayRule; cancelling it keeps the earlier delay).
// The camera has no options and is refused at saving ("此功能暂未开发，敬请期待").
//
// Saving checks the name (SmartHomeNameRule) and the type, then sends ADD or MDD; a success takes
// a new sensor, or an edited one not paired yet, on to the pairing page with the gateway's id,
// and an edited paired sensor back to the list. A save is an act (ActGate): one whose answer did
// not come (the person cancelled its wait, or none came in time) may have been done all the same,
// so the page reads the security room's sensors again (GatewayStateRead) before it saves again. A
// sensor the gateway then holds as the save left it (added: under the name sent; edited: this
// sensor under the name sent) is the person's: the page goes on as after a success, with the
// gateway's sensor.
//
// Object names: the outlets' names ("deviceNameTextFiledOutlet", "deviceTypeOutlet",
// "chooseDeviceTypeBtnOutlet", "chooseDevicePickerViewOutlet", "cancleChooseDeviceBtnOutlet",
// "chooseImgCollectionViewOutlet", "anfangViewOutlet", "switchBtnOutlet", "baojinlijiBtnOutlet",
// "baojin20sBtnOutlet", "baojin40sBtnOutlet", "baojinOtherBtnOutlet", "baojinChooseOtherBtnOutlet",
// "addBtnOutlet"); the type panel is "chooseDeviceView". A delay button's picture name is in its
// "imageName" property.
class PVNewSHAddAnFangDeviceVC final : public PVBaseViewController,
                                       public SmartHomePageInputs,
                                       public PickerViewDataSource,
                                       public PickerViewDelegate,
                                       public CollectionViewDataSource,
                                       public CollectionViewDelegateFlowLayout {
    Q_OBJECT
public:
    static inline const QString kChooseSensor = QStringLiteral("请选择探头");
    static inline const QString kEnterName = QStringLiteral("请输入探头名称");
    static inline const QString kInvalidName = QStringLiteral("探头名只能包含数字、中文或字母");
    static inline const QString kChooseType = QStringLiteral("请选择探头类型");
    static inline const QString kNotYet = QStringLiteral("此功能暂未开发，敬请期待");
    static inline const QString kChosenImage = QStringLiteral("SH_addRoomChooseImg");
    static inline const QString kUnchosenImage = QStringLiteral("SH_addAnFangDeviceBG");
    static constexpr int kPanelShown = 0;
    static constexpr int kPanelHidden = -300;
    static constexpr double kPanelSlide = 0.3;
    static constexpr int kCameraType = 7;

    explicit PVNewSHAddAnFangDeviceVC(QObject* parent = nullptr);
    ~PVNewSHAddAnFangDeviceVC() override;

    // The type names in picker order (the gateway's device types 0 to 7).
    static QStringList typeNames();

    void setDeviceMsg(const PVSHDevice::Ptr& device) override { m_deviceMsg = device; }
    PVSHDevice::Ptr deviceMsg() const { return m_deviceMsg; }
    bool isEverDefend() const { return m_isEverDefend; }
    QString yanshiStr() const { return m_yanshiStr; }
    int chooseType() const { return m_chooseType; }
    int chooseImg() const { return m_chooseImg; }
    QStringList deviceImgArr() const { return m_deviceImgArr; }
    int chooseDeviceViewLocation() const { return m_chooseDeviceViewLocation; }
    int chooseImgCollectionHeight() const { return m_chooseImgCollectionHeight; }
    int anFangViewHeight() const { return m_anFangViewHeight; }

    QLineEdit* deviceNameTextFiledOutlet() const { return m_deviceNameTextFiledOutlet; }
    QLabel* deviceTypeOutlet() const { return m_deviceTypeOutlet; }
    QPushButton* chooseDeviceTypeBtnOutlet() const { return m_chooseDeviceTypeBtnOutlet; }
    PickerView* chooseDevicePickerViewOutlet() const { return m_chooseDevicePickerViewOutlet; }
    QPushButton* cancleChooseDeviceBtnOutlet() const { return m_cancleChooseDeviceBtnOutlet; }
    CollectionView* chooseImgCollectionViewOutlet() const { return m_chooseImgCollectionViewOutlet; }
    QWidget* anfangViewOutlet() const { return m_anfangViewOutlet; }
    Switch* switchBtnOutlet() const { return m_switchBtnOutlet; }
    QPushButton* baojinlijiBtnOutlet() const;
    QPushButton* baojin20sBtnOutlet() const;
    QPushButton* baojin40sBtnOutlet() const;
    QPushButton* baojinOtherBtnOutlet() const;
    QPushButton* baojinChooseOtherBtnOutlet() const { return m_baojinChooseOtherBtnOutlet; }
    QPushButton* addBtnOutlet() const { return m_addBtnOutlet; }

    void initDeviceImgArr(int type);
    void changeAnFangBaoJinTime();
    void textFiledEditChanged();
    void mqttAndLocal(const Notification& notification);
    void deviceTypeBtnListern(QPushButton* sender);
    void cancleChooseDeviceViewBtnListern(QPushButton* sender);
    void switchAction(Switch* sender);
    void baojinlijiBtnListern(QPushButton* sender);
    void baojin20sBtnListern(QPushButton* sender);
    void baojin40sBtnListern(QPushButton* sender);
    void baojinOtherBtnListern(QPushButton* sender);
    void baojinChooseOtherBtnListern(QPushButton* sender);
    void addBtnListern(QPushButton* sender);
    void back(QAbstractButton* sender) override;
    // The delay dialog's "确定" with the field's text, and its "取消".
    void delayEntered(const QString& text);
    void delayCancelled();

    // The type picker.
    int numberOfComponentsInPickerView(PickerView* pickerView) override;
    int numberOfRowsInComponent(PickerView* pickerView, int component) override;
    QWidget* viewForRow(PickerView* pickerView, int row, int component, QWidget* reusingView) override;
    void didSelectRow(PickerView* pickerView, int row, int component) override;
    // The pictures.
    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                               const IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewLayout* layout,
                                                 const IndexPath& indexPath) override;
    std::optional<QMarginsF> insetForSectionAtIndex(CollectionView* collectionView,
                                                    CollectionViewLayout* layout, int section) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Delay { Immediate, Twenty, Forty, Custom };
    void markDelay(int delay);
    // Forced options (smoke, gas, emergency): always armed, no delay, nothing to change.
    void setOptions(bool forced);
    void setDelayControlsEnabled(bool enabled);
    void slidePanel(int to);
    void layoutContent();
    void openPairing();
    // After a save went through: a sensor added or not paired yet goes on to pairing, a paired
    // one back to the list.
    void goOn(bool added);
    void saveUnanswered(bool cancelled);
    void readSensors(std::function<void(bool)> settled);

    QPointer<ActGate> m_gate;
    // The save whose answer is awaited, and how the last one ended when its answer did not come.
    bool m_saving = false;
    UnansweredSave m_unanswered;
    quint64 m_saveWait = 0;

    PVSHDevice::Ptr m_deviceMsg;
    PVSHDevice::Ptr m_pendingDevice;
    bool m_isEverDefend = false;
    QString m_yanshiStr = QStringLiteral("0s");
    int m_chooseType = 0;
    int m_chooseImg = 0;
    QStringList m_deviceImgArr;
    int m_markedDelay = Immediate;
    // The delay marked before the dialog opened, given back when it is cancelled.
    int m_delayBeforeDialog = Immediate;
    int m_chooseDeviceViewLocation = kPanelHidden;
    int m_chooseImgCollectionHeight = 63;
    int m_anFangViewHeight = 226;

    QPointer<ScrollView> m_contentView;
    QPointer<QLineEdit> m_deviceNameTextFiledOutlet;
    QPointer<QLabel> m_deviceTypeOutlet;
    QPointer<QPushButton> m_chooseDeviceTypeBtnOutlet;
    QPointer<QWidget> m_chooseDeviceView;
    QPointer<PickerView> m_chooseDevicePickerViewOutlet;
    QPointer<QPushButton> m_cancleChooseDeviceBtnOutlet;
    QPointer<CollectionView> m_chooseImgCollectionViewOutlet;
    QPointer<QWidget> m_anfangViewOutlet;
    QPointer<Switch> m_switchBtnOutlet;
    QList<QPointer<PVEnlargeTouchArea>> m_delayButtons;
    QPointer<QPushButton> m_baojinChooseOtherBtnOutlet;
    QPointer<QPushButton> m_addBtnOutlet;
};
