#pragma once

#include "DemoGateway.h"
#include "GatewayScript.h"

#include <QHash>
#include <QList>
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
// scene answers "300". Other commands and other houses are left to the script.
class DemoGatewayHouses final {
public:
    explicit DemoGatewayHouses(const QList<DemoGateway>& gateways);

    std::optional<GatewayAnswer> answer(const QVariantMap& command);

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
    };

    GatewayAnswer connect(const House& house, const QVariantMap& command) const;
    GatewayAnswer switchOne(House& house, const QString& type, const QString& id, const QString& state);
    GatewayAnswer switchAll(House& house, const QString& type);

    QHash<QString, House> m_houses; // by house key
};
