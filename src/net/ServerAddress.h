#pragma once

#include <QString>

// The base addresses of the server roles, made from the endpoint table at each call (so a test
// or the sandbox that moves a role is followed at once). Each begins with its role's scheme:
// "http://" below, or "https://" where the endpoint table asks for TLS.
class ServerAddress final {
public:
    static QString baseServer();      // base server origin + "/ci"
    static QString smartHomeBranch(); // base server origin + "/sh/ci"
    static QString advertServer();    // advert and wallet server origin + "/ci"
    static QString cloudServer();     // "http://" cloud host ":" port "/" (port 3013)
    static QString mallApiServer();   // mall API server origin + "/api"
    static QString mallApiHost();     // the mall API server's host name, without scheme or port
    static QString mallRestServer();  // "http://" mall REST host ":" port, no trailing slash (port 7020)
    static QString imageServer();     // the image server's origin; image paths are appended to it
    // The operator's house rent-and-sale site, on the web server.
    static QString houseRentAndSalePage();
    // The operator's business consultation page and partner article, on the web server.
    static QString businessConsultationPage();
    static QString partnerArticlePage();
    // The outside life-payment page (water, power, gas bills), on the web server.
    static QString lifePaymentPage();
};
