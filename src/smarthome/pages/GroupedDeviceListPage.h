#pragma once

#include "GroupedListPage.h"
#include "gateway/PVSHDevice.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class ActGate;
class MoreContentCell;
class RoomContentCell;

// A grouped list of the devices the gateway keeps in one room ("class_id" of the selected room):
// the room-device list and the sensor list. Every appearance asks the gateway (LCD) and shows the
// fresh list, stored first; "600" and no answer in time show the stored devices, none the empty
// view with "添加设备", whose button (like "添加", "rightBarButton") opens the page's device
// editor. A success of DSD or DCD loads the list again; a gateway state (DSC) of a listed device
// changes its row. Delete sends DSD after "您确定要删除%@设备吗？".
//
// Its acts (a delete, a device switched or a sensor armed) go through the page's gate (ActGate): one
// whose answer did not come, was cancelled or was refused has the page read the room's devices
// again (GatewayStateRead) and show the gateway's states before its next act goes.
//
// The page gives its editor's segue and whether a state change and a missing answer are handled
// at once or after the notification has gone round; it fills its own rows, headers and taps.
class GroupedDeviceListPage : public GroupedListPage {
    Q_OBJECT
public:
    enum class Delivery { AtOnce, AfterNotification };

    static inline const QString kEmptyTip =
        QStringLiteral("亲，您目前暂无房间设备列表哦~，您现在就可以去添加的呢。");
    static inline const QString kAddDeviceTitle = QStringLiteral("添加设备");
    static inline const QString kDeleteQuestion = QStringLiteral("您确定要删除%@设备吗？");

    GroupedDeviceListPage(const QString& editorSegue, Delivery stateAndSilence, QObject* parent = nullptr);

    void setSelectRoomMsg(const QVariantMap& room) override { m_selectRoomMsg = room; }
    QVariantMap selectRoomMsg() const { return m_selectRoomMsg; }
    QString idStr() const { return m_idStr; }
    const PVSHDevice::List& devices() const { return m_devices; }
    PVSHDevice::Ptr editDevice() const { return m_editDevice; }
    // The device a table row stands for (a more-row: the device above it), or nullptr.
    PVSHDevice::Ptr deviceAt(const IndexPath& indexPath) const;

    void refreshData();
    void mqttAndLocal(const Notification& notification) override;
    // A row button: the more button of a device row or a button of its more-row.
    virtual void tableViewBtnChick(QPushButton* button) = 0;
    void addDevice(QPushButton* button);
    void reloadData(QAbstractButton* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The cell of the page's more-row (the plain one with edit and delete by default), and what
    // the page adds to a new device row.
    virtual MoreContentCell* newMoreCell();
    virtual void decorateDeviceCell(RoomContentCell* cell) { Q_UNUSED(cell); }
    // The device row of `indexPath` with its device's picture, name and "操作时间：%@", and its
    // separator.
    RoomContentCell* deviceRowCell(TableView* tableView, const IndexPath& indexPath);

    // Sends a gateway act of the page (GatewayAct) whose answer is of `answerType`; false when the
    // tap waits for the gate's re-read instead (nothing sent).
    bool sendAct(const QString& answerType, const std::function<void()>& send, bool withWait = true);

    // The editor's segue about `device` (none: add a device).
    void openEditor(const PVSHDevice::Ptr& device);
    void confirmDelete(const PVSHDevice::Ptr& device);

    QVariantMap m_selectRoomMsg;
    QString m_idStr;
    PVSHDevice::Ptr m_editDevice;
    // The device the next segue is about (to the editor: none adds one).
    PVSHDevice::Ptr m_segueDevice;
    PVSHDevice::List m_devices;

private:
    void showFreshList(const QVariantMap& message);
    void showStoredList();
    void deviceStateDidChange(const QVariantMap& message);
    void noAnswer();
    void readDevices(std::function<void(bool)> settled);

    QPointer<ActGate> m_gate;
    const QString m_editorSegue;
    const Delivery m_stateAndSilence;
};
