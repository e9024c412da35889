/*
 * Exercises the choice sheet through its buttons and labels and, beside it, the plain
 * SpecificationChoice functions for price and bottom bar. A test takes a product map from
 * sheetProduct, may change some keys, and opens a sheet for a list (flag true) or for a detail
 * page (flag false). Choosing values makes the sheet look for an entry; the test then reads back
 * that entry, the chosen tags and the labels. With a detail page the choice also lands in the
 * page's attribute map, from which a later sheet restores itself. The sheets share one
 * LSActionView, so the loops close each sheet before opening the next.
 */
#include "SpecSheetFixture.h"
#include "mall/catalog/product/SpecificationChoice.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/TiltFade.h"
#include "platform/ui/views/LabelTextFormat.h"
#include "shell/LSRequestObj.h"
#include "support/LookChecks.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPointer>

using namespace SpecSheet;

// QtTest keeps the cells of a data table in QVariants, so both enums must be known metatypes
// before bottomBar_data names them as column types. The macro has to stand at global scope.
Q_DECLARE_METATYPE(SpecificationChoice::StatusLook)
Q_DECLARE_METATYPE(SpecificationChoice::RightAction)

// The choice sheet: values matched to an entry, the quantity, the stock shown, the detail
// sheet's restore and write-back, its bottom bar and similar goods.
class SpecSheetTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<Stack> m_stack;
    // Opener for the list sheets. init sets it anew for each test, so the pointer means nothing
    // between cleanup and the next init.
    ViewController* m_list = nullptr;

    // The label must exist, since the result of tagged is used unchecked. For a label that may be
    // absent, call tagged directly and test for null, as bottomBar does with the status label.
    QString text(LSSelectTypeView* sheet, int tag) { return tagged(sheet, tag)->text(); }

private Q_SLOTS:
    // QtTest runs this before each test function and each data row. The shared state is reset
    // first, so the new stack starts from it. At rate 20 a nominal 300 ms takes 300 / 20 = 15 ms
    // of real time, which is why fadesOut divides by the rate.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_stack = std::make_unique<Stack>();
        m_list = m_stack->push(new ViewController);
    }
    // Runs after a failed test too, so a check that returns early still has its stack torn down
    // here.
    void cleanup() { m_stack.reset(); }

    void inListSheetStartsEmpty() {
        LSSelectTypeView* sheet = open(sheetProduct(true), m_list, true);
        QCOMPARE(text(sheet, LSSelectTypeView::kPriceLabelTag), QStringLiteral("￥10.00"));
        QCOMPARE(text(sheet, LSSelectTypeView::kChoiceLabelTag), QStringLiteral("请选择 颜色 尺码"));
        QCOMPARE(sheet->productCountTf()->text(), QStringLiteral("1"));
        QVERIFY(chosenTags(sheet).isEmpty());
        QVERIFY(!tagged(sheet, LSSelectTypeView::kLimitLabelTag)->isVisibleTo(sheet));
        // The panels end on the host's bottom edge; the value buttons carry their tags.
        LSActionView* host = LSActionView::sharedActionView();
        // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the 1
        // taken off the host's height.
        QCOMPARE(sheet->geometry().bottom(), host->height() - 1);
        // The middle panel shows its content whole, the quantity stepper too: here that is taller
        // than the panel's usual 214 points, and the panel grows to it rather than cut the
        // stepper off under the bar.
        auto* middle = sheet->findChild<QWidget*>(QStringLiteral("middleView"));
        QWidget* plus = sheet->findChild<QPushButton*>(QStringLiteral("plusButton"));
        QVERIFY(middle && plus);
        QVERIFY(middle->height() > LSSelectTypeView::kMiddleHeight);
        QVERIFY(middle->rect().contains(QRect(plus->mapTo(middle, QPoint(0, 0)), plus->size())));
        // The other parts are fixed, so what the middle panel gains in height the sheet gains as
        // well. A change to one of them has to be carried into this sum.
        QCOMPARE(sheet->height(), LSSelectTypeView::kOverhang + 111 + middle->height() + 50);
        QCOMPARE(valueButton(sheet, 1, 1)->text(), QStringLiteral("M"));
        // Group and value both go into the tag: the first group's buttons are 10 and 11 in these
        // tests, the second group's 110 and 111. The stored btnTag values and chosenTags use the
        // same numbers.
        QCOMPARE(Tag::of(valueButton(sheet, 1, 1)), 111);
    }

    // The smallest case: a single tap completes the choice. The entry's sellingPrice is added to
    // the product's price, in fen: 1000 + 50 = 1050, shown as ￥10.50.
    void oneGroupOfOneValue() {
        QVariantMap data = sheetProduct(true);
        data["productSpecificationsList"] =
            QVariantList{QVariantMap{{"specificationsName", "规格"},
                                     {"specificationsAttributeArray", QVariantList{value("x", "整箱")}}}};
        data["productSpecificationsGroupList"] = QVariantList{
            QVariantMap{{"groupInfo", "x"}, {"skuCode", "X"}, {"sellingPrice", 50}, {"stock", 3}}};
        LSSelectTypeView* sheet = open(data, m_list, true);
        choose(sheet, {{0, 0}});
        QCOMPARE(sheet->selectedSp().value("skuCode").toString(), QStringLiteral("X"));
        QCOMPARE(text(sheet, LSSelectTypeView::kChoiceLabelTag), QStringLiteral("已选: 整箱"));
        QCOMPARE(text(sheet, LSSelectTypeView::kPriceLabelTag), QStringLiteral("￥10.50"));
        QCOMPARE(sheet->addCartedProductPrice(), Money::fen(1050));
    }

    // An entry is matched only once both groups have a value, so 红 alone leaves selectedSp empty
    // while the choice label already names it. Going from 红 to 蓝 afterwards keeps S and matches
    // again at once: A becomes B, and the price is 10.00 + 2.00 = 12.00.
    void changingTheFirstOfTwoGroups() {
        LSSelectTypeView* sheet = open(sheetProduct(true), m_list, true);
        choose(sheet, {{0, 0}});
        QVERIFY(sheet->selectedSp().isEmpty());
        QCOMPARE(text(sheet, LSSelectTypeView::kChoiceLabelTag), QStringLiteral("已选: 红"));
        choose(sheet, {{1, 0}});
        QCOMPARE(sheet->selectedSp().value("skuCode").toString(), QStringLiteral("A"));
        choose(sheet, {{0, 1}});
        QCOMPARE(sheet->selectedSp().value("skuCode").toString(), QStringLiteral("B"));
        QCOMPARE(chosenTags(sheet), (QList<int>{11, 110}));
        QCOMPARE(text(sheet, LSSelectTypeView::kChoiceLabelTag), QStringLiteral("已选: 蓝 S"));
        QCOMPARE(text(sheet, LSSelectTypeView::kPriceLabelTag), QStringLiteral("￥12.00"));
    }

    // The added entry carries a third code, z, which no button offers, yet it still matches: the
    // chosen codes need only be among the entry's codes. It is put at index 0, ahead of A, because
    // list order decides between two entries that fit.
    void twoEntriesSharingCodesTheFirstWins() {
        QVariantMap data = sheetProduct(true);
        QVariantList entries = data["productSpecificationsGroupList"].toList();
        entries.insert(
            0,
            QVariantMap{{"groupInfo", "c1,s1,z"}, {"skuCode", "FIRST"}, {"sellingPrice", 0}, {"stock", 4}});
        data["productSpecificationsGroupList"] = entries;
        LSSelectTypeView* sheet = open(data, m_list, true);
        choose(sheet, {{0, 0}, {1, 0}});
        QCOMPARE(sheet->selectedSp().value("skuCode").toString(), QStringLiteral("FIRST"));
    }

    // After a miss the entry, the price and the choice label stay at the last match, B, but the
    // group just tapped loses its button. So the label still reads 蓝 S while only tag 11 is
    // chosen. The detail sheet behaves differently, see aMissInTheDetailSheet.
    void aMissInTheListSheet() {
        LSSelectTypeView* sheet = open(sheetProduct(true), m_list, true);
        choose(sheet, {{0, 1}, {1, 0}});
        QCOMPARE(sheet->selectedSp().value("skuCode").toString(), QStringLiteral("B"));
        choose(sheet, {{1, 1}}); // 蓝 M has no entry
        QVERIFY(Toast::visibleTexts().contains(LSSelectTypeView::kNoSuchEntry));
        QCOMPARE(sheet->selectedSp().value("skuCode").toString(), QStringLiteral("B"));
        QCOMPARE(chosenTags(sheet), QList<int>{11}); // that group is left without a value
        QCOMPARE(text(sheet, LSSelectTypeView::kPriceLabelTag), QStringLiteral("￥12.00"));
        QCOMPARE(text(sheet, LSSelectTypeView::kChoiceLabelTag), QStringLiteral("已选: 蓝 S"));
    }

    // What the host handed the sheet: the opener, the two flags; the last match is kept through
    // a miss and is what the choice falls back to.
    void openersValuesAndTheLastMatch() {
        LSSelectTypeView* sheet = open(sheetProduct(true), m_list, true);
        QCOMPARE(sheet->shopCtrl(), m_list);
        QVERIFY(sheet->isShowInList());
        QVERIFY(!sheet->isEdit());
        QVERIFY(sheet->lastSelectSp().isEmpty());
        choose(sheet, {{0, 1}, {1, 0}});
        QCOMPARE(sheet->lastSelectSp().value("skuCode").toString(), QStringLiteral("B"));
        choose(sheet, {{1, 1}}); // 蓝 M has no entry
        QCOMPARE(sheet->lastSelectSp().value("skuCode").toString(), QStringLiteral("B"));
        QCOMPARE(sheet->selectedSp(), sheet->lastSelectSp());
        sheet->callOnline(); // does nothing: the sheet and its choice stay
        QCOMPARE(sheet->selectedSp().value("skuCode").toString(), QStringLiteral("B"));
        QCOMPARE(LSActionView::sharedActionView()->menus(), QList<MenuView*>{sheet});

        auto* page = m_stack->push(new TestDetailPage);
        // The last argument is the edit flag and the third the list flag; the two getters below
        // must report them separately.
        LSSelectTypeView* edit = open(sheetProduct(false), page, false, {}, true);
        QCOMPARE(edit->shopCtrl(), page);
        QVERIFY(!edit->isShowInList());
        QVERIFY(edit->isEdit());
    }

    // The two fades no page calls: the sheet fades out over 0.3 s and leaves its parent.
    void fadesOut_data() {
        QTest::addColumn<bool>("resign");
        QTest::newRow("dismissView") << false;
        QTest::newRow("resignFromView") << true;
    }
    void fadesOut() {
        QFETCH(bool, resign);
        // A QPointer turns null when the sheet is deleted, which lets the checks below go on
        // asking about a sheet that may be gone.
        QPointer<LSSelectTypeView> sheet = open(sheetProduct(true), m_list, true);
        // Waits for the opening animation to finish, so that the clock below measures the fade out
        // alone.
        QTRY_COMPARE(TiltFade::state(sheet), TiltFade::kShown);
        QWidget* host = sheet->parentWidget();
        QVERIFY(host);
        QElapsedTimer clock;
        clock.start();
        if (resign)
            sheet->resignFromView();
        else
            sheet->dismissView();
        QCOMPARE(sheet->parentWidget(), host); // not at once
        // The sheet may be deleted between two polls, so the null test has to come before the
        // parent is asked for.
        QTRY_VERIFY(!sheet || !sheet->parentWidget());
        // A lower bound only: 300 / 20 = 15 ms. An upper bound would depend on how busy the
        // machine is.
        QVERIFY(clock.elapsed() >= qint64(300 / Timer::rate()));
        QTRY_VERIFY(!sheet);
    }

    void aMissInTheDetailSheet() {
        auto* page = m_stack->push(new TestDetailPage);
        LSSelectTypeView* sheet = open(sheetProduct(false), page, false);
        choose(sheet, {{0, 1}, {1, 0}});
        // The page has the match before the sheet is closed. The name is built with a space in
        // front of each value, hence the leading one in " 蓝 S".
        QCOMPARE(
            page->attribute().value("productSpecificationsGroupList").toMap().value("groupName").toString(),
            QStringLiteral(" 蓝 S"));
        choose(sheet, {{1, 1}});
        QCOMPARE(chosenTags(sheet), (QList<int>{11, 110})); // the stored buttons again
        QCOMPARE(sheet->selectedSp().value("skuCode").toString(), QStringLiteral("B"));
        QCOMPARE(page->attribute().value("attributes").toList().size(), 2);
    }

    void missingImageKeepsThePicture() {
        LSSelectTypeView* sheet = open(sheetProduct(true), m_list, true);
        choose(sheet, {{0, 0}, {1, 1}}); // C: no picture of its own
        QCOMPARE(sheet->selectedSp().value("skuCode").toString(), QStringLiteral("C"));
        QCOMPARE(text(sheet, LSSelectTypeView::kStockLabelTag), QStringLiteral("剩余: 5"));
    }

    // A price of a thousand yuan reads whole beside the stock, in both sheets: "￥1099.90" neither
    // cut to "￥109...." nor run into "剩余: 9", which keeps its distance.
    void aThousandYuanReadsWhole() {
        for (bool inList : {true, false}) {
            QVariantMap data = sheetProduct(inList);
            data["productPrice"] = 109890;
            auto* page = m_stack->push(new TestDetailPage);
            LSSelectTypeView* sheet = open(data, page, inList);
            choose(sheet, {{0, 0}, {1, 0}}); // A: 100 fen more, 9 left
            QLabel* price = tagged(sheet, LSSelectTypeView::kPriceLabelTag);
            QLabel* stock = tagged(sheet, LSSelectTypeView::kStockLabelTag);
            // 109890 fen plus the 100 of entry A gives 109990, that is ￥1099.90.
            QCOMPARE(price->text(), QStringLiteral("￥1099.90"));
            QVERIFY(stock->isVisibleTo(sheet));
            const QFontMetricsF metrics(price->font());
            // shownText gives the text as it would appear in the label's own area, so equality
            // means nothing was cut. Comparing text() alone would not show that, as a label keeps
            // its full string.
            QCOMPARE(LabelTextFormat::shownText(price->text(), metrics, price->contentsRect().size()),
                     price->text());
            // The extent is in the label's own coordinates; moving it by the label's position puts
            // it in the parent's, where stock->x() is measured.
            const QRect priceText = LookChecks::textExtent(price).translated(price->pos());
            QVERIFY2(priceText.right() < stock->x(),
                     qPrintable(QStringLiteral("%1 against %2").arg(priceText.right()).arg(stock->x())));
            QVERIFY(price->parentWidget()->rect().contains(stock->geometry()));
            const QStringList findings = LookChecks::amountsThatWouldNotFit(sheet->window());
            QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QStringLiteral("\n"))));
            sheet->closeSlectView();
        }
    }

    // The two rows sit on either side of the edge: 9 left is shown, 10 is not. With S, color 0
    // leads to entry A with 9 and color 1 to entry B with 10.
    void stockShown_data() {
        QTest::addColumn<int>("color");
        QTest::addColumn<bool>("shown");
        QTest::newRow("stock 9") << 0 << true;
        QTest::newRow("stock 10") << 1 << false;
    }
    void stockShown() {
        QFETCH(int, color);
        QFETCH(bool, shown);
        for (bool inList : {true, false}) {
            auto* page = m_stack->push(new TestDetailPage);
            LSSelectTypeView* sheet = open(sheetProduct(inList), page, inList);
            choose(sheet, {{0, color}, {1, 0}});
            QLabel* stock = tagged(sheet, LSSelectTypeView::kStockLabelTag);
            QCOMPARE(stock->isVisibleTo(sheet), shown);
            if (shown) QCOMPARE(stock->text(), QStringLiteral("剩余: 9"));
            sheet->closeSlectView();
        }
    }

    // With limit 3, four pluses from 1 give 2, 3, 3, 3. With -1 there is no quota and the count
    // stops at 99: two pluses from 98 give 99, 99. Minus does not go below 1.
    void quantity_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("pluses");
        QTest::addColumn<int>("minuses");
        QTest::addColumn<QString>("shown");
        QTest::newRow("limit 3 stops at 3") << "3"
                                            << "1" << 4 << 0 << "3";
        QTest::newRow("-1 stops at 99") << "-1"
                                        << "98" << 2 << 0 << "99";
        QTest::newRow("minus at 1 stays at 1") << "3"
                                               << "1" << 0 << 1 << "1";
        QTest::newRow("minus from 3") << "-1"
                                      << "3" << 0 << 1 << "2";
    }
    void quantity() {
        QFETCH(QString, limit);
        QFETCH(QString, start);
        QFETCH(int, pluses);
        QFETCH(int, minuses);
        QFETCH(QString, shown);
        QVariantMap data = sheetProduct(true);
        data["limitCount"] = limit;
        LSSelectTypeView* sheet = open(data, m_list, true);
        // Writing the field directly spares the taps needed to reach 98, and the buttons then
        // count on from the text they find there.
        sheet->productCountTf()->setText(start);
        for (int i = 0; i < pluses; ++i)
            tap(button(sheet, "plusButton"));
        for (int i = 0; i < minuses; ++i)
            tap(button(sheet, "minusButton"));
        QCOMPARE(sheet->productCountTf()->text(), shown);
        QLabel* limitLabel = tagged(sheet, LSSelectTypeView::kLimitLabelTag);
        QCOMPARE(limitLabel->isVisibleTo(sheet), limit == QLatin1String("3"));
        if (limit == QLatin1String("3")) QCOMPARE(limitLabel->text(), QStringLiteral("限购3件"));
    }

    // An unfinished choice is still stored, by tag and name, so the page keeps the 蓝 that was
    // tapped. With no entry matched, the page's label turns to the hint, the sale price is the
    // product's own and the old price is left as it was.
    void detailSheetClosedAfterOneOfTwoGroups() {
        auto* page = m_stack->push(new TestDetailPage);
        page->oldValue()->setText(QStringLiteral("超市价:￥15.00"));
        LSSelectTypeView* sheet = open(sheetProduct(false), page, false);
        choose(sheet, {{0, 1}});
        tap(button(sheet, "closeButton"));
        const QVariantList stored = page->attribute().value("attributes").toList();
        QCOMPARE(stored, (QVariantList{QVariantMap{{"btnTag", 11}, {"attrName", "蓝"}}}));
        QCOMPARE(page->attributeLabel()->text(), SelectTypeDetailPage::kChooseHint);
        QCOMPARE(page->saleValue()->text(), QStringLiteral("￥10.00"));
        QCOMPARE(page->oldValue()->text(), QStringLiteral("超市价:￥15.00"));
    }

    void detailSheetClosedWithNothingChosen() {
        auto* page = m_stack->push(new TestDetailPage);
        LSSelectTypeView* sheet = open(sheetProduct(false), page, false);
        // Changed after the sheet has opened, so the check below can tell that closing writes the
        // price again even when nothing was chosen.
        page->saleValue()->setText(QStringLiteral("changed meanwhile"));
        tap(button(sheet, "closeButton"));
        QVERIFY(page->attribute().isEmpty());
        QCOMPARE(page->saleValue()->text(), QStringLiteral("￥10.00")); // the sheet's price label
    }

    // The full round trip: 红 S matches A, so closing writes 10.00 + 1.00 = 11.00 and the rest to
    // the page. A second sheet on the same page then starts from that stored choice, the quantity
    // of 2 included.
    void detailSheetWritesBackAndRestores() {
        auto* page = m_stack->push(new TestDetailPage);
        LSSelectTypeView* sheet = open(sheetProduct(false), page, false);
        choose(sheet, {{0, 0}, {1, 0}});
        tap(button(sheet, "plusButton"));
        tap(button(sheet, "closeButton"));
        QCOMPARE(page->attributeLabel()->text(), QStringLiteral("已选: 红 S"));
        QCOMPARE(page->saleValue()->text(), QStringLiteral("￥11.00"));
        QCOMPARE(page->oldValue()->text(), QStringLiteral("超市价:￥16.00"));
        const QVariantMap attribute = page->attribute();
        QCOMPARE(attribute.value("SpecificationImg").toString(), QStringLiteral("/mall/a.png"));
        QCOMPARE(attribute.value("productCount").toString(), QStringLiteral("2"));
        // Closing takes time. The second sheet is opened only after the shared host has left its
        // parent.
        QTRY_VERIFY(!LSActionView::sharedActionView()->parentWidget());

        QVariantMap withoutB = sheetProduct(false);
        QVariantList entries = withoutB["productSpecificationsGroupList"].toList();
        // Index 1 is B, the 蓝 S entry. Without it, tapping 蓝 while S is chosen becomes a miss.
        entries.removeAt(1);
        withoutB["productSpecificationsGroupList"] = entries;
        LSSelectTypeView* again = open(withoutB, page, false);
        QCOMPARE(chosenTags(again), (QList<int>{10, 110}));
        QCOMPARE(again->selectedSp().value("skuCode").toString(), QStringLiteral("A"));
        QCOMPARE(again->productCountTf()->text(), QStringLiteral("2"));
        QCOMPARE(text(again, LSSelectTypeView::kChoiceLabelTag), QStringLiteral("已选: 红 S"));
        QCOMPARE(text(again, LSSelectTypeView::kPriceLabelTag), QStringLiteral("￥11.00"));
        choose(again, {{0, 1}}); // 蓝 S: a miss goes back to the stored entry
        QCOMPARE(again->selectedSp().value("skuCode").toString(), QStringLiteral("A"));
    }

    // A row changes keys of the detail product; an invalid QVariant means the key is removed.
    // Where the right button is hidden, the action cell is only a filler and is not compared,
    // whereas leftEnabled is compared even if the left button is hidden.
    void bottomBar_data() {
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<bool>("timeLimit");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("leftEnabled");
        QTest::addColumn<bool>("right");
        QTest::addColumn<SpecificationChoice::RightAction>("action");
        QTest::addColumn<SpecificationChoice::StatusLook>("look");
        QTest::addColumn<QString>("status");
        using A = SpecificationChoice::RightAction;
        using L = SpecificationChoice::StatusLook;
        const QVariantMap none;
        QTest::newRow("time limit") << none << true << false << true << true << A::Buy << L::None << "";
        QTest::newRow("not for the cart") << QVariantMap{{"ifAddShoppingCart", "N"}} << false << false << true
                                          << true << A::Buy << L::None << "";
        // Without an activity, sold out and off sale both turn the right button to similar goods.
        // They differ on the left: the cart button stays enabled when sold out and is disabled
        // when off sale.
        QTest::newRow("sold out") << QVariantMap{{"stock", 0}} << false << true << true << true << A::SameType
                                  << L::None << "";
        QTest::newRow("off sale") << QVariantMap{{"productStatus", "down"}} << false << true << false << true
                                  << A::SameType << L::None << "";
        QTest::newRow("on sale") << none << false << true << true << true << A::Buy << L::None << "";
        QTest::newRow("activity sold out")
            << QVariantMap{{"activitiesId", "a1"},
                           {"activitiesState", "has_begun"},
                           {"stock", 0},
                           {"limitCount", "-1"}}
            << false << false << true << false << A::Buy << L::Black << "商品已售罄";
        // The stock is 0 here too, but not having started comes before sold out.
        QTest::newRow("activity not started")
            << QVariantMap{{"activitiesId", "a1"}, {"activitiesState", "not_start"}, {"stock", 0}} << false
            << false << true << false << A::Buy << L::NotStarted << "即将开始";
        // A limitCount of 0 comes before the activity's state: the look is Black with 已参与, though
        // the activity has ended. The next row keeps the product's own limitCount and so gets
        // 活动已结束.
        QTest::newRow("quota used") << QVariantMap{{"activitiesId", "a1"},
                                                   {"limitCount", 0},
                                                   {"activitiesState", "has_ended"}}
                                    << false << false << true << false << A::Buy << L::Black << "已参与";
        QTest::newRow("no quota, ended")
            << QVariantMap{{"activitiesId", "a1"}, {"activitiesState", "has_ended"}} << false << false << true
            << false << A::Buy << L::Ended << "活动已结束";
        // While the activity is open, productStatus "down" does not matter: both buttons show and
        // the right one still buys.
        QTest::newRow("activity open") << QVariantMap{{"activitiesId", "a1"},
                                                      {"activitiesState", "has_begun"},
                                                      {"productStatus", "down"}}
                                       << false << true << true << true << A::Buy << L::None << "";
        // With both keys gone, the bar reads as it does for a used quota, so absent keys are not
        // the same as the product's own values, which give the on-sale bar.
        QTest::newRow("no activity key, no quota key")
            << QVariantMap{{"activitiesId", QVariant()}, {"limitCount", QVariant()}} << false << false << true
            << false << A::Buy << L::Black << "已参与";
    }
    void bottomBar() {
        QFETCH(QVariantMap, changes);
        QFETCH(bool, timeLimit);
        QVariantMap data = sheetProduct(false);
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            // insert replaces the value under an existing key, so a row can both override and add.
            if (it.value().isValid())
                data.insert(it.key(), it.value());
            else
                data.remove(it.key());
        }
        const SpecificationChoice::BottomBar bar = SpecificationChoice::bottomBar(data, timeLimit);
        QTEST(bar.leftShown, "left");
        QTEST(bar.leftEnabled, "leftEnabled");
        QTEST(bar.rightShown, "right");
        if (bar.rightShown) QTEST(bar.right, "action");
        QTEST(bar.look, "look");
        QTEST(bar.status, "status");
        // The sheet below is opened without being told of a time limit, so the row that has one
        // checks the function alone.
        if (timeLimit) return;
        // The sheet builds the same bar.
        auto* page = m_stack->push(new TestDetailPage);
        LSSelectTypeView* sheet = open(data, page, false);
        QPushButton* left = button(sheet, "addCartButton");
        QPushButton* right = button(sheet, "rightButton");
        // A button that is not shown may be hidden or not exist at all; the null test makes both
        // count as not shown. The status label below is treated alike, with an empty string for
        // none.
        QCOMPARE(left && left->isVisibleTo(sheet), bar.leftShown);
        QCOMPARE(right && right->isVisibleTo(sheet), bar.rightShown);
        if (right && bar.rightShown)
            QCOMPARE(right->text(), bar.right == SpecificationChoice::RightAction::Buy
                                        ? SpecificationChoice::kBuyNow
                                        : SpecificationChoice::kSameType);
        QLabel* status = tagged(sheet, LSSelectTypeView::kStatusLabelTag);
        QCOMPARE(status ? status->text() : QString(), bar.status);
    }

    // The entry's 100 fen go on top of whichever base price applies: 800 for the activity, 1000
    // otherwise. The activity price needs both the id and activitiesProductPrice; without the
    // price, saleActivity gives an empty string even though the id is there.
    void activityPricesWithActivityPrice() {
        QVariantMap data = sheetProduct(true);
        data["activitiesId"] = "a1";
        LSSelectTypeView* sheet = open(data, m_list, true);
        choose(sheet, {{0, 0}, {1, 0}});
        QCOMPARE(sheet->addCartedProductPrice(), Money::fen(900)); // 800 + 100
        QVariantMap missing = data;
        missing.remove("activitiesProductPrice"); // no activity price: the normal price
        QCOMPARE(SpecificationChoice::unitPrice(missing, sheet->selectedSp()), Money::fen(1100));
        QCOMPARE(SpecificationChoice::saleActivity(missing), QString());
        QCOMPARE(SpecificationChoice::saleActivity(data), QStringLiteral("a1"));
        data.remove("activitiesId"); // no key: the normal price
        QCOMPARE(SpecificationChoice::unitPrice(data, sheet->selectedSp()), Money::fen(1100));
    }

    // Stock 0 without an activity makes the right button the similar-goods one, as in the sold out
    // row above. Tapping it closes the sheet and pushes the list, which is awaited since it need
    // not be on the stack at once. The category travels through the shared LSRequestObj.
    void similarGoods() {
        auto* page = m_stack->push(new TestDetailPage);
        QVariantMap data = sheetProduct(false);
        data["stock"] = 0;
        LSSelectTypeView* sheet = open(data, page, false);
        tap(button(sheet, "rightButton"));
        QTRY_VERIFY(qobject_cast<LSSecondViewController*>(m_stack->top()));
        auto* list = qobject_cast<LSSecondViewController*>(m_stack->top());
        QCOMPARE(list->title(), QStringLiteral("水果生鲜"));
        QVERIFY(list->isShowOtherProducts());
        QVERIFY(list->hidesBottomBarWhenPushed());
        QCOMPARE(LSRequestObj::defaultHelper()->productType(), QStringLiteral("0101"));
        QVERIFY(LSActionView::sharedActionView()->menus().isEmpty());
    }
};

// The class is defined in a source file, so its moc output has to be included here, after the
// class, for the Q_OBJECT code to be compiled in.
NW_TEST(SpecSheetTest)
#include "SpecSheetTest.moc"
