#pragma once

#include "net/AppHTTPClient.h"

#include <QTest>

// Waits until every request on the mall API's two clients has been answered and handled. A
// request a page started before (a tap, a load) is among them until its reply has been handled,
// so the server's record holds it by then: a check that something was not sent follows this.
inline bool mallRequestsSettled() {
    return QTest::qWaitFor([] {
        return AppHTTPClient::sharePravo()->tasks().isEmpty() &&
               AppHTTPClient::sharePravoCookie()->tasks().isEmpty();
    });
}
