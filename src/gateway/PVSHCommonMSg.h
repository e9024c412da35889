#pragma once

#include "GatewayHouse.h"
#include "GatewayListener.h"
#include "GatewaySender.h"
#include "PVSHDevice.h"
#include "PVSHScene.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// The shared smart-home object the pages call: one for the process (share). It builds every
// gateway command as its JSON text (PVSHCommonMSgCommands.cpp, GatewayCommand) and hands it to its
// sender (GatewaySender: the link, the one wait, NoAPReply); its listener (GatewayListener) posts
// what comes back as "Local" and "MQTT". Besides, it holds the network state and the Wi-Fi name,
// the current house's keys and the user's identity, and the small codecs of repeat periods and
// names.
//
// Every identity value is read from user defaults at the moment of the call, so a change of the
// current house or a logout is seen by the next command at once.
class PVSHCommonMSg : public QObject {
    Q_OBJECT
public:
    // The notifications that carry the gateway's answers to the pages.
    static inline const QString& kLocal = GatewayListener::kLocal;
    static inline const QString& kMQTT = GatewayListener::kMQTT;

    PVSHCommonMSg();

    static PVSHCommonMSg* share();

    GatewaySender* sender() const { return m_sender; }
    GatewayListener* listener() const { return m_listener; }

    // --- gateway commands: each builds its text and hands it to the sender at once ---

    // CNT. The update flag is "0" when `macStr` is given, else the stored first-page flag.
    void getSmartHomeFirstPageData(const QString& macStr, const QString& pwd);
    void getSmartHomeUserMsg(const QString& account, const QString& passWd); // GAC
    void updateSmartHomeUserMsg(const QString& password);                    // MSD
    // ASC; `listText` is the shortcut list's JSON array text, sent as it is.
    void saveShortCut(const QString& listText);
    // HDS ("1"), HDT ("17") or HAL ("33"); another type sends an empty text.
    void handleScene(const PVSHScene::Ptr& scene, const QString& sceneType);
    void handleAllDevice(const QString& deviceId, const QString& handleNum);                     // HDD
    void cleanDevCode(const QString& deviceId);                                                  // DCD
    void DeleteDev(const QString& deviceId);                                                     // DSD
    void modigyDevice(const PVSHDevice::Ptr& device);                                            // MDD
    void addDevice(const PVSHDevice::Ptr& device);                                               // ADD
    void deleteRoomWithId(const QStringList& roomIds);                                           // DLC
    void creatRoomWithName(const QString& name, const QString& iconId);                          // ADC
    void ModifyRoomWithName(const QString& name, const QString& iconId, const QString& classId); // MDC
    void clearInfraRed(const QString& deviceId, int keyIndex); // DIC, "HN" keyIndex + 32
    void getRoomDveListWithRoomId(const QString& roomId);      // LCD
    // The LCD text for the room: the house key, the room id and the room's stored update flag
    // ("0" when none is stored). The room-by-room loader sends it on its own.
    QString roomListCommand(const QString& roomId);
    // The code is the message type: "OKA", "OKU", "ALO" or "ALN".
    void handleAlertOrUnalertOrAllOpenOrAllCloseScene(const QString& code);
    void sceneCleanCode(const QString& sceneId);   // SDC
    void sceneConnectCode(const QString& sceneId); // SNC
    // DSS ("1"), DTL ("17") or DAL ("33"); another type sends an empty text.
    void deleteScene(const QString& sceneId, const QString& sceneType);
    void saveAndModifySceneWithScene(const PVSHScene::Ptr& scene, bool isModify,
                                     const PVSHDevice::List& sceneDeviceList); // ADS / MDS
    void saveAndModifySceneWithDefineTimeScene(const PVSHScene::Ptr& scene, bool isModify,
                                               const PVSHDevice::List& timeDeviceArr); // ATL / MTL
    void saveAndModfySceneWithLinkageScene(const PVSHScene::Ptr& scene, bool isModify,
                                           const QString& oldAnfangEquipmentID,
                                           const PVSHDevice::List& linkageDeviceArr); // AAL / MAL
    void getOneSceneDeviceArr(const QString& sceneId, const QString& sceneType);      // GSD

    // The fragments of the gateway's settings change (MRC, PVAPSetHelper): each is one member of
    // the message without its opening quote, its value an array of one object whose values are
    // JSON strings in a fixed member order, whatever the order of the settings it is made from (a
    // missing or null value goes as ""):
    //   WS":[{"DN","GW","IP","MK","PT":"ST"}]  or  [{"UN","PW","PT":"PP"}]  or  [{"PT":"DH"}]
    // from the WAN settings of the gateway's settings login; none (a null text) for another "PT";
    QString setAPGetWanData(const QVariantMap& wan);
    //   LS":[{"IP","MK"}] from the LAN settings;
    QString setAPGetLanData(const QVariantMap& lan);
    //   WF":[{"KY","SD"}] from the Wi-Fi settings (its password and name);
    QString setAPGetWLanData(const QVariantMap& wlan);
    //   DT":[{"DT":yyyy-MM-dd,"TM":HH:mm:ss}] the phone's local date and time now (Clock).
    QString setApGetTime();

    // Four texts make a valid IPv4 address: none empty, the first's number 1 to 255, the others'
    // 0 to 255 (a text that is no number counts as 0).
    bool isValidatIP(const QStringList& parts);

    // --- the wait of the command the person starts (GatewaySender) ---

    // The busy indicator of a command the person starts next: "请稍后..." with a cancel that
    // cancels the wait under way (setRequestTimeOut) and then runs `cancelled`, tied to that
    // command's wait (setIndicatorOfNextWait).
    static void showCommandWait(std::function<void()> cancelled = {});
    // The sender's wait and time-outs as the pages reach them (GatewaySender tells each).
    static bool endsWait(const Notification& notification, quint64 wait) {
        return GatewaySender::endsWait(notification, wait);
    }
    quint64 currentWait() const { return m_sender->currentWait(); }
    bool isWaiting() const { return m_sender->isWaiting(); }
    void setIndicatorOfNextWait(quint64 showing) { m_sender->setIndicatorOfNextWait(showing); }
    void stopReplyTimer(bool answered = true) { m_sender->stopReplyTimer(answered); }
    void setRequestTimeOut(bool cancelled) { m_sender->setRequestTimeOut(cancelled); }
    bool getRequestTimeOut() const { return m_sender->getRequestTimeOut(); }
    void setServerTimeOut(int seconds) { m_sender->setServerTimeOut(seconds); }
    int getServerTimeOut() const { return m_sender->getServerTimeOut(); }

    // The network as the smart-home link sees it: "wifi" or "3G" when the internet is reachable
    // over Wi-Fi or mobile data; otherwise "localWifi" when a Wi-Fi network without internet is
    // joined, else "notNetwork".
    QString GetCurrntNet();

    // The current house's key (GatewayHouse::key()).
    QString getSHUserID() { return GatewayHouse::key(); }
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

private:
    // Hands a builder's text to the sender with the tag and the current time-outs.
    void send(const QString& text);
    // The "DL" list of a scene command: each device's item for the scene and type, in order.
    static QString deviceList(const PVSHDevice::List& devices, const QString& sceneId,
                              const QString& sceneType);

    GatewaySender* m_sender;
    GatewayListener* m_listener;
};
