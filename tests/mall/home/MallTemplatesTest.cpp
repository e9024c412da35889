#include "MallHomeFixture.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/home/LSTemplateViewA.h"
#include "mall/home/LSTemplateViewB.h"
#include "mall/home/LSTemplateViewC.h"
#include "mall/home/LSTemplateViewD.h"
#include "mall/home/LSTemplateViewE.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"
#include "ui/LSTapView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <memory>

namespace {
LSTemplateTileView* makeTiled(const QString& letter) {
    if (letter == "A") return LSTemplateViewA::initWithFrame(QRect(1, 2, 3, 4));
    if (letter == "B") return LSTemplateViewB::initWithFrame(QRect());
    if (letter == "C") return LSTemplateViewC::initWithFrame(QRect());
    return LSTemplateViewD::initWithFrame(QRect());
}

// The view over the page, where a finger reaches it.
void onTop(MallHome& home, QWidget* view) {
    view->setParent(home.page->view());
    view->move(0, 60);
    view->show();
    view->raise();
}

LSADImage templateOf(const QVariantList& tiles) {
    LSADImage made;
    made.contentName = QStringLiteral("社区超市");
    made.redirectType = QStringLiteral("CATEGORY");
    made.redirectpath = QStringLiteral("01");
    made.channelTemplateContentList = tiles;
    return made;
}
} // namespace

// The mall home's template views: their heights on narrow and wide screens, the tiles placed by
// sequence, the more control, the single picture of E and separators that keep to their edges.
class MallTemplatesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }
    void cleanup() { Screen::reset(); }

    void heights_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<double>("height");
        for (const int width : {320, 375}) {
            const double factor = width / 320.0;
            const QByteArray w = QByteArray::number(width);
            QTest::newRow(QByteArray("E " + w).constData()) << width << "E" << 85 * factor;
            QTest::newRow(QByteArray("A " + w).constData())
                << width << "A" << LSTemplateViewA::kDesignHeight * factor - (width > 320 ? 10 : 0);
            QTest::newRow(QByteArray("B " + w).constData())
                << width << "B" << LSTemplateViewB::kDesignHeight * factor;
            QTest::newRow(QByteArray("C " + w).constData())
                << width << "C" << LSTemplateViewC::kDesignHeight * factor;
            QTest::newRow(QByteArray("D " + w).constData())
                << width << "D" << LSTemplateViewD::kDesignHeight * factor;
        }
    }
    void heights() {
        QFETCH(int, width);
        QFETCH(QString, letter);
        QFETCH(double, height);
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        Screen::setProfile(width == 320 ? Screen::kProfile320x568 : Screen::kProfile375x667);
        std::unique_ptr<QWidget> view(letter == "E"
                                          ? static_cast<QWidget*>(LSTemplateViewE::initWithFrame(QRect()))
                                          : makeTiled(letter));
        QVERIFY(view);
        QCOMPARE(view->geometry(), QRect(0, 0, width, int(std::lround(height))));
        if (letter == "E") QCOMPARE(LSTemplateViewE::heightForWidth(width), height);
        if (width == 375 && letter == "E") QCOMPARE(height, 99.609375);
    }

    // D has places 1, 2, 4 and 5: a tile for 3, 0 or 7, with an empty sequence or none is not
    // shown; of two tiles for place 4 the later fills it; place 5, named by none, keeps its
    // design and its tap does nothing.
    void tilesGoByTheirSequence() {
        MallHome home;
        home.open();
        std::unique_ptr<LSTemplateTileView> view(makeTiled("D"));
        const QVariantList tiles{
            detailTile(1, "一", "p1"),  detailTile("2", "二", "p2"), detailTile(3, "三", "p3"),
            detailTile(0, "零", "p0"),  detailTile(7, "七", "p7"),   detailTile("", "空", "pe"),
            detailTile({}, "无", "pn"), detailTile(4, "先", "p4a"),  detailTile("4", "后", "p4b")};
        view->showWithData(templateOf(tiles), home.page);
        QCOMPARE(view->titleLabel()->text(), QStringLiteral("社区超市"));
        QCOMPARE(view->place("1")->nameLabel->text(), QStringLiteral("一"));
        QVERIFY(!view->place("1")->subtitleLabel);
        QCOMPARE(view->place("2")->nameLabel->text(), QStringLiteral("二"));
        QCOMPARE(view->place("2")->subtitleLabel->text(), QStringLiteral("二副标题"));
        QVERIFY(!view->place("3"));
        QCOMPARE(view->place("4")->nameLabel->text(), QStringLiteral("后"));
        QCOMPARE(view->place("5")->nameLabel->text(), QString());
        QCOMPARE(view->place("5")->pictureView->pixmap().size(),
                 Image::named(QStringLiteral("moren_temp76W50H")).size());
        // Every place's labels hold only what the tiles for it said.
        QStringList shown;
        for (const LSTemplateTileView::Place& place : view->places())
            shown << place.nameLabel->text();
        QCOMPARE(shown, (QStringList{"一", "二", "后", ""}));

        onTop(home, view.get());
        Finger::tap(view->place("5")->tapView);
        QCOMPARE(home.nav()->viewControllers().size(), 1);
        Finger::tap(view->place("4")->tapView);
        QTRY_VERIFY(home.pushed<LSShopViewController>());
        QCOMPARE(home.pushed<LSShopViewController>()->productId(), QVariant("p4b"));
    }

    // Without tiles A to D show their header, and the more control still opens the record's
    // target; E shows its placeholder and its tap opens nothing.
    void emptyTileList_data() {
        QTest::addColumn<QString>("letter");
        for (const char* letter : {"A", "B", "C", "D", "E"})
            QTest::newRow(letter) << letter;
    }
    void emptyTileList() {
        QFETCH(QString, letter);
        MallHome home;
        home.open();
        if (letter == "E") {
            std::unique_ptr<LSTemplateViewE> view(LSTemplateViewE::initWithFrame(QRect()));
            view->showWithData(templateOf({}), home.page);
            QCOMPARE(view->imgView()->pixmap().size(), Image::named(LSTemplateViewE::kPlaceholder).size());
            onTop(home, view.get());
            Finger::tap(view.get());
            QCOMPARE(home.nav()->viewControllers().size(), 1);
            return;
        }
        std::unique_ptr<LSTemplateTileView> view(makeTiled(letter));
        view->showWithData(templateOf({}), home.page);
        QCOMPARE(view->titleLabel()->text(), QStringLiteral("社区超市"));
        view->moreButton()->click();
        QTRY_VERIFY(home.pushed<LSSecondViewController>());
        QCOMPARE(home.pushed<LSSecondViewController>()->title(), QStringLiteral("社区超市"));
        QCOMPARE(LSRequestObj::defaultHelper()->productType(), QStringLiteral("01"));
    }

    // The more control runs the view's more action: none before the view is filled, the page's
    // category after, and one set in its place instead.
    void moreActionIsTheViewsCallback() {
        MallHome home;
        home.open();
        std::unique_ptr<LSTemplateTileView> view(makeTiled(QStringLiteral("A")));
        QVERIFY(!view->clickBlock());
        view->moreButton()->click();
        QCOMPARE(home.nav()->viewControllers().size(), 1);
        view->showWithData(templateOf({}), home.page);
        QVERIFY(view->clickBlock());
        int replaced = 0;
        view->setClickBlock([&replaced] { ++replaced; });
        view->moreButton()->click();
        QCOMPARE(replaced, 1);
        QCOMPARE(home.nav()->viewControllers().size(), 1);
    }

    // E shows its first tile whatever the tile's sequence.
    void pictureTemplateTakesTheFirstTile() {
        MallHome home;
        home.open();
        std::unique_ptr<LSTemplateViewE> view(LSTemplateViewE::initWithFrame(QRect()));
        view->showWithData(templateOf({detailTile(5, "五", "p5"), detailTile(1, "一", "p1")}), home.page);
        onTop(home, view.get());
        Finger::tap(view.get());
        QTRY_VERIFY(home.pushed<LSShopViewController>());
        QCOMPARE(home.pushed<LSShopViewController>()->productId(), QVariant("p5"));
    }

    // The separators stay on their edges when a view is made wider.
    void separatorsKeepToTheirEdges() {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        std::unique_ptr<LSTemplateTileView> view(makeTiled("B"));
        view->resize(414, int(LSTemplateViewB::heightForWidth(414)));
        view->show(); // a hidden view hears of its new size when it shows
        QWidget* left = view->place("1")->tapView;
        QWidget* band = view->findChild<QWidget*>(QStringLiteral("bottomView"));
        QList<QRect> lines;
        for (QWidget* line : view->findChildren<QWidget*>(QStringLiteral("separatorLine")))
            lines << QRect(line->mapTo(view.get(), QPoint()), line->size());
        // The header line 36 points down, full width; tile 1's right edge down to 5 above its
        // bottom; the band's top edge, full width.
        QVERIFY(lines.contains(QRect(0, 36, 414, 1)));
        QVERIFY(lines.contains(QRect(left->width() - 1, left->y(), 1, left->height() - 5)));
        QVERIFY(lines.contains(QRect(0, band->y(), 414, 1)));
    }
};

NW_TEST(MallTemplatesTest)
#include "MallTemplatesTest.moc"
