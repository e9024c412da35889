/*
 * Runs the recommended-brands page against a simulated server that answers from a table of replies
 * keyed by page number. A test builds Brands, fills the table, calls open() and then reads the
 * grid, the footer, the message view and the server's log through the helpers. Replies come in
 * while the event loop runs, so a check that depends on one waits with a QTRY_ macro first, and
 * the plain checks after it rely on that wait.
 */
#include "MerchantFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/brands/LSPVPinPaiViewController.h"
#include "mall/catalog/brands/PinPaiCollectionViewCell.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/views/Screen.h"
#include "store/UserInfoHelper.h"

using namespace MerchantTest;

namespace {
const QString kBrands = LSPVPinPaiViewController::kPath;

// The id is a QVariant so that a reply can carry it as a number or as text, such as 7 and "m2" in
// brandOpensItsProducts().
QVariantMap brand(const QVariant& id, const QString& name, const QString& status = "OPEN") {
    return {{"merchantId", id},
            {"merchantName", name},
            {"img", QString("/b/" + name + ".png")},
            {"status", status}};
}

// Ids and names count on from `from`: brands(21, 3) gives 21, 22 and 23, which continues brands(1,
// 20) without a gap or a repeat.
QVariantList brands(int from, int count) {
    QVariantList list;
    for (int i = from; i < from + count; ++i)
        list << brand(i, QStringLiteral("品牌%1").arg(i));
    return list;
}

// `totalPage` goes out as given and is not worked out from `result`, so a test can announce more
// pages than it has replies for.
SimResponse brandsPage(const QVariantList& result, int totalPage) {
    return SimResponse::json(QJsonObject{
        {"code", 200},
        {"data", QJsonObject{{"totalPage", totalPage}, {"result", QJsonArray::fromVariantList(result)}}}});
}

struct Brands {
    Merchant m{true};
    LSPVPinPaiViewController* pinPai = nullptr;
    // The reply to each page number; a page without one fails (a server error).
    QHash<QString, SimResponse> pages;

    Brands() {
        // The handler looks in `pages` at each request, so replies may be filled in after
        // construction. It captures this, so a Brands must stay where it was built while its
        // server runs.
        m.server().route("POST", "/api/" + kBrands, [this](const SimRequest& request) {
            return pages.value(request.form.value("pageNo").toString(),
                               SimResponse::text("server error", 500));
        });
    }
    // The page is made here and not in the constructor, so a test can set replies or stored state
    // before the first request. Until then pinPai is null, and the helpers that read the page must
    // not be called.
    void open() {
        pinPai = new LSPVPinPaiViewController;
        pinPai->setVid("101");
        m.stack->push(pinPai);
    }
    int items() { return pinPai->mCollectionView()->numberOfItemsInSection(0); }
    QStringList askedPages() {
        QStringList numbers;
        for (const SimRequest& request : m.server().requestsTo(kBrands))
            numbers << request.form.value("pageNo").toString();
        return numbers;
    }
    RefreshFooter* footer() { return pinPai->mCollectionView()->refreshFooter(); }
    // An empty string means that there is no message view or that it is not visible, so waiting
    // for an empty tip also waits for the view to go away.
    QString tip() {
        LoadFailView* view = pinPai->loadFaildView();
        return view && view->isVisible() ? view->loadFailTipLabel()->text() : QString();
    }
    // Null when the grid gives no cell of this class at the index. Callers use the result
    // unchecked, so they wait for items() to reach its count first.
    PinPaiCollectionViewCell* item(int index) {
        return qobject_cast<PinPaiCollectionViewCell*>(
            pinPai->mCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(index, 0)));
    }
};
} // namespace

// The recommended brands: pages of twenty with the load-more footer and its end, the request's
// fields, the badges, where a brand leads, the failures and "重新加载" from page 1.
class BrandsPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pagesAndTheirEnd() {
        Brands b;
        b.pages.insert("1", brandsPage(brands(1, 20), 2));
        b.pages.insert("2", brandsPage(brands(21, 3), 2));
        b.open();
        QTRY_COMPARE(b.items(), 20);
        QCOMPARE(b.pinPai->title(), QStringLiteral("品牌推荐"));
        QCOMPARE(b.m.server().requestsTo(kBrands).first().form,
                 (QVariantMap{{"vid", "101"}, {"pageNo", "1"}, {"pageSize", "20"}}));
        QVERIFY(b.pinPai->hasNext());
        b.footer()->beginRefreshing();
        // Page 2 is added to the rows already there: 20 + 3 = 23.
        QTRY_COMPARE(b.items(), 23);
        // The footer has to be idle again before the next pull, or that pull would fall into the
        // refresh still running.
        QTRY_VERIFY(!b.footer()->isRefreshing());
        QVERIFY(!b.pinPai->hasNext());
        // No further page: the footer's no-more-data state, without a request.
        b.footer()->beginRefreshing();
        QTRY_COMPARE(b.footer()->state(), RefreshComponent::State::NoMoreData);
        QCOMPARE(b.askedPages(), (QStringList{"1", "2"}));
        // Two a line, 85 high, insets 10.
        QCOMPARE(b.item(0)->height(), 85);
        // The 30 is the two side insets and the gap between the cells, 10 each. On a screen 375
        // wide a cell is 172.5, and the tolerance of 0.5 accepts a width rounded either way.
        QVERIFY(qAbs(b.item(0)->width() - (Screen::width() - 30) / 2.0) <= 0.5);
        auto* layout =
            static_cast<CollectionViewFlowLayout*>(b.pinPai->mCollectionView()->collectionViewLayout());
        QCOMPARE(layout->sectionInset(), QMarginsF(10, 10, 10, 10));
    }

    // "totalPage" 1: one pull shows the end without asking.
    void onePageOnly() {
        Brands b;
        b.pages.insert("1", brandsPage(brands(1, 3), 1));
        b.open();
        QTRY_COMPARE(b.items(), 3);
        QVERIFY(!b.pinPai->hasNext());
        b.footer()->beginRefreshing();
        QTRY_COMPARE(b.footer()->state(), RefreshComponent::State::NoMoreData);
        QCOMPARE(b.askedPages(), QStringList{"1"});
    }

    // Page 2 fails: the no-network view; "重新加载" starts again from page 1 alone.
    void failedPageThenReload() {
        Brands b;
        b.pages.insert("1", brandsPage(brands(1, 20), 3));
        b.open();
        QTRY_COMPARE(b.items(), 20);
        // Three pages were announced but only page 1 has a reply, so this pull does ask for page 2
        // and gets the fixture's error 500.
        b.footer()->beginRefreshing();
        QTRY_COMPARE(b.tip(), QStringLiteral("网络异常，请稍后再试"));
        QVERIFY(!b.footer()->isRefreshing());
        QCOMPARE(b.pinPai->loadFaildView()->geometry(), QRect(0, 0, Screen::width(), Screen::height() - 64));
        tap(b.pinPai->loadFaildView()->reloadBtn());
        QTRY_COMPARE(b.askedPages(), (QStringList{"1", "2", "1"}));
        QTRY_COMPARE(b.tip(), QString());
        QTRY_COMPARE(b.items(), 20);
        QCOMPARE(b.pinPai->mData().first().toMap().value("merchantName").toString(), QStringLiteral("品牌1"));
    }

    // `reply` is a key that replies() turns into the server's answer. An empty `tip` means that no
    // message view is to show, and an empty `status` that no HUD text is checked.
    void replies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("status");
        QTest::newRow("refused") << "300"
                                 << "亲，还没有你要的数据哦"
                                 << "";
        QTest::newRow("empty result") << "empty"
                                      << "亲，还没有你要的数据哦"
                                      << "";
        QTest::newRow("result no list") << "no list"
                                        << "亲，还没有你要的数据哦"
                                        << "";
        QTest::newRow("data no dictionary") << "no dictionary"
                                            << ""
                                            << "业务更新中";
    }
    void replies() {
        QFETCH(QString, reply);
        QFETCH(QString, tip);
        QFETCH(QString, status);
        Brands b;
        if (reply == "300") b.pages.insert("1", SimResponse::json(QJsonObject{{"code", 300}, {"msg", "no"}}));
        if (reply == "empty") b.pages.insert("1", brandsPage({}, 1));
        if (reply == "no list")
            b.pages.insert(
                "1", SimResponse::json(QJsonObject{{"code", 200}, {"data", QJsonObject{{"result", "x"}}}}));
        if (reply == "no dictionary")
            b.pages.insert("1", SimResponse::json(QJsonObject{{"code", 200}, {"data", QJsonArray{1}}}));
        b.open();
        // A page that has not asked yet has an empty tip and no items either, so the request is
        // awaited before those are compared.
        QTRY_COMPARE(b.askedPages().size(), 1);
        // In the row that expects an empty tip, the tip alone cannot tell a handled reply from a
        // pending one; the recorded HUD text does.
        if (!status.isEmpty()) QTRY_VERIFY(b.m.hud->statuses.contains(status));
        QTRY_COMPARE(b.tip(), tip);
        if (!tip.isEmpty())
            QCOMPARE(b.pinPai->loadFaildView()->reloadBtn()->text(), QStringLiteral("重新加载"));
        QCOMPARE(b.items(), 0);
    }

    // Without a selected village: an empty grid, no request, no message.
    void noVillageNoRequest() {
        Brands b;
        // open() still gives the page its vid "101", so it is the empty stored village that keeps
        // the request back. It has to be stored before the page opens.
        UserInfoHelper::share()->saveSelectVillageDic({});
        b.open();
        QVERIFY(mallRequestsSettled());
        QCOMPARE(b.askedPages(), QStringList());
        QCOMPARE(b.tip(), QString());
        QVERIFY(!ProgressHUD::isVisible());
    }

    // Badges by status; a brand, resting or not, opens its products with the fields as text.
    void brandOpensItsProducts() {
        Brands b;
        b.pages.insert("1", brandsPage({brand(7, "洁衣坊"), brand("m2", "麦香烘焙", "CLOSE"),
                                        brand(9, "老街裁缝", "CLOSURE")},
                                       1));
        b.open();
        QTRY_COMPARE(b.items(), 3);
        // OPEN shows no badge, CLOSE the resting one and CLOSURE the stopped one.
        QVERIFY(b.item(0)->stopServiceImage()->isHidden());
        QCOMPARE(b.item(1)->stopServiceImage()->property("imageName").toString(),
                 QStringLiteral("liveService_rest"));
        QCOMPARE(b.item(2)->stopServiceImage()->property("imageName").toString(),
                 QStringLiteral("liveService_stop"));
        Finger::tap(b.item(1));
        QTRY_VERIFY(qobject_cast<CS_containerViewController*>(b.m.stack->top()));
        auto* merchantPage = qobject_cast<CS_containerViewController*>(b.m.stack->top());
        QCOMPARE(merchantPage->storeId().toString(), QStringLiteral("m2"));
        QCOMPARE(merchantPage->titleStr(), QStringLiteral("麦香烘焙"));
        QCOMPARE(merchantPage->storeStatus().toString(), QStringLiteral("CLOSE"));
        QCOMPARE(merchantPage->villageId(), QStringLiteral("101"));
        QVERIFY(merchantPage->categoryId().isEmpty());
        // The next tap needs the grid on top again, so the test pops without animation and waits
        // for the page before it touches another cell.
        b.m.stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(b.m.stack->top(), b.pinPai);
        Finger::tap(b.item(0));
        QTRY_VERIFY(qobject_cast<CS_containerViewController*>(b.m.stack->top()));
        QCOMPARE(qobject_cast<CS_containerViewController*>(b.m.stack->top())->storeId().toString(),
                 QStringLiteral("7"));
    }
};

NW_TEST(BrandsPageTest)
#include "BrandsPageTest.moc"
