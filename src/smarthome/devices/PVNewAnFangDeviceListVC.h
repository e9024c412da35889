#pragma once

#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"
#include "smarthome/link/PVSHDevice.h"
#include "smarthome/link/PVSHGroup.h"
#include "smarthome/link/SmartHomePageInputs.h"

#include <QPointer>
#include <QVariantMap>

class QPushButton;
struct Notification;

// The house's security sensors ("PVNewAnFangDeviceListVC" of "NewSmartHomeStoryboard"), kept by
// the gateway in the security room "2": "安防", with the ordinary sensors ("非永久防区", blue bar)
// and the always-armed ones ("永久防区", orange bar) in an accordion table (GroupedTableRows): one
// group open at a time, an actions row (编辑, 关联, 删除) under at most one sensor.
//
// Every appearance asks the gateway (LCD) and shows the fresh list, stored first; "600" and no
// answer in time show the stored sensors, none the empty view with "添加设备". A tap arms or
// disarms a paired sensor (HDD "2" for a disarmed one, else "1"; its picture changes with the
// gateway's DSC) or opens the pairing page of one not paired yet. 关联 opens the scene editor for
// a new linkage scene of the sensor (refused with "%@设备已经联动，不能重复联动" once it has one);
// 删除 sends DSD after "您确定要删除%@设备吗？". It listens to the gateway only while on screen.
//
// Object names: "tableViewOutlet", "rightBarButton" ("添加"); rows are RoomContentCell (the
// linkage mark "linkageMark", tag 1005) and MoreContentCell ("editDeviceButton", "linkButton",
// "deleteDeviceButton"); headers GroupedTableRows::headerView.
class PVNewAnFangDeviceListVC final : public PVBaseViewController,
                                      public SmartHomePageInputs,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public StoryboardSegue::Source {
    Q_OBJECT
public:
    static inline const QString kToEditor = QStringLiteral("newAnFangDeviceListVCToNewSHAddAnDangDeviceVC");
    static inline const QString kToPairing = QStringLiteral("newAnFangDeviceListVCToNewDoorSensorSetCodeVC");
    static inline const QString kEmptyTip =
        QStringLiteral("亲，您目前暂无房间设备列表哦~，您现在就可以去添加的呢。");
    static inline const QString kAddDeviceTitle = QStringLiteral("添加设备");
    static inline const QString kDeleteQuestion = QStringLiteral("您确定要删除%@设备吗？");
    static inline const QString kAlreadyLinked = QStringLiteral("%@设备已经联动，不能重复联动");
    static constexpr int kActionsRowHeight = 39;
    // The action tags of the actions row's buttons.
    static constexpr int kEditTag = 10001;
    static constexpr int kLinkTag = 10002;
    static constexpr int kDeleteTag = 10003;

    explicit PVNewAnFangDeviceListVC(QObject* parent = nullptr);
    ~PVNewAnFangDeviceListVC() override;

    static void registerSegues();

    void setRoomArr(const QVariantList& rooms) override { m_roomArr = rooms; }
    QVariantList roomArr() const { return m_roomArr; }
    void setSelectRoomMsg(const QVariantMap& room) override { m_selectRoomMsg = room; }
    QVariantMap selectRoomMsg() const { return m_selectRoomMsg; }
    QString idStr() const { return m_idStr; }
    TableView* tableViewOutlet() const { return m_tableViewOutlet; }
    const PVSHDevice::List& devices() const { return m_devices; }
    const QList<PVSHGroup>& groups() const { return m_groups; }
    PVSHDevice::Ptr editDevice() const { return m_editDevice; }
    // The sensor a table row stands for (an actions row: the sensor above it), or nullptr.
    PVSHDevice::Ptr deviceAt(const IndexPath& indexPath) const;

    void refreshData();
    void mqttAndLocal(const Notification& notification);
    void tableViewBtnChick(QPushButton* button);
    void chickBtnListern(QPushButton* button);
    void addDevice(QPushButton* button);
    void reloadData(QAbstractButton* sender) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFreshList(const QVariantMap& message);
    void showStoredList();
    void MQTTAndLocalDeviceStateDidChange(const QVariantMap& message);
    void didNoAPReplyWithDic(const QVariantMap& message);
    void tapSensor(const PVSHDevice::Ptr& device);
    void openEditor(const PVSHDevice::Ptr& device);
    void linkSensor(const PVSHDevice::Ptr& device);
    void confirmDelete(const PVSHDevice::Ptr& device);
    void endRefreshing();

    QVariantMap m_selectRoomMsg;
    QVariantList m_roomArr;
    QString m_idStr;
    PVSHDevice::Ptr m_editDevice;
    // The sensor the next segue is about (to the editor: none adds one).
    PVSHDevice::Ptr m_segueDevice;
    QPointer<TableView> m_tableViewOutlet;
    PVSHDevice::List m_devices;
    QList<PVSHGroup> m_groups;
};
