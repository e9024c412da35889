#pragma once

#include "LSTabBarViewController.h"
#include "platform/Window.h"

#include <QObject>
#include <QPointer>

// The application object: the app-wide state that pages of every service read and set. One for
// the process (shared()); pages reach it through their base page's getAppDelegate().
//
// It holds the window and the root tab bar. The launch puts the "TableBar" scene of "Main" into
// the window (setTabbarcontrollerAsRoot) after setting the app-wide navigation-bar look.
class PVAppDelegate : public QObject {
    Q_OBJECT
public:
    PVAppDelegate();
    ~PVAppDelegate() override;

    static PVAppDelegate* shared();

    // The app's window; the delegate owns one it made itself.
    Window* window() const { return m_window; }
    void setWindow(Window* window);

    LSTabBarViewController* tabbarVC() const { return m_tabbarVC; }
    void setTabbarVC(LSTabBarViewController* tabbarVC) { m_tabbarVC = tabbarVC; }

    // The tab index before the last tab change made through the tab bar's selectTab.
    int preSelectedIndex() const { return m_preSelectedIndex; }
    void setPreSelectedIndex(int index) { m_preSelectedIndex = index; }

    // Makes the window when there is none, puts a new root tab bar into it (its background
    // 248/255 grey, tab 1 selected) and shows the window as the key window.
    void setTabbarcontrollerAsRoot();

    // The navigation-bar look of the whole app: translucent, white tint, amber bar, dark bold
    // title of size 16.
    static void applyNavigationBarAppearance();

private:
    QPointer<Window> m_window;
    bool m_ownsWindow = false;
    QPointer<LSTabBarViewController> m_tabbarVC;
    int m_preSelectedIndex = 0;
};
