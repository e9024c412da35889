#include "ProductPageFixture.h"
#include "mall/catalog/parts/LSViewBottomCell.h"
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

// The product page's grid of products of the same type ("您可能感兴趣的产品") against the demo
// mall and its image server: each product shows its own picture, the first of several.
class ProductGridDemoMallTest final : public QObject {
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
};

NW_TEST(ProductGridDemoMallTest)
#include "ProductGridDemoMallTest.moc"
