#pragma once

#include <QByteArray>

// What the door Wi-Fi client (PVFirstPageHelper) hands its delegate, each with the whole reply of
// the door module. A delegate overrides the answers it wants; the others do nothing.
class PVFirstPageHelperDelegate {
public:
    virtual ~PVFirstPageHelperDelegate() = default;
    // A door reply: the module names the door it serves.
    virtual void didWiFiRequestReturnWith(const QByteArray& reply) { Q_UNUSED(reply); }
    // A result reply to an open request.
    virtual void didWiFiReturnWith(const QByteArray& reply) { Q_UNUSED(reply); }
};
