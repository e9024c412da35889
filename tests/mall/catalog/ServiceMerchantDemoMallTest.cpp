/*
 * Runs the merchant page against the sandbox's demo mall as one long scenario: it reads a stocked
 * basket, adds two units, reads the cart again, then opens a merchant with a second page of
 * services and one that is closed. The helpers open a merchant and read its rows. Later totals
 * build on the earlier steps, so the order within the test matters, and a tap must wait until the
 * busy indicator of the one before has gone.
 */
#include "MerchantFixture.h"
#include "sim/Sandbox.h"

using namespace MerchantTest;

// demo in the sandbox: a merchant's products and basket from the demo mall, two units of a new
// service into the merchant's cart on the server, and the merchant closed for refitting.
class ServiceMerchantDemoMallTest final : public QObject {
    Q_OBJECT

    static CS_containerViewController* openMerchant(Stack& stack, const QString& id, const QString& status) {
        auto* page = qobject_cast<CS_containerViewController*>(
            Storyboard::instantiate("CommunityService", "CS_containerViewController"));
        // The merchant and its status are set before the push, so the page knows them when it
        // first appears.
        page->setStoreId(id);
        page->setTitleStr(id);
        page->setCategoryId(QString());
        page->setStoreStatus(status);
        stack.push(page);
        return page;
    }
    // Gives null when there is no such cell or it is of another type, and the callers use the
    // result unchecked. Wait for the rows before calling it.
    static MenuItemCell* row(CS_containerViewController* page, int index) {
        return qobject_cast<MenuItemCell*>(page->rightTableView()->cellForRowAtIndexPath({0, index}));
    }
    // Before the first load the table has no section, and asking for the rows of section 0 would
    // be out of range; that state counts as 0 rows.
    static int rows(CS_containerViewController* page) {
        TableView* table = page->rightTableView();
        return table->numberOfSections() ? table->numberOfRowsInSection(0) : 0;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void demoFillsTheBasket() {
        registerScenes();
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        Stack stack;
        CS_containerViewController* page = openMerchant(stack, "m101", "OPEN");
        QTRY_COMPARE(rows(page), 5);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The selected lines count, the unselected curtains do not.
        QCOMPARE(page->shopCartView()->badgeView()->textLabel()->text(), QStringLiteral("3"));
        // The three units are two of 衬衫干洗 and one of 羽绒服清洗; the cart read further down lists the
        // curtains as a fourth, unselected unit.
        QCOMPARE(page->shopCartView()->totalPriceLabel()->text(), QStringLiteral("￥75.00"));
        QCOMPARE(row(page, 2)->goodsCountLabel()->text(), QStringLiteral("1"));
        QTRY_VERIFY(page->loadDataSuccess());
        QCOMPARE(page->noticeViewHeight(), CS_containerViewController::kNoticeHeight);

        MenuItemCell* shoes = row(page, 3);
        QCOMPARE(shoes->goodsNameLabel()->text(), QStringLiteral("运动鞋清洗"));
        for (const QString& count : {QStringLiteral("1"), QStringLiteral("2")}) {
            Finger::tap(shoes->plusButton());
            // The count and then the busy indicator are awaited, so the second tap does not fall
            // into the first one's request.
            QTRY_COMPARE(shoes->goodsCountLabel()->text(), count);
            QTRY_VERIFY(!ProgressHUD::isVisible());
        }
        QCOMPARE(page->shopCartView()->badgeView()->textLabel()->text(), QStringLiteral("5"));
        // ￥75.00 plus two units at ￥25.00.
        QCOMPARE(page->shopCartView()->totalPriceLabel()->text(), QStringLiteral("￥125.00"));

        // The merchant's cart on the server holds them: a fresh read agrees.
        page->rightTableView()->refreshHeader()->beginRefreshing();
        QTRY_VERIFY(!page->rightTableView()->refreshHeader()->isRefreshing());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Collects the cart lines in the order the server gave them, unselected ones included. If
        // the page has no cart, value_or() gives an empty list and the comparison fails in a
        // readable way.
        QStringList lines;
        for (const QVariant& line : page->allShopCarArr().value_or(QVariantList()))
            lines << line.toMap().value("productName").toString() + "×" +
                         line.toMap().value("buyNumber").toString();
        QCOMPARE(lines, (QStringList{"衬衫干洗×2", "羽绒服清洗×1", "窗帘清洗×1", "运动鞋清洗×2"}));
        QCOMPARE(page->shopCartView()->totalPriceLabel()->text(), QStringLiteral("￥125.00"));

        // 安心家政 has 25 services: twenty, then five.
        CS_containerViewController* second = openMerchant(stack, "m102", "OPEN");
        QTRY_COMPARE(rows(second), 20);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        second->rightTableView()->refreshFooter()->beginRefreshing();
        // The second page replaces the first, so the table goes from 20 rows to 5 and not to 25.
        QTRY_COMPARE(rows(second), 5);
        QVERIFY(second->tableViewYesFooter());

        // 老街裁缝 is closed for refitting.
        CS_containerViewController* closed = openMerchant(stack, "m107", "CLOSURE");
        QTRY_COMPARE(rows(closed), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The closed merchant still lists its services; it is the plus that is turned away, with
        // an alert.
        Finger::tap(row(closed, 0)->plusButton());
        QTRY_COMPARE(alertMessage(), MenuItemCell::kClosureBuyMessage);
    }
};

NW_TEST(ServiceMerchantDemoMallTest)
#include "ServiceMerchantDemoMallTest.moc"
