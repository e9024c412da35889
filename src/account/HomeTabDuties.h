#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class ViewController;
struct Notification;

// The start-up and account duties of the app that the home tab's page carries, being the one page
// that is always loaded. The page makes one for its life (the page is its parent) and calls its
// steps at their places in its own load and appearance; the object observes "LoginOut", "LoginOk"
// and "RegistOK" (in this order, from its making on, while the page lives) and tells the page what
// concerns the page's own state through its signals, before it does its own part.
//
// - The first-launch guide, once per version (customSetupStartVC); the appearance steps it makes
//   the page skip follow when the page comes on screen again, or when the guide closes while the
//   page is already on screen (guideClosed).
// - The village check: the village picker in its home-page mode while no village is selected.
// - The push tags and alias of the logged-in user.
// - After a login ("LoginOk" with the app's one-shot loginFlag) the door lists of every bound
//   village; after a registration ("RegistOK") the way to binding a house; on "LoginOut" the
//   stored login state reset (LogoutCleanUp).
// - At the page's load: the tab bar's control 21210 marked, local notifications and the icon badge
//   cleared, and the contacts refresh of the estate's doors.
class HomeTabDuties final : public QObject {
    Q_OBJECT
public:
    static constexpr int kTabBarMarkTag = 21210;
    static inline const QString kPushAliasPrefix = QStringLiteral("A_");

    explicit HomeTabDuties(ViewController* page);

    // The push tags for an alias: that one text.
    static QSet<QString> get_mobile_tags(const QString& alias);

    // At load. The tab bar's layout may hold a control tagged 21210, which the home page shows
    // selected.
    void markTabBar();
    // No reminder of an earlier run stays, and the icon's badge is cleared.
    void clearReminders();
    // The estate's intercom numbers into the contacts, from a background queue.
    void refreshContacts();

    // At each appearance, first: when "LoginMsg" differs from the app's short version, stores the
    // version there and presents the guide (PVFirstViewController), not animated; true then, and
    // the rest of the appearance waits. False: the appearance goes on.
    bool customSetupStartVC();
    void showCustomIntro();
    // Every service of the home tab works for a selected village: the picker until there is one.
    void checkVillage();
    // Pushes the village picker in its home-page mode ("firstVC") with a callback that does nothing.
    void toChangeResidentialVC();
    // The push service addresses the logged-in user by "A_" and the user name.
    void registerPushTags();

    // Observer of "LoginOut": the page first (loggedOut), then the stored login state
    // (LogoutCleanUp) with no door-list fetch on record ("didGetDeviceMess" an empty dictionary).
    void loginOut(const Notification& notification);
    // Observer of "LoginOk": only when the app delegate's loginFlag is set, clears it, tells the
    // page (loggedIn) and asks quietly for the doors of each distinct bound village, storing each
    // code-200 answer as that village's door rows.
    void loginOk(const Notification& notification);
    // Observer of "RegistOK": with a selected village the bind page, else the village picker in
    // its binding mode, pushed on the page's navigation controller.
    void registerSucess(const Notification& notification);

Q_SIGNALS:
    // "LoginOut" came: the page resets its title and its login state.
    void loggedOut();
    // A login went through: the page marks itself logged in and reloads its data.
    void loggedIn();
    // The guide closed while the page stayed on screen: the appearance steps it skipped are due.
    void guideClosed();

private:
    void loadDoorLists();

    QPointer<ViewController> m_page;
    // The guide was presented and the appearance steps it skipped have not run yet.
    bool m_guideShowing = false;
};
