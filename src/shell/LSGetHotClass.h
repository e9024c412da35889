#pragma once

#include "LSDefaultHTTPHelper.h"
#include "net/MallRequest.h"

#include <QVariantMap>
#include <optional>

class AppHTTPClient;

// The recommendation lists (top sellers, "you may like", recommended goods, weekly new goods).
class LSGetHotClass : public LSDefaultHTTPHelper {
public:
    // Form client, POST "products/recommendation" with the caller's fields ("villageId",
    // "recommendType", "productType"); the callback gets the decoded reply or the failed request.
    // Returns the request under way. Without fields nothing is sent, the callback is never called
    // and the result is null.
    static HttpTask* getAllActivity(const std::optional<QVariantMap>& parameter,
                                    MallRequest::Completion response);
};
