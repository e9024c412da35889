/*
 * Walks through the mall tab the way a resident would, against the sandbox's own data instead of
 * scripted replies. One test logs the demo user in and follows a product tile and a category tile,
 * the other goes from the category button down to a product list. The expected counts, names and
 * ids are those of the sandbox data and have to change with it. Both tests start the sandbox and
 * save the village first and show the window last, because the page starts loading once it is
 * shown.
 */
#include "app/AppScenes.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/catalog/types/PVMallTypeCollectionCell.h"
#include "mall/catalog/types/PVMallTypeVC.h"
#include "mall/home/LSShopGoodsViewController.h"
#include "mall/home/LSTemplateViewA.h"
#include "mall/home/LSTemplateViewC.h"
#include "mall/home/LSTemplateViewE.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Window.h"
#include "shell/LSRequestObj.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "sim/Sandbox.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"
#include "ui/LSTapView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// The mall tab against the sandbox: the demo account in 栖木花园 sees the village's templates
// (the one of an unknown number left out) and its suggested products, and the tiles open their
// targets.
class MallHomeDemoTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void demoSeesTheVillagesMallHome() {
        // The comma expression makes the call the static's initialiser, so it runs the first time
        // this function is reached. The other test has a static of its own, so registerAllScenes()
        // can run more than once in a process.
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        // The seeding reports its reason through `error`, which QVERIFY2 prints if it fails.
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        // The village is stored directly, which stands in for choosing it on screen. Its vid
        // decides whose templates and products the page asks for.
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
        auto* window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        auto* page = new LSShopGoodsViewController;
        window->setRootViewController(new MLNavigationController(page));
        window->show();

        QTRY_COMPARE(page->templateViews().size(), 3);
        const QList<QWidget*> views = page->templateViews();
        // The order of the stack matters here: the tile places used further down belong to the
        // middle view, the A template.
        QVERIFY(qobject_cast<LSTemplateViewE*>(views.at(0)));
        auto* market = qobject_cast<LSTemplateViewA*>(views.at(1));
        QVERIFY(market);
        QVERIFY(qobject_cast<LSTemplateViewC*>(views.at(2)));
        QCOMPARE(market->titleLabel()->text(), QStringLiteral("社区超市"));
        // Places are looked up by a string key, "2" and not 2.
        QCOMPARE(market->place("2")->nameLabel->text(), QStringLiteral("乳品粮油"));
        QTRY_COMPARE(page->datas().size(), 5);
        // The grid is waited for separately, since it may take over the products later than
        // datas() does.
        QTRY_COMPARE(page->collectionView()->numberOfItemsInSection(0), 5);
        // The tile pictures come from the image server.
        const QSize placeholder = Image::named(market->place("1")->placeholder).size();
        QTRY_VERIFY(market->place("1")->pictureView->pixmap().size() != placeholder);

        // A DETAIL tile opens the product page of its product.
        page->scroller()->scrollRectToVisible(market->geometry().translated(page->tempContentView()->pos()),
                                              false);
        // The tile must be on screen for the tap, hence the scrolling before it. The view's
        // rectangle is relative to tempContentView and is moved by that view's position to fit the
        // scroller.
        Finger::tap(market->place("1")->tapView);
        NavigationController* nav = page->navigationController();
        QTRY_VERIFY(qobject_cast<LSShopViewController*>(nav->topViewController()));
        QCOMPARE(qobject_cast<LSShopViewController*>(nav->topViewController())->productId(),
                 QVariant("p1001"));
        nav->popViewControllerAnimated(false);
        // The home has to be on top again before the next tap, as that tap goes to one of its own
        // tiles.
        QTRY_VERIFY(nav->topViewController() == page);

        // A CATEGORY tile opens the product list of its type, titled with the tile's name.
        Finger::tap(market->place("2")->tapView);
        QTRY_VERIFY(qobject_cast<LSSecondViewController*>(nav->topViewController()));
        QCOMPARE(nav->topViewController()->title(), QStringLiteral("乳品粮油"));
        // The type does not travel with the pushed page but through the shared LSRequestObj.
        QCOMPARE(LSRequestObj::defaultHelper()->productType(), QStringLiteral("0102"));
        // The window goes while the sandbox, a local of this function, is still running.
        delete window;
    }

    // The category button opens 商品分类 with 蔬果 chosen; another first-level category and one of
    // its items lead to that item's product list.
    void categoriesLeadToAProductList() {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        Sandbox sandbox;
        // No user is logged in for this path; a saved village is enough to browse the categories.
        QVERIFY(sandbox.start());
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
        auto* window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        auto* home = new LSShopGoodsViewController;
        window->setRootViewController(new MLNavigationController(home));
        window->show();
        NavigationController* nav = home->navigationController();
        // The entry buttons are found by object name, which is "entryButton" followed by the
        // button's tag.
        auto* button = home->view()->findChild<QPushButton*>(
            QStringLiteral("entryButton%1").arg(LSShopGoodsViewController::kCategoriesTag));
        QVERIFY(button);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        button->click();
        QTRY_VERIFY(qobject_cast<PVMallTypeVC*>(nav->topViewController()));
        auto* page = qobject_cast<PVMallTypeVC*>(nav->topViewController());
        // The first-level categories are rows of the table on this page, and the items of the
        // chosen one are sections of the collection. Four rows and three sections are the state
        // before any tap.
        QTRY_COMPARE(page->mCollectionView()->numberOfSections(), 3);
        QCOMPARE(page->mTableView()->numberOfRowsInSection(0), 4);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        TableViewCell* snacks = page->mTableView()->cellForRowAtIndexPath({0, 2});
        QVERIFY(snacks);
        Finger::tap(snacks);
        // The drop from three sections to two shows that the tap on the third row has changed the
        // items.
        QTRY_COMPARE(page->mCollectionView()->numberOfSections(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // After a reload the cell may not be laid out at once, so it is waited for before it is
        // cast and read. The path means item 0 of section 1, the first item of the second section.
        QTRY_VERIFY(page->mCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, 1)));
        auto* biscuits = qobject_cast<PVMallTypeCollectionCell*>(
            page->mCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, 1)));
        QCOMPARE(biscuits->nameLbl()->text(), QStringLiteral("饼干"));
        Finger::tap(biscuits);
        QTRY_VERIFY(qobject_cast<LSSecondViewController*>(nav->topViewController()));
        auto* list = qobject_cast<LSSecondViewController*>(nav->topViewController());
        QTRY_COMPARE(list->title(), QStringLiteral("饼干"));
        // The count is waited for first, so that first() below has an element to return.
        QTRY_COMPARE(list->mArray().size(), 1);
        QCOMPARE(list->mArray().first().toMap().value("productName"), QVariant("苏打饼干"));
        delete window;
    }
};

NW_TEST(MallHomeDemoTest)
#include "MallHomeDemoTest.moc"
