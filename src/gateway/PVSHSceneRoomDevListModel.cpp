/*
 * Walks a list of rooms one at a time: getRoomData skips a room or requests it, didGetRoom or
 * didGetScene turns the answer into records, and checkIfIsLastRoom moves on or finishes the run.
 * Answers come from the loader's own socket, from handOnRoomAnswer or from the time-out, and
 * takesAnswer decides whether each one counts. The current index, room id, wait and request
 * describe the single room in flight. Modes, earlier choices and the delegate must be set before
 * getAllRoomDevice, because a run whose rooms are all skipped ends inside that call.
 */
#include "PVSHSceneRoomDevListModel.h"

#include "GatewayCodec.h"
#include "PVSHAPHelper.h"
#include "PVSHCommonMSg.h"
#include "PVSHScene.h"
#include "SmartHomeTypes.h"
#include "StoredRows.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"

#include <QTimer>

namespace {
// Compared with class_name when earlier choices are marked at the end of a run; the room's type is
// not looked at there.
const QString kSceneRoomName = QStringLiteral("场景");
const QString kYes = QStringLiteral("1");
const QString kNo = QStringLiteral("0");
// An "RS" with this value means the stored copy is to be used: nothing is saved and the rows are
// read as they are. The time-out makes up an answer with it.
const QString kCurrent = QStringLiteral("600");

bool isScene(const QString& controlType) {
    return controlType == ControlType::CommonScene || controlType == ControlType::TimedScene ||
           controlType == ControlType::LinkageScene;
}

// A stored scene row as the loader lists it: the row's own id, name, icon, room, type and state
// (an attribute without a value gives no key), the trigger, MAC, delay and time fields empty.
QVariantMap sceneDictionary(const QVariantMap& row) {
    QVariantMap dic;
    for (const char* key : {"sceneIcon", "sceneId", "sceneName", "sceneRoomId", "sceneType", "sceneState"}) {
        const QVariant value = row.value(QLatin1String(key));
        if (!Foundation::isNil(value)) dic.insert(QLatin1String(key), value);
    }
    // Set whatever the row holds, so a listed scene shows no trigger or timing of its own.
    // "handleTime" gets no key at all and stays null in the record.
    for (const char* key :
         {"alarmDeviceId", "alarmDeviceName", "sceneMac", "sceneTimeDelay", "timerPriod", "timerTime"})
        dic.insert(QLatin1String(key), QString(QLatin1String("")));
    return dic;
}
} // namespace

PVSHSceneRoomDevListModel::PVSHSceneRoomDevListModel(QObject* parent)
    : QObject(parent) {
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::CurrentHouseChanged,
                                                     [this](const Notification&) { followLink(); });
}

// The observer's callback captures this, so it has to be withdrawn before the object is gone.
PVSHSceneRoomDevListModel::~PVSHSceneRoomDevListModel() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

bool PVSHSceneRoomDevListModel::isShortcutMode() const {
    return m_isAddShortCut == kYes;
}

void PVSHSceneRoomDevListModel::getAllRoomDevice(const QVariantList& rooms, bool isEverAnfangEquipment) {
    // A run before ends here, with the wait of its room in flight.
    stopTimeout();
    closeConnection();
    m_isEverAnfangEquipment = isEverAnfangEquipment;
    // Only the working list is emptied. m_shortCutListDataArr keeps what the page put in, and a
    // further run appends to it.
    m_shortCutTempListDataArr.clear();
    m_roomArr = rooms;
    m_currentIndex = 0;
    if (rooms.isEmpty()) {
        m_loading = false;
        ProgressHUD::dismiss(this);
        return;
    }
    // Set before the first room is handled: takesAnswer refuses everything while it is false, and
    // a run of skipped rooms clears it again within the next call.
    m_loading = true;
    getRoomData(rooms.first().toMap());
}

void PVSHSceneRoomDevListModel::getRoomData(const QVariantMap& room) {
    const QString type = Values::text(room, "RT");
    // Set for the room in flight before the skip test; it later decides whether a socket answer or
    // a time-out goes to didGetRoom or didGetScene.
    m_isRoom = type == RoomType::SceneRoom ? kNo : kYes;
    // A mode that was never set is neither "2" nor "0", so it skips the scene room and still asks
    // the security room.
    const bool skip = m_isWhoSceneAddDevice == QLatin1String("2")
                          ? (type == RoomType::SceneRoom || type == RoomType::SecurityRoom)
                          : (m_isWhoSceneAddDevice != QLatin1String("0") && type == RoomType::SceneRoom);
    if (skip) {
        // This calls getRoomData again for the next room, so a row of skipped rooms nests calls
        // instead of returning to the event loop.
        checkIfIsLastRoom();
        return;
    }
    getRoomDevsWith(room);
}

void PVSHSceneRoomDevListModel::getRoomDevsWith(const QVariantMap& room) {
    m_currentRoomID = Values::text(room, "RI");
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    // Remembered at the time of asking, because the current house may change before the answer
    // comes; askedForCurrentHouse compares the two.
    m_askedHouse = codec->getSHUserID();
    sendDataWith(codec->roomListCommand(m_currentRoomID), m_currentRoomID.toLong(), codec->getServerTimeOut(),
                 kWifiTimeout);
}

void PVSHSceneRoomDevListModel::sendDataWith(const QString& text, long tag, int serverTimeout,
                                             int wifiTimeout) {
    // A page that forwards a "600" reads from here whether the room in flight holds devices.
    PVAppDelegate::shared()->setServerRoomOrScene(m_isRoom);
    // The room's wait: it ends the wait of any command before it, and a cancel of that wait.
    m_wait = PVSHCommonMSg::share()->sender()->openWait(text);
    // Kept whole so that followLink can transmit the same room again under the same m_wait,
    // without opening a new one.
    m_request = {text, tag, serverTimeout, wifiTimeout};
    transmit();
}

void PVSHSceneRoomDevListModel::transmit() {
    PVAppDelegate* app = PVAppDelegate::shared();
    m_requestLink = app->serverOrWifi();
    // Without a network the room comes from the stored copy on the next turn.
    const int interval = GatewaySender::sendOnLink(
        m_request, [this] { sendAsyncWithMsg(m_request.text, m_request.tag, m_request.wifiTimeout); });
    // A request ends the wait of any command before it; the room's own time-out is the loader's,
    // so that a later command or message cannot end it.
    app->invalidateReSendMsgTimer();
    stopTimeout();
    // Shaped like a gateway answer without "DA", so takesAnswer finds no other room in it. For
    // room 5 it is RS "600" with tag "5", which leads to didGetRoom or didGetScene with id 5 and
    // the stored rows.
    const QVariantMap userInfo{{QStringLiteral("RS"), kCurrent},
                               {QStringLiteral("tag"), QString::number(m_request.tag)}};
    m_timeout = Timer::answerTimer(interval, false, this, [this, userInfo] { reSendTimeMsg(userInfo); });
}

void PVSHSceneRoomDevListModel::followLink() {
    if (!m_loading ||
        !PVSHCommonMSg::share()->sender()->awaitedOnAnotherLink(m_wait, m_askedHouse, m_requestLink))
        return;
    PVAppDelegate* app = PVAppDelegate::shared();
    Log::write(QStringLiteral("smart-home link changed to %1: room %2 is asked again")
                   .arg(app->serverOrWifi(), m_currentRoomID));
    // Cleared only while it is still this room's text; the pending text of another command stays.
    if (app->sendData() == m_request.text) app->setSendData(QString());
    closeConnection();
    // Goes to transmit and not to sendDataWith: the wait number and the asked house stay the same,
    // while the time-out starts afresh.
    transmit();
}

void PVSHSceneRoomDevListModel::sendAsyncWithMsg(const QString& text, long tag, int timeout) {
    m_asyncSocket = std::make_unique<TcpClient>(this);
    m_asyncSocket->setDelegate(this);
    TcpError error;
    // A failed connect is only logged. The run still goes on, because the room's time-out takes
    // the stored copy.
    if (!m_asyncSocket->connectToHost(PVSHAPHelper::getHost(),
                                      EndpointTable::port(EndpointTable::Port::GatewayCommand), &error))
        Log::write(QStringLiteral("Unable to connect to due to invalid configuration: %1").arg(error.text()));
    m_answerReader.clear();
    m_asyncSocket->writeData(GatewayCodec::encode(text), timeout, tag);
    // The tag brings the room id back to socketDidReadData, which passes it on as the id the
    // answer is for.
    m_asyncSocket->readData(-1, tag);
}

void PVSHSceneRoomDevListModel::reSendTimeMsg(const QVariantMap& userInfo) {
    // Done first, since the calls below may go on to the next room, and that replaces m_wait.
    PVSHCommonMSg::share()->sender()->timeOutWait(m_wait);
    const long roomId = Values::text(userInfo, "tag").toLong();
    if (m_isRoom == kYes)
        didGetRoom(roomId, userInfo);
    else
        didGetScene(roomId, userInfo);
}

void PVSHSceneRoomDevListModel::socketDidConnectToHost(TcpClient*, const QString& host, quint16 port) {
    Log::write(QStringLiteral("room list connection to %1:%2").arg(host).arg(port));
}

void PVSHSceneRoomDevListModel::socketDidReadData(TcpClient* sock, const QByteArray& data, long tag) {
    const GatewayAnswerReader::State state = m_answerReader.append(data);
    // An answer may arrive in several pieces; the reader keeps what it has, and the next read goes
    // on under the same tag.
    if (state == GatewayAnswerReader::State::Reading) {
        sock->readData(-1, tag);
        return;
    }
    // One answer per connection: whatever becomes of it, nothing more is read.
    const QVariantMap answer = m_answerReader.answer();
    // Answer and refusal are copied out before closeConnection, which clears the reader. It also
    // destroys the client, so sock must not be used after it.
    const QString refusal = m_answerReader.refusal();
    closeConnection();
    if (state == GatewayAnswerReader::State::Refused) {
        // The room's time-out takes the stored copy.
        Log::write(QStringLiteral("room list answer dropped: %1").arg(refusal));
        return;
    }
    if (m_isRoom == kYes)
        didGetRoom(tag, answer);
    else
        didGetScene(tag, answer);
}

void PVSHSceneRoomDevListModel::handOnRoomAnswer(const QVariantMap& message) {
    const QString rs = Values::text(message, "RS");
    const long roomId = m_currentRoomID.toLong();
    if (rs == QLatin1String("200")) {
        // The id handed on is the one in flight, so the real check is on "DA"."RI" in takesAnswer:
        // with room 5 in flight, a message for room 7 reaches didGetRoom as 5 and is dropped
        // there.
        if (Values::text(message.value(QStringLiteral("DA")).toMap(), "RI") == RoomType::SceneRoom)
            didGetScene(roomId, message);
        else
            didGetRoom(roomId, message);
    } else if (rs == kCurrent) {
        if (PVAppDelegate::shared()->serverRoomOrScene() == kYes)
            didGetRoom(roomId, message);
        else
            didGetScene(roomId, message);
    }
}

bool PVSHSceneRoomDevListModel::takesAnswer(long roomId, const QVariantMap& answer) {
    // Both ids go through toLong, as the tag did. Once a room is done, either another id is in
    // flight or m_loading is false, so with distinct room ids a repeated answer fails here.
    if (!m_loading || roomId != m_currentRoomID.toLong()) return false;
    const QVariant answerRoom = answer.value(QStringLiteral("DA")).toMap().value(QStringLiteral("RI"));
    if (!Foundation::isNil(answerRoom) && Foundation::textOf(answerRoom) != m_currentRoomID) {
        Log::write(QStringLiteral("room list answer for room %1 while room %2 is asked: dropped")
                       .arg(Foundation::textOf(answerRoom), m_currentRoomID));
        return false;
    }
    // From here the answer counts. A dropped one has returned above without ending the room's wait
    // or its time-out, so the right answer can still come.
    PVAppDelegate::shared()->invalidateReSendMsgTimer();
    PVSHCommonMSg::share()->sender()->answerWait(m_wait);
    // The room's wait is over, and its connection with it.
    stopTimeout();
    closeConnection();
    return true;
}

bool PVSHSceneRoomDevListModel::askedForCurrentHouse() const {
    if (GatewayHouse::answersCurrent(m_askedHouse)) return true;
    Log::write(
        QStringLiteral("room list answer for the house before: room %1 gives nothing").arg(m_currentRoomID));
    return false;
}

void PVSHSceneRoomDevListModel::closeConnection() {
    m_asyncSocket.reset();
    // Without this, half an answer from the closed connection would be joined to the first bytes
    // of the next one.
    m_answerReader.clear();
}

void PVSHSceneRoomDevListModel::stopTimeout() {
    if (QTimer* timer = m_timeout.data()) {
        timer->stop();
        // Deleted later and not at once, because the timer's own callback can lead here through
        // reSendTimeMsg and takesAnswer.
        timer->deleteLater();
    }
    m_timeout = nullptr;
}

void PVSHSceneRoomDevListModel::didGetRoom(long roomId, const QVariantMap& answer) {
    if (!takesAnswer(roomId, answer)) return;
    const PVSHRoom::Ptr room = PVSHRoom::initWithDic(m_roomArr.value(m_currentIndex).toMap());
    const QString roomKey = room->class_id();
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    // If the house has changed, the empty code matches neither branch below: nothing is saved or
    // read, the room gives no rows, and the run still moves on.
    const QString rs = askedForCurrentHouse() ? Values::text(answer, "RS") : QString();
    QList<QVariantMap> rows;
    if (rs == QLatin1String("200")) {
        const QVariantMap da = answer.value(QStringLiteral("DA")).toMap();
        store->saveRoomEquipmentData(Values::list(da, "DL"), roomKey);
        store->updateRoomDataUpdataFlag(roomKey, da.value(QStringLiteral("UF")));
        // Reading back what was just saved gives a fresh answer and a stored copy the same row
        // form, so one conversion serves both.
        rows = store->getRoomEquipmentData(roomKey);
    } else if (rs == kCurrent) {
        rows = store->getRoomEquipmentData(roomKey);
    }

    QList<QVariantMap> offered;
    for (const QVariantMap& row : std::as_const(rows)) {
        const QVariantMap dic = StoredRows::deviceDictionary(row);
        // The modes test different fields. A row with O1 "1" and O3 "0" is offered in sensor mode
        // and dropped otherwise; one with O1 "0" and O3 "1" is dropped in sensor mode, unless a
        // linkage scene is being changed, and offered otherwise.
        if (m_isEverAnfangEquipment) {
            // Sensors already triggering a linkage scene are offered only when one is changed.
            if (m_isChangeLinkageScene != kYes && Values::text(dic, "O3") == kYes) continue;
        } else if (Values::text(dic, "O1") == kYes) {
            continue; // a permanent zone cannot be switched
        }
        offered << dic;
    }
    if (!offered.isEmpty()) {
        for (const QVariantMap& dic : std::as_const(offered)) {
            const PVSHDevice::Ptr device = PVSHDevice::initWithDic(dic);
            // A shortcut needs a paired device.
            if (isShortcutMode() && device->dev_mac() == kNo) continue;
            room->roomDeviceList().append(device);
        }
        // In shortcut mode the room may be added with no devices, when none is paired;
        // checkIfIsLastRoom leaves such rooms out of the result.
        m_shortCutTempListDataArr.append(room);
    }
    checkIfIsLastRoom();
}

void PVSHSceneRoomDevListModel::didGetScene(long roomId, const QVariantMap& answer) {
    if (!takesAnswer(roomId, answer)) return;
    const PVSHRoom::Ptr room = PVSHRoom::initWithDic(m_roomArr.value(m_currentIndex).toMap());
    const QString roomKey = room->class_id();
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    const QString rs = askedForCurrentHouse() ? Values::text(answer, "RS") : QString();
    QList<QVariantMap> rows;
    if (rs == QLatin1String("200")) {
        const QVariantMap da = answer.value(QStringLiteral("DA")).toMap();
        // One answer carries three lists for the whole house, so the save takes no room key,
        // unlike that of a device room.
        store->saveSmartHomeAllSceneData(Values::list(da, "SL"), Values::list(da, "AL"),
                                         Values::list(da, "TL"), da.value(QStringLiteral("UF")));
        rows = store->getSceneData();
        store->updateRoomDataUpdataFlag(roomKey, da.value(QStringLiteral("UF")));
    } else if (rs == kCurrent) {
        rows = store->getSceneData();
    }

    PVSHScene::List common;
    PVSHScene::List timed;
    PVSHScene::List linkage;
    for (const QVariantMap& row : std::as_const(rows)) {
        const QVariantMap dic = sceneDictionary(row);
        const QString type = Values::text(dic, "sceneType");
        // Sorting into three lists fixes the display order by type while keeping the store's order
        // within each; a row of any other type is left out.
        if (type == ControlType::CommonScene)
            common << PVSHScene::initWithDic(dic);
        else if (type == ControlType::TimedScene)
            timed << PVSHScene::initWithDic(dic);
        else if (type == ControlType::LinkageScene)
            linkage << PVSHScene::initWithDic(dic);
    }
    // Common scenes may be shortcuts, but not members of another scene.
    if (isShortcutMode()) room->sceneList().append(common);
    room->sceneList().append(timed);
    room->sceneList().append(linkage);
    room->setIsSceneRoom(true);
    if (!room->sceneList().isEmpty()) m_shortCutTempListDataArr.append(room);
    checkIfIsLastRoom();
}

void PVSHSceneRoomDevListModel::checkIfIsLastRoom() {
    // With three rooms, indexes 0 and 1 move on to the next room and index 2 falls through to the
    // end of the run.
    if (m_currentIndex < m_roomArr.size() - 1) {
        ++m_currentIndex;
        getRoomData(m_roomArr.at(m_currentIndex).toMap());
        return;
    }
    // Cleared before the delegate is told, so isLoading() is already false inside its callback.
    m_loading = false;
    stopTimeout();
    for (const PVSHDevice::Ptr& chosen : std::as_const(m_selectDevsArr)) {
        if (!chosen) continue;
        // Scenes and devices are matched apart, so a chosen device with id "4" does not mark a
        // scene whose id is also "4".
        const bool scene = isScene(chosen->contrl_type());
        for (const PVSHRoom::Ptr& room : std::as_const(m_shortCutTempListDataArr)) {
            const bool sceneRoom = room->class_name() == kSceneRoomName;
            if (scene && sceneRoom) {
                for (const PVSHScene::Ptr& item : std::as_const(room->sceneList())) {
                    // One chosen scene is enough to set every scene of this room to on, not just
                    // the match. Without a chosen scene the stored states stay; devices below
                    // follow the same rule.
                    item->setScene_status(DeviceState::On);
                    if (item->scene_id() == chosen->dev_id()) item->setIsShortCut(true);
                }
            } else if (!scene && !sceneRoom) {
                for (const PVSHDevice::Ptr& item : std::as_const(room->roomDeviceList())) {
                    item->setDev_status(DeviceState::On);
                    if (item->dev_id() == chosen->dev_id()) item->setShortCut(true);
                }
            }
        }
    }
    // The result shares its room records with the working list, so a change made through one shows
    // in the other.
    for (const PVSHRoom::Ptr& room : std::as_const(m_shortCutTempListDataArr))
        if (!room->roomDeviceList().isEmpty() || !room->sceneList().isEmpty())
            m_shortCutListDataArr.append(room);
    // Comes last, when the result list is complete and no member is touched afterwards.
    if (m_delegate) m_delegate->didGetAllRoomDeviceList();
}
