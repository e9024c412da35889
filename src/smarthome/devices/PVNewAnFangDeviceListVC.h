#pragma once

#include "smarthome/pages/GroupedDeviceListPage.h"

#include <QVariantList>

// The house's security sensors ("PVNewAnFangDeviceListVC" of "NewSmartHomeStoryboard"), kept by
// the gateway in the security room "2": "安防", with the ordinary sensors ("非永久防区", blue bar)
// and the always-armed ones ("永久防区", orange bar) in an accordion table (GroupedDeviceListPage):
// one group open at a time, an actions row (编辑, 关联, 删除) under at most one sensor.
//
// Loading, deleting and the gateway's states as GroupedDeviceListPage; a state change and a
// missing answer are handled after the notification has gone round. A tap arms or
// disarms a paired sensor (HDD "2" for a disarmed one, else "1"; its picture changes with the
// gateway's DSC) or opens the pairing page of one not paired yet. 关联 opens the scene editor for
// a new linkage scene of the sensor (refused with "%@设备已经联动，不能重复联动" once it has one);
// 删除 sends DSD after "您确定要删除%@设备吗？". It listens to the gateway only while on screen.
//
// Object names: "tableViewOutlet", "rightBarButton" ("添加"); rows are RoomContentCell (the
// linkage mark "linkageMark", tag 1005) and MoreContentCell ("editDeviceButton", "linkButton",
// "deleteDeviceButton"); headers GroupedTableRows::headerView.
class PVNewAnFangDeviceListVC final : public GroupedDeviceListPage {
    Q_OBJECT
public:
    static inline const QString kToEditor = QStringLiteral("newAnFangDeviceListVCToNewSHAddAnDangDeviceVC");
    static inline const QString kToPairing = QStringLiteral("newAnFangDeviceListVCToNewDoorSensorSetCodeVC");
    static inline const QString kAlreadyLinked = QStringLiteral("%@设备已经联动，不能重复联动");
    static constexpr int kActionsRowHeight = 39;
    // The action tags of the actions row's buttons.
    static constexpr int kEditTag = 10001;
    static constexpr int kLinkTag = 10002;
    static constexpr int kDeleteTag = 10003;

    explicit PVNewAnFangDeviceListVC(QObject* parent = nullptr);

    static void registerSegues();

    void setRoomArr(const QVariantList& rooms) override { m_roomArr = rooms; }
    QVariantList roomArr() const { return m_roomArr; }

    void tableViewBtnChick(QPushButton* button) override;

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void viewDidLoad() override;
    MoreContentCell* newMoreCell() override;
    void decorateDeviceCell(RoomContentCell* cell) override;

private:
    void tapSensor(const PVSHDevice::Ptr& device);
    void linkSensor(const PVSHDevice::Ptr& device);

    QVariantList m_roomArr;
};
