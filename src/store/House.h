#pragma once

#include "Village.h"

#include <QString>
#include <QVariantMap>

// A house of the account as the bind list gives it: {"hid", "vid", "bid", "des" (the village's
// name), "det" (the house), "pos", "lat", "lng"}, read once. The ids are text ("305" for the number
// 305) and "" when missing or null; the others are their text, or a null text when missing.
class House final {
public:
    House() = default; // no house

    // From one entry of the bind list (the server's form).
    static House fromServer(const QVariantMap& entry);

    // "" for no house.
    const QString& houseId() const { return m_houseId; }
    const QString& villageId() const { return m_villageId; }
    // The binding's own id ("" when the server sends none).
    const QString& bindingId() const { return m_bindingId; }
    const QString& villageName() const { return m_villageName; }
    const QString& houseName() const { return m_houseName; }
    const QString& position() const { return m_position; }
    const QString& latitude() const { return m_latitude; }
    const QString& longitude() const { return m_longitude; }

    // The village the house is in, as a selected village.
    Village village() const;

    bool isEmpty() const { return m_houseId.isEmpty(); }

    bool operator==(const House& other) const = default;

private:
    QString m_houseId = QStringLiteral("");
    QString m_villageId = QStringLiteral("");
    QString m_bindingId = QStringLiteral("");
    QString m_villageName;
    QString m_houseName;
    QString m_position;
    QString m_latitude;
    QString m_longitude;
};
