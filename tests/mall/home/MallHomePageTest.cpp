/*
 * Checks how the mall home answers taps, template and product replies, village changes and
 * scrolling, with a scripted mall API server behind it. The tests usually script the first reply,
 * open the page, wait for it, and then change the script and load again through the page's own
 * methods or the village change notification. What a tap opened is read from the navigation stack;
 * product type, name and id are read from the shared LSRequestObj, which has to be fresh for each
 * test. Layout checks add up view heights and gaps, so a changed gap touches several of them.
 */
#include "MallHomeFixture.h"
#include "mall/catalog/CatalogFixture.h"
#include "mall/catalog/product/LSSearchController.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/catalog/types/PVMallTypeVC.h"
#include "mall/home/LSAdViewController.h"
#include "mall/home/LSTemplateViewC.h"
#include "mall/home/LSTemplateViewE.h"
#include "net/AppHTTPClient.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/views/StatusBar.h"
#include "shell/LSRequestObj.h"
#include "sim/http/SimRequest.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {
using CatalogTest::kRecommendationPath;

// Templates have a path of their own below the adverts' one, so their replies and request counts
// are scripted and read separately.
const QString kTemplates = QStringLiteral("advertisements/templates");

// The number doubles as the name, and the one tile, at sequence 1, leads to product p1. Whether a
// view comes out depends on the number: "temp07" gives none.
QVariantMap templateRecord(const QString& number) {
    return {{"channelNum", "PVCS"},
            {"templateNum", number},
            {"contentName", number},
            {"channelTemplateContentList", QVariantList{detailTile(1, "一", "p1")}}};
}

QVariantMap resultList(const QVariantList& list) {
    return {{"resultList", list}};
}

// The ids run from p0 up to p(count - 1). Tests tell replies apart by this count, so give two
// replies in one test different counts.
QVariantList someProducts(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{"productId", QStringLiteral("p%1").arg(i)}, {"productPrice", 100}, {"stock", 1}};
    return list;
}
} // namespace

// The mall home: the redirect rule, the template stack, the suggested products, the entry
// buttons and the bar's look.
class MallHomePageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rate is set again for each test because categoriesButtonPausesAfterAPush changes it to
    // 1.
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    // What a template tile (configAndPush) and an advert record (pushToCategory) open.
    void redirectRule_data() {
        // The first column picks the way in: true goes through configAndPush with a map, false
        // through pushToCategory with an LSADImage.
        QTest::addColumn<bool>("fromTile");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("opens");  // the class pushed, "" nothing
        QTest::addColumn<QString>("detail"); // its address, keyword, product type or product id
        const QString web = QStringLiteral("http://127.0.0.1:1/a.html");
        // These five kinds behave the same for both ways in, which makes ten rows. The rows after
        // the loop are the cases where the two differ.
        for (const bool tile : {true, false}) {
            const QByteArray from = tile ? "tile " : "record ";
            QTest::newRow(QByteArray(from + "HTML").constData())
                << tile << "HTML" << web << "LSAdViewController" << web;
            QTest::newRow(QByteArray(from + "CATEGORY").constData()) << tile << "CATEGORY"
                                                                     << "0101"
                                                                     << "LSSecondViewController"
                                                                     << "type 0101";
            QTest::newRow(QByteArray(from + "LIST").constData()) << tile << "LIST"
                                                                 << "大米"
                                                                 << "LSSecondViewController"
                                                                 << "search 大米";
            // A type the rule does not know must push nothing, even though a path is there; the
            // same goes for an empty type.
            QTest::newRow(QByteArray(from + "other").constData()) << tile << "VIDEO"
                                                                  << "x"
                                                                  << ""
                                                                  << "";
            QTest::newRow(QByteArray(from + "no type").constData()) << tile << ""
                                                                    << "x"
                                                                    << ""
                                                                    << "";
        }
        // A tile's web page opens without an address; a record's needs one.
        QTest::newRow("tile HTML, empty path") << true << "HTML"
                                               << ""
                                               << "LSAdViewController"
                                               << "";
        QTest::newRow("record HTML, empty path") << false << "HTML"
                                                 << ""
                                                 << ""
                                                 << "";
        // A tile's product is its productId, a record's its path.
        QTest::newRow("tile DETAIL") << true << "DETAIL"
                                     << "x"
                                     << "LSShopViewController"
                                     << "p9";
        QTest::newRow("record DETAIL") << false << "DETAIL"
                                       << "p8"
                                       << "LSShopViewController"
                                       << "p8";
    }
    void redirectRule() {
        QFETCH(bool, fromTile);
        QFETCH(QString, type);
        QFETCH(QString, path);
        QFETCH(QString, opens);
        QFETCH(QString, detail);
        MallHome home;
        home.open();
        // The marker shows that a row which opens nothing also leaves the shared product type
        // alone.
        LSRequestObj::defaultHelper()->setProductType(QStringLiteral("before"));
        if (fromTile) {
            // The tile's key is spelled "redirectPath", while advert records use "redirectpath".
            // Each tile row carries the id p9, but only DETAIL uses it: that row has the path "x"
            // and still expects p9.
            home.page->configAndPush({{"redirectType", type},
                                      {"redirectPath", path},
                                      {"productName", "标题"},
                                      {"productId", "p9"}});
        } else {
            LSADImage record;
            record.redirectType = type;
            record.redirectpath = path;
            record.contentName = QStringLiteral("标题");
            home.page->pushToCategory(record);
        }
        if (opens.isEmpty()) {
            // One controller on the stack is the mall home itself, so nothing was pushed.
            QCOMPARE(home.nav()->viewControllers().size(), 1);
            QCOMPARE(LSRequestObj::defaultHelper()->productType(), QStringLiteral("before"));
            return;
        }
        QTRY_COMPARE(home.nav()->viewControllers().size(), 2);
        ViewController* top = home.nav()->topViewController();
        // The expected class differs by row, so it is compared by its run-time name. The branches
        // below rely on this check having passed.
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), opens);
        if (auto* web = qobject_cast<LSAdViewController*>(top)) {
            QCOMPARE(web->advertiseUrl(), detail);
            QCOMPARE(web->title(), QStringLiteral("标题"));
        } else if (auto* list = qobject_cast<LSSecondViewController*>(top)) {
            QCOMPARE(list->title(), QStringLiteral("标题"));
            QVERIFY(list->hidesBottomBarWhenPushed());
            // The prefix in `detail` says which kind of list is meant and is cut off before
            // comparing: "type 0101" without its first 5 characters is "0101", "search 大米" without
            // its first 7 is "大米".
            if (detail.startsWith("type ")) {
                // A category list is no search: its type goes through the shared LSRequestObj,
                // while a search hands its word to the page.
                QVERIFY(!list->isSearchResult());
                QCOMPARE(LSRequestObj::defaultHelper()->productType(), detail.mid(5));
            } else {
                QVERIFY(list->isSearchResult());
                QCOMPARE(list->keyWord(), detail.mid(7));
            }
        } else {
            // The cast result is used unchecked because the class name was compared above and the
            // rows name only three classes. A row with a fourth class needs a branch of its own
            // before this one.
            auto* product = qobject_cast<LSShopViewController*>(top);
            QCOMPARE(product->productId(), QVariant(detail));
            QCOMPARE(product->shopType(), LSShopViewController::kNormalProduct);
            // The product's name and id went on the shared board before its page opened.
            QCOMPARE(LSRequestObj::defaultHelper()->shopName(), QStringLiteral("标题"));
            QCOMPARE(LSRequestObj::defaultHelper()->shopID(), detail);
        }
        // Only a product may leave a name and an id on the shared object. They are still null here
        // because init() starts each row from fresh state.
        if (!qobject_cast<LSShopViewController*>(top)) {
            QVERIFY(LSRequestObj::defaultHelper()->shopName().isNull());
            QVERIFY(LSRequestObj::defaultHelper()->shopID().isNull());
        }
    }

    // "temp00", "temp03" and a number without a view: E at 13, C 5 under it, nothing for the
    // third; the stack is h1 + h2 + 18 high and the strip sits 5 points under it.
    void templatesStack() {
        MallHome home;
        home.mall->setPayload(kTemplates, resultList({templateRecord("temp00"), templateRecord("temp03"),
                                                      templateRecord("temp07")}));
        home.open();
        QTRY_COMPARE(home.page->templateViews().size(), 2);
        const QList<QWidget*> views = home.page->templateViews();
        QVERIFY(qobject_cast<LSTemplateViewE*>(views.at(0)));
        QVERIFY(qobject_cast<LSTemplateViewC*>(views.at(1)));
        const int h1 = views.at(0)->height();
        const int h2 = views.at(1)->height();
        QCOMPARE(views.at(0)->geometry(), QRect(0, 13, Screen::width(), h1));
        QCOMPARE(views.at(1)->geometry(), QRect(0, 13 + h1 + 5, Screen::width(), h2));
        // The 18 is the 13 above the first view plus the 5 between the two views.
        QCOMPARE(home.page->scrollContentSize(), double(h1 + h2 + 18));
        // The strip begins 5 under the stack and is 40 high, which makes the 45 added to the
        // container's height in the next check.
        QCOMPARE(home.page->pullFreshView()->y(), h1 + h2 + 18 + 5);
        // The container holds the stack, the strip and (no products) no grid.
        QCOMPARE(home.page->tempContentView()->height(), h1 + h2 + 18 + 45);

        // Replies that come one after the other (a village change, then a pull-down) leave one
        // stack from the top: each takes the views of the one before away.
        const auto nextReply = [&home](const std::function<void()>& load) {
            // The stack has two views before and after a reload, so the count cannot show that the
            // new reply has come. The QPointer turns null when the old view is deleted, and that
            // is what is waited for.
            QPointer<QWidget> shown = home.page->templateViews().first();
            load();
            QTRY_VERIFY(!shown);
            QCOMPARE(home.page->templateViews().size(), 2);
            // A stack built on top of an old one would start lower; 13 shows that it began from
            // the top.
            QCOMPARE(home.page->templateViews().first()->y(), 13);
        };
        nextReply([] { NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity); });
        nextReply([&home] { home.page->getTemplateDatas(); });
        QCOMPARE(home.page->scrollContentSize(), double(h1 + h2 + 18));
        // One request each for opening the page, the village change and the direct call.
        QCOMPARE(home.mall->requestsTo(kTemplates).size(), 3);

        // A refused reply takes the templates away; the strip moves up to 5.
        home.mall->setMessage(kTemplates, 300, QStringLiteral("no"));
        // Reloading through reFreshData asks for the templates too, so it meets the refusal
        // scripted above.
        home.page->reFreshData();
        QTRY_VERIFY(home.page->templateViews().isEmpty());
        // With no views the 13 above the first one is gone as well: the height is 0 and not 13.
        QCOMPARE(home.page->scrollContentSize(), 0.0);
        QCOMPARE(home.page->pullFreshView()->y(), 5);
    }

    // The page's own template operations: a stack anew from records, one more view below it, and
    // the stack taken away.
    void templateOperationsOfThePage() {
        MallHome home;
        // The server gives no templates, so every view counted below comes from the calls made
        // here. The request is waited for before the page is worked on directly.
        home.mall->setPayload(kTemplates, resultList({}));
        home.open();
        QTRY_VERIFY(!home.mall->requestsTo(kTemplates).isEmpty());
        QVERIFY(home.page->templateViews().isEmpty());
        QVERIFY(home.page->isPVCSCtrl()); // its content height changes while it lives
        QVERIFY(!home.page->isShopCtrl());
        QCOMPARE(home.page->scrollView1(), home.page->scroller());
        // The number without a view stands in the middle this time: it leaves no gap, and the C
        // view still follows the E view directly.
        home.page->configOtherViews(LSADImage::recordsFromList(
            QVariantList{templateRecord("temp00"), templateRecord("temp07"), templateRecord("temp03")}));
        QCOMPARE(home.page->templateViews().size(), 2);
        const QList<QWidget*> views = home.page->templateViews();
        QVERIFY(qobject_cast<LSTemplateViewE*>(views.at(0)));
        QVERIFY(qobject_cast<LSTemplateViewC*>(views.at(1)));
        const int h1 = views.at(0)->height();
        const int h2 = views.at(1)->height();
        // This adds to the stack without clearing it. The new view goes 5 under the last one, so
        // its top is 13 + h1 + 5 + h2 + 5.
        home.page->getViewFromTemplate(LSADImage::fromDictionary(templateRecord("temp03")));
        QCOMPARE(home.page->templateViews().size(), 3);
        QCOMPARE(home.page->templateViews().at(2)->y(), 13 + h1 + 5 + h2 + 5);
        home.page->removeTempView();
        // The views are waited for, since they may not be gone at once. The strip then sits at 5,
        // its usual gap under a stack of height 0.
        QTRY_VERIFY(home.page->templateViews().isEmpty());
        QCOMPARE(home.page->scrollContentSize(), 0.0);
        QCOMPARE(home.page->pullFreshView()->y(), 5);
    }

    // A dropped connection has the same effect on the templates as a refusal. The adverts differ:
    // there a failed request keeps the tiles and the try link.
    void failedTemplateRequestRemovesTheStack() {
        MallHome home;
        home.mall->setPayload(kTemplates, resultList({templateRecord("temp01")}));
        home.open();
        QTRY_COMPARE(home.page->templateViews().size(), 1);
        home.mall->setReply(kTemplates, SimResponse::drop());
        home.page->getTemplateDatas();
        QTRY_VERIFY(home.page->templateViews().isEmpty());
        QCOMPARE(home.page->pullFreshView()->y(), 5);
    }

    // The suggested products: asked for the village as "interested"; a list fills the grid, a
    // failure, a refusal or a reply without a list empties it.
    void suggestedProducts_data() {
        // The variant's type selects the kind of reply, so the refusal code must be the int 300;
        // the string "300" would be sent as a payload.
        QTest::addColumn<QVariant>("reply"); // a payload, an int code for a refusal, or "drop"
        QTest::addColumn<int>("shown");
        QTest::newRow("list") << QVariant(resultList(someProducts(3))) << 3;
        QTest::newRow("no list") << QVariant(QVariantMap{{"resultList", Foundation::null()}}) << 0;
        QTest::newRow("refused") << QVariant(300) << 0;
        QTest::newRow("failed") << QVariant("drop") << 0;
    }
    void suggestedProducts() {
        QFETCH(QVariant, reply);
        QFETCH(int, shown);
        MallHome home;
        // The first reply has two products, a count no row expects afterwards, so the waits
        // further down cannot succeed on the old list.
        home.mall->setPayload(kRecommendationPath, resultList(someProducts(2)));
        home.open();
        QTRY_COMPARE(home.page->datas().size(), 2);
        const SimRequest first = home.mall->requestsTo(kRecommendationPath).first();
        QCOMPARE(first.method, QStringLiteral("POST"));
        // The whole form is compared, so an additional field in the request fails the test too.
        QCOMPARE(first.form, (QVariantMap{{"villageId", "101"}, {"recommendType", "interested"}}));
        // The height for two products is written out as a number here and does not depend on
        // gridHeight(), which the last check uses.
        QCOMPARE(home.page->collectionView()->height(), 294);

        // The type is tested first, so that only a real int is taken as a refusal code; whatever
        // is neither an int nor "drop" is sent as the payload.
        if (reply.typeId() == QMetaType::Int)
            home.mall->setMessage(kRecommendationPath, reply.toInt(), QStringLiteral("no"));
        else if (reply == QVariant("drop"))
            home.mall->setReply(kRecommendationPath, SimResponse::drop());
        else
            home.mall->setPayload(kRecommendationPath, reply);
        home.page->getNeedData();
        QTRY_COMPARE(home.page->datas().size(), shown);
        QTRY_COMPARE(home.page->collectionView()->numberOfItemsInSection(0), shown);
        // The 40 is the strip's own height, so this is its lower edge, where the grid begins. The
        // container has to end exactly where the grid does, also when nothing is shown.
        const double strip = home.page->pullFreshView()->y() + 40;
        QCOMPARE(double(home.page->tempContentView()->height()),
                 strip + NLMainTableViewController::gridHeight(shown));
    }

    // The suggestions asked for village 101 answer after the resident chose 102 and the page read
    // 102's: the late answer is not shown, the grid keeps 102's products.
    void suggestionsOfAVillageLeftStayUnshown() {
        MallHome home;
        const QString path = home.mall->fullPath(kRecommendationPath);
        // The route's handler keeps this pointer, which stays valid because the server belongs to
        // `home` and lives as long as it does.
        MallApiServerSim* mall = &home.mall.server();
        // The answer depends on the village in the request, three products for 101 and one for any
        // other, so the number shown tells whose answer the page took.
        mall->route(QStringLiteral("POST"), path, [mall](const SimRequest& request) {
            const int count = request.formOrJsonField("villageId") == QLatin1String("101") ? 3 : 1;
            return SimResponse::json(mall->successEnvelope(resultList(someProducts(count))));
        });
        mall->setAfterHandling(path, SimResponse::Mode::Held, 0, 1); // 101's answer waits
        home.open();
        // The request must have arrived before the village changes, so that it is the one for 101
        // that is held.
        QTRY_COMPARE(mall->requestsTo(kRecommendationPath).size(), 1);

        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "102"}, {"des", "栖木二期"}, {"lat", QString()}, {"lng", QString()}});
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QTRY_COMPARE(home.page->datas().size(), 1);
        // Index 1 is the second request, the one sent after the village change; it must already
        // name the new village.
        QCOMPARE(mall->requestsTo(kRecommendationPath).at(1).form.value("villageId"), QVariant("102"));

        QCOMPARE(mall->releaseHeld(), 1);
        // The late answer has to be through the client before the last checks, otherwise they
        // would prove only that it had not arrived.
        QVERIFY(TestSupport::requestsSettled({AppHTTPClient::sharePravo()}));
        QCOMPARE(home.page->datas().size(), 1);
        QCOMPARE(home.page->collectionView()->numberOfItemsInSection(0), 1);
    }

    // A second tap on the categories button within 0.1 s pushes no second page.
    void categoriesButtonPausesAfterAPush() {
        // Undoes the rate of 50 from init(), so that the pause keeps its 0.1 s and both clicks
        // fall into it.
        Timer::setRate(1);
        MallHome home;
        home.open();
        auto* button = home.page->view()->findChild<QPushButton*>(QStringLiteral("entryButton12600"));
        QVERIFY(button);
        button->click();
        // QPushButton::click() does nothing on a disabled button. The first click disables it for
        // the pause, which is why the test ends by waiting until it is enabled again.
        button->click();
        QTRY_VERIFY(home.pushed<PVMallTypeVC>());
        // Two controllers are the home and one category page; a second push would make three.
        QCOMPARE(home.nav()->viewControllers().size(), 2);
        QVERIFY(home.pushed<PVMallTypeVC>()->hidesBottomBarWhenPushed());
        QTRY_VERIFY(button->isEnabled());
    }

    // The search field never takes the keyboard: a tap opens the search page, as the title bar's
    // right-hand button does.
    void searchOpensTheSearchPage_data() {
        QTest::addColumn<bool>("fromField");
        QTest::newRow("search field") << true;
        QTest::newRow("title bar") << false;
    }
    void searchOpensTheSearchPage() {
        QFETCH(bool, fromField);
        MallHome home;
        home.open();
        auto* field = home.page->view()->findChild<QLineEdit*>(QStringLiteral("searchField"));
        QVERIFY(field);
        // Both ways have to end on the same page with the field unfocused and empty, so the checks
        // below are shared.
        if (fromField)
            Finger::tap(field);
        else
            Finger::tap(home.page->customTitleView()->rightButton());
        QTRY_VERIFY(home.pushed<LSSearchController>());
        QVERIFY(!field->hasFocus());
        QCOMPARE(field->text(), QString());
    }

    // The opacity is the offset divided by 32: 16 / 32 gives 0.5 and 32 / 32 gives 1. The status
    // bar is still light at 16 and has its default style at 32.
    void barFades_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<bool>("light");
        QTest::newRow("16") << 16 << 0.5 << true;
        QTest::newRow("32") << 32 << 1.0 << false;
    }
    void barFades() {
        QFETCH(int, offset);
        QFETCH(double, alpha);
        QFETCH(bool, light);
        MallHome home;
        home.open();
        NavigationBar* bar = home.nav()->navigationBar();
        // Setting the offset must update the bar at once, as the checks that follow do not wait.
        home.page->scroller()->setContentOffset(QPointF(0, offset));
        // QColor::rgb() leaves the alpha out, so the colour is compared here and the opacity on
        // its own below.
        QCOMPARE(bar->overlayColor().rgb(), QColor::fromRgbF(1.0f, 0.753f, 0.0f).rgb());
        // The tolerance covers rounding of the stored alpha: half of 255 is no whole number, and
        // 128 / 255 is about 0.502.
        QVERIFY(qAbs(bar->overlayColor().alphaF() - alpha) < 0.01);
        QCOMPARE(StatusBar::shared()->style(),
                 light ? StatusBar::Style::LightContent : StatusBar::Style::Default);
        // Back at the top the overlay must be completely transparent again, so the fade works in
        // both directions.
        home.page->scroller()->setContentOffset(QPointF(0, 0));
        QCOMPARE(bar->overlayColor().alpha(), 0);
    }
};

NW_TEST(MallHomePageTest)
#include "MallHomePageTest.moc"
