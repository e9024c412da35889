#pragma once

#include "sim/http/EnvelopeServerSim.h"

#include <QString>

// The mall API server: paths below "/api", answered in the envelope {"code", "data" | "msg"}.
// With an accepted token set, a request whose "Cookie" cookie does not hold it is answered with
// code 400 (the login was taken over), as the server does for a stale login.
class MallApiServerSim : public EnvelopeServerSim {
    Q_OBJECT
public:
    static inline const QString kLoginLostMessage = QStringLiteral("登录已失效，请重新登录");

    explicit MallApiServerSim(QObject* parent = nullptr);

    // Empty (the default): every request is served whatever its cookie.
    void setAcceptedToken(const QString& token) { m_acceptedToken = token; }
    QString acceptedToken() const { return m_acceptedToken; }

protected:
    std::optional<SimResponse> screen(const SimRequest& request) const override;

private:
    QString m_acceptedToken;
};
