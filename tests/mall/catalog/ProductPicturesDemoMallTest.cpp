#include "ProductPageFixture.h"
#include "mall/catalog/parts/LSViewBottomCell.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Image.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/estate/DemoStoredFiles.h"
#include "sim/mall/DemoMall.h"
#include "sim/mall/DemoMallServer.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

#include <QLabel>

using namespace ProductPage;

namespace {
// The picture the image server serves for a demo picture path, as a person sees it.
QImage served(const QString& path) {
    const QString name = path.mid(DemoMall::kPicturePrefix.size()).chopped(4);
    return QImage::fromData(DemoStoredFiles::pngOfSvg(QStringLiteral(":/sim/mall/%1.svg").arg(name)))
        .convertToFormat(QImage::Format_ARGB32);
}

QImage shown(const QLabel* picture) {
    return picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}
} // namespace

// The product page's pictures against the demo mall and its image server: a product whose list
// picture names several shows the first, in the grid of products of the same type
// ("您可能感兴趣的产品") and in the order its 立即购买 opens.
class ProductPicturesDemoMallTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    std::unique_ptr<SimFixture> m_mall;
    std::unique_ptr<SimFixture> m_images;
    std::unique_ptr<Stack> m_stack;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        m_mall = std::make_unique<SimFixture>(EndpointTable::Server::MallApi,
                                              std::make_unique<DemoMallServer>(&m_base->server()));
        m_images = std::make_unique<SimFixture>(EndpointTable::Server::Image);
        const std::optional<DemoMall> mall = DemoMall::load();
        QVERIFY(mall);
        mall->servePictures(m_images->server());
        m_stack = std::make_unique<Stack>();
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        logInAs(QStringLiteral("10001"));
    }
    void cleanup() {
        m_stack.reset();
        m_images.reset();
        m_mall.reset();
        m_base.reset();
    }

    // 库尔勒香梨's page suggests the fruit of its type, 黄冠梨 among them, whose list picture names
    // three paths ("/mall/product-pear.png;/mall/product-pear-cut.png|/mall/product-pear-box.png"):
    // its cell shows the first, and no request asks for the paths run together.
    void aProductOfSeveralPicturesShowsTheFirst() {
        LSShopViewController* page = openProduct(*m_stack, QStringLiteral("p1028"));
        QVERIFY(!page->dataDic().isEmpty());
        CollectionView* grid = page->collectionView();
        int pear = -1;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QVariantList products = page->datas();
                for (int i = 0; i < products.size(); ++i)
                    if (products.at(i).toMap().value("productId") == QLatin1String("p1006")) pear = i;
                return pear >= 0;
            }(),
            10000);
        QVERIFY(DemoMall::firstPicture(page->datas().at(pear).toMap().value("listImg")) !=
                page->datas().at(pear).toMap().value("listImg").toString());
        auto* cell =
            qobject_cast<LSViewBottomCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(pear, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->productDesc()->text(), QStringLiteral("黄冠梨"));
        const QImage pearPicture = served(QStringLiteral("/mall/product-pear.png"));
        QVERIFY(!pearPicture.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(shown(cell->imgView()), pearPicture, 10000);
        for (const SimRequest& request : m_images->server().requests())
            QVERIFY2(!request.path.contains(u';') && !request.path.contains(u'|'), qPrintable(request.path));
    }

    // 黄冠梨's 立即购买 hands the order its first picture.
    void buyNowShowsTheFirstPicture() {
        LSShopViewController* page = openProduct(*m_stack, QStringLiteral("p1006"));
        QVERIFY(!page->dataDic().isEmpty());
        QVERIFY(!page->buyButton()->isHidden());
        tap(page->buyButton());
        LSCurrentBuyViewController* checkout = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((checkout = qobject_cast<LSCurrentBuyViewController*>(m_stack->top())),
                                 10000);
        QCOMPARE(checkout->products().value(0).toMap().value("mobileUrl").toString(),
                 QStringLiteral("/mall/product-pear.png"));
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_images->server().requests(QStringLiteral("/mall/product-pear.png")).isEmpty(), 10000);
        for (const SimRequest& request : m_images->server().requests())
            QVERIFY2(!request.path.contains(u';') && !request.path.contains(u'|'), qPrintable(request.path));
    }
};

NW_TEST(ProductPicturesDemoMallTest)
#include "ProductPicturesDemoMallTest.moc"
