#pragma once

#include "gateway/PVSHDevice.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

// Reads again what the gateway holds after an act of a page whose outcome is unknown (the page's
// ActGate): the rooms of the current house (CNT), the devices of one room or the scenes of the
// scene room (LCD), each with the update flag of the store, as the lists read them. A fresh answer
// ("200"/"201") goes into the store; "600" says the store is current. It ends once: read, with the store
// holding the gateway's state; or not, when no answer came in time, the gateway refused, the person
// cancelled the wait ("请稍后..." with 取消, as every command of the person's has), or a later command
// took the codec's one wait over (told by the next gateway message or end of a wait that comes). It is
// the page's only command while it runs.
class GatewayStateRead final : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(bool read)>;

    // The house's rooms (and its shortcuts, which come with them).
    static void rooms(QObject* page, Done done);
    // The devices of the room `roomId`.
    static void roomDevices(QObject* page, const QString& roomId, Done done);
    // The house's scenes (the scene room's list).
    static void scenes(QObject* page, Done done);

    // Stores the scene room's fresh list ("DA" of an LCD answer for it: "SL", "AL", "TL", "UF").
    static void storeScenes(const QVariantMap& da);
    // What a device control's act changes: the devices of the device's room with their states;
    // for a device known without its room (a shortcut of the home page), the house's rooms and
    // shortcuts, which carry the shortcuts' states.
    static void ofDevice(QObject* page, const PVSHDevice::Ptr& device, Done done);

private:
    GatewayStateRead(QObject* page, QString type, QString roomId, Done done);
    void send();
    void answered(const QVariantMap& message);
    void end(bool read);

    QString m_type;
    QString m_roomId;
    Done m_done;
    quint64 m_wait = 0;
};
