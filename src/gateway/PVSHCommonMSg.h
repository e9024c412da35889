#pragma once

#include "GatewayAnswerReader.h"
#include "PVSHDevice.h"
#include "PVSHScene.h"
#include "platform/net/TcpClient.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The shared smart-home codec object: one for the process (share). It builds every gateway
// command as its JSON text and sends it (PVSHCommonMSgCommands.cpp, PVSHCommonMSgSender.cpp), and
// holds the network state and the Wi-Fi name, the current house's keys and the user's identity,
// and the small codecs of repeat periods and names.
//
// Every identity value is read from user defaults at the moment of the call, so a change of the
// current house or a logout is seen by the next command at once.
//
// Sending: over the MQTT link (the app delegate's sendData(text, againSend)) when the link mode is
// "server", else over a new TCP connection to the gateway's stored address ("host") on the
// gateway's command port. The app delegate's reSendMsgTimer is the one reply timer: when it fires
// before an answer, "Local" carries {"MT":"NoAPReply"}. Answers over TCP are posted as "Local"
// with the decoded answer ("ABS" only shown, "NTC" posted and shown 1.5 s later). The timer stops
// when a whole answer has come (or one was dropped for its tag or the cancel flag): an answer
// that never becomes JSON ends in NoAPReply like no answer at all. Each command is a wait of its
// own (see "waits" below): its NoAPReply names it, a cancel covers it alone, and its text, kept
// pending while the MQTT link is down, goes with it when its time runs out. When the link changes
// under a command whose answer is awaited, a command that only reads (or never went out) goes
// again on the new link within a wait of the full reply time; the wait keeps its number.
//
// A command's connection lasts no longer than its wait: it is closed once its answer is whole or
// dropped, when the reply timer ends the wait, when the wait is given up (stopReplyTimer(false)),
// and when the next command is sent; bytes that cannot become an answer (GatewayAnswerReader: no
// JSON object, or longer than its limit) close it at once, and the wait runs out.
struct Notification;

class PVSHCommonMSg : public QObject, public TcpClientDelegate {
    Q_OBJECT
public:
    // The notifications that carry the gateway's answers to the pages.
    static inline const QString kLocal = QStringLiteral("Local");
    static inline const QString kMQTT = QStringLiteral("MQTT");
    // Seconds: the LAN time-out, the server time-out at start, the delay of a notice's text.
    static constexpr int kWifiTimeout = 2;
    static constexpr int kDefaultServerTimeout = 5;
    static constexpr double kNoticeDelay = 1.5;
    // The tag of every command's write and read.
    static constexpr long kCommandTag = 1;
    static constexpr int kReadBufferCapacity = 4096;

    PVSHCommonMSg();
    ~PVSHCommonMSg() override;

    static PVSHCommonMSg* share();

    // --- gateway commands: each builds its text and hands it to sendDataWith at once ---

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

    // --- the sender ---

    // Sends a command's text over the current link and (re)starts the one reply timer: without a
    // network nothing is sent ("网络异常，请稍后再试") and NoAPReply follows on the next turn.
    void sendDataWith(const QString& text, long tag, int serverTimeout, int wifiTimeout);

    // A request as handed to a sender (the codec's, the room-by-room loader's): its text, the tag
    // of its write and read, and how long its answer is awaited on each link (seconds).
    struct Request {
        QString text;
        long tag = kCommandTag;
        int serverTimeout = kDefaultServerTimeout;
        int wifiTimeout = kWifiTimeout;
    };
    // Sends the request over the link of now: nothing without a network (the status message
    // "网络异常，请稍后再试"), through the MQTT link when the link mode is "server", else by
    // `sendAtHome` (a TCP connection of the sender's own). Answers how long its answer is awaited
    // on the link taken (0 without a network). Main thread.
    static int sendOnLink(const Request& request, const std::function<void()>& sendAtHome);
    // Whether the request of `wait`, sent for the house `houseKey` over the link mode `sentOn`, is
    // to go again on the link of now: the link has changed since, its answer is still awaited
    // (the latest wait, open, not cancelled) and its house is still the current one. Its answer
    // would come on the link it left, which the link choice closes.
    bool awaitedOnAnotherLink(quint64 wait, const QString& houseKey, const QString& sentOn);
    // Writes the text over a new TCP connection to the gateway's address and reads the answer.
    void sendAsyncWithMsg(const QString& text, long tag, int timeout);
    // The reply timer's action: stops it and posts "Local" {"MT":"NoAPReply"}.
    void reSendTimeMsg();
    // A gateway answer or message as the pages get it, on notificationName ("Local" or "MQTT"):
    // "ABS" is only shown, "NTC" posted and shown, any other posted.
    void postGatewayMessage(const QString& notificationName, const QVariantMap& message);
    // The bytes as a gateway message (a JSON object); nothing when they are not one. Bytes after
    // a whole first value (a NUL byte, a second answer merged on) are left aside.
    static std::optional<QVariantMap> decodeMessage(const QByteArray& bytes);
    // Shows the message's "TT" (or dismisses the busy indicator without one) 1.5 s later.
    void mqttAndLocalBack(const QVariantMap& message);
    void textNotification(const QVariantMap& message);

    // --- waits ---
    //
    // Every request (a command of the codec, a room of the room-by-room loader) opens a wait,
    // numbered from 1, which lasts until its answer is taken or its time runs out; the next
    // request replaces it. The NoAPReply that ends a command's wait carries the wait's number as
    // the notification's object (none when the person had cancelled that wait), so a page tells
    // the end of its own command's wait from another's (endsWait).

    // Opens the wait of a request whose text went out (or was kept pending on the MQTT link);
    // ends any wait before it, and its cancel. The control whose tap sent the request takes no
    // tap until the wait ends (or is cancelled). Main thread.
    quint64 openWait(const QString& text);
    // The request's answer was taken: its wait ends (nothing when a later one replaced it).
    void answerWait(quint64 wait);
    // The request's time ran out: its wait ends, and its text, when the MQTT link still keeps it
    // pending, is dropped: a command the person was told had failed never runs later.
    void timeOutWait(quint64 wait);
    // The number of the latest wait (0 before the first request) and whether it is still open.
    quint64 currentWait() const { return m_wait; }
    bool isWaiting() const { return m_waitOpen; }
    // Whether the notification is the NoAPReply that ended `wait`, a wait the person did not
    // cancel.
    static bool endsWait(const Notification& notification, quint64 wait);
    // The busy indicator's showing (ProgressHUD::showing()) put up for the next command
    // (sendDataWith): when that command's wait ends, answered or not, the showing ends with it
    // unless something has replaced it by then (the page that heard the answer told it), so an
    // answer that comes after its page stopped listening never leaves "请稍后..." up for good.
    void setIndicatorOfNextWait(quint64 showing);
    // The busy indicator of a command the person starts next: "请稍后..." with a cancel that
    // cancels the wait under way (setRequestTimeOut) and then runs `cancelled`, tied to that
    // command's wait (setIndicatorOfNextWait).
    static void showCommandWait(std::function<void()> cancelled = {});
    // Stops the one reply timer: an answer came and the command's wait ends; or, `answered`
    // false, the wait is given up (the house chooser's new house): its command, when still
    // pending, is dropped, and its connection closed.
    void stopReplyTimer(bool answered = true);

    // The person cancelled the wait under way: its answers are dropped until it ends (its time
    // runs out or the next request replaces it). Nothing is cancelled while no wait is open.
    // Read by the MQTT link's own thread.
    void setRequestTimeOut(bool cancelled);
    bool getRequestTimeOut() const { return m_requestTimeOut.load(); }
    // Seconds the server link waits for an answer; set by the MQTT link's own thread.
    void setServerTimeOut(int seconds) { m_serverTimeOut.store(seconds); }
    int getServerTimeOut() const { return m_serverTimeOut.load(); }

    // The connection of the latest local send (nullptr before the first).
    TcpClient* asyncSocket() const { return m_asyncSocket.get(); }

    // TcpClientDelegate, on the main thread.
    void socketDidConnectToHost(TcpClient* sock, const QString& host, quint16 port) override;
    void socketDidReadData(TcpClient* sock, const QByteArray& data, long tag) override;
    void socketDidDisconnect(TcpClient* sock, const TcpError& error) override;

    // The network as the smart-home link sees it: "wifi" or "3G" when the internet is reachable
    // over Wi-Fi or mobile data; otherwise "localWifi" when a Wi-Fi network without internet is
    // joined, else "notNetwork".
    QString GetCurrntNet();

    // The current house's key: "chooseRoomVID" followed by "chooseRoomID", padded on the left
    // with "0" to 20 characters (a longer text is used as it is).
    QString getSHUserID();
    // The current house's store key "<chooseRoomVID>_<chooseRoomID>".
    QString getSHVidAndHid();
    // Whether the house key (getSHUserID) is the current house's. A command's answer is of the
    // house the command went out for: only while that house is still the current one does it
    // reach the pages and the store; one that comes after a change of house is dropped and its
    // wait given up (stopReplyTimer(false)), as the house chooser does at its choice.
    bool isCurrentHouse(const QString& houseKey);
    // Whether an answer read for the house key (its command's house over TCP, its client's house
    // over MQTT) is read: not when that house is no longer the current one; a house not known ("")
    // is read as it always was.
    bool answersCurrentHouse(const QString& houseKey);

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
    // Sends the latest command over the link of now and (re)starts the reply timer for it.
    void transmit();
    // The link changed (CurrentHouse): the command whose answer is awaited goes again on the new
    // link when it only reads, or when it never went out (kept pending for the MQTT link); a
    // command that changed something runs its wait out on the link it took.
    void followLink();
    // Closes the connection of the latest local send (its answer goes unheard) and forgets what
    // it had gathered.
    void closeConnection();
    // The "DL" list of a scene command: each device's item for the scene and type, in order.
    static QString deviceList(const PVSHDevice::List& devices, const QString& sceneId,
                              const QString& sceneType);

    // Ends the latest wait's hold on the control whose tap sent it, and its busy indicator.
    void endWaitHold();

    std::atomic<bool> m_requestTimeOut{false};
    quint64 m_wait = 0;
    bool m_waitOpen = false;
    // Lives while the latest wait is open: the control whose tap sent its command is held until
    // then (ActivationGuard).
    QPointer<QObject> m_waitHold;
    quint64 m_nextIndicator = 0; // setIndicatorOfNextWait()
    quint64 m_waitIndicator = 0; // the latest wait's
    QString m_waitText;
    // The wait of the codec's own command, which the one reply timer counts, and the key of the
    // house it went out for.
    quint64 m_commandWait = 0;
    QString m_commandHouse;
    // The latest command as it was handed over, and the link it went out on.
    Request m_command;
    QString m_commandLink;
    std::atomic<int> m_serverTimeOut{kDefaultServerTimeout};
    GatewayAnswerReader m_answerReader{kReadBufferCapacity};
    std::unique_ptr<TcpClient> m_asyncSocket;
};
