#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The shared smart-home codec object: one for the process (share). It starts with what the app's
// core asks of it (the status message, the network state, the current house's keys and the user
// record); the smart-home link builds on the same class.
class PVSHCommonMSg : public QObject {
    Q_OBJECT
public:
    static PVSHCommonMSg* share();

    // The app-wide short status message: the text as the busy indicator's status, with the
    // picture "public_showInfo" and no title, in place of whatever it showed, gone after 1 s.
    void showStutaMsg(const QString& text);

    // The network as the smart-home link sees it: "wifi" or "3G" when the internet is reachable
    // over Wi-Fi or mobile data; otherwise "localWifi" when a Wi-Fi network without internet is
    // joined, else "notNetwork".
    QString GetCurrntNet();

    // The current house's key: "chooseRoomVID" followed by "chooseRoomID", padded on the left
    // with "0" to 20 characters (a longer text is used as it is).
    QString getSHUserID();
    // The current house's store key "<chooseRoomVID>_<chooseRoomID>".
    QString getSHVidAndHid();

    // The stored user record with its "bind" list (the record UserInfoHelper keeps).
    QVariantMap getUserInfoAndBindInfo();
};
