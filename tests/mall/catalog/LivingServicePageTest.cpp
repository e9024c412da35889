/*
 * Opens the life-service page against a scripted mall server and checks what it shows, what it
 * asks for and where it leads. LivingServices scripts the category list and the merchants route in
 * its constructor, then open() builds the page and pushes it on the stack. The merchants route
 * looks its answer up in a hash when a request comes, so a test changes the hash before the
 * request it is meant for. Replies arrive asynchronously: tests wait for a request or for
 * waitForMerchants() before they read cells, selections or the failure view.
 */
#include "MerchantFixture.h"
#include "account/PVchangeResidentialViewController.h"
#include "mall/catalog/services/LSPVLivingServiceViewController.h"
#include "mall/catalog/services/LivingServiceCollectionViewCell.h"
#include "mall/catalog/services/LivingServiceTableViewCell.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/ImageData.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

using namespace MerchantTest;

namespace {
// setPayload, setReply and requestsTo take these paths bare, while route and removeRoute are given
// them with "/api/" in front.
const QString kCategories = LSPVLivingServiceViewController::kCategoriesPath;
const QString kMerchants = LSPVLivingServiceViewController::kMerchantsPath;

// Three categories with numeric ids, as the server gives them.
QVariantList serviceCategories() {
    return {QVariantMap{{"id", 501}, {"categoryName", "家政保洁"}},
            QVariantMap{{"id", 502}, {"categoryName", "洗衣洗鞋"}},
            QVariantMap{{"id", 503}, {"categoryName", "家电维修"}}};
}

// The status decides the badge: OPEN shows none, CLOSURE the stop picture, CLOSE the rest picture.
// A null listImg can be passed to get a merchant without a picture.
QVariantMap merchant(const QString& id, const QString& name, const QVariant& status,
                     const QVariant& listImg = QStringLiteral("/m/a.png")) {
    return {{"id", id}, {"merchantName", name}, {"listImg", listImg}, {"status", status}};
}

// The page on a stack against a scripted mall: the categories, and for each category id (as text)
// its merchants.
struct LivingServices {
    // Logs a user in, resets the shared state and selects village 101. Its own `page` stays null
    // here; the page under test is the member below.
    Merchant m{true};
    // Null until open(), so the helpers below that read the page may be called only after it.
    LSPVLivingServiceViewController* page = nullptr;
    // Keyed by the category id as text, whichever type the page sends.
    QHash<QString, QVariantList> merchants;

    LivingServices() {
        m.server().setPayload(kCategories, serviceCategories());
        merchants.insert("501", {merchant("m1", "安心家政", "OPEN"), merchant("m2", "老街裁缝", "CLOSURE"),
                                 merchant("m3", "麦香烘焙", "CLOSE", Foundation::null())});
        merchants.insert("502", {merchant("m4", "洁衣坊洗衣", "OPEN")});
        // The handler keeps `this` and reads the hash at request time, so the struct must stay
        // where it was built. An id without an entry, such as 503 or 599, gets code 200 with an
        // empty list: an empty category, not a failure.
        m.server().route("POST", "/api/" + kMerchants, [this](const SimRequest& request) {
            // The page may send the number 501 or the text "502"; turning both into text lets one
            // kind of key serve them.
            const QString id = Foundation::textOf(request.json.toMap().value("categoryId"));
            return SimResponse::json(
                QJsonObject{{"code", 200}, {"data", QJsonArray::fromVariantList(merchants.value(id))}});
        });
    }
    MallApiServerSim& server() { return m.server(); }

    // An invalid categoryId stands for an opener that chose none. All three values are set before
    // the push, so that they are in place when the page starts to load.
    void open(const QString& vid = "101", const QVariant& categoryId = QVariant(), int tagIndex = 0) {
        page = new LSPVLivingServiceViewController;
        page->setVid(vid);
        page->setCategoryId(categoryId);
        page->setTagIndex(tagIndex);
        m.stack->push(page);
    }
    // An empty grid already has 0 items before any reply, so a test that expects 0 first waits
    // until its request has reached the server.
    void waitForMerchants(int count) {
        QTRY_COMPARE(page->mCollectionView()->numberOfItemsInSection(0), count);
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }
    // The ids stay variants, in the order they were sent, so a test can tell a repeated or an
    // extra request from the expected ones.
    QVariantList askedCategories() {
        QVariantList ids;
        for (const SimRequest& request : server().requestsTo(kMerchants))
            ids << request.json.toMap().value("categoryId");
        return ids;
    }
    int selectedRow() { return page->mTableView()->indexPathForSelectedRow().row; }
    // Gives null when the grid has no cell of this type at the index, so the merchants must have
    // been waited for.
    LivingServiceCollectionViewCell* item(int index) {
        return qobject_cast<LivingServiceCollectionViewCell*>(
            page->mCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(index, 0)));
    }
    // Empty when the view was never made or is hidden, so comparing with an empty string checks
    // that no failure is shown.
    QString tip() {
        LoadFailView* view = page->loadFaildView();
        return view && view->isVisible() ? view->loadFailTipLabel()->text() : QString();
    }
};
} // namespace

// The life-service page: the category chosen first (by the opener's id, compared as text, or by
// the row), the merchants of a category with their badges and pictures, where a merchant leads,
// the village picker without a village, and every failure with its view.
class LivingServicePageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstCategory_data() {
        QTest::addColumn<QVariant>("categoryId");
        QTest::addColumn<int>("tagIndex");
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("asked");
        QTest::addColumn<int>("merchants");
        // No id from the opener: the first category, 501, is taken with its three merchants.
        QTest::newRow("none: the first") << QVariant() << 0 << 0 << QVariant(501) << 3;
        // "502" matches the numeric 502 in row 1 although tagIndex says 0, and the request carries
        // the text the opener gave.
        QTest::newRow("text of a numeric id") << QVariant("502") << 0 << 1 << QVariant("502") << 1;
        // Not in the list: the row tagIndex shows, the given id's merchants are asked for.
        QTest::newRow("not in the list") << QVariant("599") << 2 << 2 << QVariant("599") << 0;
    }
    void firstCategory() {
        QFETCH(QVariant, categoryId);
        QFETCH(int, tagIndex);
        QFETCH(int, row);
        QFETCH(QVariant, asked);
        QFETCH(int, merchants);
        LivingServices l;
        l.open("101", categoryId, tagIndex);
        // Needed for the "599" row: its grid is empty from the start, so the wait for 0 merchants
        // alone could pass before anything was asked.
        QTRY_COMPARE(l.server().requestsTo(kMerchants).size(), 1);
        l.waitForMerchants(merchants);
        QCOMPARE(l.page->title(), QStringLiteral("生活服务"));
        QCOMPARE(l.page->mTableView()->numberOfRowsInSection(0), 3);
        QCOMPARE(l.page->tableViewData().size(), 3);           // the categories, one a row
        QCOMPARE(l.page->collectViewData().size(), merchants); // the category's merchants, one an item
        QCOMPARE(l.selectedRow(), row);
        // The page moves tagIndex to the chosen row: with "502" it was opened with 0 and ends at
        // 1.
        QCOMPARE(l.page->tagIndex(), row);
        auto* cell =
            qobject_cast<LivingServiceTableViewCell*>(l.page->mTableView()->cellForRowAtIndexPath({0, row}));
        QVERIFY(cell->isSelected());
        QCOMPARE(l.askedCategories(), QVariantList{asked});
        QCOMPARE(l.server().requestsTo(kMerchants).first().json.toMap().value("villageId"), QVariant("101"));
        // Without an opener's id the page takes over the id of the first category, 501; otherwise
        // it keeps the given one, even 599.
        QCOMPARE(l.page->categoryId(), asked);
        QCOMPARE(l.tip(), merchants ? QString() : QStringLiteral("即将上线，敬请期待"));
    }

    // A merchant's picture (a null one counts as none), name and badge; the grid's item size.
    void merchantItems() {
        LivingServices l;
        // Pictures come from a server of their own, which has to stand before open() so that the
        // first picture request finds its route.
        SimFixture images(EndpointTable::Server::Image);
        images->route("GET", "/m/a.png", [](const SimRequest&) {
            // One flat colour, so the pixel sampled below is red however the picture is scaled.
            QImage red(4, 4, QImage::Format_RGB32);
            red.fill(Qt::red);
            return SimResponse::bytes(ImageData::pngData(red), "image/png");
        });
        l.open();
        l.waitForMerchants(3);
        QCOMPARE(l.item(0)->nameLabel()->text(), QStringLiteral("安心家政"));
        QVERIFY(l.item(0)->stopServiceImage()->isHidden());
        QCOMPARE(l.item(1)->stopServiceImage()->property("imageName").toString(),
                 QStringLiteral("liveService_stop"));
        QVERIFY(!l.item(1)->stopServiceImage()->isHidden());
        QCOMPARE(l.item(2)->stopServiceImage()->property("imageName").toString(),
                 QStringLiteral("liveService_rest"));
        // The picture arrives after the merchants do, hence the wait; the texts and badges above
        // are there with the cell.
        QTRY_COMPARE(l.item(0)->tuBiaoImageView()->pixmap().toImage().pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(l.item(2)->tuBiaoImageView()->pixmap().toImage(),
                 Image::named(LivingServiceCollectionViewCell::kPlaceholder).toImage());
        // m1 and m2 share this path, yet it is fetched once.
        QCOMPARE(images->requests("/m/a.png").size(), 1);
        const QSize size = l.item(0)->size();
        // The 40 is the left and right section inset, 20 each, so one item fills a line of the
        // grid.
        QCOMPARE(size, QSize(l.page->mCollectionView()->width() - 40, 129));
        auto* layout =
            static_cast<CollectionViewFlowLayout*>(l.page->mCollectionView()->collectionViewLayout());
        QCOMPARE(layout->sectionInset(), QMarginsF(20, 8, 20, 8));
    }

    // Another category replaces the merchants; one without any shows the view over the grid while
    // the categories stay usable; choosing another removes it.
    void choosingCategories() {
        LivingServices l;
        l.open();
        l.waitForMerchants(3);
        // Row 2 is category 503, which has no merchants in the hash.
        tapRow(l.page->mTableView(), 2);
        // Waiting for the second request first keeps the check for 0 merchants from passing on a
        // grid that was merely emptied.
        QTRY_COMPARE(l.server().requestsTo(kMerchants).size(), 2);
        l.waitForMerchants(0);
        QCOMPARE(l.tip(), QStringLiteral("即将上线，敬请期待"));
        // The view begins where the category table ends, which leaves the table free for the tap
        // on row 1 below.
        QCOMPARE(l.page->loadFaildView()->geometry(),
                 QRect(LSPVLivingServiceViewController::kTableWidth, 0,
                       Screen::width() - LSPVLivingServiceViewController::kTableWidth,
                       Screen::height() - 64));
        // An empty category is a valid answer, so there is nothing to load again.
        QVERIFY(l.page->loadFaildView()->reloadBtn()->isHidden());
        QVERIFY(l.page->collectViewData().isEmpty());
        QCOMPARE(l.page->tableViewData().size(), 3);
        tapRow(l.page->mTableView(), 1);
        l.waitForMerchants(1);
        QCOMPARE(l.page->collectViewData().size(), 1);
        QCOMPARE(l.tip(), QString());
        // Rows 0, 2 and 1 in the order they were chosen, each asked for once.
        QCOMPARE(l.askedCategories(), (QVariantList{501, 503, 502}));
    }

    // A merchant opens its products with the village, the category, its id as text and status.
    void merchantOpensItsProducts() {
        LivingServices l;
        // Set before open(), since the first category is asked for at once. The numeric id shows
        // that the merchant page gets text, 88 becoming "88"; the closed status does not keep the
        // merchant from opening.
        l.merchants["501"] = {QVariantMap{{"id", 88}, {"merchantName", "老街裁缝"}, {"status", "CLOSURE"}}};
        l.open();
        l.waitForMerchants(1);
        Finger::tap(l.item(0));
        QTRY_VERIFY(qobject_cast<CS_containerViewController*>(l.m.stack->top()));
        auto* merchantPage = qobject_cast<CS_containerViewController*>(l.m.stack->top());
        QCOMPARE(merchantPage->storeId().toString(), QStringLiteral("88"));
        QCOMPARE(merchantPage->titleStr(), QStringLiteral("老街裁缝"));
        QCOMPARE(merchantPage->categoryId(), QStringLiteral("501"));
        QCOMPARE(merchantPage->villageId(), QStringLiteral("101"));
        QCOMPARE(merchantPage->storeStatus().toString(), QStringLiteral("CLOSURE"));
    }

    void failures_data() {
        QTest::addColumn<QString>("path");
        // "300" is a refusal with that code, "empty" a success with no entries, "drop" a broken
        // connection; failures() turns the word into a script.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("button");
        // True where the categories stay usable beside the view. Refused merchants leave them so,
        // while a dropped connection covers the whole page.
        QTest::addColumn<bool>("overGrid");
        QTest::newRow("categories refused") << kCategories << "300"
                                            << "数据异常"
                                            << "" << false;
        QTest::newRow("categories empty") << kCategories << "empty"
                                          << "即将上线，敬请期待"
                                          << "" << false;
        QTest::newRow("categories dropped") << kCategories << "drop"
                                            << "网络异常，请稍后再试"
                                            << "重新加载" << false;
        QTest::newRow("merchants refused") << kMerchants << "300"
                                           << "数据异常"
                                           << "" << true;
        QTest::newRow("merchants dropped") << kMerchants << "drop"
                                           << "网络异常，请稍后再试"
                                           << "重新加载" << false;
    }
    void failures() {
        QFETCH(QString, path);
        QFETCH(QString, reply);
        QFETCH(QString, tip);
        QFETCH(QString, button);
        QFETCH(bool, overGrid);
        LivingServices l;
        // The constructor's route would answer this path from the hash, so it goes before a reply
        // is scripted.
        if (path == kMerchants) l.server().removeRoute("POST", "/api/" + kMerchants);
        if (reply == "300") l.server().setMessage(path, 300, "no");
        if (reply == "empty") l.server().setPayload(path, QVariantList{});
        if (reply == "drop") l.server().setReply(path, SimResponse::drop());
        l.open();
        QTRY_COMPARE(l.tip(), tip);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        LoadFailView* view = l.page->loadFaildView();
        QCOMPARE(view->geometry().x(), overGrid ? LSPVLivingServiceViewController::kTableWidth : 0);
        QCOMPARE(view->reloadBtn()->isVisible(), !button.isEmpty());
        // An empty button text means that no reload is offered, so the rows of refused or empty
        // data end here.
        if (button.isEmpty()) return;
        QCOMPARE(view->reloadBtn()->text(), button);
        // "重新加载" asks for the categories again, then the merchants of the same category.
        l.server().setPayload(kCategories, serviceCategories());
        // Both dropped rows get here. Route and script are cleared so that the one merchant set
        // below answers, whichever of the two requests had failed.
        l.server().removeRoute("POST", "/api/" + kMerchants);
        l.server().clearScript(kMerchants);
        l.server().setPayload(kMerchants, QVariantList{merchant("m4", "洁衣坊洗衣", "OPEN")});
        tap(view->reloadBtn());
        l.waitForMerchants(1);
        QCOMPARE(l.tip(), QString());
        // The last request is compared because the row of dropped merchants has already asked for
        // 501 once before the reload.
        QCOMPARE(l.askedCategories().last(), QVariant(501));
    }

    // Without a village: "未选择小区" over the page and nothing asked; "选择小区" opens the picker
    // in the life-service mode (its choice loads the page again: see the picker's own test).
    void noVillageOffersThePicker() {
        LivingServices l;
        // The fixture has village 101 selected, so it is the page's own empty village id that
        // counts here.
        l.open("");
        QTRY_COMPARE(l.tip(), QStringLiteral("未选择小区"));
        LoadFailView* view = l.page->loadFaildView();
        // Unlike the view beside the categories, this one starts at the left edge and takes the
        // full screen height.
        QCOMPARE(view->geometry(), QRect(0, 0, Screen::width(), Screen::height()));
        QCOMPARE(view->reloadBtn()->text(), QStringLiteral("选择小区"));
        tap(view->reloadBtn());
        QTRY_VERIFY(qobject_cast<PVchangeResidentialViewController*>(l.m.stack->top()));
        auto* picker = qobject_cast<PVchangeResidentialViewController*>(l.m.stack->top());
        QCOMPARE(picker->toVc(), PVchangeResidentialViewController::kLivingServiceVC);
        // Checked after the picker has opened, so a request sent at any step up to there would be
        // counted.
        QCOMPARE(l.server().requestsTo(kCategories).size(), 0);
        QCOMPARE(l.server().requestsTo(kMerchants).size(), 0);
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included after
// it.
NW_TEST(LivingServicePageTest)
#include "LivingServicePageTest.moc"
