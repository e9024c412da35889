#include "MerchantFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/merchant/CS_goodsNameCell.h"
#include "mall/catalog/merchant/CS_productDetViewController.h"
#include "mall/catalog/merchant/CS_shangImgViewCell.h"
#include "mall/catalog/merchant/CS_shopNumTableViewCell.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSGoodsViewController.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "mall/order/newSubmitOrderViewController.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/ImageData.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/ImageBrowser.h"
#include "platform/ui/views/PageControl.h"
#include "platform/ui/views/Window.h"
#include "store/UserDefaultsKeys.h"
#include "ui/Finger.h"
#include "ui/StrikeThroughLabel.h"

using namespace MerchantTest;

namespace {
const QString kProductDetail = CS_productDetViewController::kDetailPath;

QByteArray pngPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    return ImageData::pngData(image);
}

// Product 102 of merchant m1 as the detail request gives it.
QVariantMap detail(const QVariantMap& changes = {}) {
    QVariantMap data{{"id", 102},
                     {"merchantId", "m1"},
                     {"productName", "羽绒服清洗"},
                     {"sales", 57},
                     {"price", 4500},
                     {"marketPrice", 5625},
                     {"unit", "件"},
                     {"categoryName", "洗衣洗鞋"},
                     {"detailImgs", "/p/a.png,/p/b.png"},
                     {"description", QVariantList{}}};
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        data.insert(it.key(), it.value());
    return data;
}

GoodsModelPtr goodsLine(const QString& id, int count, bool selected, qint64 price = 4500) {
    auto goods = std::make_shared<GoodsModel>();
    goods->goodsID = id;
    goods->goodsName = QStringLiteral("服务");
    goods->goodsSalePrice = Money::fen(price);
    goods->orderCount = count;
    goods->goodsStock = 10;
    goods->isSelected = selected;
    return goods;
}

// The cart line of a goods line, as the merchant's cart on the server lists it.
QVariantMap lineOf(const GoodsModelPtr& goods) {
    return cartLine(goods->goodsID.toInt(), goods->orderCount, goods->isSelected ? 1 : 0,
                    int(goods->goodsSalePrice.inFen()));
}

// The product page of 102 on a stack, against a scripted mall and image server; the merchant's
// cart on the server (basket) holds what the opener hands over.
struct Product {
    Merchant m{true};
    SimFixture images{EndpointTable::Server::Image};
    ServedBasket basket;
    CS_productDetViewController* page = nullptr;
    QList<std::pair<qint64, Money>> returned;

    Product() {
        basket.newLinePrice = 4500;
        basket.serve(m.server());
        images->route("GET", "/p/a.png", [](const SimRequest&) {
            return SimResponse::bytes(pngPicture({20, 10}), "image/png");
        });
        images->route("GET", "/p/b.png", [](const SimRequest&) {
            return SimResponse::bytes(pngPicture({20, 10}), "image/png");
        });
        m.server().setPayload(kProductDetail, detail());
    }
    MallApiServerSim& server() { return m.server(); }

    // Opens the page for `goods` with the basket's lines and figures (the server's cart holds the
    // lines with a count, unless `serve` is off); waits for the details and the cart's lines.
    void open(GoodsModelPtr goods = goodsLine("102", 0, false), GoodsModelList lines = {}, qint64 orders = 0,
              qint64 price = 0, const QString& status = "OPEN", const QString& from = QString(),
              bool wait = true, bool serve = true) {
        if (serve) {
            basket.lines.clear();
            for (const GoodsModelPtr& line : lines + GoodsModelList{goods})
                if (line->orderCount > 0 && basket.count(line->goodsID.toInt()) == 0)
                    basket.lines << lineOf(line);
        }
        page = new CS_productDetViewController;
        page->setPidStr("102");
        page->setPNameStr("羽绒服清洗");
        page->setMNameStr("洁衣坊洗衣");
        page->setMerchID("m1");
        page->setGoods(goods);
        page->setOrderArray(lines);
        page->setTotalOrders(orders);
        page->setTotalPrice(Money::fen(price));
        page->setStoreStatus(status);
        page->setFromStr(from);
        page->setReturnTotalOrdersAndTotalPrice([this](qint64 count, Money total) {
            returned.append({count, total});
        });
        m.stack->push(page);
        if (wait) waitForDetail();
    }
    void waitForDetail() {
        QTRY_COMPARE(m.requests(kProductDetail), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QTRY_VERIFY(mallRequestsSettled()); // the cart's lines too
    }
    int rows() { return page->shangTable()->numberOfRowsInSection(0); }
    TableViewCell* row(int index) { return page->shangTable()->cellForRowAtIndexPath({0, index}); }
    CS_shopNumTableViewCell* quantityRow() { return qobject_cast<CS_shopNumTableViewCell*>(row(1)); }
    QString badge() {
        BadgeView* view = page->shopCartView()->badgeView();
        return view->isHidden() ? QString() : view->textLabel()->text();
    }
    QString total() { return page->shopCartView()->totalPriceLabel()->text(); }
    // Taps plus or minus and waits for the cart request to be answered.
    void change(QPushButton* button) {
        QTRY_VERIFY(mallRequestsSettled()); // the basket read as the page showed
        const int before = m.requests(kAdd);
        tap(button);
        QTRY_COMPARE(m.requests(kAdd), before + 1);
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() == ProgressHUD::Kind::Error);
    }
};
} // namespace

// The service product page: its details and rows, the description pictures' heights, plus and
// minus with the basket's figures, the closed merchant, the cart page round trip, buying again,
// the hidden navigation bar and the figures handed back at every disappearance.
class ServiceProductPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void detailRequestAndPictures_data() {
        QTest::addColumn<QVariant>("detailImgs"); // invalid: no such key
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("two") << QVariant("/p/a.png,/p/b.png") << QStringList{"/p/a.png", "/p/b.png"};
        QTest::newRow("empty text") << QVariant("") << QStringList{""};
        QTest::newRow("closing comma") << QVariant("/p/a.png,") << QStringList{"/p/a.png", ""};
        QTest::newRow("none") << QVariant() << QStringList{};
        QTest::newRow("null") << Foundation::null() << QStringList{};
        QTest::newRow("no text") << QVariant(7) << QStringList{};
    }
    void detailRequestAndPictures() {
        QFETCH(QVariant, detailImgs);
        QFETCH(QStringList, pictures);
        Product p;
        QVariantMap data = detail();
        if (detailImgs.isValid())
            data.insert("detailImgs", detailImgs);
        else
            data.remove("detailImgs");
        p.server().setPayload(kProductDetail, data);
        p.open();
        QCOMPARE(p.m.server().requestsTo(kProductDetail).first().form,
                 (QVariantMap{{"pid", "102"}, {"pName", "羽绒服清洗"}, {"mName", "洁衣坊洗衣"}}));
        QStringList expected;
        for (const QString& path : pictures)
            expected << ServerAddress::imageServer() + path;
        QCOMPARE(p.page->productImageList(), expected);
        QCOMPARE(p.page->pageControl()->numberOfPages(), int(pictures.size()));
        QCOMPARE(p.page->scroView()->contentSize(), QSizeF(375.0 * pictures.size(), 242));
        // A tap opens the pictures full screen, unless there are none.
        p.page->didSelect();
        auto* browser = Window::keyWindow()->findChild<ImageBrowser*>();
        QCOMPARE(browser != nullptr, !pictures.isEmpty());
        if (browser) {
            QCOMPARE(browser->imageViews().size(), pictures.size());
            QCOMPARE(browser->imageViews().first()->height(),
                     CS_productDetViewController::kViewerPictureHeight);
            browser->dismiss();
        }
    }

    // Two rows before the details; then the remark row (a text with something in it) and one row
    // per description entry.
    void rows_data() {
        QTest::addColumn<QVariant>("remark"); // invalid: no such key
        QTest::addColumn<QVariant>("description");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstPicture");
        const QVariantList two{QVariantMap{{"title", "流程"}, {"image", "/p/a.png"}},
                               QVariantMap{{"title", "范围"}, {"image", "/p/b.png"}}};
        QTest::newRow("remark") << QVariant("衣物请提前预约") << QVariant(two) << 5 << 3;
        QTest::newRow("no remark") << QVariant() << QVariant(two) << 4 << 2;
        QTest::newRow("null remark") << Foundation::null() << QVariant(two) << 4 << 2;
        QTest::newRow("empty remark") << QVariant("") << QVariant(two) << 4 << 2;
        QTest::newRow("description no list") << QVariant() << QVariant("/p/a.png") << 2 << 2;
    }
    void rows() {
        QFETCH(QVariant, remark);
        QFETCH(QVariant, description);
        QFETCH(int, rows);
        QFETCH(int, firstPicture);
        Product p;
        QVariantMap data = detail({{"description", description}});
        if (remark.isValid()) data.insert("remark", remark);
        p.server().setPayload(kProductDetail, data);
        p.open(goodsLine("102", 0, false), {}, 0, 0, "OPEN", QString(), false);
        // Before the details (no reply can have come yet): an empty name row and the quantity row
        // with empty prices.
        QCOMPARE(p.rows(), 2);
        QCOMPARE(qobject_cast<CS_goodsNameCell*>(p.row(0))->goodsNameLabel()->text(), QString());
        QCOMPARE(p.quantityRow()->priceLable()->text(), QString());
        QCOMPARE(p.quantityRow()->originalPriceLabel()->text(), QString());
        p.waitForDetail();
        QTRY_COMPARE(p.rows(), rows);
        auto* name = qobject_cast<CS_goodsNameCell*>(p.row(0));
        QCOMPARE(name->goodsNameLabel()->text(), QStringLiteral("羽绒服清洗"));
        QCOMPARE(name->salesNumLabel()->text(), QStringLiteral("已售57份"));
        QCOMPARE(p.quantityRow()->priceLable()->text(), QStringLiteral("¥45.00"));
        QCOMPARE(p.quantityRow()->pricNumLable()->text(), QStringLiteral("/件"));
        QCOMPARE(p.quantityRow()->originalPriceLabel()->text(), QStringLiteral("￥56.25/件"));
        QVERIFY(p.quantityRow()->originalPriceLabel()->strikeThroughEnabled());
        if (firstPicture == 3) {
            QCOMPARE(p.row(2)->reuseIdentifier(), CS_productDetViewController::kRemarkIdentifier);
            QCOMPARE(p.row(2)->textLabel()->text(), remark.toString());
        }
        if (rows > 2) {
            auto* first = qobject_cast<CS_shangImgViewCell*>(p.row(firstPicture));
            QVERIFY(first);
            QCOMPARE(first->imageTitle()->text(), QStringLiteral("流程"));
        }
    }

    // Each description row is as high as its picture at the window's width, 370 for one that did
    // not load; until the last height is known every row counts 370 and the busy indicator stays.
    void descriptionHeights() {
        Product p;
        Timer::setRate(5); // a picture comes late, within the loader's time-out
        p.images->route("GET", "/d/wide.png", [](const SimRequest&) {
            return SimResponse::bytes(pngPicture({100, 40}), "image/png");
        });
        p.images->route("GET", "/d/tall.png", [](const SimRequest&) {
            return SimResponse::bytes(pngPicture({50, 80}), "image/png").withDelay(300);
        });
        p.server().setPayload(
            kProductDetail,
            detail({{"description", QVariantList{QVariantMap{{"title", "宽"}, {"image", "/d/wide.png"}},
                                                 QVariantMap{{"title", "缺"}, {"image", "/d/lost.png"}},
                                                 QVariantMap{{"title", "高"}, {"image", "/d/tall.png"}}}}}));
        p.open(goodsLine("102", 0, false), {}, 0, 0, "OPEN", QString(), false);
        QTRY_COMPARE(p.page->descArr().size(), 3);
        QCOMPARE(p.page->imageViewHeights(), (QList<qreal>{370, 370, 370}));
        QVERIFY(ProgressHUD::isVisible());
        // (The merchant's cart lines may redraw the table before: every row then counts 370.)
        p.waitForDetail();
        QCOMPARE(p.page->imageViewHeights(), (QList<qreal>{150, 370, 600}));
        QCOMPARE(p.rows(), 5);
        QCOMPARE(p.page->shangTable()->rectForRowAtIndexPath({0, 2}).height(), 150.0);
        QCOMPARE(p.page->shangTable()->rectForRowAtIndexPath({0, 3}).height(), 370.0);
        QCOMPARE(p.page->shangTable()->rectForRowAtIndexPath({0, 4}).height(), 600.0);
    }

    void detailReplies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << "300"
                                 << "获取失败";
        QTest::newRow("login taken over") << "400"
                                          << "获取失败";
        QTest::newRow("data no dictionary") << "list"
                                            << "业务更新中";
        QTest::newRow("dropped") << "drop"
                                 << "网络异常";
    }
    void detailReplies() {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        Product p;
        if (reply == "300") p.server().setMessage(kProductDetail, 300, "下架了");
        if (reply == "400") p.server().setMessage(kProductDetail, 400, "login lost");
        if (reply == "list") p.server().setPayload(kProductDetail, QVariantList{1, 2});
        if (reply == "drop") p.server().setReply(kProductDetail, SimResponse::drop());
        p.open(goodsLine("102", 0, false), {}, 0, 0, "OPEN", QString(), false);
        QTRY_VERIFY(p.m.hud->statuses.contains(shown));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(alertMessage(), QString());
        QCOMPARE(p.rows(), 2);
        QVERIFY(p.page->productImageList().isEmpty());
    }

    // Plus and minus: the server takes one unit more or less, and the page works out its count,
    // its lines and the basket's figures itself.
    void plusAndMinus_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("shown"); // the quantity label
        QTest::addColumn<qint64>("orders");
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("listed");
        // The basket holds another line of 2 × 10.00 before.
        QTest::newRow("0, plus") << 0 << false << true << "1" << qint64(3) << 6500.0 << true;
        QTest::newRow("2 chosen, plus") << 2 << true << true << "3" << qint64(5) << 15500.0 << true;
        QTest::newRow("2 not chosen, plus") << 2 << false << true << "3" << qint64(5) << 15500.0 << true;
        QTest::newRow("1 chosen, minus") << 1 << true << false << "" << qint64(2) << 2000.0 << false;
        QTest::newRow("3 not chosen, minus") << 3 << false << false << "2" << qint64(4) << 11000.0 << true;
    }
    void plusAndMinus() {
        QFETCH(int, count);
        QFETCH(bool, selected);
        QFETCH(bool, plus);
        QFETCH(QString, shown);
        QFETCH(qint64, orders);
        QFETCH(double, price);
        QFETCH(bool, listed);
        Product p;
        const GoodsModelPtr other = goodsLine("105", 2, true, 1000);
        const GoodsModelPtr goods = goodsLine("102", count, selected);
        p.open(goods, {other}, 2 + (selected ? count : 0), 2000 + (selected ? count * 4500 : 0));
        QCOMPARE(p.quantityRow()->custBtn()->isHidden(), count == 0);
        QCOMPARE(p.quantityRow()->buyNumLable()->text(), count ? QString::number(count) : QString());
        // The page works the quantity row it built last: its content view holds the plus button.
        QCOMPARE(p.page->productNameView(), p.quantityRow()->contentView());
        QVERIFY(p.page->productNameView()->isAncestorOf(p.page->addBtn()));
        p.change(plus ? p.page->addBtn() : p.page->custBtn());
        QCOMPARE(p.m.lastFields(kAdd), (QVariantMap{{"userId", "10001"},
                                                    {"villageId", "101"},
                                                    {"productId", "102"},
                                                    {"merchantId", "m1"},
                                                    {"buyNumber", plus ? "1" : "-1"}}));
        QCOMPARE(goods->orderCount, count + (plus ? 1 : -1));
        QCOMPARE(goods->goodsStock, 10 - (plus ? 1 : -1));
        QCOMPARE(p.basket.count(102), goods->orderCount);
        QCOMPARE(p.page->buyNumLable()->text(), shown);
        QCOMPARE(p.page->custBtn()->isHidden(), shown.isEmpty());
        QCOMPARE(p.page->addBtn()->property("imageName").toString(), plus ? "add" : "jia_sj");
        QCOMPARE(p.page->totalOrders(), orders);
        QCOMPARE(p.page->totalPrice(), Money::fromFen(price));
        QCOMPARE(p.page->orderArray().contains(goods), listed);
        QCOMPARE(p.page->shopCartView()->orderArray(), p.page->orderArray());
        QCOMPARE(p.badge(), orders > 0 ? QString::number(orders) : QString());
        if (plus) QTRY_VERIFY(!p.page->view()->findChild<QLabel*>("shopAnimationView"));
    }

    // A cart change that was refused, failed or lost its answer: the picture still flies, and the
    // merchant's cart is read again before the next change goes, so the count and the figures are
    // the server's (a lost add may have been made). After 400 the re-login alert shows, and the
    // read waits for the next tap, which reads in place of changing.
    void cartChangeFails_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("count"); // after the cart was read again
        QTest::newRow("refused") << "300" << 1;
        QTest::newRow("answer lost after the add") << "lost" << 2;
        QTest::newRow("dropped before it") << "drop" << 1;
        QTest::newRow("login taken over") << "400" << 1;
    }
    void cartChangeFails() {
        QFETCH(QString, reply);
        QFETCH(int, count);
        Product p;
        if (reply == "300") p.basket.refuseWith = 300;
        if (reply == "400") p.basket.refuseWith = 400;
        if (reply == "lost")
            p.server().setAfterHandling(p.server().fullPath(kAdd), SimResponse::Mode::Drop, 0, 1);
        if (reply == "drop") p.server().script("POST", p.server().fullPath(kAdd), SimResponse::drop());
        const GoodsModelPtr goods = goodsLine("102", 1, true);
        p.open(goods, {}, 1, 4500);
        const int reads = p.m.requests(kServiceCart);
        tap(p.page->addBtn());
        QVERIFY(p.page->view()->findChild<QLabel*>("shopAnimationView"));
        QTRY_COMPARE(p.m.requests(kAdd), 1);
        if (reply == "400") {
            QTRY_COMPARE(alertMessage(), kLoginTaken);
            QVERIFY(mallRequestsSettled());
            QCOMPARE(p.m.requests(kServiceCart), reads);
            p.basket.refuseWith = 0;
            tap(p.page->addBtn());
        } else {
            QTRY_VERIFY(p.m.hud->statuses.contains("操作失败"));
        }
        QTRY_COMPARE(p.m.requests(kServiceCart), reads + 1);
        QTRY_VERIFY(mallRequestsSettled());
        QCOMPARE(goods->orderCount, count);
        QCOMPARE(p.m.requests(kAdd), 1);
        QCOMPARE(p.page->totalOrders(), qint64(count));
        QCOMPARE(p.page->totalPrice(), Money::fen(4500) * count);
        QCOMPARE(p.page->buyNumLable()->text(), QString::number(count));
    }

    // A merchant closed for refitting refuses plus, checkout and the custom request with their
    // alerts, sending nothing; minus and the cart button still work. "CLOSE" refuses nothing.
    void closedMerchant_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("opened"); // the class pushed, or the cart path asked
        const QString buy = MenuItemCell::kClosureBuyMessage;
        const QString custom = QStringLiteral("当前商户处于停业修整中，暂不能提交定制化服务需求！");
        QTest::newRow("closure, plus") << "CLOSURE"
                                       << "plus" << buy << "";
        QTest::newRow("closure, checkout") << "CLOSURE"
                                           << "checkout" << buy << "";
        QTest::newRow("closure, custom") << "CLOSURE"
                                         << "custom" << custom << "";
        QTest::newRow("closure, minus") << "CLOSURE"
                                        << "minus"
                                        << "" << kAdd;
        QTest::newRow("closure, cart") << "CLOSURE"
                                       << "cart"
                                       << ""
                                       << "Mall_ShopCarViewController";
        QTest::newRow("resting, plus") << "CLOSE"
                                       << "plus"
                                       << "" << kAdd;
        QTest::newRow("resting, checkout") << "CLOSE"
                                           << "checkout"
                                           << ""
                                           << "newSubmitOrderViewController";
        QTest::newRow("resting, custom") << "CLOSE"
                                         << "custom"
                                         << ""
                                         << "LSGoodsViewController";
    }
    void closedMerchant() {
        QFETCH(QString, status);
        QFETCH(QString, action);
        QFETCH(QString, alert);
        QFETCH(QString, opened);
        Product p;
        p.open(goodsLine("102", 1, true), {}, 1, 4500, status);
        if (action == "plus") tap(p.page->addBtn());
        if (action == "minus") tap(p.page->custBtn());
        if (action == "checkout") p.page->submitAction();
        if (action == "custom") p.page->dingZhiAction();
        if (action == "cart") tap(p.page->shopCartView()->shopCartBtn());
        if (!alert.isEmpty()) {
            QTRY_COMPARE(alertMessage(), alert);
            QCOMPARE(AccountTest::alert()->title(), MenuItemCell::kClosureTitle);
            QCOMPARE(p.m.requests(kAdd), 0);
            QCOMPARE(p.m.stack->top(), p.page);
        } else if (opened == kAdd) {
            QTRY_COMPARE(p.m.requests(kAdd), 1);
        } else {
            QTRY_COMPARE(QString::fromLatin1(p.m.stack->top()->metaObject()->className()), opened);
        }
        if (opened == "LSGoodsViewController") {
            auto* custom = qobject_cast<LSGoodsViewController*>(p.m.stack->top());
            QCOMPARE(custom->titleStr(), QStringLiteral("洗衣洗鞋"));
            QCOMPARE(custom->merchantId(), QStringLiteral("m1"));
            QVERIFY(custom->hidesBottomBarWhenPushed());
        }
    }

    // Logged out, plus, minus, the cart and the custom request open the login page and send
    // nothing.
    void loginGate() {
        Product p;
        UserDefaults::standardUserDefaults()->setBool(false, UserDefaultsKeys::IsLogin);
        p.open(goodsLine("102", 1, true), {}, 1, 4500);
        for (int step = 0; step < 4; ++step) {
            if (step == 0) tap(p.page->addBtn());
            if (step == 1) tap(p.page->custBtn());
            if (step == 2) tap(p.page->shopCartView()->shopCartBtn());
            if (step == 3) p.page->dingZhiAction();
            QTRY_VERIFY(p.page->presentedViewController());
            p.page->dismissViewControllerAnimated(false);
            QTRY_VERIFY(!p.page->presentedViewController());
        }
        QCOMPARE(p.m.requests(kAdd), 0);
        QCOMPARE(p.m.stack->top(), p.page);
    }

    // The page's own goods stands for its product among the chosen lines: the cart's line of the
    // same product (ids equal as whole numbers) is the page's goods, with the cart's count.
    void ownLineAmongTheChosen() {
        Product p;
        const GoodsModelPtr other = goodsLine("105", 1, true);
        const GoodsModelPtr same = goodsLine("102", 2, true);
        const GoodsModelPtr goods = goodsLine("0102", 0, false);
        p.open(goods, {same, other}, 3, 13500);
        QCOMPARE(p.page->orderArray().size(), 2);
        QCOMPARE(p.page->orderArray().first(), goods);
        QCOMPARE(p.page->orderArray().last()->goodsID, QStringLiteral("105"));
        QCOMPARE(p.page->shopCartView()->orderArray(), p.page->orderArray());
        QCOMPARE(p.badge(), QStringLiteral("3"));
        QCOMPARE(p.total(), QStringLiteral("￥135.00"));
        QCOMPARE(p.page->buyNumLable()->text(), QStringLiteral("2"));
    }

    // The basket is the server's at each appearance, whichever way the page came back: after the
    // cart page (left by the drag, or by its back button after its own load failed) the chosen
    // lines, this product's count and the figures are those the server holds, and 立即购买 takes
    // them.
    void basketAfterTheCartPage_data() {
        QTest::addColumn<bool>("drag");
        QTest::newRow("drag back") << true;
        QTest::newRow("back button after a failed cart load") << false;
    }
    void basketAfterTheCartPage() {
        QFETCH(bool, drag);
        Product p;
        const GoodsModelPtr goods = goodsLine("102", 1, true);
        p.open(goods, {goods}, 1, 4500);
        if (!drag) p.server().setReply(QStringLiteral("shoppingCarts"), SimResponse::drop());
        tap(p.page->shopCartView()->shopCartBtn());
        QTRY_VERIFY(qobject_cast<Mall_ShopCarViewController*>(p.m.stack->top()));
        auto* cart = qobject_cast<Mall_ShopCarViewController*>(p.m.stack->top());
        QCOMPARE(cart->merchID(), QStringLiteral("m1"));
        QCOMPARE(p.page->orderArray(), (GoodsModelList{goods}));
        // Meanwhile (on the cart page, or on another phone) the merchant's cart changed.
        p.basket.lines = {cartLine(102, 4, 1, 4500), cartLine(105, 2, 1, 1000), cartLine(106, 7, 0, 1000)};
        const int reads = p.m.requests(kServiceCart);
        if (drag) {
            p.m.stack->nav->setCanDragBack(true);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            // The finger lands on the cart page once its push has brought it in.
            QTRY_COMPARE(cart->view()->mapTo(cart->view()->window(), QPoint()).x(), 0);
            Finger::drag(cart->view(), QPoint(100, 300), QPoint(200, 0));
        } else {
            QTRY_VERIFY(!p.server().requestsTo(QStringLiteral("shoppingCarts")).isEmpty());
            QTRY_VERIFY(mallRequestsSettled());
            cart->back(nullptr);
        }
        QTRY_COMPARE(p.m.stack->top(), p.page);
        QTRY_COMPARE(p.m.requests(kServiceCart), reads + 1);
        QTRY_COMPARE(goods->orderCount, 4);
        QCOMPARE(p.page->orderArray().size(), 2);
        QCOMPARE(p.page->orderArray().first(), goods);
        QCOMPARE(p.page->totalOrders(), qint64(6));
        QCOMPARE(p.page->totalPrice(), Money::fen(20000));
        QCOMPARE(p.page->buyNumLable()->text(), QStringLiteral("4"));
        QCOMPARE(p.badge(), QStringLiteral("6"));
        QCOMPARE(p.total(), QStringLiteral("￥200.00"));
        tap(p.page->shopCartView()->payButton());
        QTRY_VERIFY(qobject_cast<newSubmitOrderViewController*>(p.m.stack->top()));
        auto* order = qobject_cast<newSubmitOrderViewController*>(p.m.stack->top());
        QStringList lines;
        for (const GoodsModelPtr& line : order->orderArray())
            lines << QStringLiteral("%1×%2").arg(line->goodsID).arg(line->orderCount);
        QCOMPARE(lines, (QStringList{"102×4", "105×2"}));
        QCOMPARE(order->orderPrice(), Money::fen(20000));

        // An emptied cart: count 0, no minus, the empty basket.
        p.basket.lines.clear();
        p.m.stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(p.m.stack->top(), p.page);
        QTRY_COMPARE(goods->orderCount, 0);
        QCOMPARE(p.page->buyNumLable()->text(), QString());
        QVERIFY(p.page->custBtn()->isHidden());
        QVERIFY(p.page->orderArray().isEmpty());
        QCOMPARE(p.total(), ShopCartView::kEmptyText);
    }

    // Checkout hands over the chosen lines, the merchant and the total.
    void checkout() {
        Product p;
        const GoodsModelPtr goods = goodsLine("102", 2, true);
        p.open(goods, {}, 2, 9000);
        tap(p.page->shopCartView()->payButton());
        QTRY_VERIFY(qobject_cast<newSubmitOrderViewController*>(p.m.stack->top()));
        auto* order = qobject_cast<newSubmitOrderViewController*>(p.m.stack->top());
        QCOMPARE(order->orderArray(), (GoodsModelList{goods}));
        QCOMPARE(order->storeDic(), (QVariantMap{{"storeId", "m1"}, {"storeName", "洁衣坊洗衣"}}));
        QCOMPARE(order->orderPrice(), Money::fen(9000));
    }

    // While the page shows, the navigation bar is hidden and the page's own bar lies over the
    // window; at every disappearance (covered or popped) the bar goes, the navigation bar comes
    // back and the opener gets the figures.
    void barAndFiguresAtEveryDisappearance() {
        Product p;
        p.open(goodsLine("102", 1, true), {}, 1, 4500);
        QVERIFY(p.m.stack->nav->isNavigationBarHidden());
        QPointer<QWidget> bar = p.page->navView();
        QVERIFY(bar && Window::keyWindow()->overlays().contains(bar.data()));
        QCOMPARE(bar->geometry(), QRect(0, 0, 375, 64));
        QCOMPARE(p.page->navHeight(), p.m.stack->nav->view()->height());
        QVERIFY(p.returned.isEmpty());

        p.m.stack->nav->pushViewController(AccountTest::rootPage("covering"), false);
        QTRY_VERIFY(!bar);
        QVERIFY(!p.m.stack->nav->isNavigationBarHidden());
        QCOMPARE(p.returned, (QList<std::pair<qint64, Money>>{{1, Money::fen(4500)}}));
        p.m.stack->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(p.page->navView());
        QVERIFY(p.m.stack->nav->isNavigationBarHidden());

        p.change(p.page->addBtn());
        tap(p.page->navView()->findChild<QPushButton*>("navBackButton"));
        QTRY_VERIFY(p.m.stack->top() != p.page);
        QVERIFY(!p.m.stack->nav->isNavigationBarHidden());
        QCOMPARE(p.returned.size(), 2);
        QCOMPARE(p.returned.last(), (std::pair<qint64, Money>{2, Money::fen(9000)}));
    }

    // The full-screen viewer keeps the header's pager and dots on its page.
    void viewerMovesThePager() {
        Product p;
        p.open();
        p.page->renovateContent(375, 0);
        QCOMPARE(p.page->pageControl()->currentPage(), 1);
        QCOMPARE(p.page->scroView()->contentOffset(), QPointF(375, 0));
    }

    // Buying again reads the merchant's cart lines as the page shows, and again after a plus that
    // newly puts the product among the chosen lines (not after a plus that finds it there).
    void buyAgain() {
        Product p;
        const GoodsModelPtr goods = goodsLine("102", 0, false);
        p.basket.lines = {cartLine(105, 2, 1, 1000), cartLine(107, 9, 0)};
        p.open(goods, {}, 0, 0, "OPEN", CS_productDetViewController::kBuyAgain, true, false);
        QCOMPARE(p.m.requests(kServiceCart), 1);
        QCOMPARE(
            p.m.lastFields(kServiceCart),
            (QVariantMap{
                {"villageId", "101"}, {"selectedType", "-1"}, {"userId", "10001"}, {"merchantId", "m1"}}));
        QCOMPARE(p.page->totalOrders(), qint64(2));
        QCOMPARE(p.page->totalPrice(), Money::fen(2000));
        QCOMPARE(p.page->orderArray().size(), 1); // the cart's chosen line
        QCOMPARE(p.page->orderArray().last()->goodsID, QStringLiteral("105"));
        p.change(p.page->addBtn()); // newly among the chosen lines
        QTRY_COMPARE(p.m.requests(kServiceCart), 2);
        QTRY_VERIFY(mallRequestsSettled());
        QCOMPARE(p.page->orderArray().size(), 2);
        QCOMPARE(p.page->totalOrders(), qint64(3));
        p.change(p.page->addBtn()); // already there
        QVERIFY(mallRequestsSettled());
        QCOMPARE(p.m.requests(kServiceCart), 2);
        p.change(p.page->custBtn());
        p.change(p.page->custBtn()); // down to 0: out of the chosen lines
        QVERIFY(!p.page->orderArray().contains(goods));
        p.change(p.page->addBtn());
        QTRY_COMPARE(p.m.requests(kServiceCart), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        p.change(p.page->addBtn());
        QVERIFY(mallRequestsSettled());
        QCOMPARE(p.m.requests(kServiceCart), 3);
        QCOMPARE(p.page->totalOrders(), qint64(4));
        QCOMPARE(p.page->totalPrice(), Money::fen(11000));
    }

    // The page's 取消 while its details load cancels that request alone: the cart count, asked
    // meanwhile on the same form client of the mall, is answered and written. No failure shows.
    void cancelEndsOnlyTheDetail() {
        Product p;
        p.server().setReply(kProductDetail, SimResponse::silent());
        p.server().setPayload(LSCartCount::kQueryPath, QVariantMap{{"result", 5}});
        p.server().setAfterHandling(p.server().fullPath(LSCartCount::kQueryPath), SimResponse::Mode::Held, 0,
                                    1);
        int read = -1;
        LSCartCount::query(QStringLiteral("10001"), QStringLiteral("101"),
                           [&read](bool written) { read = written; });
        QTRY_COMPARE(p.m.requests(LSCartCount::kQueryPath), 1);
        p.open(goodsLine("102", 0, false), {}, 0, 0, "OPEN", QString(), false);
        QTRY_COMPARE(p.m.requests(kProductDetail), 1);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QVERIFY(ProgressHUD::pressCancel());
        p.server().releaseHeld();
        QTRY_COMPARE(read, 1);
        QCOMPARE(LSCartCount::stored(), 5LL);
        QTRY_VERIFY(mallRequestsSettled()); // the details' request ended too
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(!p.m.hud->statuses.contains(QStringLiteral("网络异常")));
        QCOMPARE(p.rows(), 2);
    }

    // The cart's lines as the page shows: a null "data" is an empty basket; a refusal, a lost
    // login or a failure keep the figures the opener handed over, and the next change reads first.
    void cartLinesReplies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("orders");
        QTest::newRow("data null") << "null"
                                   << "" << qint64(0);
        QTest::newRow("no data, refused") << "300"
                                          << "购物获取失败" << qint64(1);
        QTest::newRow("login taken over") << "400" << kLoginTaken << qint64(1);
        QTest::newRow("dropped") << "drop"
                                 << "网络异常，请稍后再试" << qint64(1);
    }
    void cartLinesReplies() {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        QFETCH(qint64, orders);
        Product p;
        p.server().removeRoute("POST", p.server().fullPath(kServiceCart));
        if (reply == "null") p.server().setReply(kServiceCart, nullData());
        if (reply == "300") p.server().setMessage(kServiceCart, 300, "no");
        if (reply == "400") p.server().setMessage(kServiceCart, 400, "login lost");
        if (reply == "drop") p.server().setReply(kServiceCart, SimResponse::text("server error", 500));
        p.open(goodsLine("102", 1, true), {}, 1, 4500, "OPEN", CS_productDetViewController::kBuyAgain, false);
        QTRY_COMPARE(p.m.requests(kServiceCart), 1);
        if (reply == "400")
            QTRY_COMPARE(alertMessage(), shown);
        else if (!shown.isEmpty())
            QTRY_VERIFY(p.m.hud->statuses.contains(shown));
        QTRY_VERIFY(mallRequestsSettled()); // the cart's lines handled
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(p.page->totalOrders(), orders);
        QCOMPARE(p.page->totalPrice(), Money::fen(4500) * orders);
        // A plus goes once the basket is known; else it reads the basket again in its place.
        tap(p.page->addBtn());
        QTRY_COMPARE(p.m.requests(reply == "null" ? kAdd : kServiceCart), reply == "null" ? 1 : 2);
        QTRY_VERIFY(mallRequestsSettled());
        QCOMPARE(p.m.requests(kAdd), reply == "null" ? 1 : 0);
    }
};

NW_TEST(ServiceProductPageTest)
#include "ServiceProductPageTest.moc"
