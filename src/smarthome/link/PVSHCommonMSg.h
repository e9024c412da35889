#pragma once

#include <QObject>
#include <QVariantMap>

// The shared smart-home codec object: one for the process (share). It starts with what the app's
// core asks of it; the smart-home link builds on the same class.
class PVSHCommonMSg : public QObject {
    Q_OBJECT
public:
    static PVSHCommonMSg* share();

    // The stored user record with its "bind" list (the record UserInfoHelper keeps).
    QVariantMap getUserInfoAndBindInfo();
};
