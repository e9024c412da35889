#pragma once

#include "net/AppHTTPClient.h"
#include "support/TestSupport.h"

// Every request on the mall API's two clients has been answered and handled (see
// TestSupport::requestsSettled): a check that something was not sent follows this.
inline bool mallRequestsSettled() {
    return TestSupport::requestsSettled({AppHTTPClient::sharePravo(), AppHTTPClient::sharePravoCookie()});
}
