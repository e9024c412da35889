#include "DemoScenes.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/BannerCarousel.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/ScrollView.h"
#include "shell/LSTabBarViewController.h"
#include "sim/Sandbox.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QTest>

namespace PullDownDemo {

using namespace AppActivity;

// The app as demo left it, against the demo world, once for the test class.
struct DemoApp {
    Sandbox sandbox;
    AppDelegate* delegate = nullptr;
    QString error;
};

DemoApp* demoApp() {
    static DemoApp* app = nullptr;
    if (!app) {
        app = new DemoApp;
        app->delegate = DemoScenes::launchAsDemo(app->sandbox, &app->error);
    }
    return app;
}

// The adverts' requests the mall API server got so far.
qsizetype advertRequests(Sandbox& sandbox) {
    qsizetype count = 0;
    for (const SimRequest& request : sandbox.server(EndpointTable::Server::MallApi)->requests())
        if (request.path.endsWith(QLatin1String("advertisements"))) ++count;
    return count;
}

} // namespace PullDownDemo

// The home and mall tabs as demo: a finger that lands on the banner at the top and pulls the page
// down 210 points over 0.4 s reloads it every time, and the control ends at the first answer (1.5
// s later at the latest), the page back at its top, as a pull from anywhere else does.
class PullDownDemoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshState();
        Timer::setRate(10);
        PullDownDemo::DemoApp* app = PullDownDemo::demoApp();
        QVERIFY2(app->delegate, qPrintable(app->error));
    }

    void aPullFromTheBannerReloads_data() {
        QTest::addColumn<int>("tab");
        QTest::newRow("首页") << 0;
        QTest::newRow("商城") << 1;
    }
    void aPullFromTheBannerReloads() {
        QFETCH(int, tab);
        PullDownDemo::DemoApp* app = PullDownDemo::demoApp();
        QVERIFY2(app->delegate, qPrintable(app->error));
        LSTabBarViewController* tabs = app->delegate->tabbarVC();
        QVERIFY(tabs);
        tabs->setSelectedIndex(tab);
        QWidget* window = app->delegate->window();
        QVERIFY(AppActivity::runUntil([&] { return ProgressHUD::kind() == ProgressHUD::Kind::Hidden; }, AppActivity::kSettleMs));
        ViewController* root = tabs->selectedViewController();
        QVERIFY(root);
        BannerCarousel* banner = nullptr;
        for (BannerCarousel* each : root->view()->findChildren<BannerCarousel*>(QStringLiteral("adImageScrollView")))
            if (each->isVisible()) banner = each;
        QVERIFY(banner);
        ScrollView* page = nullptr;
        for (QWidget* w = banner->parentWidget(); w && !page; w = w->parentWidget())
            if (auto* scroll = qobject_cast<ScrollView*>(w); scroll && scroll->refreshHeader()) page = scroll;
        QVERIFY(page);
        RefreshHeader* header = page->refreshHeader();
        for (int pull = 0; pull < 3; ++pull) {
            QVERIFY(TestSupport::waitUntilStill(window));
            const qsizetype asked = PullDownDemo::advertRequests(app->sandbox);
            const QPoint from = banner->mapTo(window, banner->rect().center());
            TestSupport::fingerPull(window->windowHandle(), from, from + QPoint(0, 210), 0.4);
            QVERIFY2(header->isRefreshing(), qPrintable(QStringLiteral("pull %1: the header shows \"%2\"")
                                                            .arg(pull + 1)
                                                            .arg(header->stateText())));
            QVERIFY2(AppActivity::runUntil([&] { return PullDownDemo::advertRequests(app->sandbox) > asked; },
                                           AppActivity::kSettleMs),
                     "nothing was asked");
            bool late = false;
            QObject deadline;
            Timer::after(1.5 + 0.3, &deadline, [&late] { late = true; });
            AppActivity::runUntil([&] { return late || !header->isRefreshing(); }, AppActivity::kSettleMs);
            QVERIFY2(!header->isRefreshing(), "the control did not end after 1.5 s");
            QVERIFY2(AppActivity::runUntil(
                         [&] {
                             return !page->isDragging() && page->contentOffset().y() == page->minimumContentOffset().y();
                         },
                         AppActivity::kSettleMs),
                     "the page did not spring back to its top");
        }
    }
};

NW_TEST(PullDownDemoTest)
#include "PullDownDemoTest.moc"
