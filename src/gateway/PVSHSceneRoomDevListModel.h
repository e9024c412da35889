#pragma once

#include "GatewayAnswerReader.h"
#include "PVSHCommonMSg.h"
#include "PVSHDevice.h"
#include "PVSHRoom.h"
#include "platform/net/TcpClient.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class QTimer;

// Told once at the end of a run, on the main thread.
class SceneRoomDevListDelegate {
public:
    virtual ~SceneRoomDevListDelegate() = default;
    virtual void didGetAllRoomDeviceList() = 0;
};

// The room-by-room loader of the two choosers (shortcuts, scene members): it asks the gateway
// for one room after the other with LCD, stores each answer, reads the room back from the store
// (so a room the gateway does not answer in time shows its stored copy), turns the rows into
// device and scene records, filters them by the chooser's mode, marks what was chosen before and
// hands one list of rooms to its delegate.
//
// On the home network it reads its answers on a TCP connection of its own (one per room, the
// room id as tag); on the MQTT link the page hands it the "LCD" messages (handOnRoomAnswer).
// Each room in flight has a time-out of the loader's own (2 s at home, the sender's server
// time-out over the cloud), after which the room counts as answered "600". Starting a request
// stops the app's reply timer, but the loader does not use that timer, so a command sent during a
// run, or an MQTT message that stops the reply timer, cannot stall it.
//
// Each room's request is a wait of the sender's (GatewaySender::openWait): it ends a command's wait
// and a cancel of it, so answers are heard again; the room's time-out drops its text when the MQTT
// link still keeps it pending.
//
// The rooms go by the sender's rules (GatewaySender::sendOnLink): when the link changes under the
// room in flight (the link choice found the gateway at home, or lost it), the room is asked again
// on the new link within a wait of its full time, and its text kept for the MQTT link goes no
// more; the room is not asked again once its house is no longer the current one, nor once its
// wait was cancelled.
//
// Answers are taken only while a run is under way and only for the room in flight: an answer
// whose "DA"."RI" names another room (a late one) is dropped; one without a room id (a "600") is
// the room in flight's.
//
// A room's connection lasts no longer than its wait: it is closed once an answer has come on it
// (taken or not), when the room's time-out ends the wait, and when a new run starts; bytes that
// cannot become an answer (GatewayAnswerReader: no JSON object, or longer than its limit) close
// it at once, and the room's time-out takes the stored copy.
class PVSHSceneRoomDevListModel final : public QObject, public TcpClientDelegate {
    Q_OBJECT
public:
    static constexpr int kReadBufferCapacity = 2048;
    // Seconds the loader waits for a room's answer on the home network.
    static constexpr int kWifiTimeout = 2;

    explicit PVSHSceneRoomDevListModel(QObject* parent = nullptr);
    ~PVSHSceneRoomDevListModel() override;

    // Starts a run over `rooms` ({"RI", "RN", "RT", "II"}); `isEverAnfangEquipment` is the sensor
    // mode. An empty list only dismisses the busy indicator: the delegate is not told.
    void getAllRoomDevice(const QVariantList& rooms, bool isEverAnfangEquipment);
    // A room's answer for a room of devices, or for the scene room. `roomId` is the room id the
    // answer is for (the tag of the local read, the page's currentRoomID).
    void didGetRoom(long roomId, const QVariantMap& answer);
    void didGetScene(long roomId, const QVariantMap& answer);
    // An "LCD" message that came over the MQTT link, handed on by kind: "200" by its "DA"."RI"
    // (the scene room "1" or a room of devices), "600" by the kind of the room in flight
    // (serverRoomOrScene); any other "RS" is left to the time-out.
    void handOnRoomAnswer(const QVariantMap& message);

    // A run is under way (started, its last room not yet done).
    bool isLoading() const { return m_loading; }

    // The steps of a run.
    void getRoomData(const QVariantMap& room);
    void getRoomDevsWith(const QVariantMap& room);
    void sendDataWith(const QString& text, long tag, int serverTimeout, int wifiTimeout);
    void sendAsyncWithMsg(const QString& text, long tag, int timeout);
    void reSendTimeMsg(const QVariantMap& userInfo);
    void checkIfIsLastRoom();

    QVariantList roomArr() const { return m_roomArr; }
    int currentIndex() const { return m_currentIndex; }
    QString isRoom() const { return m_isRoom; }
    // The result: the page puts its fixed first room in, the loader appends the loaded rooms.
    PVSHRoom::List& shortCutListDataArr() { return m_shortCutListDataArr; }
    void setShortCutListDataArr(const PVSHRoom::List& rooms) { m_shortCutListDataArr = rooms; }
    const PVSHRoom::List& shortCutTempListDataArr() const { return m_shortCutTempListDataArr; }
    QString isChangeLinkageScene() const { return m_isChangeLinkageScene; }
    void setIsChangeLinkageScene(const QString& value) { m_isChangeLinkageScene = value; }
    SceneRoomDevListDelegate* delegate() const { return m_delegate; }
    void setDelegate(SceneRoomDevListDelegate* delegate) { m_delegate = delegate; }
    // What was chosen before: devices by dev_id, scenes as records whose contrl_type is the scene
    // type ("1", "17", "33") and whose dev_id is the scene id.
    const PVSHDevice::List& selectDevsArr() const { return m_selectDevsArr; }
    void setSelectDevsArr(const PVSHDevice::List& items) { m_selectDevsArr = items; }
    QString currentRoomID() const { return m_currentRoomID; }
    // Which rooms are asked: "0" every room; "2" neither the scene room nor the security room;
    // anything else not the scene room.
    QString isWhoSceneAddDevice() const { return m_isWhoSceneAddDevice; }
    void setIsWhoSceneAddDevice(const QString& value) { m_isWhoSceneAddDevice = value; }
    // "1": the shortcut chooser's mode; anything else the member chooser's.
    QString isAddShortCut() const { return m_isAddShortCut; }
    void setIsAddShortCut(const QString& value) { m_isAddShortCut = value; }

    // The connection of the room in flight on the home network (nullptr while none waits).
    TcpClient* asyncSocket() const { return m_asyncSocket.get(); }

    // TcpClientDelegate, on the main thread.
    void socketDidConnectToHost(TcpClient* sock, const QString& host, quint16 port) override;
    void socketDidReadData(TcpClient* sock, const QByteArray& data, long tag) override;

private:
    // The answer is for the room in flight of the run under way; stops its time-out.
    bool takesAnswer(long roomId, const QVariantMap& answer);
    // Whether the room in flight was asked for the house that is current now: only then is its
    // answer stored and the stored copy read; otherwise the room gives nothing.
    bool askedForCurrentHouse() const;
    void stopTimeout();
    // Closes the connection of the room's request (its answer goes unheard).
    void closeConnection();
    bool isShortcutMode() const;
    // Sends the room in flight's request over the link of now and starts its time-out.
    void transmit();
    // The link changed (CurrentHouse): the room in flight goes again on the new link (above).
    void followLink();

    QVariantList m_roomArr;
    int m_currentIndex = 0;
    QString m_isRoom;
    PVSHRoom::List m_shortCutListDataArr;
    PVSHRoom::List m_shortCutTempListDataArr;
    QString m_isChangeLinkageScene;
    SceneRoomDevListDelegate* m_delegate = nullptr;
    PVSHDevice::List m_selectDevsArr;
    QString m_currentRoomID;
    // The house key the room in flight was asked for.
    QString m_askedHouse;
    QString m_isWhoSceneAddDevice;
    QString m_isAddShortCut;

    bool m_isEverAnfangEquipment = false;
    bool m_loading = false;
    // The sender's number of the room in flight's wait, its request and the link it went out on.
    quint64 m_wait = 0;
    GatewaySender::Request m_request;
    QString m_requestLink;
    std::unique_ptr<TcpClient> m_asyncSocket;
    GatewayAnswerReader m_answerReader{kReadBufferCapacity};
    QPointer<QTimer> m_timeout;
};
