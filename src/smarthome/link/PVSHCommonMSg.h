#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The shared smart-home codec object: one for the process (share). It starts with what the app's
// core asks of it; the smart-home link builds on the same class.
class PVSHCommonMSg : public QObject {
    Q_OBJECT
public:
    static PVSHCommonMSg* share();

    // The app-wide short status message: the text as the busy indicator's status, with the
    // picture "public_showInfo" and no title, in place of whatever it showed; gone after 1 s.
    void showStutaMsg(const QString& text);

    // The stored user record with its "bind" list (the record UserInfoHelper keeps).
    QVariantMap getUserInfoAndBindInfo();
};
