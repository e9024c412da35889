#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The shared smart-home codec object: one for the process (share). It holds what the app's core
// and the smart-home pages ask of it: the status message, the network state and the Wi-Fi name,
// the current house's keys and the user's identity, and the small codecs of repeat periods and
// names; the smart-home link builds on the same class.
//
// Every identity value is read from user defaults at the moment of the call, so a change of the
// current house or a logout is seen by the next command at once.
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
    // The user's "username" and "id" from that record; nothing (a null text) without a record or
    // without the member.
    QString getUserName();
    QString getID();

    // The name of the current Wi-Fi network; nothing (a null text) when there is none.
    QString getWifiSSID();

    // Repeat periods of timed scenes. A period code holds one digit per chosen weekday in
    // ascending order ("0" Sunday ... "6" Saturday), or "7" for never. Day flags are "0"/"1"
    // texts, index 0 Sunday to 6 Saturday; entries after index 6 are not read.
    QString timeSceneArrToNum(const QStringList& dayFlags);
    // Eight flags: index i is "1" when the code holds the digit i (index 7: "7", never).
    QStringList timeProidNumToWeekToEditScene(const QString& code);
    // "永不", "每天", "周一至周五" or "周" with the days' characters ("周一三五").
    QString timeProidNumToWeek(const QString& code);
    // "永不", "每天", "周一至周五" or the days joined with "、" ("周一、周三、周五").
    QString timePriodArrToWeek(const QStringList& dayFlags);

    // True when every character is a decimal digit (of any script); true for the empty text.
    bool isPureNumandCharacters(const QString& text);
    // True when the whole text is Latin letters, CJK ideographs U+4E00 to U+9FA5 and decimal
    // digits (of any script); true for the empty text. Names are checked with it before they go
    // into a gateway command.
    bool isValidateNum(const QString& text);
};
