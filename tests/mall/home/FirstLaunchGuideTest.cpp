/*
 * Checks that the home page presents the guide for a version not yet on record, and which nib and
 * page size the guide takes on each screen. VersionedHome sets the bundle's version, then builds
 * and shows the window; the guide is looked up straight after, without waiting. The version one
 * home stores is what the next one meets, so successive homes within a test act as relaunches.
 */
#include "app/AppScenes.h"
#include "mall/home/LSViewController.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "shell/AppInfo.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "shell/PVFirstViewController.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>

namespace {
// The home tab's page in the app's window, with a village chosen; the app at `version`.
struct VersionedHome {
    Window* window;
    LSViewController* page;

    explicit VersionedHome(const QString& version) {
        // A static initialiser runs once per process, so the scenes are registered a single time
        // however many homes are built.
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        // Set before the window is shown, because the page decides about the guide as it appears.
        Bundle::mainBundle()->setInfoDictionaryValue(QLatin1String(Bundle::ShortVersionStringKey), version);
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
        window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        page = new LSViewController;
        window->setRootViewController(new MLNavigationController(page));
        window->show();
    }
    ~VersionedHome() { delete window; }
    // A copy would delete the same window a second time.
    VersionedHome(const VersionedHome&) = delete;
    VersionedHome& operator=(const VersionedHome&) = delete;

    // Null when nothing is presented, and also when something other than the guide is.
    PVFirstViewController* guide() const {
        return qobject_cast<PVFirstViewController*>(page->presentedViewController());
    }
};

// Whatever the key's name suggests, the text under LoginMsg is the app version.
QString storedVersion() {
    return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::LoginMsg);
}
} // namespace

class FirstLaunchGuideTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void shownOncePerVersion() {
        {
            VersionedHome home(AppInfo::kShortVersion);
            PVFirstViewController* guide = home.guide();
            QVERIFY(guide);
            // The version is on record while the guide is still open, before its button is
            // pressed.
            QCOMPARE(storedVersion(), AppInfo::kShortVersion);
            ScrollView* pages = guide->pageScroll();
            QVERIFY(pages->isPagingEnabled());
            QVERIFY(!pages->showsHorizontalScrollIndicator());
            QVERIFY(!pages->showsVerticalScrollIndicator());
            // Three pages side by side, each as large as the 375 by 667 screen: 1125 wide in all.
            QCOMPARE(pages->contentSize(), QSizeF(3 * 375, 667));
            QTest::mouseClick(guide->gotoMainViewBtn(), Qt::LeftButton);
            QVERIFY(!home.page->presentedViewController()); // gone at once, not animated
            QVERIFY(home.page->view()->isVisible());
        }
        {
            VersionedHome again(AppInfo::kShortVersion); // relaunched, same version
            QVERIFY(!again.guide());
        }
        VersionedHome updated(QStringLiteral("3.1.0"));
        QVERIFY(updated.guide());
        QCOMPARE(storedVersion(), QStringLiteral("3.1.0"));
    }

    void nibByScreenHeight_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("nib");
        // Only the 480 high screen takes the 4s nib; 568 and 667 share the other.
        QTest::newRow("480 high") << Screen::kProfile320x480 << PVFirstViewController::kNibName4s;
        QTest::newRow("568 high") << Screen::kProfile320x568 << PVFirstViewController::kNibName;
        QTest::newRow("667 high") << Screen::kProfile375x667 << PVFirstViewController::kNibName;
    }
    void nibByScreenHeight() {
        QFETCH(QSize, screen);
        QFETCH(QString, nib);
        // The profile comes first, since both the nib name and the guide's layout follow from it.
        Screen::setProfile(screen);
        QCOMPARE(PVFirstViewController::nibNameForScreen(), nib);
        VersionedHome home(AppInfo::kShortVersion);
        QVERIFY(home.guide());
        QCOMPARE(home.guide()->pageScroll()->size(), screen);
    }
};

NW_TEST(FirstLaunchGuideTest)
#include "FirstLaunchGuideTest.moc"
