#pragma once

#include <QString>

// Path prefixes of the operator's HTTP servers below their origins, and the name of the mall API
// server's login-token cookie. The app's clients and the simulators both read them from here.
namespace ServerPaths {
inline const QString BaseCi = QStringLiteral("/ci");         // base server
inline const QString SmartHomeCi = QStringLiteral("/sh/ci"); // smart-home branch of the base server
inline const QString AdvertCi = QStringLiteral("/ci");       // advert and wallet server
inline const QString MallApi = QStringLiteral("/api");       // mall API server
// The cloud server answers at its origin's root, and so does the mall REST server, whose newer
// catalogue lists lie below this version folder.
inline const QString MallRestV3 = QStringLiteral("/V3.0.0");

// The mall API server reads the login token from the cookie of this name.
inline const QString MallTokenCookie = QStringLiteral("Cookie");
} // namespace ServerPaths
