#pragma once

#include "FEPopView.h"
#include "shell/PVBaseViewController.h"
#include "shell/UserCenterDrawer.h"

#include <QPointer>

class GestureRecognizer;
class PanGestureRecognizer;
class TapGestureRecognizer;
struct IndexPath;

// The user-centre drawer (also made by name for lower folders: UserCenterDrawer): a panel half the screen
// wide (FEPopView) that slides in from the left over the whole window and dims the rest. A host page makes
// one in its viewDidLoad, attaches it (showInViewController), opens it from its title bar's user button
// (toucheShow) and may forward a pan from its left edge to it (panAction). The drawer's full-screen view sits
// on the window above the pages; closed it is at alpha 0 and takes no touches.
//
// Open, a tap on the dimmed area or any finished drag on the drawer closes it; a menu row or the
// head closes it and opens its page on the host's navigation controller (every row but "设置"
// behind the login gate). Each opening while logged in fetches, quietly, the cart, order and
// message counters (mall API "member/userCenterData"; the message total also becomes
// "UnReadMsgNum") and the wallet balance (advert server "cash/total"); logged out it sends
// nothing and empties them.
//
// The host has a boolean Qt property "isCanScroll": false when an opening drag ends, true when a
// closing drag ends.
//
// Object names: "userCenterDrawer" (the drawer's view), "userCenterPanel" (contentView).
class FEPopupMenuController final : public PVBaseViewController, public UserCenterDrawer {
    Q_OBJECT
public:
    static constexpr double kShowDuration = 0.35;
    static constexpr double kDismissDuration = 0.1;
    static constexpr qreal kShowDim = 0.2;
    static constexpr qreal kSettledDim = 0.1;
    static constexpr qreal kShadowRadius = 10;
    static constexpr qreal kShadowOpacity = 0.8;
    static inline const QString kCountersPath = QStringLiteral("member/userCenterData");
    static inline const QString kWalletPath = QStringLiteral("cash/total");

    explicit FEPopupMenuController(QObject* parent = nullptr);
    ~FEPopupMenuController() override;

    void showInViewController(ViewController* host) override;
    void toucheShow() override;
    void panAction(PanGestureRecognizer* pan) override;
    void panHideAction(PanGestureRecognizer* pan);
    void dismiss();

    void initUserInfo();
    void didShowUserCenterView();
    void loadData();
    void getMsgCount();
    void getWallet();
    void getHeadIamge();
    void updateShadowOfLeftView(bool on);

    // The page a menu row opens, after the gate; rows outside the menu do nothing.
    void openRow(const IndexPath& indexPath);
    void tapHead();

    ViewController* fatherVC() const { return m_fatherVC; }
    QWidget* contentView() const { return m_contentView; }
    FEPopView* templateA() const { return m_templateA; }
    bool isLogin() const { return m_isLogin; }
    double drawer_speed() const { return m_drawerSpeed; }
    // How far the panel is moved right from its closed place (0 closed, W/2 open).
    int panelOffset() const;

protected:
    void viewDidLoad() override;

private:
    void didSelectRowForFEPopView(FEPopView* view);
    void tapHeadActionForFEPopView(FEPopView* view);
    void placePanel(qreal offset);
    void animatePanel(double duration, qreal offset, bool fadeOut, std::function<void()> completion = {});
    void setDim(qreal alpha);
    void setHostCanScroll(bool canScroll);
    void emptyCounters();
    ViewController* makeRowPage(const IndexPath& indexPath);
    void pushOnHost(ViewController* page);

    QPointer<ViewController> m_fatherVC;
    QPointer<QWidget> m_contentView;
    QPointer<FEPopView> m_templateA;
    QPointer<TapGestureRecognizer> m_tapBackgroundGestureRecognizer;
    QPointer<PanGestureRecognizer> m_panHide;
    bool m_isLogin = false;
    double m_drawerSpeed = 0;
};
