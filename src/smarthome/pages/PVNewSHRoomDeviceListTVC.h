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

// The devices of one room ("PVNewSHRoomDeviceListTVC" of "NewSmartHomeStoryboard"), grouped by
// control type in an accordion table (GroupedTableRows): one group open at a time, a more-row
// with edit and delete under at most one device.
//
// Every appearance asks the gateway (LCD with the room's stored update flag) and shows the fresh
// list, stored first; "600" and no answer in time show the stored devices. A tap switches a
// switch (HDD with the opposite state; the row changes with the gateway's DSC), opens the panel
// of an infrared device or curtain, or the pairing page of a switch not paired yet. Delete sends
// DSD after a confirmation; edit and "添加" open the device editor. It listens to the gateway only
// while on screen.
//
// Object names: "tableViewOutlet", "rightBarButton" ("添加"); rows and headers are
// RoomContentCell, MoreContentCell and GroupedTableRows::headerView.
class PVNewSHRoomDeviceListTVC final : public PVBaseViewController,
                                       public SmartHomePageInputs,
                                       public TableViewDataSource,
                                       public TableViewDelegate,
                                       public StoryboardSegue::Source {
    Q_OBJECT
public:
    static inline const QString kToAddDevice = QStringLiteral("SHRoomTVCToAddDeviceVC");
    static inline const QString kEmptyTip =
        QStringLiteral("亲，您目前暂无房间设备列表哦~，您现在就可以去添加的呢。");
    static inline const QString kAddDeviceTitle = QStringLiteral("添加设备");
    static inline const QString kDeleteQuestion = QStringLiteral("您确定要删除%@设备吗？");

    explicit PVNewSHRoomDeviceListTVC(QObject* parent = nullptr);
    ~PVNewSHRoomDeviceListTVC() override;

    static void registerSegues();

    void setSelectRoomMsg(const QVariantMap& room) override { m_selectRoomMsg = room; }
    QVariantMap selectRoomMsg() const { return m_selectRoomMsg; }
    QString idStr() const { return m_idStr; }
    TableView* tableViewOutlet() const { return m_tableViewOutlet; }
    const QList<PVSHGroup>& groups() const { return m_groups; }
    // The device a table row stands for (a more-row: the device above it), or nullptr.
    PVSHDevice::Ptr deviceAt(const IndexPath& indexPath) const;

    void refreshData();
    void mqttAndLocal(const Notification& notification);
    void tableViewBtnChick(QPushButton* button);
    void chickBtnListern(QPushButton* button);
    void addDevice(QPushButton* button);
    void reloadData(QAbstractButton* sender) override;

    // TableViewDataSource / TableViewDelegate.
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
    void deviceStateDidChange(const QVariantMap& message);
    void tapDevice(const PVSHDevice::Ptr& device);
    void editDevice(const PVSHDevice::Ptr& device);
    void confirmDelete(const PVSHDevice::Ptr& device);
    void endRefreshing();

    QVariantMap m_selectRoomMsg;
    QString m_idStr;
    PVSHDevice::Ptr m_editDevice;
    // The device the next segue to the editor is about (none: add a device).
    PVSHDevice::Ptr m_segueDevice;
    QPointer<TableView> m_tableViewOutlet;
    PVSHDevice::List m_devices;
    QList<PVSHGroup> m_groups;
};
