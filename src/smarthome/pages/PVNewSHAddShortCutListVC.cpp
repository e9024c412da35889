/*
 * Keeps the shortcut marks on the scene and device objects of the room model itself: a load sets
 * them from m_shortCutArr, taps flip them, and a save collects them by walking the rooms. Three
 * activities compete for the gateway: the room load, the save and the re-read. Whichever is asked
 * for too early is parked in m_loadDue or m_readDue and started from the end of the one that runs.
 * A save runs from saveDevice to saveEnded, then either to goBack or, through the gate, to
 * readAgain, readShortcuts and shortcutsRead. Once m_saved is set, no new save and no parked load
 * starts.
 */
#include "PVNewSHAddShortCutListVC.h"

#include "GatewayStateRead.h"
#include "RoomChooserGrid.h"
#include "SmartHomePageSupport.h"
#include "gateway/GatewayCommand.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "ui/StatusMessage.h"

#include <QPointer>
#include <algorithm>
#include <functional>
#include <utility>

using namespace SmartHomePageSupport;

PVNewSHAddShortCutListVC::PVNewSHAddShortCutListVC(QObject* parent)
    : RoomChooserPage(parent) {}

PVNewSHAddShortCutListVC::~PVNewSHAddShortCutListVC() {
    // The observers' callbacks capture this page, so they must not outlive it, even if it is
    // destroyed without having disappeared first.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSHAddShortCutListVC::viewDidLoad() {
    RoomChooserPage::viewDidLoad();
    m_selectionCount = 0;
    setTitle(kTitle);
    // The gate passes a callback that has to be told whether the read worked. It may be parked in
    // m_readDue first; readShortcuts is the one place that calls it.
    m_gate = new ActGate(this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); });
}

void PVNewSHAddShortCutListVC::viewWillAppear(bool animated) {
    RoomChooserPage::viewWillAppear(animated);
    slideBottomBar(this, false);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // Registered before listAllDevice, because the rooms it asks for come back as LCD
    // notifications. Both channels share one handler.
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
    listAllDevice();
}

void PVNewSHAddShortCutListVC::viewWillDisappear(bool animated) {
    RoomChooserPage::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSHAddShortCutListVC::listAllDevice() {
    // Its room reads would take the codec's one wait from the save or the re-read.
    if (m_saving || m_reading) {
        // Parked before the wait indicator goes up. shortcutsRead starts the load later, and
        // goBack drops it after a success.
        m_loadDue = true;
        return;
    }
    m_loadDue = false;
    showCommandWait();
    // Resets the list to the fixed room alone, so rooms of an earlier load are gone before the
    // loader starts.
    initAllOpenAllCloseAndBuFangCheFang();
    model()->setIsChangeLinkageScene(m_isChangeLinkageScene);
    model()->setIsWhoSceneAddDevice(QStringLiteral("0"));
    model()->setIsAddShortCut(QStringLiteral("1"));
    // The loader takes its marks from this array, so what a re-read stored in it shows up in the
    // next load.
    model()->setSelectDevsArr(m_shortCutArr);
    startLoading(m_roomArr, m_isChooseAnFangEquipment == QLatin1String("1"));
    // Counts what is marked so far; didGetAllRoomDeviceList counts again when the rooms are in.
    m_selectionCount = markedCount();
}

// The type travels with the id because heldAsSent and markShortcuts compare both.
PVNewSHAddShortCutListVC::Items PVNewSHAddShortCutListVC::markedItems() const {
    Items items;
    for (const PVSHRoom::Ptr& room : std::as_const(model()->shortCutListDataArr())) {
        if (RoomChooserGrid::isSceneRoom(room)) {
            for (const PVSHScene::Ptr& scene : std::as_const(room->sceneList()))
                if (scene->isShortCut()) items.append({scene->scene_id(), scene->scene_type()});
        } else {
            for (const PVSHDevice::Ptr& device : std::as_const(room->roomDeviceList()))
                if (device->isShortCut()) items.append({device->dev_id(), device->contrl_type()});
        }
    }
    return items;
}

// Example: of seven shortcuts one belongs to a removed device. The count is then 6, so one more
// item can be marked, and the next save leaves the removed one out.
int PVNewSHAddShortCutListVC::markedCount() const {
    // Only what the grid shows counts: a shortcut of a device or scene the house no longer lists
    // can be neither unmarked nor saved again.
    return int(markedItems().size());
}

void PVNewSHAddShortCutListVC::initAllOpenAllCloseAndBuFangCheFang() {
    // The home page's records of the fixed items have isScene "2".
    model()->setShortCutListDataArr({RoomChooserGrid::fixedRoom(false, m_shortCutArr, QStringLiteral("2"))});
}

void PVNewSHAddShortCutListVC::didGetAllRoomDeviceList() {
    homeEndRefreshing();
    m_selectionCount = markedCount();
    reloadGrid();
    ProgressHUD::dismiss(this);
    // The parked callback is moved out before it is used, so the same re-read cannot start twice.
    if (m_readDue) readShortcuts(std::exchange(m_readDue, {}));
}

void PVNewSHAddShortCutListVC::chooseDeviceOrScene(const IndexPath& indexPath) {
    // While the rooms load, the grid may show a list the loader no longer holds.
    if (model()->isLoading()) return;
    // An index outside the list gives a null pointer, so a tap on a position that no longer exists
    // changes nothing.
    const PVSHRoom::Ptr room = model()->shortCutListDataArr().value(indexPath.section);
    if (!room) return;
    bool marked = false;
    // Hides the difference between a scene's and a device's setter, so the limit below is written
    // once. The closure shares ownership of the item it marks.
    std::function<void(bool)> setMarked;
    if (RoomChooserGrid::isSceneRoom(room)) {
        const PVSHScene::Ptr scene = room->sceneList().value(indexPath.item());
        if (!scene) return;
        marked = scene->isShortCut();
        setMarked = [scene](bool value) { scene->setIsShortCut(value); };
    } else {
        const PVSHDevice::Ptr device = room->roomDeviceList().value(indexPath.item());
        if (!device) return;
        marked = device->isShortCut();
        setMarked = [device](bool value) { device->setShortCut(value); };
    }
    // Unmarking comes before the limit test, so it still works with seven marked. With 6 marked, 6
    // > 6 is false and the seventh is marked; with 7, 7 > 6 shows the limit text and leaves marks
    // and count alone.
    if (marked) {
        setMarked(false);
        --m_selectionCount;
    } else if (m_selectionCount > kMaxShortcuts - 1) {
        StatusMessage::show(kLimitText);
        return;
    } else {
        setMarked(true);
        ++m_selectionCount;
    }
    reloadGrid();
}

void PVNewSHAddShortCutListVC::saveDevice() {
    if (m_saving || m_saved || model()->isLoading()) return;
    // Items and text are fixed together at the tap, so m_sent describes exactly what goes out
    // whenever the gate lets the send run. An empty selection is not stopped here.
    const Items items = markedItems();
    QStringList entries;
    for (const auto& [id, type] : items)
        entries << GatewayCommand::object()
                       .text(QStringLiteral("DI"), id)
                       .text(QStringLiteral("DT"), type)
                       .toString();
    const QPointer<PVNewSHAddShortCutListVC> self(this);
    GatewayAct::start(
        m_gate, {QStringLiteral("ASC")},
        [this, items, text = GatewayCommand::array(entries)] {
            // The flag, the items and the check are in place before the command leaves, so its
            // answer finds them. heldAsSent is only handed over here; it makes sense once a
            // re-read has refreshed m_shortCutArr.
            m_saving = true;
            m_sent = items;
            m_unanswered.sent([this] { return heldAsSent(); });
            PVSHCommonMSg::share()->saveShortCut(text);
        },
        [self](GatewayAct::Outcome outcome, const QVariantMap&) {
            if (self) self->saveEnded(outcome);
        });
}

void PVNewSHAddShortCutListVC::saveEnded(GatewayAct::Outcome outcome) {
    // An act that ended without its send having run leaves m_saving false, and its outcome is
    // ignored here.
    if (!std::exchange(m_saving, false)) return;
    m_unanswered.ended(outcome);
    if (GatewayAct::succeeded(outcome)) goBack();
    // Otherwise a load asked for meanwhile waits for the re-read the gate starts.
}

void PVNewSHAddShortCutListVC::goBack() {
    // The page stays for another 0.5 s. The flag blocks a second save in that time, and clearing
    // m_loadDue keeps a parked load from starting on a page about to leave.
    m_saved = true;
    m_loadDue = false;
    Timer::after(kBackDelay, this, [this] { back(nullptr); });
}

void PVNewSHAddShortCutListVC::readAgain(ActGate::Settled settled) {
    // The loader's room reads hold the codec's one wait: the re-read goes once they are done.
    if (model()->isLoading()) {
        m_readDue = std::move(settled);
        return;
    }
    readShortcuts(std::move(settled));
}

void PVNewSHAddShortCutListVC::readShortcuts(ActGate::Settled settled) {
    // Set before the request, so a load asked for from now on is parked.
    m_reading = true;
    const QPointer<PVNewSHAddShortCutListVC> self(this);
    GatewayStateRead::rooms(this, [self, settled = std::move(settled)](bool read) {
        // The flag falls before the gate is told, so what the gate then starts does not find a
        // re-read still running. The gate is told even if the page is gone, and the page is
        // checked again afterwards because that call may have ended it.
        if (self) self->m_reading = false;
        settled(read);
        if (self) self->shortcutsRead(read);
    });
}

void PVNewSHAddShortCutListVC::shortcutsRead(bool read) {
    // The array is refreshed first because settling the save compares it with m_sent. A failed
    // read keeps the old array.
    if (read) {
        m_shortCutArr.clear();
        for (const QVariant& entry : shortcutsFromStore())
            m_shortCutArr.append(shortcutRecord(entry.toMap()));
    }
    // Taken before settle, which may change the answer.
    const bool inDoubt = m_unanswered.inDoubt();
    if (m_unanswered.settle(
            this, read, [this] { goBack(); }, [] { ProgressHUD::showError(kNoAnswerText, 1.0); }))
        return;
    // Not saved: the grid shows what the gateway holds.
    if (inDoubt && read) markShortcuts();
    // A load asked for meanwhile (the page shown again, a pull-to-refresh) goes now, unless a
    // re-read runs again.
    if (m_loadDue && !m_saved) listAllDevice();
}

// Both lists are sorted, so order does not matter but repeats do: sent (7,2),(3,1) equals held
// (3,1),(7,2), while one extra or doubled entry makes them differ.
bool PVNewSHAddShortCutListVC::heldAsSent() const {
    Items held;
    for (const PVSHDevice::Ptr& shortcut : std::as_const(m_shortCutArr))
        held.append({shortcut->dev_id(), shortcut->contrl_type()});
    Items sent = m_sent;
    std::sort(held.begin(), held.end());
    std::sort(sent.begin(), sent.end());
    return held == sent;
}

// Writes every item's mark, so it clears as well as sets. A shortcut with id 12 and type 2 marks
// the device 12 of type 2, but not a scene 12 of another type.
void PVNewSHAddShortCutListVC::markShortcuts() {
    const auto held = [this](const QString& id, const QString& type) {
        return std::any_of(m_shortCutArr.cbegin(), m_shortCutArr.cend(),
                           [&](const PVSHDevice::Ptr& shortcut) {
                               return shortcut && shortcut->dev_id() == id && shortcut->contrl_type() == type;
                           });
    };
    for (const PVSHRoom::Ptr& room : std::as_const(model()->shortCutListDataArr())) {
        if (RoomChooserGrid::isSceneRoom(room)) {
            for (const PVSHScene::Ptr& scene : std::as_const(room->sceneList()))
                scene->setIsShortCut(held(scene->scene_id(), scene->scene_type()));
        } else {
            for (const PVSHDevice::Ptr& device : std::as_const(room->roomDeviceList()))
                device->setShortCut(held(device->dev_id(), device->contrl_type()));
        }
    }
    m_selectionCount = markedCount();
    reloadGrid();
}

void PVNewSHAddShortCutListVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    const QString type = Values::text(message, "MT");
    // A save's end (answered, unanswered, cancelled) is the gate's (GatewayAct); its text is the
    // page's.
    if (type == QLatin1String("ASC"))
        didSaveShortCutReturnWith(message);
    else if (type == QLatin1String("LCD"))
        didGetOneRoom(message);
}

void PVNewSHAddShortCutListVC::didSaveShortCutReturnWith(const QVariantMap& message) {
    showAnswerText(message);
}
