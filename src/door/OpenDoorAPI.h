#pragma once

#include "net/UserAPI.h"

#include <QVariant>
#include <functional>

// Opening a door over the network: the base server's "user/opendoor/sub" (a multipart POST with
// "uid", "vid" and "did"; the base-server request adds the device id "imei", shows the busy
// indicator with its cancel, and gives up after 15 s). The caller reads the reply: code 200 with
// "result" {"card", "cash"}, 300 with "msg", 400 when the login was taken over.
class OpenDoorAPI final {
public:
    static OpenDoorAPI* share();

    // Without `waitEnded`, the busy indicator's cancel cancels the request. With it, the cancel
    // ends only the resident's wait (`waitEnded` hears it): the request runs on to its answer,
    // which `block` still gets, since a door the server has opened stays open and what it granted
    // stays granted.
    void openDoorWithUserId(const QVariant& userId, const QVariant& villageId, const QVariant& deviceId,
                            UserAPI::Block block, std::function<void()> waitEnded = {});

    // Whether an open reply's "result" holds a red packet: "card" or "cash" is a dictionary with
    // something in it. A missing or null part, or a "result" that is no dictionary, wins nothing
    // (the opening then ends with "开锁信息已发送！"); the red-packet page could show no empty card.
    static bool hasRedPacket(const QVariant& result);
};
