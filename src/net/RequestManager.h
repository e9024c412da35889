#pragma once

#include "RequestClient.h"

#include <QString>

// Request managers made for one request and dropped after it: each constructor gives a manager on
// a server role's base address, with a JSON request writer and the JSON reply reader extended as
// noted. The manager deletes itself once its request has completed; hold it through a QPointer
// (a manager that never sends anything is the caller's to delete).
class RequestManager final : public RequestClient {
    Q_OBJECT
public:
    // Accepts the JSON types and "text/html".
    explicit RequestManager(const QString& address, QObject* parent = nullptr);

    // On the given address; accepts the JSON types and "text/html".
    static RequestManager* initWithU(const QString& address);
    // Base server ("/ci"); accepts the JSON types and "text/html".
    static RequestManager* initWithTestUrl();
    // Advert and wallet server ("/ci"); accepts the JSON types and "text/html".
    static RequestManager* initWithOpenRedADTestUrl();
    // Smart-home cloud server (port 3013); accepts the JSON types and "text/html".
    static RequestManager* initWithAPUrl();
    // Smart-home branch of the base server ("/sh/ci"); accepts the JSON types, "text/plain" and
    // "text/html".
    static RequestManager* initWithAPHandleMsgUrl();
};
