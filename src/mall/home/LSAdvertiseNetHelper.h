#pragma once

#include "net/MallRequest.h"

#include <QString>

class AppHTTPClient;

// The mall API server's adverts and mall-home templates for the selected village, sent as JSON
// through the token-cookie client (AppHTTPClient::sharePravoCookie). The decoded reply goes to the
// success callback as it came and a transport failure to the failure callback; neither looks
// into the envelope. Callbacks given empty are skipped.
class LSAdvertiseNetHelper final {
public:
    static inline const QString kAdvertsPath = QStringLiteral("advertisements");
    static inline const QString kTemplatesPath = QStringLiteral("advertisements/templates");
    // The home tab's banner channel and the mall home's channel.
    static inline const QString kHomeChannel = QStringLiteral("SY01");
    static inline const QString kMallChannel = QStringLiteral("PVCS");

    // The channel code of an advert position 0 ... 8; "" for any other position.
    static QString channelCode(int position);

    // POST "advertisements" {"channelNum", "channelType": "A", "contentVillage"}.
    static AppHTTPClient* getAdvertiseImage(int position, MallRequest::Success successResponse,
                                            MallRequest::Failure failure);
    // POST "advertisements/templates" for the mall channel; `ignored` is not read.
    static AppHTTPClient* getTemplateDatas(int ignored, MallRequest::Success successResponse,
                                           MallRequest::Failure failure);
};
