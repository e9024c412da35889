#pragma once

#include "gateway/GatewaySettingsTableRole.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QTimer>

class QNetworkDatagram;
class QUdpSocket;
struct SceneName;

// The settings page "设置" (scene "SettingTVC" of "MainStoryboard"): a list of fixed rows, by
// section and row:
//   0/0 the image cache: its size ("%0.2fM" in the label with tag 2222); a tap clears it
//   1/0 family accounts "AccountManageTVC", 1/1 village management "VillageManagerVC"
//   2/0 the password "ResurePwdVC", 2/1 the phone number "ChangePhoneNumberVC"
//   3/0 the home gateway: the scan below, then its settings login page
//   3/1 and 4/1 the about page "PVAboutPelvarnViewController"
//   4/0 the feedback list "PVFeedbackListViewController"
//   4/2 the owner-verification list "PVSendBindingListViewController"
// Every row but the cache and the about rows passes the login gate first (logged out: the login
// pages are presented and the tap ends there); after any other tap the list is shown again.
//
// The gateway scan (PVSettingTVCScan.cpp): only on Wi-Fi (with or without internet); a UDP
// socket, one for the whole class and new at each scan, bound to the endpoint table's scan port
// (10002 on the phone) by the rule of the app's own UDP ports (OwnUdpPort), sends
// {"MT":"SCN","UI":<house key>} to the discovery address and port (255.255.255.255:19763 on the
// phone) and takes the first datagram that comes back: its sender is
// the gateway, `serverIP`, whose settings login page ("PVAPSetingVC" of "NewSmartHomeStoryboard",
// given `serverIP` as its Qt property) is pushed. Nothing within 5 s: "网关异常或者还未添加智能无线网关，
// 请检查"; an answer that comes later still opens the gateway's page while this page is there.
//
// Object names: "settingTableView"; the cache size label "cacheSizeLabel".
class PVSettingTVC final : public PVBaseViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public GatewaySettingsTableRole {
    Q_OBJECT
public:
    static constexpr int kCacheSizeTag = 2222;
    static constexpr double kScanSeconds = 5;
    static inline const QString kNoGateway = QStringLiteral("网关异常或者还未添加智能无线网关，请检查");
    static inline const QString kConnectGatewayWifi = QStringLiteral("请连接家庭网关的WiFi");
    static inline const QString kCleared = QStringLiteral("清除成功！");

    explicit PVSettingTVC(QObject* parent = nullptr);
    ~PVSettingTVC() override;

    // The cache size as the row shows it: bytes / 1024 / 1024 in single precision, "%0.2fM".
    static QString cacheSizeText(qint64 bytes);
    // The scan's socket, one for the class; nullptr before the first scan.
    static QUdpSocket* scanSocket();
    // The gateway an answer to the scan names: its sender's address as text (an IPv4 address that
    // came as IPv6 written as IPv4); "" when it has none. Its bytes are not read.
    static QString gatewayAddressOf(const QNetworkDatagram& answer);

    // The page's login gate: reads "isLogin"; logged out it presents the login pages and answers
    // true.
    bool isGoToLoginVC();
    bool isLogin() const { return m_isLogin; }
    // The remote-image loader's disk cache: its size in bytes, and clearing it.
    qint64 getCacheSize() const;
    void clearCache();
    // Starts one gateway scan (a new socket); wifiTime() is its time-out.
    void UDPGetTCPIP();
    void wifiTime();
    QString serverIP() const { return m_serverIP; }
    TableView* settingTableView() const { return m_tableView; }

    // Table.
    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    void willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The row's action; false when a login gate presented the login pages.
    bool runRow(const IndexPath& indexPath);
    // Pushes a new page of the scene (animated); a scene not in this build is told.
    void pushScene(const SceneName& scene);
    void clearCacheRow();
    void scanForGateway();
    void stopWifiTimer();
    // The page's scan stops listening (it has left the screen).
    void stopScan();
    void udpSocketDidReceiveData(QUdpSocket* socket);
    void udpSocketDidCloseWithError(QUdpSocket* socket);
    void openGatewaySettings();

    bool m_isLogin = false;
    QString m_serverIP;
    QPointer<QTimer> m_wifiTimer;
    QPointer<QUdpSocket> m_scanSocket; // this page's scan, while it listens
    quint64 m_scanShowing = 0;         // the scan's busy indicator
    QPointer<TableView> m_tableView;
};
