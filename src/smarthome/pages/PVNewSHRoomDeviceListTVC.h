#pragma once

#include "GroupedDeviceListPage.h"

// The devices of one room ("PVNewSHRoomDeviceListTVC" of "NewSmartHomeStoryboard"), grouped by
// control type in an accordion table (GroupedDeviceListPage): one group open at a time, a more-row
// with edit and delete under at most one device.
//
// Loading (LCD with the room's stored update flag), deleting and the gateway's states as
// GroupedDeviceListPage, a state change and a missing answer handled at once. A tap switches a
// switch (HDD with the opposite state; the row changes with the gateway's DSC), opens the panel
// of an infrared device or curtain, or the pairing page of a switch not paired yet. Delete sends
// DSD after a confirmation; edit and "添加" open the device editor. It listens to the gateway only
// while on screen.
//
// Object names: "tableViewOutlet", "rightBarButton" ("添加"); rows and headers are
// RoomContentCell, MoreContentCell and GroupedTableRows::headerView.
class PVNewSHRoomDeviceListTVC final : public GroupedDeviceListPage {
    Q_OBJECT
public:
    static inline const QString kToAddDevice = QStringLiteral("SHRoomTVCToAddDeviceVC");

    explicit PVNewSHRoomDeviceListTVC(QObject* parent = nullptr);

    static void registerSegues();

    void tableViewBtnChick(QPushButton* button) override;

    // TableViewDataSource / TableViewDelegate.
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void viewDidLoad() override;

private:
    void tapDevice(const PVSHDevice::Ptr& device);
};
