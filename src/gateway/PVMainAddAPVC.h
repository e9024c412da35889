#pragma once

#include "PVSHMainTitleView.h"
#include "platform/ui/navigation/StoryboardSegue.h"
#include "platform/ui/navigation/ViewController.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantMap>

class PVAPTypeTester;
class PanGestureRecognizer;
struct Notification;

// The smart-home tab's first page while no gateway is known for the current house ("PVMainAddAPVC"
// of "NewSmartHomeStoryboard"): the current house in its title view (a tap opens the house
// chooser), the user-centre drawer (the title view's left area, or a pan from the left edge), and
// the add button, which finds out how the house's gateway is reached.
//
// The add action (logged in, with a bound house): the busy indicator (its cancel cancels the cloud
// query), the link on "server", then by the network: mobile data asks the cloud ("query_ap") when
// no gateway is known and opens the home page when the cloud knows the gateway (or when one is
// known already); Wi-Fi asks the cloud, then probes the home network (1 s); a Wi-Fi without
// internet probes only. A probe answer from a gateway that has had its first login opens the home
// page on "wifi"; one whose "ID" is "NULL" or empty opens the first login on "nullAP"; no answer
// opens the home page on "server" when the gateway is known, else tells the resident to join the
// gateway's network. Any "MQTT" message while the page is on screen opens the home page.
//
// Object names: "addAPButton", "contentView"; the title view's (PVSHMainTitleView).
class PVMainAddAPVC final : public ViewController, public StoryboardSegue::Source {
    Q_OBJECT
    Q_PROPERTY(bool isCanScroll READ isCanScroll WRITE setIsCanScroll)
public:
    static inline const QString kToHomePage = QStringLiteral("mainAddAPVCToNewSmartHomeFirst");
    static inline const QString kToFirstLogin = QStringLiteral("mainAddAPVCToFirstAPPwdVC");
    static inline const QString kLoginFirst = QStringLiteral("请先登录");
    static inline const QString kJoinGateway = QStringLiteral("请连接智能家居网关进行添加");
    static inline const QString kNetworkFailure = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kCloudQueryPath = QStringLiteral("query");
    // Seconds the page's probe waits for a gateway's answer; points of the drawer's edge.
    static constexpr double kProbeWait = 1.0;
    static constexpr double kPanEdge = 80;

    explicit PVMainAddAPVC(QObject* parent = nullptr);
    ~PVMainAddAPVC() override;

    // Registers the title view's nib and the page's two segues (the scene registration calls it).
    static void registerNibAndSegues();
    // Whether the cloud's answer to the gateway query says the house has a gateway ("ret" 200).
    static bool gatewayKnown(const QVariant& reply);

    void initTitle();
    void changeSHMianTitle();
    void backViewListern();
    void panAction(PanGestureRecognizer* pan);
    void searchAp(QPushButton* sender);
    void scanAP();
    void MQTTLoginServer();
    void mqtt(const Notification& notification);

    bool isCanScroll() const { return m_isCanScroll; }
    void setIsCanScroll(bool value) { m_isCanScroll = value; }
    QString isChooseRoomIDStr() const { return m_isChooseRoomIDStr; }
    PVSHMainTitleView* customTitleView() const { return m_customTitleView; }
    QPushButton* addButton() const { return m_addButton; }
    // The content's distance from the top: (screen height - 126 - 215) x 0.5 points.
    qreal contentViewHeight() const { return m_contentViewHeight; }
    // The user-centre drawer shared by every add-gateway page (the newest page's).
    static ViewController* drawer();

    // The first login gets the answering gateway's address as its macStr.
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadTitleView();
    void layoutContent();
    void queryCloud(bool onWifi);
    void probeEnded(bool answered);
    void openHomePage();

    QPointer<PVSHMainTitleView> m_customTitleView;
    QPointer<QWidget> m_contentView;
    QPointer<QPushButton> m_addButton;
    QPointer<PVAPTypeTester> m_tester;
    QString m_isChooseRoomIDStr;
    qreal m_contentViewHeight = 0;
    bool m_isCanScroll = false;
};
