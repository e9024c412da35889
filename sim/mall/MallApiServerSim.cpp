/*
 * Guards the mall API with a login check; an empty optional lets the request through.
 */
#include "sim/mall/MallApiServerSim.h"

#include "net/ReplyEnvelope.h"
#include "net/ServerPaths.h"

MallApiServerSim::MallApiServerSim(QObject* parent)
    : EnvelopeServerSim({ServerPaths::MallApi}, ReplyEnvelope::Data, parent) {}

std::optional<SimResponse> MallApiServerSim::screen(const SimRequest& request) const {
    if (m_acceptedToken.isEmpty()) return std::nullopt;
    // A missing cookie gives an empty string, which never equals the non-empty token.
    if (request.cookies.value(ServerPaths::MallTokenCookie).toString() == m_acceptedToken)
        return std::nullopt;
    return SimResponse::json(messageEnvelope(ReplyEnvelope::LoginTakenOver, kLoginLostMessage));
}
