#include "app/AppScenes.h"
#include "mall/home/LSAdViewController.h"
#include "mall/home/LSPVTryViewController.h"
#include "mall/home/LSShopGoodsViewController.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/WebView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Image.h"
#include "shell/LSTabBarViewController.h"
#include "shell/PVAppDelegate.h"
#include "sim/Sandbox.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// The mall tab of the demo account against the sandbox: 栖木花园's adverts fill the banner and
// the tiles; a banner advert opens its web page, whose "回到商城" button brings back the mall tab.
class MallAdvertDemoTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // The pictures' and pages' time-outs run at this rate too: at 5 they still outlast a
        // loaded machine.
        Timer::setRate(5);
    }

    void bannerPageBackToMall() {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
        PVAppDelegate::shared()->setTabbarcontrollerAsRoot();
        TabBarController* tabs = PVAppDelegate::shared()->tabbarVC();
        QCOMPARE(tabs->selectedIndex(), 1);
        NavigationController* nav = PVAppDelegate::shared()->selectedNavigationController();
        auto* mall = qobject_cast<LSShopGoodsViewController*>(nav->viewControllers().first());
        QVERIFY(mall);

        // Two banner adverts make four turning pages; the tiles get their pictures.
        BannerCarousel* banner = mall->adImageScrollView();
        QTRY_COMPARE(banner->totalPages(), 4);
        QVERIFY(banner->timer());
        const QImage groupBuy = Image::named(QStringLiteral("Mall_tuanGouMoren")).toImage();
        QTRY_VERIFY_WITH_TIMEOUT(mall->tileImages().first()->pixmap().toImage() != groupBuy, 15000);
        QCOMPARE(mall->tryTitle(), QStringLiteral("幸运大转盘"));

        banner->stopTimer();
        while (banner->currentPageIndex() != 0)
            banner->turnToNextPage();
        QTest::mouseClick(banner, Qt::LeftButton, Qt::NoModifier, banner->rect().center());
        auto* page = qobject_cast<LSAdViewController*>(nav->topViewController());
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("春日邻里市集"));
        QTRY_VERIFY_WITH_TIMEOUT(page->webView()->plainText().contains(QStringLiteral("回到商城")),
                                 TestSupport::kWebPageWaitMs);

        // The resident presses "回到商城".
        page->webView()->loadRequest(QUrl(page->webView()->url().toString() + "?press=pvcsText"));
        QTRY_COMPARE_WITH_TIMEOUT(nav->viewControllers().size(), 1, 15000);
        QCOMPARE(tabs->selectedIndex(), 1);

        // 试试手气 shows its notice and keeps the try link (tapped once the mall has come back).
        QVERIFY(TestSupport::waitUntilStill(mall->view()));
        mall->view()->findChild<QPushButton*>(QStringLiteral("entryButton12603"))->click();
        auto* tryPage = qobject_cast<LSPVTryViewController*>(nav->topViewController());
        QVERIFY(tryPage);
        QVERIFY(tryPage->stringUrl().endsWith(QStringLiteral("/ad/lucky.html")));
    }
};

NW_TEST(MallAdvertDemoTest)
#include "MallAdvertDemoTest.moc"
