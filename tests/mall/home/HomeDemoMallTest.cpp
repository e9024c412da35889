#include "app/AppScenes.h"
#include "door/PVSavePhoneNumHelper.h"
#include "mall/MallRequestsSettled.h"
#include "mall/home/AutoShowView.h"
#include "mall/home/LSViewController.h"
#include "mall/home/LS_Home_JuHuaSuanControllerViewController.h"
#include "mall/order/LSCartButton.h"
#include "mall/order/LSCartCount.h"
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
#include "sim/mall/MallApiServerSim.h"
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

    // The sandbox started, demo logged in, the home tab in a window and its first answers shown:
    // 栖木花园's adverts, merchants, flash-sale panel and cart count (the contacts refresh done).
    struct Home {
        Sandbox sandbox;
        Window* window = nullptr;
        LSViewController* page = nullptr;
        QPointer<LS_Home_JuHuaSuanControllerViewController> panel;
        ~Home() {
            PVSavePhoneNumHelper::share()->waitForQueuedWrites();
            delete window;
        }
        bool open() {
            static const bool registered = (registerAllScenes(), true);
            Q_UNUSED(registered);
            QString error;
            if (!sandbox.start() ||
                !sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error))
                return false;
            UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                            UserDefaultsKeys::LoginMsg);
            QSignalSpy contacts(PVSavePhoneNumHelper::share(), &PVSavePhoneNumHelper::writeEnded);
            window = new Window;
            PVAppDelegate::shared()->setWindow(window);
            page = new LSViewController;
            window->setRootViewController(new MLNavigationController(page));
            window->show();
            return QTest::qWaitFor([this, &contacts] {
                panel = page->findChild<LS_Home_JuHuaSuanControllerViewController*>();
                return page->adImageScrollView()->totalPages() == 4 && page->pinPaiShowView() && panel &&
                       !panel->dataArrForHaoTuan().isEmpty() && contacts.count() == 2 &&
                       LSCartCount::stored() == 5;
            });
        }
        SimHttpServer* mall() { return sandbox.server(EndpointTable::Server::MallApi); }
        QStringList panelProducts() const {
            QStringList names;
            for (const QVariant& row : panel->dataArrForHaoTuan())
                names << row.toMap().value(QStringLiteral("activitiesProductName")).toString();
            return names;
        }
    };

    static void chooseZhuxi() {
        UserInfoHelper::share()->saveSelectVillageDic({{QStringLiteral("vid"), QStringLiteral("102")},
                                                       {QStringLiteral("des"), QStringLiteral("竹溪苑")}});
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
    }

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

    // A login that keeps the village (切换账号 from demo to family, both of 栖木花园): the banner,
    // the merchants and the flash-sale panel are the village's and stay as they are, with no
    // pull-down; the cart count is read for family.
    void aLoginKeepingTheVillageKeepsItsMall() {
        Home home;
        QVERIFY(home.open());
        QString error;
        QVERIFY2(home.sandbox.seedLoggedInUser(QStringLiteral("family"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        QCOMPARE(UserInfoHelper::share()->getSelectVillageId(), QStringLiteral("101"));
        PVAppDelegate::shared()->setLoginFlag(true);
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        QCOMPARE(home.page->images().value(0).contentName, QStringLiteral("春日邻里市集"));
        QCOMPARE(home.page->adImageScrollView()->totalPages(), 4);
        QVERIFY(home.page->pinPaiShowView());
        QCOMPARE(home.page->pinPaiShowView()->indicateLabel()->text(), QStringLiteral("洁衣坊洗衣"));
        QVERIFY(home.panelProducts().contains(QStringLiteral("红富士苹果")));
        // family's cart in 栖木花园 holds one piece.
        QTRY_COMPARE(LSCartCount::stored(), 1);
    }

    // The flash-sale panel inside the home tab: at another village none of 栖木花园's products stays
    // (a tap would open it over 竹溪苑's cart) while 竹溪苑's are asked; then 竹溪苑's show.
    void thePanelShowsNothingOfTheVillageLeft() {
        Home home;
        QVERIFY(home.open());
        QVERIFY(home.panelProducts().contains(QStringLiteral("红富士苹果")));
        home.mall()->setHoldingAnswers(true);
        chooseZhuxi();
        QVERIFY(home.panel->dataArrForHaoTuan().isEmpty());
        QCOMPARE(home.panel->tableView()->numberOfRowsInSection(0), 0);
        home.mall()->setHoldingAnswers(false);
        home.mall()->releaseHeld();
        QTRY_VERIFY(home.panelProducts().contains(QStringLiteral("海南香蕉")));
        QVERIFY(!home.panelProducts().contains(QStringLiteral("红富士苹果")));
    }

    // The cart count is the account's in the village: at another village, or another account, no
    // cart button shows the count of the one left, while the new count is asked, nor once that
    // query is refused.
    void badgesShowNoCountOfTheChoiceLeft_data() {
        QTest::addColumn<bool>("anotherAccount");
        QTest::newRow("another village") << false;
        QTest::newRow("another account") << true;
    }
    void badgesShowNoCountOfTheChoiceLeft() {
        QFETCH(bool, anotherAccount);
        Home home;
        QVERIFY(home.open());
        auto* button = new LSCartButton(home.page->view());
        QCOMPARE(button->badgeValue(), QStringLiteral("5"));
        QVariantList badges;
        NotificationCenter::defaultCenter()->addObserver(
            this, NotificationNames::RefuBadge, [&badges](const Notification& n) { badges << n.object; });
        auto* mall = static_cast<MallApiServerSim*>(home.mall());
        mall->script("POST", mall->fullPath(LSCartCount::kQueryPath),
                     SimResponse::json(mall->messageEnvelope(300, QStringLiteral("忙"))));
        mall->setHoldingAnswers(true);
        const qsizetype asked = mall->requests(mall->fullPath(LSCartCount::kQueryPath)).size();
        if (anotherAccount) {
            QString error;
            QVERIFY2(
                home.sandbox.seedLoggedInUser(QStringLiteral("family"), QStringLiteral("123456"), &error),
                qPrintable(error));
            PVAppDelegate::shared()->setLoginFlag(true);
            NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        } else {
            chooseZhuxi();
        }
        QCOMPARE(button->badgeValue(), QStringLiteral("0"));
        QCOMPARE(LSCartCount::stored(), 0);
        QTRY_VERIFY(mall->requests(mall->fullPath(LSCartCount::kQueryPath)).size() > asked);
        const qsizetype announced = badges.size();
        mall->setHoldingAnswers(false);
        mall->releaseHeld();
        QTRY_VERIFY(badges.size() > announced);
        QVERIFY(mallRequestsSettled());
        QCOMPARE(button->badgeValue(), QStringLiteral("0"));
        QVERIFY(!badges.contains(5));
        NotificationCenter::defaultCenter()->removeObserver(this);
    }
};

NW_TEST(HomeDemoMallTest)
#include "HomeDemoMallTest.moc"
