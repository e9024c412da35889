#pragma once

#include <QByteArray>
#include <QString>

// One MQTT 3.1 / 3.1.1 control packet, as the simulated broker reads and writes it: a value with
// parse and serialize, free of sockets. Only the fields of its type are read or written.
struct MqttPacket {
    enum class Type : quint8 {
        Invalid = 0,
        Connect = 1,
        Connack = 2,
        Publish = 3,
        Puback = 4,
        Subscribe = 8,
        Suback = 9,
        Pingreq = 12,
        Pingresp = 13,
        Disconnect = 14,
    };
    enum class Parse {
        Complete,   // a whole packet was read
        Incomplete, // more bytes are needed
        Malformed,  // the bytes are no packet of these types
    };

    Type type = Type::Invalid;

    // CONNECT: "MQIsdp" with level 3 is MQTT 3.1, "MQTT" with level 4 is 3.1.1.
    QString protocolName;
    quint8 protocolLevel = 0;
    bool cleanSession = false;
    bool hasWill = false;
    bool hasUserName = false;
    bool hasPassword = false;
    quint16 keepAlive = 0;
    QString clientId;
    // CONNACK: 0 accepted; 1 bad protocol, 2 client id rejected, 3 server unavailable, 4 bad
    // user name or password, 5 not authorised.
    quint8 returnCode = 0;
    // PUBLISH (topic, payload, QoS, retain, duplicate); PUBLISH with QoS > 0, PUBACK, SUBSCRIBE
    // and SUBACK carry a packet id. SUBSCRIBE: `topic` and `qos` of its first filter.
    QString topic;
    QByteArray payload;
    quint8 qos = 0;
    bool retain = false;
    bool duplicate = false;
    quint16 packetId = 0;

    static MqttPacket connect(const QString& clientId, bool cleanSession, quint16 keepAlive,
                              bool v311 = false);
    static MqttPacket connack(quint8 returnCode);
    static MqttPacket publish(const QString& topic, const QByteArray& payload, quint8 qos = 0,
                              bool retain = false);
    static MqttPacket subscribe(quint16 packetId, const QString& topic, quint8 qos);
    static MqttPacket of(Type type); // PINGREQ, PINGRESP, DISCONNECT

    QByteArray serialize() const;
    // Whether two packets agree in every field that serialize() writes (a will, a user name, a
    // password and the duplicate flag aside).
    static bool sameFields(const MqttPacket& a, const MqttPacket& b);
    // Reads one packet from the front of `bytes`; on Complete, `consumed` is its length.
    static Parse parse(const QByteArray& bytes, MqttPacket& packet, qsizetype& consumed);
};
