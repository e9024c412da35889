#pragma once

#include <QString>
#include <QVariantMap>

// The selected village: its id, name and position, read once from the stored form ("vid", "des",
// "lat", "lng", kept under "selectVillage") and written back in it. The id is text ("12" for the
// number 12) and "" when missing or null; the others are their text, or a null text when missing.
class Village final {
public:
    Village() = default; // none selected

    Village(const QString& id, const QString& name, const QString& latitude, const QString& longitude);

    static Village fromStored(const QVariantMap& stored);
    // The stored form: {"vid", "des", "lat", "lng"}, each as held.
    QVariantMap stored() const;

    // "" without a selected village.
    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& latitude() const { return m_latitude; }
    const QString& longitude() const { return m_longitude; }

    bool isEmpty() const { return m_id.isEmpty(); }

    bool operator==(const Village& other) const = default;

private:
    QString m_id = QStringLiteral("");
    QString m_name;
    QString m_latitude;
    QString m_longitude;
};
