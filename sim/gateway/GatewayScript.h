#pragma once

#include "sim/gateway/GatewayAnswer.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class GatewaySettings;

// How the simulated gateway answers commands, shared by its command server (TCP) and the MQTT
// broker that passes commands on to it. A command is asked of, in order: the gateway's
// administration side (its settings login, reboot, reset, unbind and settings change, when one is
// set), the responder (where a whole gateway, such as the demo house's, plugs in), the answer set
// for its "MT", the default answer. Without a default answer a command that nothing scripted gets
// no answer (silent), as a gateway gives none to a command it does not know; a text that is no
// JSON object gets none either.
class GatewayScript final {
public:
    using Responder = std::function<std::optional<GatewayAnswer>(const QVariantMap& command)>;

    void setAnswer(const QString& mt, const GatewayAnswer& answer) { m_answers.insert(mt, answer); }
    void setDefaultAnswer(const GatewayAnswer& answer) { m_default = answer; }
    void setResponder(Responder responder) { m_responder = std::move(responder); }
    Responder responder() const { return m_responder; }
    void setAdministration(std::shared_ptr<GatewaySettings> settings) {
        m_administration = std::move(settings);
    }
    GatewaySettings* administration() const { return m_administration.get(); }
    void clear();

    GatewayAnswer answerTo(const QByteArray& command) const;
    // The command as a JSON object; nothing when it is not one.
    static std::optional<QVariantMap> decode(const QByteArray& command);

private:
    std::shared_ptr<GatewaySettings> m_administration;
    Responder m_responder;
    QHash<QString, GatewayAnswer> m_answers;
    std::optional<GatewayAnswer> m_default;
};
