#pragma once

#include "GatewayAct.h"
#include "UnansweredSave.h"
#include "ZoneDelayRule.h"

#include "PVNewAddSceneDeviceListVC.h"
#include "SceneEditorModel.h"
#include "gateway/PVSHDevice.h"
#include "gateway/PVSHScene.h"
#include "gateway/SmartHomePageInputs.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/PickerViewDataSource.h"
#include "platform/ui/controls/PickerViewDelegate.h"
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
#include <functional>
#include <memory>

class ActGate;
struct Notification;

// The scene editor ("PVNewAddSceneVC" of "NewSmartHomeStoryboard"): adds or edits a common ("1"),
// timed ("17") or linkage ("33") scene of the current house and saves it on the gateway in one
// command (ADS / MDS, ATL / MTL, AAL / MAL). Three ways in: a new scene (the scene list, no
// scene: every kind, common first), an edited scene (setScene, with its members: its kind is
// fixed) and the sensor list's new linkage scene for one sensor (setAnfangDevice: linkage only,
// with that trigger). A successful answer closes the page 0.5 s later; a refusal shows the
// gateway's text and keeps everything. A save is an act (ActGate, through GatewayAct): one whose
// answer did not come (the person cancelled its wait, no answer in time, a later command took its
// wait) or that was refused leaves the gateway's scenes in doubt, and the page reads them again
// (GatewayStateRead::scenes) before it saves again. A scene the gateway then holds as sent (of the
// kind, under the name sent for an add, the scene's own for an edit, with the sent icon and the
// kind's settings), and did not hold so before, was saved: the page closes as after a success.
// Otherwise it stays and 保存 saves again; a save that got no answer in time then says
// "请检查网络连接", a cancelled one nothing.
//
// The page holds the name (the smart-home name rule), the kind buttons, the kind's icons, the
// members with their actions ("(开)" / "(关)", a sensor "(布防)" / "(撤防)"; the member chooser
// replaces them), and the kind's settings: a common scene's delay (a panel of "立即", "20s",
// "40s" and "其他", which asks for seconds up to 60), a timed scene's time (a panel with an hour
// and a minute wheel) and weekdays (the weekday picker), a linkage scene's trigger sensor (the
// trigger chooser). SceneEditorModel holds the scene being edited and its rules (what a save
// sends, whether the gateway's scenes hold it as sent, the validation texts); the page shows it,
// saves through its gate and reads the scenes again after a save in doubt.
// PVNewAddSceneVCMembers.cpp holds the grids and the two panels, PVNewAddSceneVCView.cpp the
// page's views.
//
// Object names are the outlets' names: "sceneNameTextFiledOutlet", "commonSceneBtnOutlet",
// "defineTimeSceneBtnOutlet", "linkageSceneBtnOutlet" (with "...ChooseImgOutlet" marks),
// "chooseSceneImgCollectionViewOutlet" (RoomIconCell), "chooseSceneDeviceCollectionViewOutlet"
// (tag 8000, ChooseDeviceCell), "commonChooseYanShiLblOutlet", "defineTimeChooseHourTimeLblOutlet",
// "defineTimeChooseMiniteTimeLblOutlet", "defineTimeChooseRepeatLblOutlet",
// "linkageChooseDeviceLblOutlet", "liandongDeviceChooseBtnOutlet", "commonChooseYanShiBtnOutlet",
// "defineTimeChooseTimeBtnOutlet", "defineTimeChooseRepeatBtnOutlet", "addSceneBtnOutlet", the
// delay panel "commonChooseYanShiView" ("commonChooseYanShiTableViewOutlet",
// "cancleCommonChooseYanShiBtnOutlet") and the time panel "defineTimeChooseTimeView"
// ("defineTimeChoosePickerOutlet", "cancleDefineTimeChooseTimeBtnOutlet").
class PVNewAddSceneVC final : public PVBaseViewController,
                              public SmartHomePageInputs,
                              public SceneMemberChooserDelegate,
                              public CollectionViewDataSource,
                              public CollectionViewDelegateFlowLayout,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public PickerViewDataSource,
                              public PickerViewDelegate,
                              public StoryboardSegue::Source {
    Q_OBJECT
public:
    static inline const QString kToRepeat = QStringLiteral("newAddSceneVCToNewDefineTimeSceneRepeatVC");
    static inline const QString kToTrigger =
        QStringLiteral("newAddSceneVCToNewChooseLinkageSceneAnFangDeviceVC");
    static inline const QString kToMembers = QStringLiteral("newAddSceneVCToNewAddSceneDeviceListVC");
    static inline const QString kEnterName = SceneEditorModel::kEnterName;
    static inline const QString kInvalidName = SceneEditorModel::kInvalidName;
    static inline const QString kChooseDelay = SceneEditorModel::kChooseDelay;
    static inline const QString kChooseMembers = SceneEditorModel::kChooseMembers;
    static inline const QString kChooseTrigger = SceneEditorModel::kChooseTrigger;
    static inline const QString kKindFixed = SceneEditorModel::kKindFixed;
    static inline const QString kSensorLabel = QStringLiteral("%@探头");
    static inline const QString kNow = SceneEditorModel::kNow;
    static inline const QString kOtherDelay = QStringLiteral("其他");
    static inline const QString kNever = QStringLiteral("永不");
    static inline const QString kEnterDelay = ZoneDelayRule::kEnterDelay;
    static inline const QString kDelayPlaceholder = ZoneDelayRule::kDelayPlaceholder;
    static inline const QString kWrongNumber = ZoneDelayRule::kWrongNumber;
    static inline const QString kDigitsOnly = ZoneDelayRule::kDigitsOnly;
    static constexpr int kMemberGridTag = 8000;
    static constexpr int kDelayAlertTag = 20000;
    static constexpr int kIconRowHeight = 50;
    static constexpr int kMemberRowHeight = 76;
    static constexpr int kPanelShown = 0;
    static constexpr int kPanelHidden = -500;
    static constexpr double kPanelSlide = 0.3;
    static constexpr double kBackDelay = 0.5;
    static constexpr int kDelayRowHeight = 41;
    // Kinds: 0 common, 1 timed, 2 linkage.
    using Kind = SceneEditorModel::Kind;
    using enum SceneEditorModel::Kind;

    explicit PVNewAddSceneVC(QObject* parent = nullptr);
    ~PVNewAddSceneVC() override;

    static void registerSegues();

    // SmartHomePageInputs: the scene to edit (none: a new one), the sensor list's sensor, the rooms.
    void setScene(const PVSHScene::Ptr& scene) override { m_model.setScene(scene); }
    void setAnfangDevice(const PVSHDevice::Ptr& device) override { m_model.setSensor(device); }
    void setRoomArr(const QVariantList& rooms) override { m_roomArr = rooms; }

    // The page's state.
    int sceneKind() const { return m_model.kind(); }
    int selectedIconIndex() const { return m_model.iconIndex(); }
    QStringList sceneIconNames() const { return m_model.iconNames(); }
    std::shared_ptr<QStringList> repeatFlags() const { return m_model.repeatFlags(); }
    const PVSHDevice::List& sceneDeviceArr() const { return m_model.members(); }
    PVSHDevice::Ptr liandongAnfangDevice() const { return m_model.trigger(); }
    QString oldAnfangEquipmentID() const { return m_model.oldTriggerId(); }
    int commonChooseYanShiViewLocation() const { return m_delayPanelLocation; }
    int defineTimeChooseTimeViewLocation() const { return m_timePanelLocation; }
    int gudingViewHeight() const { return m_gudingViewHeight; }
    int kebianViewHeight() const { return m_kebianViewHeight; }
    int chooseImgCollectionViewHeight() const { return m_iconGridHeight; }
    int chooseSceneDeviceCollectionViewHeight() const { return m_memberGridHeight; }
    // The background picture of a kind button (0 common, 1 timed, 2 linkage) as last set.
    QString kindButtonImage(int kind) const { return m_kindImages.value(kind); }
    // The variable area's sub-view in front: 0 common, 1 timed, 2 linkage.
    int kebianFront() const { return m_kebianFront; }

    QLineEdit* sceneNameTextFiledOutlet() const { return m_nameField; }
    QPushButton* kindButton(int kind) const { return m_kindButtons.value(kind); }
    QLabel* kindMark(int kind) const { return m_kindMarks.value(kind); }
    CollectionView* chooseSceneImgCollectionViewOutlet() const { return m_iconGrid; }
    CollectionView* chooseSceneDeviceCollectionViewOutlet() const { return m_memberGrid; }
    QLabel* commonChooseYanShiLblOutlet() const { return m_delayLabel; }
    QLabel* defineTimeChooseHourTimeLblOutlet() const { return m_hourLabel; }
    QLabel* defineTimeChooseMiniteTimeLblOutlet() const { return m_minuteLabel; }
    QLabel* defineTimeChooseRepeatLblOutlet() const { return m_repeatLabel; }
    QLabel* linkageChooseDeviceLblOutlet() const { return m_sensorLabel; }
    QPushButton* liandongDeviceChooseBtnOutlet() const { return m_sensorButton; }
    QPushButton* commonChooseYanShiBtnOutlet() const { return m_delayButton; }
    QPushButton* defineTimeChooseTimeBtnOutlet() const { return m_timeButton; }
    QPushButton* defineTimeChooseRepeatBtnOutlet() const { return m_repeatButton; }
    QPushButton* addSceneBtnOutlet() const { return m_addSceneBtnOutlet; }
    TableView* commonChooseYanShiTableViewOutlet() const { return m_delayTable; }
    PickerView* defineTimeChoosePickerOutlet() const { return m_picker; }
    QPushButton* cancleDefineTimeChooseTimeBtnOutlet() const { return m_timeCancel; }

    // Actions.
    void commonSceneBtnListern(QPushButton* sender);
    void defineTimeSceneBtnListern(QPushButton* sender);
    void linkageSceneBtnListern(QPushButton* sender);
    void linkageChooseDeviceBtnListern(QPushButton* sender);
    void defineTimeChooseRepeatBtnListern(QPushButton* sender);
    void addSceneBtnListern(QPushButton* sender);
    void commonChooseYanShiBtnListern(QPushButton* sender);
    void cancleCommonChooseYanShiBtnListern(QPushButton* sender);
    void defineTimeChooseTimeBtnListern(QPushButton* sender);
    void cancleDefineTimeChooseTimeBtnListern(QPushButton* sender);
    void textFiledEditChanged();
    void back(QAbstractButton* sender) override;
    void mqttAndLocal(const Notification& notification);

    // The member chooser's choice (PVNewAddSceneVCMembers.cpp).
    void didSelectDevices(const QList<SceneMemberChoice>& items) override;

    // The two grids.
    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView,
                                               const IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewLayout* layout,
                                                 const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    // The delay list.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    // The time wheels.
    int numberOfComponentsInPickerView(PickerView* pickerView) override;
    int numberOfRowsInComponent(PickerView* pickerView, int component) override;
    QString titleForRow(PickerView* pickerView, int row, int component) override;
    QWidget* viewForRow(PickerView* pickerView, int row, int component, QWidget* reusingView) override;
    void didSelectRow(PickerView* pickerView, int row, int component) override;

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The views (PVNewAddSceneVCView.cpp).
    void buildForm(QWidget* content);
    void buildPanels(QWidget* root);
    void layoutContent();
    QRect panelFrame(const QWidget* panel, int location);
    void slidePanel(QWidget* panel, int* location, int to, bool animated = true);
    void reloadIconGrid();
    void reloadMemberGrid();
    // Shows a kind: its button's picture and mark, its settings' sub-view in front.
    void controlChooseScene(int kind);
    // The kind buttons share their rule.
    void chooseKind(int kind);
    // Saving: the save's command and its end, the read of the scenes after a save in doubt.
    void sendSave();
    void saveEnded(GatewayAct::Outcome outcome);
    void readScenes(std::function<void(bool)> settled);
    // Whether the gateway's scenes (as stored) hold the scene as it was last sent.
    bool heldAsSent() const;
    void saved();
    // A common scene's delay in seconds, in the scene and on its row.
    void showDelay(const QString& seconds);
    void showYanShiAlert();
    void yanShiAlertConfirmed(const QString& text);
    void memberTapped(int item);

    // The page's acts: the saves.
    QPointer<ActGate> m_gate;
    // A save is on its way (its answer, or its end, not yet heard).
    bool m_saving = false;
    // How the latest save ended without an answer, for the re-read that follows it.
    UnansweredSave m_unanswered;
    // The gateway took the scene: the page is on its way back and saves nothing more (a second
    // command would take over the codec's one wait from the page it goes back to).
    bool m_saved = false;
    SceneEditorModel m_model;
    QVariantList m_roomArr;
    QStringList m_delayChoices;
    QStringList m_hourChoices;
    QStringList m_minuteChoices;
    QStringList m_kindImages;
    int m_kebianFront = -1;
    int m_delayPanelLocation = kPanelHidden;
    int m_timePanelLocation = kPanelHidden;
    int m_iconGridHeight = kIconRowHeight;
    int m_memberGridHeight = kMemberRowHeight;
    int m_gudingViewHeight = 0;
    int m_kebianViewHeight = 50;

    QPointer<ScrollView> m_scrollView;
    QPointer<QLineEdit> m_nameField;
    QList<QPointer<QPushButton>> m_kindButtons;
    QList<QPointer<QLabel>> m_kindMarks;
    QPointer<CollectionView> m_iconGrid;
    QPointer<CollectionView> m_memberGrid;
    QPointer<QWidget> m_kebianView;
    QList<QPointer<QWidget>> m_kebianViews;
    QPointer<QLabel> m_delayLabel;
    QPointer<QLabel> m_hourLabel;
    QPointer<QLabel> m_minuteLabel;
    QPointer<QLabel> m_repeatLabel;
    QPointer<QLabel> m_sensorLabel;
    QPointer<QPushButton> m_sensorButton;
    QPointer<QPushButton> m_delayButton;
    QPointer<QPushButton> m_timeButton;
    QPointer<QPushButton> m_repeatButton;
    QPointer<QPushButton> m_addSceneBtnOutlet;
    QPointer<QWidget> m_delayPanel;
    QPointer<TableView> m_delayTable;
    QPointer<QPushButton> m_delayCancel;
    QPointer<QWidget> m_timePanel;
    QPointer<PickerView> m_picker;
    QPointer<QPushButton> m_timeCancel;
};
