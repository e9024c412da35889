#include "ProductPageFixture.h"
#include "SpecSheetFixture.h"
#include "mall/DemoMallResident.h"
#include "mall/catalog/product/LSSelectTypeView.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "platform/foundation/Timer.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"

using namespace ProductPage;

// Every price the catalogue shows is the price the demo mall charges for it, logged in as the
// demo resident of 栖木花园: the product list's rows (plus), the product page (its own add) and
// its choice sheet (the price it shows, the page's price after it closes, buy now's line and the
// add's line), also for 智利车厘子, which names a promotion (act01) without giving its price.
class SoldAsShownDemoMallTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoMallResident> m_demo;

    static qint64 fen(const QString& shown) {
        // "￥89.90", or rich text around it.
        QString text = plainText(shown);
        text.remove(QChar(0xFFE5));
        return qRound64(text.trimmed().toDouble() * 100);
    }
    static void settle() { QTRY_VERIFY(!ProgressHUD::isVisible() && mallRequestsSettled()); }
    LSSelectTypeView* openSheet(LSShopViewController* page) {
        tap(page->classView()->findChild<QPushButton*>(QStringLiteral("classButton")));
        [[maybe_unused]] const bool shown =
            QTest::qWaitFor([] { return !LSActionView::sharedActionView()->menus().isEmpty(); }, 5000);
        return qobject_cast<LSSelectTypeView*>(LSActionView::sharedActionView()->menus().value(0));
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_demo = std::make_unique<DemoMallResident>();
        LSRequestObj::defaultHelper()->setProductType(QStringLiteral("0101"));
        LSRequestObj::defaultHelper()->setActivitiesId(QString());
    }
    void cleanup() {
        m_demo.reset();
        LSRequestObj::defaultHelper()->setProductType(QString());
    }

    // Plus on each row of one kind in stock adds a piece at the row's price.
    void listRowsSellAsShown() {
        LSSecondViewController* page = openList(m_demo->stack, false);
        QTRY_COMPARE(page->mArray().size(), 10);
        settle();
        int sold = 0;
        for (int row = 0; row < page->mArray().size(); ++row) {
            const QVariantMap record = page->mArray().at(row).toMap();
            if (record.value("isSingle") != "Y" || record.value("stock").toLongLong() < 1 ||
                record.value("productStatus") == "down")
                continue;
            page->tableView()->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Top, false);
            auto* cell = qobject_cast<LSShopCell*>(page->tableView()->cellForRowAtIndexPath({0, row}));
            QVERIFY(cell);
            const qint64 shown = fen(cell->labelMonly()->text());
            const DemoCartCharges::Added added =
                DemoCartCharges::added(*m_demo->server, [&] { tap(cell->oneAddShopCallBtn()); });
            QCOMPARE(added.line.value("productId"), record.value("productId"));
            QCOMPARE(added.charge, shown);
            settle();
            ++sold;
        }
        QVERIFY(sold >= 5);
    }

    // 智利车厘子 names its promotion but not its price: each kind sells at the price its sheet shows,
    // which the page shows after the sheet closes, buy now hands on and the add is charged.
    void sheetSellsAsShown_data() {
        QTest::addColumn<int>("grade");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("market");
        QTest::newRow("JJ级1kg 普通装") << 0 << qint64(8990) << qint64(9990);
        QTest::newRow("JJJ级1kg 普通装") << 1 << qint64(10990) << qint64(11990);
    }
    void sheetSellsAsShown() {
        QFETCH(int, grade);
        QFETCH(qint64, price);
        QFETCH(qint64, market);
        LSShopViewController* page =
            openProduct(m_demo->stack, QStringLiteral("p1012"), QStringLiteral("act01"), 0);
        settle();
        QCOMPARE(page->dataDic().value("activitiesId"), QVariant("act01"));
        QVERIFY(!page->dataDic().contains("activitiesProductPrice"));

        LSSelectTypeView* sheet = openSheet(page);
        QVERIFY(sheet);
        SpecSheet::choose(sheet, {{0, grade}, {1, 0}});
        QCOMPARE(fen(SpecSheet::tagged(sheet, LSSelectTypeView::kPriceLabelTag)->text()), price);
        tap(sheet->findChild<QPushButton*>(QStringLiteral("closeButton")));
        QTRY_VERIFY(LSActionView::sharedActionView()->menus().isEmpty());
        QCOMPARE(fen(page->saleValue()->text()), price);
        QCOMPARE(page->oldValue()->text(), QStringLiteral("超市价:￥%1").arg(market / 100.0, 0, 'f', 2));

        // Buy now from the sheet hands on the price shown, outside the promotion it cannot price.
        sheet = openSheet(page);
        QVERIFY(sheet);
        tap(sheet->findChild<QPushButton*>(QStringLiteral("plusButton")));
        tap(sheet->findChild<QPushButton*>(QStringLiteral("rightButton")));
        QTRY_VERIFY(qobject_cast<LSCurrentBuyViewController*>(m_demo->stack.top()));
        auto* checkout = qobject_cast<LSCurrentBuyViewController*>(m_demo->stack.top());
        const QVariantMap line = checkout->products().value(0).toMap();
        QCOMPARE(line.value("productPrice").toLongLong(), price);
        QCOMPARE(line.value("activitiesId"), QVariant(""));
        QCOMPARE(checkout->orderPrice(), Money::fen(2 * price));
        m_demo->stack.nav->popViewControllerAnimated(false);
        settle();

        // The sheet's add: the line the server made is charged as shown.
        sheet = openSheet(page);
        QVERIFY(sheet);
        const DemoCartCharges::Added added = DemoCartCharges::added(
            *m_demo->server, [&] { tap(sheet->findChild<QPushButton*>(QStringLiteral("addCartButton"))); });
        QCOMPARE(added.pieces, 2);
        QCOMPARE(added.charge, price);
        settle();
    }

    // A product of one kind added from its page is charged the page's price.
    void pageAddSellsAsShown() {
        LSShopViewController* page = openProduct(m_demo->stack, QStringLiteral("p1017"), QString(), 0);
        settle();
        const qint64 shown = fen(page->saleValue()->text());
        QCOMPARE(shown, 1490);
        const DemoCartCharges::Added added =
            DemoCartCharges::added(*m_demo->server, [&] { tap(page->cartBtn()); });
        QCOMPARE(added.pieces, 1);
        QCOMPARE(added.charge, shown);
    }
};

NW_TEST(SoldAsShownDemoMallTest)
#include "SoldAsShownDemoMallTest.moc"
