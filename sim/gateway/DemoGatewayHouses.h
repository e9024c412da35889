#pragma once

#include "sim/gateway/DemoGateway.h"
#include "sim/gateway/DemoGatewayRecords.h"
#include "sim/gateway/GatewayScript.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <optional>

// The demo houses' gateways at work, for the sandbox's command port and broker (a GatewayScript
// responder): each answers the app's commands for its house key from its DemoGateway data and
// keeps the states that the commands change.
//
// CNT: the rooms ("CR"), the shortcuts with their current states ("CD") and the update flag
// ("UF"), or "600" when the app's "UF" is current; the flag grows with every change of state.
// HDD switches a device; HDT and HAL switch a timed or linkage scene; HDS runs a common scene;
// OKA / OKU arm and disarm every sensor; ALO / ALN switch every switch on and off. Each answers
// "200" with a "TT" and is followed by the device-state message ("DSC") of what it changed (a
// scene's or action's own "CT" and id for scenes and house-wide actions). An unknown device or
// scene answers "300".
//
// Rooms and devices: ADC adds an ordinary room (a new id), MDC renames one and changes its icon,
// DLC deletes rooms (and their devices), each changing the house's "UF"; LCD lists a room's
// devices with their current states and times of the last operation ("DL", "UF", "RI"; the scene
// room its "SL", "TL", "AL"), or "600" when the app's "UF" for the room is current; ADD adds a
// device to an ordinary room, a sensor to the security room (a new id in "DA"."DI", not yet paired: "MC"
// "0"), MDD changes a device's name, type, icon and room; DSD deletes a device. A room's flag grows with
// every change to it or its devices (the scene room's with every change of a scene).
//
// Scenes: GSD lists a scene's members ("DA", each with the state "DH" the scene sets: devices,
// timed and linkage scenes, house-wide actions); DSS, DTL and DAL delete a common, timed or
// linkage scene (a linkage scene's sensor is free again). ADS, ATL and AAL add a scene (a new id
// in "DA"), MDS, MTL and MAL change one: name, icon, members (from "DL"), and the delay ("SD"),
// time and weekdays ("TM", "PD") or trigger sensor ("DI", "DN"). A linkage scene's trigger gets
// "O3" "1"; the sensor a change names as the old trigger ("OI") loses it. The scene room's flag
// grows with every change, the security room's with every change of a trigger.
//
// Pairing (DemoGatewayPairing.cpp): HDD on a device not yet paired ("MC" "0") and SNC on a common
// scene are accepted ("200" with a "TT"), and the gateway reports the pairing a few seconds later
// with a "CRE" (or, as set, an "NTC", or never); the device is paired and its room's flag grows
// (a scene gets its key's MAC). An infrared device's keys: HDD with a key it has learnt sends it
// ("200" "操作成功", no state message); with a key it has not learnt (never paired, or cleared)
// it learns it as a pairing. DIC clears a key ("HN" the key's number + 32). Keys of the devices
// paired in the data file are all learnt.
//
// Shortcuts (DemoGatewayShortcuts.cpp): ASC replaces the house's shortcuts with the items of its
// "SD" list (each {"DI", "DT"}: a device by id, a scene by id and type, a house-wide action
// "34" to "37"), which the next CNT lists in "CD"; a list of more than seven, or naming an item
// the house does not have, is refused ("300") and changes nothing. A device or scene deleted (DSD,
// DLC, DSS, DTL, DAL) takes its shortcut with it.
//
// Operation records: each operation carried out is told to the recorder (setRecorder) with the
// action its record names: a device switched on or off (a curtain up or down, or moved to a
// position: closed at 17, open above; its stop changes nothing and is not recorded), a sensor
// armed or disarmed, a scene run or switched, a house-wide action, a device, room or scene
// deleted, a device or scene key paired. What has no action of its own (adding and changing
// rooms, devices, scenes and shortcuts, an infrared key sent, a key cleared) is not recorded.
//
// Delivery of room lists: an LCD answer for a room can be set to come late and in pieces
// (setRoomListDelivery), on the command port and, late, through the broker.
//
// Other commands and other houses are left to the script.
class DemoGatewayHouses final {
public:
    // How the gateway reports an accepted pairing: "CRE" or "NTC" `delay` seconds (app time) after
    // the answer, or not at all.
    struct PairingReport {
        enum class Kind { Created, Notice, Never };
        Kind kind = Kind::Created;
        double delay = 3;
    };

    explicit DemoGatewayHouses(const QList<DemoGateway>& gateways);

    void setPairingReport(const PairingReport& report) { m_pairingReport = report; }
    // Told of every operation a gateway carries out, with its house key.
    using Recorder = std::function<void(const QString& houseKey, const DemoGatewayRecords::Operation&)>;
    void setRecorder(Recorder recorder) { m_recorder = std::move(recorder); }
    // How the LCD answers for a room go out: `delay` seconds (app time) late, in `parts` pieces
    // `pause` seconds apart (one piece over MQTT). Set for every house; a delay of 0 in 1 piece is
    // the plain answer.
    struct Delivery {
        double delay = 0;
        int parts = 1;
        double pause = 0;
    };
    void setRoomListDelivery(const QString& roomId, const Delivery& delivery) {
        m_roomListDelivery.insert(roomId, delivery);
    }
    // "ROOM:DELAY[:PARTS]" items joined with ",", as the sandbox takes them ("4:3,3:0:4": room 4
    // 3 s late, room 3 in four pieces 0.2 s apart); nothing when an item does not read.
    static std::optional<QHash<QString, Delivery>> readDeliveries(const QString& text);
    // Whether a device is paired ("MC" not "0"), and whether an infrared device has learnt a key.
    bool isPaired(const QString& houseKey, const QString& deviceId) const;
    bool hasLearnt(const QString& houseKey, const QString& deviceId, const QString& key) const;

    std::optional<GatewayAnswer> answer(const QVariantMap& command);
    // The message types answer() serves, each with whether it changes what the gateway keeps
    // (true) or only reads it; with those of the gateway's settings (GatewaySettings).
    static const QHash<QString, bool>& commands();

    // The current state of a device or scene of the house with that key ("" when unknown).
    QString state(const QString& houseKey, const QString& id) const;
    QString updateFlag(const QString& houseKey) const;

    // A device-state message: {"MT":"DSC","RS":"200","DA":{"UI","DI","CT","DS"}}.
    static QByteArray stateMessage(const QString& houseKey, const QString& id, const QString& controlType,
                                   const QString& state);

private:
    struct House {
        DemoGateway gateway;
        QHash<QString, QString> states;      // device and timed / linkage scene ids
        QHash<QString, QString> controlType; // of the same ids
        int changes = 0;
        QList<DemoGateway::Room> rooms;         // as they stand now
        QList<DemoGateway::Device> devices;     // as they stand now (states: above)
        QHash<QString, int> roomChanges;        // by room id
        QList<DemoGateway::Scene> scenes;       // as they stand now (states: above)
        QHash<QString, QSet<QString>> unlearnt; // infrared device id: keys cleared since pairing
        std::optional<QList<DemoGateway::Shortcut>> shortcuts; // as saved by ASC; none: the file's
    };

    // The scene room's id.
    static inline const QString kSceneRoom = QStringLiteral("1");
    // A value of a command as text.
    static QString field(const QVariantMap& command, const char* key);
    // The answer "300" with that text, refusing a command of that type.
    static GatewayAnswer refused(const QString& type, const char* text);

    GatewayAnswer connect(const House& house, const QVariantMap& command) const;
    GatewayAnswer switchOne(House& house, const QString& type, const QString& id, const QString& state);
    GatewayAnswer switchAll(House& house, const QString& type);
    // Rooms and devices (DemoGatewayRooms.cpp).
    std::optional<GatewayAnswer> answerRoomCommand(House& house, const QString& type,
                                                   const QVariantMap& command);
    GatewayAnswer listRoom(const House& house, const QVariantMap& command) const;
    GatewayAnswer addRoom(House& house, const QVariantMap& command);
    GatewayAnswer modifyRoom(House& house, const QVariantMap& command);
    GatewayAnswer deleteRooms(House& house, const QVariantMap& command);
    GatewayAnswer deleteDevice(House& house, const QString& id);
    GatewayAnswer addDevice(House& house, const QVariantMap& command);
    GatewayAnswer modifyDevice(House& house, const QVariantMap& command);
    // Scenes (DemoGatewayScenes.cpp).
    std::optional<GatewayAnswer> answerSceneCommand(House& house, const QString& type,
                                                    const QVariantMap& command);
    GatewayAnswer runScene(const House& house, const QVariantMap& command) const;
    GatewayAnswer sceneMembers(const House& house, const QVariantMap& command) const;
    GatewayAnswer deleteScene(House& house, const QString& type, const QVariantMap& command);
    GatewayAnswer saveScene(House& house, const QString& type, const QVariantMap& command);
    // Sets a sensor's "O3" (linked to a linkage scene or not); false when there is no such sensor.
    static bool linkSensor(House& house, const QString& id, bool linked);
    static const DemoGateway::Scene* findScene(const House& house, DemoGateway::Scene::Kind kind,
                                               const QString& id);
    // Shortcuts and the delivery of room lists (DemoGatewayShortcuts.cpp).
    static QVariantList shortcutList(const House& house);
    GatewayAnswer saveShortcuts(House& house, const QVariantMap& command);
    std::optional<GatewayAnswer> delivered(const QString& type, const QVariantMap& command,
                                           std::optional<GatewayAnswer> answer) const;
    // Pairing and infrared keys (DemoGatewayPairing.cpp).
    std::optional<GatewayAnswer> answerPairingCommand(House& house, const QString& type,
                                                      const QVariantMap& command);
    GatewayAnswer pairDevice(House& house, DemoGateway::Device& device, const QString& key);
    GatewayAnswer pairScene(House& house, const QVariantMap& command);
    GatewayAnswer clearKey(House& house, const QVariantMap& command);
    GatewayAnswer reported(const House& house, GatewayAnswer answer, const QString& id,
                           const QString& controlType) const;
    static QString roomFlag(const House& house, const QString& roomId);
    // A device's state changed: its time of operation is now and its room's flag grows.
    static void deviceTouched(House& house, const QString& id);
    // Devices or scenes are gone: their states, and the shortcuts that named them, go too.
    static void forget(House& house, const QStringList& ids, bool scenes);
    // The record of an operation the house's gateway carried out.
    void recorded(const House& house, const DemoGatewayRecords::Operation& operation) const;
    // A device switched to `state` (HDD) as its record names it; none when the record table has no
    // action for it (a curtain's stop, an unknown state).
    static std::optional<DemoGatewayRecords::Operation> switched(const House& house, const QString& id,
                                                                 const QString& state);
    static QString roomName(const House& house, const QString& roomId);

    QHash<QString, House> m_houses; // by house key
    PairingReport m_pairingReport;
    Recorder m_recorder;
    QHash<QString, Delivery> m_roomListDelivery; // by room id
};
