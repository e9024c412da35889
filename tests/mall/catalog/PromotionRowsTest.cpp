/*
 * Fills two kinds of product row with made-up records and compares what they show: texts, prices,
 * pictures, visibility and whether the two buttons take touches. A record comes from `groupBuyRow`
 * and a cell from `loaded`; `coloured` and `buttons` then reduce label markup and button looks to
 * plain values that can be compared. The state tests first fill the cell with a product that is on
 * sale and then with the record under test, so whatever the second call fails to overwrite shows
 * up as a mismatch. The picture test puts a simulated image server in place before the cell is
 * filled, because filling it is what sends the request.
 */
#include "CatalogFixture.h"
#include "mall/catalog/countdown/CountTimerView.h"
#include "mall/catalog/parts/PromotionRowParts.h"
#include "mall/catalog/promotions/LSHaoTuanCell.h"
#include "mall/catalog/promotions/LSWanEightCell.h"
#include "net/EndpointTable.h"
#include "platform/ui/views/ButtonStateImages.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Nib.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"
#include "ui/StrikeThroughLabel.h"

#include <QAbstractButton>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>

using namespace CatalogTest;

namespace {
// Not interchangeable with the 192/255 yellow of the 8 pm row: QColor keeps 16 bits a channel,
// where 0.753 becomes 49348 and 192/255 becomes 49344, and the comparison is exact.
const QColor kGroupBuyYellow = QColor::fromRgbF(1.0f, 0.753f, 0, 1);
// The buy button's background in both kinds of row when it takes no touches.
const QColor kGrey = QColor::fromRgbF(0.6f, 0.6f, 0.6f, 1);

// A group-buy record: 10 offered, `bought` bought, 19.99 (25.00 at the supermarket).
QVariantMap groupBuyRow(const QString& state, int bought, const QString& cart = "Y") {
    // Prices are whole hundredths, so 1999 reads ￥19.99. With `bought` 4 of the 10 offered, 6 are
    // left. `headImg` holds two paths so that a test can tell whether just the first is fetched.
    return {{"headImg", "/g/a.png,/g/b.png"},
            {"activitiesProductName", "团购大米"},
            {"activitiesProductPrice", 1999},
            {"activitiesMarketPrice", 2500},
            {"activitiesAllNumber", 10},
            {"activitiesBuyNumber", bought},
            {"monthlySales", 25},
            {"activitiesProductState", state},
            {"ifAddShoppingCart", cart}};
}

// The plain text of a label's markup and the part of it drawn in a colour other than the label's.
QPair<QString, QString> coloured(const QLabel* label) {
    // Parsing the markup drops the tags, so the text can be compared without fixing how the label
    // writes its HTML.
    QTextDocument document;
    document.setHtml(label->text());
    QString inColour;
    // A fragment is a run of characters with one format, and it has a foreground brush just where
    // the markup sets a colour. Coloured runs are joined in reading order: "剩6件" with a coloured 6
    // gives the pair "剩6件" and "6".
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush))
                inColour += it.fragment().text();
    return {document.toPlainText(), inColour};
}

// What both buttons look like at one moment. `cart` and `buy` say whether the button takes
// touches, and `cartImage` is empty when the cart button shows neither of the two known pictures.
struct Buttons {
    bool cart;
    QString cartImage;
    bool buy;
    QColor buyColour;
};

// Reads both buttons without pressing them, so one call can be checked against a whole table row.
Buttons buttons(QAbstractButton* cart, QAbstractButton* buy) {
    // The name is found by comparing pixels with each known picture in turn. This tells the two
    // apart just as long as their pixels differ; with equal ones the first name would win.
    const QImage image = ButtonStateImages::image(cart, ButtonStateImages::Normal).toImage();
    QString name =
        image == Image::named(PromotionRowParts::kCartImage).toImage()     ? PromotionRowParts::kCartImage
        : image == Image::named(PromotionRowParts::kNoCartImage).toImage() ? PromotionRowParts::kNoCartImage
                                                                           : QString();
    return {PromotionRowParts::takesTouches(cart), name, PromotionRowParts::takesTouches(buy),
            Layer::of(buy)->backgroundColor()};
}

// Works for a cell class that has a `kNibName`. The caller owns the cell, which is destroyed when
// the test row ends, so no cell passes from one row of a table to the next.
template <class Cell> std::unique_ptr<Cell> loaded() {
    std::unique_ptr<Cell> cell(Nib::load<Cell>(QLatin1String(Cell::kNibName)));
    cell->resize(375, 150);
    cell->show();
    return cell;
}
} // namespace

// The group-buy and 8 pm rows: texts and prices, the state pictures and texts, and which buttons
// may be used in each state.
class PromotionRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each row of a data table as well as before each plain test, so no
    // row sees state left by the one before.
    void init() {
        TestSupport::freshState();
        registerScenes();
    }

    // `may` stands for both buttons at once, as in this row they are enabled and disabled
    // together. It is true just for a running sale with pieces left and the cart flag "Y";
    // changing any one of the three turns it false.
    void groupBuyRowByState_data() {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("may");
        QTest::newRow("running with pieces left") << groupBuyRow("has_begun", 4) << "haoTuan_salingNow"
                                                  << "活动进行中" << true;
        QTest::newRow("running, sold out") << groupBuyRow("has_begun", 10) << "haoTuan_saleOut"
                                           << "活动进行中" << false;
        // 10 offered less 12 bought is -2, which has to count as sold out just like 0.
        QTest::newRow("running, more bought than offered")
            << groupBuyRow("has_begun", 12) << "haoTuan_saleOut"
            << "活动进行中" << false;
        // The flag blocks the buy button too, not just the cart button, while the state picture
        // stays that of a running sale.
        QTest::newRow("running, not for the cart") << groupBuyRow("has_begun", 4, "N") << "haoTuan_salingNow"
                                                   << "活动进行中" << false;
        // The lambda takes the key out of an otherwise buyable record: a missing flag has to act
        // like "N", not like "Y".
        QTest::newRow("running, no cart flag") <<
            [] {
                QVariantMap r = groupBuyRow("has_begun", 4);
                r.remove("ifAddShoppingCart");
                return r;
            }() << "haoTuan_salingNow"
                                               << "活动进行中" << false;
        QTest::newRow("not started") << groupBuyRow("not_start", 0) << "haoTuan_Start"
                                     << "开始倒计时" << false;
        QTest::newRow("ended") << groupBuyRow("has_ended", 0) << "haoTuan_saledEnd"
                               << "活动已结束" << false;
        // With no state the row falls back to the look of an ended sale, even though the record
        // still offers 3 pieces.
        QTest::newRow("no state") << QVariantMap{{"activitiesAllNumber", 3}} << "haoTuan_saledEnd"
                                  << "活动已结束" << false;
    }
    void groupBuyRowByState() {
        QFETCH(QVariantMap, record);
        QFETCH(QString, picture);
        QFETCH(QString, text);
        QFETCH(bool, may);
        auto cell = loaded<LSHaoTuanCell>();
        // A row reused from a product that could be bought.
        cell->setContentDict(groupBuyRow("has_begun", 1));
        // This second call must undo what the first one enabled. Without the first, a row that
        // never disables its buttons could still pass if they start out disabled.
        cell->setContentDict(record);
        QCOMPARE(cell->contentDict(), record);
        // Checked before the pixels, since comparing two pictures that both failed to load could
        // pass without proving anything.
        QVERIFY(Image::exists(picture));
        QCOMPARE(cell->saleOutImageName(), picture);
        QCOMPARE(cell->saleOutImageView()->pixmap().toImage(), Image::named(picture).toImage());
        QCOMPARE(cell->notificationForCountLabel()->text(), text);
        // Touches, picture and colour are compared one by one, so a button that looks disabled but
        // still reacts fails here, and so does the reverse.
        const Buttons seen = buttons(cell->shoppingCarBtn(), cell->buyBtn());
        QCOMPARE(seen.cart, may);
        QCOMPARE(seen.cartImage, may ? PromotionRowParts::kCartImage : PromotionRowParts::kNoCartImage);
        QCOMPARE(seen.buy, may);
        QCOMPARE(seen.buyColour, may ? kGroupBuyYellow : kGrey);
        // The count and its backing always show.
        QVERIFY(cell->cellCountView()->isVisibleTo(cell.get()));
        QVERIFY(cell->backGroundViewForCountView()->isVisibleTo(cell.get()));
    }

    // Each row lists just its differences from a running sale with 4 of 10 bought. An invalid
    // QVariant means that the key is removed, which is how the "missing numbers" row is made.
    void groupBuyRowTexts_data() {
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("leftColoured");
        QTest::addColumn<QString>("buyers"); // "" when the badge is hidden
        QTest::addColumn<QString>("price");
        QTest::newRow("as given") << QVariantMap{} << "剩6件"
                                  << "6"
                                  << "25人已团购"
                                  << "￥19.99";
        // Amounts may arrive as text: "250" less "10" gives 240, and all three digits have to be
        // coloured, not just the first.
        QTest::newRow("three-digit stock")
            << QVariantMap{{"activitiesAllNumber", "250"}, {"activitiesBuyNumber", "10"}} << "剩240件"
            << "240"
            << "25人已团购"
            << "￥19.99";
        QTest::newRow("no buyers") << QVariantMap{{"monthlySales", 0}} << "剩6件"
                                   << "6"
                                   << ""
                                   << "￥19.99";
        // Missing numbers count as 0, so 0 less 0 leaves "剩0件", the price reads ￥0.00 and the
        // buyers badge hides as it does for 0 sales.
        QTest::newRow("missing numbers") << QVariantMap{{"monthlySales", QVariant()},
                                                        {"activitiesAllNumber", QVariant()},
                                                        {"activitiesBuyNumber", QVariant()},
                                                        {"activitiesProductPrice", QVariant()}}
                                         << "剩0件"
                                         << "0"
                                         << ""
                                         << "￥0.00";
    }
    void groupBuyRowTexts() {
        QFETCH(QVariantMap, changes);
        QFETCH(QString, left);
        QFETCH(QString, leftColoured);
        QFETCH(QString, buyers);
        QFETCH(QString, price);
        QVariantMap r = groupBuyRow("has_begun", 4);
        // Both arms are cast to void because `insert` and `remove` return different types, which
        // the conditional operator would not accept.
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            it.value().isValid() ? void(r.insert(it.key(), it.value())) : void(r.remove(it.key()));
        auto cell = loaded<LSHaoTuanCell>();
        cell->setContentDict(r);
        QCOMPARE(coloured(cell->leftAmountLabel()), qMakePair(left, leftColoured));
        QCOMPARE(cell->logoLabel()->isVisibleTo(cell.get()), !buyers.isEmpty());
        QCOMPARE(cell->logoImageView()->isVisibleTo(cell.get()), !buyers.isEmpty());
        // The label's text is compared just while it shows; for a hidden badge the table makes no
        // claim about it.
        if (!buyers.isEmpty()) QCOMPARE(cell->logoLabel()->text(), buyers);
        QCOMPARE(cell->salePrinceLabel()->text(), price);
        QCOMPARE(cell->goodDescLabel()->text(), r.value("activitiesProductName").toString());
    }

    void groupBuyRowPricesAndPicture() {
        // Has to exist, with its route set, before the cell is filled. `/g/b.png` gets no route,
        // as it must not be asked for.
        SimFixture images(EndpointTable::Server::Image);
        images->route("GET", "/g/a.png", [](const SimRequest&) {
            return SimResponse::bytes(TestSupport::png(Qt::red, QSize(4, 4)), "image/png");
        });
        auto cell = loaded<LSHaoTuanCell>();
        cell->setContentDict(groupBuyRow("has_begun", 4));
        QCOMPARE(cell->superMarketPriceLabel()->text(), QStringLiteral("超市价:￥25.00"));
        QVERIFY(cell->superMarketPriceLabel()->strikeThroughEnabled());
        // The picture arrives after `setContentDict` has returned, so the check is repeated until
        // the pixel is red or the time is up.
        QTRY_COMPARE(cell->goodImage()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
        // Two paths are in the record, so a count of 1 proves that the second was not fetched.
        QCOMPARE(images->requests().size(), 1);
        QCOMPARE(images->requests().first().path, QStringLiteral("/g/a.png"));
        // The page's count goes to the count view.
        cell->setCountViewWithCount(90061);
        // 90061 seconds are 86400 + 3600 + 60 + 1, that is 1 day, 1 hour, 1 minute and 1 second.
        QCOMPARE(cell->cellCountView()->dayLabel()->text(), QStringLiteral("1天"));
        QCOMPARE(cell->cellCountView()->sLabel2()->text(), QStringLiteral("1"));
    }

    // State 0 is before the sale, 1 during it and 2 after it. Unlike in the group-buy row, a
    // missing cart flag blocks the cart button alone and buying stays possible. The sold-out mark
    // belongs to a running sale: with 10 of 10 bought after the end, the cover shows instead.
    void eightPmRowByState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("bought"); // of 10
        QTest::addColumn<bool>("cartFlag");
        QTest::addColumn<QString>("badge"); // "" when hidden
        QTest::addColumn<bool>("cover");
        QTest::addColumn<bool>("soldOut");
        QTest::addColumn<bool>("cart");
        QTest::addColumn<bool>("buy");
        QTest::newRow("not begun") << 0 << 2 << true << "" << true << false << false << false;
        QTest::newRow("on") << 1 << 2 << true << "抢购中" << false << false << true << true;
        QTest::newRow("on, no cart") << 1 << 2 << false << "抢购中" << false << false << false << true;
        QTest::newRow("on, sold out") << 1 << 10 << true << "抢购中" << false << true << false << false;
        QTest::newRow("over") << 2 << 2 << true << "已结束" << true << false << false << false;
        QTest::newRow("over, sold out") << 2 << 10 << true << "已结束" << true << false << false << false;
    }
    void eightPmRowByState() {
        QFETCH(int, state);
        QFETCH(int, bought);
        QFETCH(bool, cartFlag);
        QFETCH(QString, badge);
        QFETCH(bool, cover);
        QFETCH(bool, soldOut);
        QFETCH(bool, cart);
        QFETCH(bool, buy);
        auto cell = loaded<LSWanEightCell>();
        // Starts from a product on sale with nothing bought and the cart allowed, so both buttons
        // have to be switched off again by the next call.
        cell->setContentDict(groupBuyRow("", 0), LSWanEightCell::kOn, true);
        cell->setContentDict(groupBuyRow("", bought), state, cartFlag);
        QCOMPARE(cell->stateLabel()->isVisibleTo(cell.get()), !badge.isEmpty());
        QCOMPARE(cell->stateImageView()->isVisibleTo(cell.get()), !badge.isEmpty());
        // A hidden badge holds a single space, not an empty text, so comparing with "" would fail.
        QCOMPARE(cell->stateLabel()->text(), badge.isEmpty() ? QStringLiteral(" ") : badge);
        // The picture name depends on "on" or not alone, so before the sale it is already the
        // finished one, while its view is hidden.
        QCOMPARE(cell->stateImageName(), state == LSWanEightCell::kOn ? QStringLiteral("haoTuan_purchase")
                                                                      : QStringLiteral("haoTuan_finished"));
        QCOMPARE(cell->notBeginView()->isVisibleTo(cell.get()), cover);
        QCOMPARE(cell->saleOutImageView()->isVisibleTo(cell.get()), soldOut);
        const Buttons seen = buttons(cell->shoppingCarBtn(), cell->buyBtn());
        QCOMPARE(seen.cart, cart);
        QCOMPARE(seen.cartImage, cart ? PromotionRowParts::kCartImage : PromotionRowParts::kNoCartImage);
        QCOMPARE(seen.buy, buy);
        QCOMPARE(seen.buyColour, buy ? QColor::fromRgbF(1.0f, 192 / 255.0f, 0, 1) : kGrey);
        // The texts; the record is not kept.
        QCOMPARE(coloured(cell->productAmountLabel()).second, QString::number(10 - bought));
        QCOMPARE(cell->productPriceLabel()->text(), QStringLiteral("￥19.99"));
        QCOMPARE(cell->superMarkPriceLabel()->text(), QStringLiteral("超市价:￥25.00"));
        QVERIFY(cell->superMarkPriceLabel()->strikeThroughEnabled());
        QVERIFY(cell->contentDict().isEmpty());
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output is included below it; Qt Test finds
// the test slots through that meta-object.
NW_TEST(PromotionRowsTest)
#include "PromotionRowsTest.moc"
