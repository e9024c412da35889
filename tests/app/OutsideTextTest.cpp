#include "account/AccountFixture.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "mall/catalog/product/LSSearchController.h"
#include "mall/catalog/product/LSSearchNoResultController.h"
#include "mall/member/CardFixture.h"
#include "mall/member/CardRows.h"
#include "mall/member/LSEvaluateForProductCell.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/views/Nib.h"
#include "support/ScreenChecks.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {
// A name as a server or a person may give it: markup for a bold word and a picture of this
// machine, which a page must show as the characters they are.
QString markup(const QTemporaryDir& folder) {
    return QStringLiteral("<b>苹果</b><img src=\"file:%1\">").arg(folder.filePath(QStringLiteral("x.png")));
}

// Shows the record's texts in what the row or page shows them with; gives the widget that holds
// them, shown, or nothing.
using Show = std::function<QWidget*(AccountTest::Stack& stack, const QString& text)>;

QWidget* shown(QWidget* widget, int height) {
    widget->resize(375, height);
    widget->show();
    return widget;
}

// A card list's row of the card, on a table of its own.
Show cardRow(const QString& code, bool valid) {
    return [code, valid](AccountTest::Stack& stack, const QString& text) -> QWidget* {
        auto* table = new TableView(stack.window);
        table->resize(375, 300);
        table->show();
        CardRows::registerRows(table);
        const QVariantMap card = CardTest::card(0, code,
                                                {{"companyname", text},
                                                 {"gifName", text},
                                                 {"giftNum", 1},
                                                 {"giftUnit", "盒"},
                                                 {"discount", "8.5"}});
        TableViewCell* cell =
            valid ? CardRows::validRow(table, {0, 0}, card) : CardRows::expiredRow(table, {0, 0}, card);
        return shown(cell, 120);
    };
}
} // namespace

Q_DECLARE_METATYPE(Show)

// A server's or a person's text is shown as the characters it is on the pages that show names:
// markup in a product's, a merchant's or a search's text is never drawn as markup.
class OutsideTextTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void shownAsTheCharactersTheyAre_data() {
        QTest::addColumn<Show>("show");
        QTest::newRow("product list row") << Show([](AccountTest::Stack&, const QString& text) {
            auto* cell = Nib::load<LSShopCell>(QLatin1String(LSShopCell::kNibName));
            cell->showMore({{"productName", text}, {"isSingle", "Y"}, {"stock", 5}, {"productPrice", 990}},
                           false);
            return shown(cell, 106);
        });
        QTest::newRow("review row") << Show([](AccountTest::Stack&, const QString& text) {
            auto* cell = new LSEvaluateForProductCell;
            cell->setcontentDic({{"productName", text}, {"skuCodeName", text}, {"amount", 990}},
                                LSEvaluateForProductCell::kGoodsType, QStringLiteral("2026-11-20"));
            return shown(cell, LSEvaluateForProductCell::kHeight);
        });
        QTest::newRow("valid cash card") << cardRow(CardRecord::kReductionCode, true);
        QTest::newRow("valid discount card") << cardRow(CardRecord::kDiscountCode, true);
        QTest::newRow("valid gift card") << cardRow(CardRecord::kGiftCode, true);
        QTest::newRow("expired discount card") << cardRow(CardRecord::kDiscountCode, false);
        QTest::newRow("expired gift card") << cardRow(CardRecord::kGiftCode, false);
        QTest::newRow("search without results") << Show([](AccountTest::Stack& stack, const QString& text) {
            stack.push(new LSSearchController);
            auto* page = LSSearchNoResultController::controllerWithSearchWord(text);
            // The products it suggests, named the same way.
            page->setDatas({QVariantMap{{"productName", text}, {"productPrice", 990}, {"productId", "p1"}}});
            stack.push(page);
            page->loadViewIfNeeded();
            return static_cast<QWidget*>(stack.window);
        });
    }
    void shownAsTheCharactersTheyAre() {
        QFETCH(Show, show);
        QTemporaryDir folder;
        QImage(8, 8, QImage::Format_RGB32).save(folder.filePath(QStringLiteral("x.png")));
        const QString text = markup(folder);
        AccountTest::Stack stack;
        QWidget* widget = show(stack, text);
        QVERIFY(widget);
        const std::unique_ptr<QWidget> own(widget->parentWidget() || widget == stack.window ? nullptr
                                                                                            : widget);
        QTRY_VERIFY(widget->isVisible());
        // The text reached a label, and no label takes it for markup.
        bool reached = false;
        for (const QLabel* label : widget->findChildren<QLabel*>())
            reached = reached || label->text().contains(text);
        QVERIFY2(reached, "no label shows the text");
        const QStringList asMarkup = ScreenChecks::textsShownAsMarkup(widget, text);
        QVERIFY2(asMarkup.isEmpty(), qPrintable(asMarkup.join(QStringLiteral("\n  "))));
    }
};

NW_TEST(OutsideTextTest)
#include "OutsideTextTest.moc"
