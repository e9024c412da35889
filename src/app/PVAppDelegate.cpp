/*
 * Keeps the app's window and its root tab bar, and sets the navigation-bar look. The window is
 * either handed in through setWindow or made on demand by setTabbarcontrollerAsRoot, and
 * m_ownsWindow records which, so that only a window made here is deleted here.
 */
#include "PVAppDelegate.h"

#include "LSTabBarViewController.h"
#include "platform/Animation.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationBarAppearance.h"
#include "platform/Singleton.h"
#include "platform/Storyboard.h"
#include "platform/Window.h"

PVAppDelegate::PVAppDelegate() = default;

PVAppDelegate::~PVAppDelegate() {
    if (m_ownsWindow) delete m_window.data();
}

PVAppDelegate* PVAppDelegate::shared() {
    return Singleton<PVAppDelegate>::instance();
}

void PVAppDelegate::setWindow(Window* window) {
    // Setting the same window again must change nothing: going on would delete an owned window and
    // then store the dead pointer.
    if (m_window == window) return;
    if (m_ownsWindow) delete m_window.data();
    m_window = window;
    m_ownsWindow = false;
}

void PVAppDelegate::setTabbarcontrollerAsRoot() {
    if (!m_window) {
        m_window = new Window;
        m_ownsWindow = true;
    }
    auto* tabbar = qobject_cast<LSTabBarViewController*>(
        Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("TableBar")));
    if (!tabbar) {
        Log::write(
            QStringLiteral("setTabbarcontrollerAsRoot: the \"TableBar\" scene of \"Main\" made no tab bar"));
        // The former root and m_tabbarVC stay as they were; a window made just above is kept, but
        // not shown.
        return;
    }
    m_tabbarVC = tabbar;
    Animation::setBackgroundColor(tabbar->view(), QColor(248, 248, 248));
    tabbar->setSelectedIndex(1);
    m_window->setRootViewController(tabbar);
    m_window->makeKeyAndVisible();
}

void PVAppDelegate::applyNavigationBarAppearance() {
    NavigationBarAppearance* look = NavigationBar::appearance();
    look->setTranslucent(true);
    look->setTintColor(Qt::white);
    look->setBarTintColor(QColor::fromRgbF(1.0f, 0.753f, 0.0f, 1.0f));
    look->setTitleColor(QColor::fromRgbF(0.188f, 0.125f, 0.11f, 1.0f));
    QFont title = Font::systemFontOfSize(16);
    title.setBold(true);
    look->setTitleFont(title);
}
