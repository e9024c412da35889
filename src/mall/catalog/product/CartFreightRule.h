#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The delivery fee rule of a village ("merchant/freight/view"), as the product lists' cart bar
// shows the fee by it. Known only once its answer came: the rule may then be empty (no fee); a
// failed or refused ask leaves it not known, and a later ask may fetch it.
class CartFreightRule final : public QObject {
    Q_OBJECT
public:
    static inline const QString kPath = QStringLiteral("merchant/freight/view");

    explicit CartFreightRule(QObject* parent = nullptr);

    // Asks the village's rule; came() when it has come.
    void ask(const QString& villageId);
    // The rule of the choice left is forgotten (an ask still running is not heard any more).
    void forget();
    bool known() const { return m_known; }
    bool asking() const { return m_asking; }
    QVariantMap rule() const { return m_rule; }

Q_SIGNALS:
    void came();

private:
    QVariantMap m_rule;
    bool m_known = false;
    bool m_asking = false;
};
