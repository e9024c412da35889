#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The smart-home gateway of a demo house: its identity and passwords, and its rooms, devices,
// scenes, shortcuts and update flags, read from the "gateways" section of sim/demo-estate.json.
// The value types give the objects the gateway sends, with its two-letter keys (every value a
// text): the "CR" rooms and "CD" shortcuts of a CNT answer, the "DL" devices of an LCD answer for
// a room, and the "SL", "TL" and "AL" scenes of an LCD answer for the scene room.
class DemoGateway final {
public:
    struct Room {
        QString id;
        QString name;
        QString type; // "0" room, "1" the scene room, "2" the security room
        QString icon;
        QString updateFlag; // the "UF" of an LCD answer for the room

        // The types of an ordinary room and of the security room.
        static inline const QString kOrdinary = QStringLiteral("0");
        static inline const QString kSecurity = QStringLiteral("2");

        QVariantMap object() const; // "RI", "RN", "RT", "II"
    };

    struct Device {
        QString id;
        QString room;
        QString name;
        QString controlType; // "2" infrared, "3" switch, "5" curtain, "6" sensor, "100" camera
        QString type;
        QString state;
        QString icon;
        QString paired;                // "MC": "0" while not paired with its module
        QString permanentZone;         // "O1": "1" on a sensor that is always armed
        QString alarmDelay;            // "O2"
        QString linked;                // "O3": "1" on a sensor that already triggers a linkage scene
        std::optional<qint64> handled; // "HT", seconds since 1970; none: the gateway leaves it out

        // The control type of a security sensor.
        static inline const QString kSensor = QStringLiteral("6");

        QVariantMap object() const; // "DI", "DN", "CT", "DT", "DS", "II", "MC", "RI", "O1"-"O3", "HT"
    };

    struct Scene {
        enum class Kind { Common, Timed, Linkage };
        Kind kind = Kind::Common;
        QString id;
        QString name;
        QString icon;
        QString delay;      // common: seconds
        QString mac;        // common: the paired scene key; empty: the gateway leaves "MAC" out
        QString state;      // timed and linkage: "1" off, "2" on
        QString time;       // timed: minutes after midnight
        QString period;     // timed: the weekday digits ("12345"), "7" never
        QString sensorId;   // linkage: the trigger sensor
        QString sensorName; // its name
        std::optional<qint64> handled;
        // What the scene switches: device ids with the state each is set to (the "DH" of GSD).
        QList<std::pair<QString, QString>> members;

        // Common "SI", "SN", "II", "SD", ["MAC"]; timed "TI", "TN", "II", "ST", "TM", "PD";
        // linkage "AI", "AN", "II", "ST", "DI", "DN"; each with "HT" when handled is set.
        QVariantMap object() const;
    };

    // The most shortcuts a house has (the shortcut chooser saves, the home page shows).
    static constexpr int kMaxShortcuts = 7;

    // A home-page shortcut: a device, a scene (control type its scene type) or a house-wide action
    // ("34" arm, "35" disarm, "36" all on, "37" all off, with the ids "255" to "258").
    struct Shortcut {
        QString id;
        QString name;
        QString controlType;
        QString type;
        QString state;
        QString icon;

        QVariantMap object() const; // "DI", "DN", "DS", "DT", "CT", "II"
    };

    // The alarm the sandbox's gateway broadcasts once, a few seconds after it first answers the
    // app's discovery: a sensor's "BCM" with this text ("alarm" in the file, optional).
    struct Alarm {
        QString deviceId;
        QString text;
    };

    // Reads the "gateways" section of the estate file; on a fault gives nothing and, when `error`
    // is set, a line that names the place ("gateways[0].devices[3]: no room 9"). A file without
    // the section has no gateways.
    static std::optional<QList<DemoGateway>> fromJson(const QByteArray& json, QString* error = nullptr);
    static std::optional<QList<DemoGateway>> load(const QString& path, QString* error = nullptr);

    qint64 villageId() const { return m_villageId; }
    qint64 houseId() const { return m_houseId; }
    // The gateway's identifier ("MC" of its discovery answer), its login password and its Wi-Fi.
    QString gatewayId() const { return m_gatewayId; }
    QString password() const { return m_password; }
    QString wifiName() const { return m_wifiName; }
    QString wifiPassword() const { return m_wifiPassword; }
    // The "UF" of a CNT answer.
    QString updateFlag() const { return m_updateFlag; }
    // The house key the app sends in every message to this gateway: the village id and the house
    // id run together, padded on the left with "0" to 20 characters.
    QString houseKey() const;

    std::optional<Alarm> alarm() const { return m_alarm; }
    // The "DT" of that alarm: the sensor's room id, room name, id, name, type and alarm delay,
    // joined with "===".
    QString alarmDetails() const;

    QList<Room> rooms() const { return m_rooms; }
    std::optional<Room> room(const QString& id) const;
    QList<Device> devices() const { return m_devices; }
    QList<Scene> scenes() const { return m_scenes; }
    QList<Shortcut> shortcuts() const { return m_shortcuts; }
    // The house-wide action with that id ("255" to "258") as a shortcut shows it; none for another id.
    static std::optional<Shortcut> houseAction(const QString& id);

    QVariantList roomList() const;                        // "CR"
    QVariantList shortcutList() const;                    // "CD"
    QVariantList deviceList(const QString& roomId) const; // "DL"
    QVariantList sceneList(Scene::Kind kind) const;       // "SL", "TL" or "AL"

private:
    class Reader;

    qint64 m_villageId = 0;
    qint64 m_houseId = 0;
    QString m_gatewayId;
    QString m_password;
    QString m_wifiName;
    QString m_wifiPassword;
    QString m_updateFlag;
    QList<Room> m_rooms;
    QList<Device> m_devices;
    QList<Scene> m_scenes;
    QList<Shortcut> m_shortcuts;
    std::optional<Alarm> m_alarm;
};
