#include "app/AppScenes.h"
#include "door/PVSavePhoneNumHelper.h"
#include "mall/home/AutoShowView.h"
#include "mall/home/LSViewController.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/lists/BannerCarousel.h"
#include "platform/ui/lists/PagedFlowView.h"
#include "platform/ui/views/Window.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "sim/Sandbox.h"
#include "sim/http/SimHttpServer.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

// The home tab against the sandbox: the demo account in 栖木花园 sees the village's adverts, its
// recommended merchants and its cart count.
class HomeDemoMallTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void demoSeesTheVillagesMall() {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
        QVariantList badges;
        NotificationCenter::defaultCenter()->addObserver(
            this, NotificationNames::RefuBadge, [&badges](const Notification& n) { badges << n.object; });
        // The home page's contacts refresh writes 栖木花园's doors twice (one village): it ends
        // before the test does.
        QSignalSpy contacts(PVSavePhoneNumHelper::share(), &PVSavePhoneNumHelper::writeEnded);
        auto* window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        auto* page = new LSViewController;
        window->setRootViewController(new MLNavigationController(page));
        window->show();

        // Two adverts: four pages, two dots; their pictures come from the image server.
        BannerCarousel* banner = page->adImageScrollView();
        QTRY_COMPARE(banner->totalPages(), 4);
        QCOMPARE(banner->numberOfDots(), 2);
        QCOMPARE(page->images().first().contentName, QStringLiteral("春日邻里市集"));
        auto* first = qobject_cast<QLabel*>(banner->pageView(0));
        QTRY_COMPARE(first->pixmap().size(),
                     QSize(640, 306)); // the advert picture, no longer the placeholder

        // Six of the village's merchants, by name.
        QTRY_VERIFY(page->pinPaiShowView());
        QTRY_COMPARE(page->pinPaiShowView()->pageFlowView()->numberOfPages(), 6);
        QCOMPARE(page->pinPaiShowView()->indicateLabel()->text(), QStringLiteral("洁衣坊洗衣"));

        // demo's cart in 栖木花园 holds five pieces.
        QTRY_COMPARE(badges, QVariantList{5});
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum),
                 QStringLiteral("5"));
        NotificationCenter::defaultCenter()->removeObserver(this);
        QTRY_COMPARE(contacts.count(), 2);
        PVSavePhoneNumHelper::share()->waitForQueuedWrites();
        delete window;
    }

    // Another village chosen: until its own answers come the page shows none of 栖木花园's adverts
    // and merchants (a tap would open them under 竹溪苑's title), then 竹溪苑's.
    void anotherVillageShowsNoneOfTheFirst() {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
        QSignalSpy contacts(PVSavePhoneNumHelper::share(), &PVSavePhoneNumHelper::writeEnded);
        auto* window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        auto* page = new LSViewController;
        window->setRootViewController(new MLNavigationController(page));
        window->show();
        BannerCarousel* banner = page->adImageScrollView();
        QTRY_COMPARE(banner->totalPages(), 4);
        QCOMPARE(page->images().first().contentName, QStringLiteral("春日邻里市集"));
        QTRY_VERIFY(page->pinPaiShowView());
        QCOMPARE(page->pinPaiShowView()->indicateLabel()->text(), QStringLiteral("洁衣坊洗衣"));
        QTRY_COMPARE(contacts.count(), 2);

        // 竹溪苑 chosen as the village picker chooses it; the mall's answers for it are held.
        SimHttpServer* mall = sandbox.server(EndpointTable::Server::MallApi);
        mall->setHoldingAnswers(true);
        const qsizetype before = mall->requests().size();
        UserInfoHelper::share()->saveSelectVillageDic({{QStringLiteral("vid"), QStringLiteral("102")},
                                                       {QStringLiteral("des"), QStringLiteral("竹溪苑")}});
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        // The adverts and the merchants asked for 竹溪苑 (the cart count too).
        QTRY_VERIFY(mall->requests().size() - before >= 2);
        QVERIFY(page->images().isEmpty());
        QCOMPARE(banner->totalPages(), 1);
        // Nothing of 栖木花园 left to open: no advert record, no merchant band.
        QVERIFY(!page->pinPaiShowView());

        mall->setHoldingAnswers(false);
        QVERIFY(mall->releaseHeld() >= 2);
        QTRY_VERIFY(!page->images().isEmpty());
        QCOMPARE(page->images().first().contentName, QStringLiteral("家政保洁首单8折"));
        PVSavePhoneNumHelper::share()->waitForQueuedWrites();
        delete window;
    }
};

NW_TEST(HomeDemoMallTest)
#include "HomeDemoMallTest.moc"
