#pragma once

#include "LSTabbar.h"
#include "LSTabbarButton.h"
#include "platform/ui/navigation/TabBarController.h"

#include <QPointer>
#include <QString>

class QAbstractButton;
struct Notification;

// The window's root page: a tab bar controller whose own tab bar is hidden and replaced by the app's
// bottom bar (LSTabbar, 70 points high, laid over the controller's view). Each tab is a navigation
// controller with the tab's root page; tab 3 is the smart-home tab, which needs a login and a bound
// house. Other pages select tabs through "tabbarSeletedButton", slide the bar in and out, and read
// the selected button.
//
// The bar is built once: on the first viewWillAppear (the storyboard's way), or at once for a
// controller made with init().
//
// The bar shows over a tab's root page only: the root slides it in as it appears and out as a page
// is pushed over it (LSBaseViewController), and a tab selected while its stack shows a page above
// its root comes without it (unless that page brings it as it appears).
//
// The pages on the tabs' stacks belong to the account they were opened for: when another account
// logs in ("LoginOk" with another user id than the last one logged in), every tab goes back to its
// root page, so the new account starts there and not on the former one's pages.
class LSTabBarViewController : public TabBarController {
    Q_OBJECT
public:
    static constexpr int kButtonTagBase = 9320;
    static constexpr int kSmartHomeTag = kButtonTagBase + 3;
    static constexpr int kBadgeX = 50;
    static constexpr int kBadgeY = 9;
    static constexpr double kToastSeconds = 0.75;

    // The storyboard's initialiser: the bar comes with the first appearance.
    explicit LSTabBarViewController(QObject* parent = nullptr);
    ~LSTabBarViewController() override;
    // A controller made in code: the bar is built at once.
    static LSTabBarViewController* init(QObject* parent = nullptr);

    LSTabbar* tabbarView() const { return m_tabbarView; }
    LSTabbarButton* selectedButton() const { return m_selectedButton; }

    void initButtons();
    // Selects the button's tab (see selectTab for the variant that remembers the previous one).
    void clickSeg(QAbstractButton* button);
    // Observer of "tabbarSeletedButton": the object is the tab index; no smart-home gate.
    void changeSeleted(const Notification& notification);
    // Selects the button's tab and keeps the previous index in the app delegate's preSelectedIndex.
    void selectTab(QAbstractButton* button);

    // The door button's badge: add the notification's number, clear it, or set it.
    void changeCartBadge(const Notification& notification);
    void removeBadge(const Notification& notification);
    void refus(const Notification& notification);
    // Slides the bar out to the left of the screen over `duration` seconds, taking it over from a
    // slide in that may still run.
    void slideBottomBarAway(double duration);

    // Places the badge and stores its text as the app's cart count.
    void setBadgeOrigin();
    void clickCenter(QAbstractButton* button);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void gateSmartHome(QAbstractButton* button);
    // Observer of "LoginOk".
    void loggedIn();
    LSTabbarButton* buttonWithTag(int tag) const;
    // Selects the tab; the bar goes when its stack shows a page above its root.
    void selectIndex(int index);
    void setBadgeText(const QString& text);

    QPointer<LSTabbar> m_tabbarView;
    QPointer<LSTabbarButton> m_selectedButton;
    QString m_pagesForUser; // the user id of the account last logged in; "" before any
};
