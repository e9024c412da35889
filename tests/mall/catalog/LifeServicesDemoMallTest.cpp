/*
 * Walks through the mall's pages with simulated taps, with a sandbox answering as the server. Each
 * test starts its own sandbox, logs in, pushes a first page on a stack and then takes each
 * following page from the top of that stack, cast to the class it expects. Replies arrive later,
 * so a step polls for the expected state and waits for the progress display to go before the next
 * tap. The first walk also carries basket figures from page to page and compares them.
 */
#include "MerchantFixture.h"
#include "mall/catalog/brands/LSPVPinPaiViewController.h"
#include "mall/catalog/brands/PinPaiCollectionViewCell.h"
#include "mall/catalog/merchant/CS_productDetViewController.h"
#include "mall/catalog/services/LSPVLivingServiceViewController.h"
#include "mall/catalog/services/LivingServiceCollectionViewCell.h"
#include "mall/order/CartChangeGate.h"
#include "platform/ui/views/PageControl.h"
#include "sim/Sandbox.h"

using namespace MerchantTest;

// demo in the sandbox: the life services of 栖木花园 to a laundry's service product and one more
// unit of it into the merchant's basket, which the merchant page then shows too; and the
// recommended brands to a brand's products.
class LifeServicesDemoMallTest final : public QObject {
    Q_OBJECT

    static int items(CollectionView* grid) { return grid->numberOfItemsInSection(0); }
    // A timeout records a failure but returns only from this helper, so the calling test runs on
    // to its next check.
    static void waitQuiet() { QTRY_VERIFY(!ProgressHUD::isVisible()); }
    // The sandbox with demo logged in and 栖木花园 selected.
    static bool startAsDemo(Sandbox& sandbox) {
        QString error;
        // Seeding is tried only once the sandbox has started. The caller wraps the result in
        // QVERIFY, which ends the test before any page is made.
        if (!sandbox.start() ||
            !sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        // The same id, 101, is given to the pages through setVid, so the selected village and the
        // page's village agree.
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        return true;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        registerScenes();
    }

    void livingServicesToABasketInStep() {
        Sandbox sandbox;
        QVERIFY(startAsDemo(sandbox));
        // Declared after the sandbox and therefore destroyed before it: the stack goes while the
        // sandbox still exists.
        Stack stack;
        auto* living = new LSPVLivingServiceViewController;
        living->setVid(QStringLiteral("101"));
        stack.push(living);
        QTRY_COMPARE(living->mTableView()->numberOfRowsInSection(0), 9);
        // No row has been tapped yet, so this one item comes from what the page loads by itself.
        QTRY_COMPARE(items(living->mCollectionView()), 1); // 家政保洁: 安心家政
        waitQuiet();
        tapRow(living->mTableView(), 5); // 搬家搬运: nobody yet
        // The pointer is tested first because the view may not exist yet; later lines use it
        // directly, after this wait has shown it is there.
        QTRY_VERIFY(living->loadFaildView() && living->loadFaildView()->isVisible());
        QCOMPARE(living->loadFaildView()->loadFailTipLabel()->text(), QStringLiteral("即将上线，敬请期待"));
        waitQuiet();
        tapRow(living->mTableView(), 1); // 洗衣洗鞋: 洁衣坊洗衣 and 老街裁缝 (closed for refitting)
        QTRY_COMPARE(items(living->mCollectionView()), 2);
        waitQuiet();
        QVERIFY(!living->loadFaildView()->isVisible());
        // The second of the two items. Its picture is checked by the name kept in the imageName
        // property, not by its pixels.
        auto* tailor = qobject_cast<LivingServiceCollectionViewCell*>(
            living->mCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(1, 0)));
        QCOMPARE(tailor->stopServiceImage()->property("imageName").toString(),
                 QStringLiteral("liveService_stop"));

        Finger::tap(living->mCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
        QTRY_VERIFY(qobject_cast<CS_containerViewController*>(stack.top()));
        auto* merchantPage = qobject_cast<CS_containerViewController*>(stack.top());
        QCOMPARE(merchantPage->storeId().toString(), QStringLiteral("m101"));
        // Until the reply is in, the table may have no sections, and asking for the rows of
        // section 0 would be out of range. The expression gives 0 in that case, and the macro
        // evaluates it again until it reaches 5.
        QTRY_COMPARE(merchantPage->rightTableView()->numberOfSections()
                         ? merchantPage->rightTableView()->numberOfRowsInSection(0)
                         : 0,
                     5);
        waitQuiet();
        QCOMPARE(merchantPage->shopCartView()->badgeView()->textLabel()->text(), QStringLiteral("3"));

        tapRow(merchantPage->rightTableView(), 1); // 羽绒服清洗, one in the basket
        QTRY_VERIFY(qobject_cast<CS_productDetViewController*>(stack.top()));
        auto* product = qobject_cast<CS_productDetViewController*>(stack.top());
        QTRY_COMPARE(product->shangTable()->numberOfRowsInSection(0), 3);
        waitQuiet();
        QCOMPARE(product->pageControl()->numberOfPages(), 2);     // the closing comma makes a second
        QCOMPARE(product->imageViewHeights(), QList<qreal>{375}); // a square picture
        // One of the three pieces in the basket is this product, so a single plus must take this
        // number from 1 to 2 and the badge from 3 to 4.
        QCOMPARE(product->buyNumLable()->text(), QStringLiteral("1"));
        // The basket the page reads as it shows is in: a plus goes only once it is.
        QTRY_VERIFY(CartChangeGate::of(product)->isOpen());
        Finger::tap(product->addBtn());
        QTRY_COMPARE(product->buyNumLable()->text(), QStringLiteral("2"));
        waitQuiet();
        QCOMPARE(product->shopCartView()->badgeView()->textLabel()->text(), QStringLiteral("4"));
        QCOMPARE(product->shopCartView()->totalPriceLabel()->text(), QStringLiteral("￥120.00"));

        // Back on the merchant page the basket agrees, read again from the server's cart.
        Finger::tap(product->navView()->findChild<QPushButton*>("navBackButton"));
        // Compares pointers: the way back must lead to the same merchant page, not to a new one.
        QTRY_COMPARE(stack.top(), merchantPage);
        waitQuiet();
        // This label read 3 when the page was left, so the new number is waited for; the total is
        // then compared at once.
        QTRY_COMPARE(merchantPage->shopCartView()->badgeView()->textLabel()->text(), QStringLiteral("4"));
        QCOMPARE(merchantPage->shopCartView()->totalPriceLabel()->text(), QStringLiteral("￥120.00"));
        // The row tapped earlier, whose own count must now match the 2 shown on the product page.
        auto* row =
            qobject_cast<MenuItemCell*>(merchantPage->rightTableView()->cellForRowAtIndexPath({0, 1}));
        QCOMPARE(row->goodsCountLabel()->text(), QStringLiteral("2"));
    }

    void brandsToAMerchant() {
        Sandbox sandbox;
        QVERIFY(startAsDemo(sandbox));
        Stack stack;
        auto* brands = new LSPVPinPaiViewController;
        brands->setVid(QStringLiteral("101"));
        stack.push(brands);
        QTRY_COMPARE(items(brands->mCollectionView()), 7);
        waitQuiet();
        // With no further page to fetch, the seven items are the whole list.
        QVERIFY(!brands->hasNext());
        auto* bakery = qobject_cast<PinPaiCollectionViewCell*>(
            brands->mCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(3, 0)));
        QCOMPARE(bakery->stopServiceImage()->property("imageName").toString(),
                 QStringLiteral("liveService_rest"));
        Finger::tap(brands->mCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(1, 0)));
        QTRY_VERIFY(qobject_cast<CS_containerViewController*>(stack.top()));
        auto* merchantPage = qobject_cast<CS_containerViewController*>(stack.top());
        QCOMPARE(merchantPage->titleStr(), QStringLiteral("安心家政"));
        // Guarded like the table in the first test: 0 stands in for the row count while there are
        // no sections.
        QTRY_COMPARE(merchantPage->rightTableView()->numberOfSections()
                         ? merchantPage->rightTableView()->numberOfRowsInSection(0)
                         : 0,
                     20);
        waitQuiet();
    }
};

NW_TEST(LifeServicesDemoMallTest)
#include "LifeServicesDemoMallTest.moc"
