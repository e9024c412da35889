/*
 * Points one role's endpoint table entry at a loopback server, saving the old address before
 * overwriting it and writing it back at the end, so overlapping fixtures for one role must end in
 * reverse order of creation.
 */
#include "SimFixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

SimFixture::SimFixture(EndpointTable::Server role)
    : SimFixture(role, std::make_unique<SimHttpServer>()) {}

SimFixture::SimFixture(EndpointTable::Server role, std::unique_ptr<SimHttpServer> server)
    : m_role(role)
    , m_previousHost(EndpointTable::host(role))
    , m_previousPort(EndpointTable::port(role))
    , m_server(std::move(server)) {
    // A constructor cannot use QVERIFY; record the failure and let the test go on to fail on
    // the refused connections.
    if (!m_server->listen()) {
        QTest::qFail("SimFixture: cannot listen on 127.0.0.1", __FILE__, __LINE__);
        return;
    }
    EndpointTable::setServer(role, QStringLiteral("127.0.0.1"), m_server->port());
}

SimFixture::~SimFixture() {
    m_server.reset();
    EndpointTable::setServer(m_role, m_previousHost, m_previousPort);
}

bool sendMarker(SimHttpServer& server) {
    QNetworkAccessManager manager;
    bool arrived = false;
    QObject watch;
    QObject::connect(&server, &SimHttpServer::requestReceived, &watch, [&arrived](const SimRequest& request) {
        arrived = arrived || request.path == kMarkerPath;
    });
    // `reply` is declared after `manager`, so it is deleted before its owner; `watch` goes before
    // `arrived`, which ends the connection while the flag it captures still lives.
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(server.url(kMarkerPath))));
    return QTest::qWaitFor([&arrived] { return arrived; }, 30000);
}
