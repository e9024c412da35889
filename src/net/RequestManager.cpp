/*
 * Builds JSON request managers for the server roles: each factory picks a base address and leaves
 * the formats and the self-deletion to the one constructor.
 */
#include "RequestManager.h"

#include "ServerAddress.h"

RequestManager::RequestManager(const QString& address, QObject* parent)
    : RequestClient(address, parent) {
    setRequestFormat(RequestFormat::Json);
    addAcceptableContentTypes({QStringLiteral("text/html")});
    // The factories below pass no parent, so no QObject tree would free the managers they return.
    setDeletesItselfWhenIdle(true);
}

RequestManager* RequestManager::initWithU(const QString& address) {
    return new RequestManager(address);
}

RequestManager* RequestManager::initWithTestUrl() {
    return initWithU(ServerAddress::baseServer());
}

RequestManager* RequestManager::initWithOpenRedADTestUrl() {
    return new RequestManager(ServerAddress::advertServer());
}

RequestManager* RequestManager::initWithAPUrl() {
    return new RequestManager(ServerAddress::cloudServer());
}

RequestManager* RequestManager::initWithAPHandleMsgUrl() {
    auto* manager = new RequestManager(ServerAddress::smartHomeBranch());
    // Adds to the "text/html" the constructor has already allowed.
    manager->addAcceptableContentTypes({QStringLiteral("text/plain")});
    return manager;
}
