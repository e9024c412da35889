#pragma once

#include "PVFirstPageHelperDelegate.h"
#include "platform/services/SystemSounds.h"
#include "platform/ui/navigation/ViewController.h"

#include <QPointer>
#include <QVariantMap>

class PVFirstPageHelper;
class QAbstractButton;
class QLabel;
class QPushButton;
class QTimer;

// The Wi-Fi open-door page: while the phone is on a door module's Wi-Fi and the module serves a
// stored door of the selected village, the app delegate makes this page the window's root. It
// slides in from the top (0.5 s, taking the launch image away) and shows the door's name; the
// open button, or shaking the phone once, sends the open frame over the page's own door Wi-Fi
// client while the button shows pressed and the busy indicator "请稍后..." waits. Only the module's
// success opens the door on the screen (the leaves part in 1 s, the success picture shows) with
// "开锁成功!", and the page closes 2 s later; without it (silence, "not opened", no connection),
// no opening shows: "WiFi开门超时！" after 6 s and it closes 1 s later. The cancel button closes it before an
// opening. Closing slides the page down (1 s) and, 0.1 s in, gives the window to a new root tab bar
// ("TableBar" of "Main").
//
// The result stamps the door this page opened (its own doorData), not the app delegate's, which
// the app clears each time it becomes active.
//
// The open/cancel and shake permissions and the door Wi-Fi client are shared by every instance of
// the page (kept across showings); the app keeps one page. Portrait only.
//
// Object names for tests: "openDoorBtn", "ignoreBtn", "doorNameLabel", "wholdImageView",
// "upView", "downView", "upColorView", "downColorView", "openSucImageView".
class PVOpenDoorVC final : public ViewController, public PVFirstPageHelperDelegate {
    Q_OBJECT
public:
    static constexpr double kSlideInDuration = 0.5;
    static constexpr double kDoorAnimationDuration = 1.0;
    static constexpr double kSlideOutDuration = 1.0;
    static constexpr double kNewTabBarDelay = 0.1;
    static constexpr double kOpenTimeout = 6;
    static constexpr double kCloseAfterSuccess = 2;
    static constexpr double kCloseAfterTimeout = 1;
    static constexpr int kOpenDistance = 170;
    static inline const QString kSoundName = QStringLiteral("yaoyiyaompSound");
    static inline const QString kSoundType = QStringLiteral("mp3");

    explicit PVOpenDoorVC(QObject* parent = nullptr);
    ~PVOpenDoorVC() override;

    // The door row to open; set before the page becomes root.
    QVariantMap doorData() const { return m_doorData; }
    void setDoorData(const QVariantMap& door) { m_doorData = door; }

    // The open button's action and the shake's effect; `sender` may be none.
    void buttonpress(QAbstractButton* sender);
    // The cancel button's action: closes the page unless an opening is under way.
    void CacelBtn(QAbstractButton* sender);
    // The page's door Wi-Fi client's result reply.
    void didWiFiReturnWith(const QByteArray& reply) override;
    // Closes the page: it slides down and the window gets a new root tab bar.
    void dismiss();

    // The gap between the two door leaves, in points.
    int upAndDownDistance() const { return m_upAndDownDistance; }
    QTimer* wifiTimer() const { return m_wifiTimer; }
    SystemSounds::SystemSoundID soundID() const { return m_soundID; }
    // The page-wide state.
    static bool openAllowed();
    static bool shakeAllowed();
    static PVFirstPageHelper* firstPageHelper();

    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void motionEnded(EventSubtype motion) override;

private:
    void waitPP();
    void doorOpenAnimation();
    void wifiTimerMsg();
    // The resident cancelled the opening's wait.
    void openingCancelled();
    void wifiTimerChaoshiMsg();
    void showFirstPage();
    // Starts the page's timer; it acts only while the page is on screen.
    void replaceWifiTimer(double seconds, void (PVOpenDoorVC::*handler)());
    // Whether the page holds the window and is not closing: what it started acts on the screen
    // only then.
    bool isOnScreen() const;
    void stampOpened(const QString& doorId);
    void stopWifiTimer();
    void layoutLeaves();

    QVariantMap m_doorData;
    QPointer<QTimer> m_wifiTimer;
    QPointer<QTimer> m_firstPageTimer;
    SystemSounds::SystemSoundID m_soundID = 0;
    int m_upAndDownDistance = 0;
    bool m_leaving = false; // closing, or closed: until it is shown again

    QPointer<QPushButton> m_openDoorBtn;
    QPointer<QPushButton> m_ignoreBtn;
    QPointer<QLabel> m_doorNameLabel;
    QPointer<QLabel> m_wholdImageView;
    QPointer<QWidget> m_upView;
    QPointer<QWidget> m_downView;
    QPointer<QLabel> m_upImageView;
    QPointer<QLabel> m_downImageView;
    QPointer<QWidget> m_upColorView;
    QPointer<QWidget> m_downColorView;
    QPointer<QLabel> m_openSucImageView;
};
