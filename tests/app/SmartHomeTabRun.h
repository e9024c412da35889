#pragma once

#include "LaunchFixture.h"
#include "account/PVUserInfoTVC.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/Storyboard.h"
#include "store/UserDefaultsKeys.h"

#include <QTest>

namespace LaunchTest {

// One run of the app in which accounts log in and out through its pages, with the smart-home tab.
struct AccountRun {
    AppDelegate* delegate;

    // Logs in on the login page and waits until the link choice the login started has its answer
    // ("isAPExist"; guest, without a house, has none) and nothing covers the window.
    void logIn(const QString& name, const QString& apExists) const {
        logInThroughThePage(delegate, name);
        QTRY_COMPARE_WITH_TIMEOUT(defaultsText(UserDefaultsKeys::IsAPExist), apExists, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), 5000);
    }
    // Opens the smart-home tab and waits until it shows a page and nothing covers it.
    void openTab() const {
        QVERIFY(tapTab(delegate, LSTabBarViewController::kSmartHomeTag));
        QTRY_VERIFY(selectedNav(delegate) && selectedNav(delegate)->topViewController());
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }
    // The class of the page on top of the selected tab's stack.
    QString shown() const {
        return QString::fromLatin1(selectedNav(delegate)->topViewController()->metaObject()->className());
    }
    // 切换账号 on the profile page, opened from the smart-home tab's drawer: it logs out, shows the
    // login page and takes the tab's stack back to its root.
    void switchAccount() const {
        auto* profile = qobject_cast<PVUserInfoTVC*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("UserInfoTVC")));
        QVERIFY(profile);
        selectedNav(delegate)->pushViewController(profile, false);
        QTRY_VERIFY(profile->isViewLoaded());
        profile->loginOut(nullptr);
        QTRY_VERIFY(!selectedNav(delegate)->viewControllers().contains(profile));
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }
};

} // namespace LaunchTest
