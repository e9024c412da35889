#include "account/AccountFixture.h"
#include "mall/member/Mall_chooseCardCell.h"
#include "mall/member/Mall_chooseCardViewController.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "support/ScreenChecks.h"
#include "support/TestSupport.h"

#include <QTextCursor>
#include <QTextDocument>

using namespace AccountTest;

namespace {
QVariantMap chooserCoupon(const QVariant& typeId, const QVariant& condition,
                          const QString& name = QStringLiteral("鲜果时光")) {
    return {{"id", 501},
            {"typeId", typeId},
            {"discount", 8.5},
            {"lessPrice", 10},
            {"condition", condition},
            {"companyname", name},
            {"imgUrl", "http://127.0.0.1:9/logo.png"},
            {"startDate", "2016-08-01 00:00:00"},
            {"lastDate", "2016-08-31 23:59:59"}};
}

// The value's text as a person reads it, and the size of its sign (the first or the last character).
QString valueText(QLabel* label) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

qreal pointSizeAt(QLabel* label, int position) {
    QTextDocument document;
    document.setHtml(label->text());
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1); // the format of the character before the cursor
    return cursor.charFormat().font().pointSizeF();
}

QColor textColourOf(QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// The texts of the row, shown at its size, of which some part cannot be read.
QStringList unreadableParts(Mall_chooseCardCell& cell) {
    cell.resize(375, int(Mall_chooseCardCell::kRowHeight));
    cell.show();
    if (!QTest::qWaitForWindowExposed(&cell)) return {QStringLiteral("the row was not shown")};
    QStringList unreadable;
    for (const ScreenChecks::Finding& finding : ScreenChecks::textsWithUnreadableParts(&cell))
        unreadable << ScreenChecks::describe(finding);
    return unreadable;
}
} // namespace

// The checkout's coupon chooser: its rows by kind, and what it hands back.
class CouponChooserTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void rowShowsTheCoupon_data() {
        QTest::addColumn<QVariant>("typeId");
        QTest::addColumn<QVariant>("condition");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("signAt"); // -1: no value
        QTest::addColumn<QString>("conditionText");
        QTest::addColumn<QColor>("conditionColour");
        QTest::addColumn<QString>("background");
        QTest::newRow("discount") << QVariant(1) << QVariant(0) << "打折券"
                                  << "8.5折" << 3 << "无门槛使用" << QColor::fromRgbF(0.318f, 0.612f, 0.616f)
                                  << "public_openDoorRedPrefrenceBG3";
        QTest::newRow("full reduction")
            << QVariant("2") << QVariant(50) << "满减券"
            << "￥10" << 0 << "满50可用" << QColor::fromRgbF(0.502f, 0.357f, 0.529f)
            << "public_openDoorRedPrefrenceBG1";
        QTest::newRow("cash voucher") << QVariant(4) << QVariant("50.00") << "代金券"
                                      << "￥10" << 0 << "满50.00可用" << QColor::fromRgbF(0.8f, 0.651f, 0.2f)
                                      << "public_openDoorRedPrefrenceBG2";
        QTest::newRow("other kind") << QVariant(7) << QVariant("0") << ""
                                    << "" << -1 << "无门槛使用" << QColor() << "";
    }
    void rowShowsTheCoupon() {
        QFETCH(QVariant, typeId);
        QFETCH(QVariant, condition);
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(int, signAt);
        QFETCH(QString, conditionText);
        QFETCH(QColor, conditionColour);
        QFETCH(QString, background);
        Mall_chooseCardCell cell;
        cell.setSousData(CheckoutCoupon(chooserCoupon(typeId, condition)));
        QCOMPARE(cell.commpanyNameLable()->text(), QStringLiteral("鲜果时光"));
        QCOMPARE(cell.dateLable()->text(), QStringLiteral("2016-08-01-2016-08-31"));
        QCOMPARE(cell.useTiaoJianLable()->text(), conditionText);
        if (conditionColour.isValid()) QCOMPARE(textColourOf(cell.useTiaoJianLable()), conditionColour);
        QCOMPARE(cell.cardNameLable()->text(), kind);
        QCOMPARE(valueText(cell.numLable()), value);
        if (signAt >= 0) {
            QCOMPARE(pointSizeAt(cell.numLable(), signAt), 12.0);
            QVERIFY(pointSizeAt(cell.numLable(), signAt == 0 ? 1 : 0) > 12.0);
        }
        QCOMPARE(cell.backgroundName(), background);
        QCOMPARE(cell.cardBgImageView()->pixmap().isNull(), background.isEmpty());
        // The logo shows the placeholder until its picture comes (here it never does).
        QVERIFY(!cell.cardHeaderImageView()->pixmap().isNull());

        // Every part of every text can be read on the coupon's colours: the condition on the card's
        // own colour could not, nor the value where it lies over the picture's light strip, nor the
        // white texts of a row of another kind, which has no picture.
        const QStringList unreadable = unreadableParts(cell);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
    }

    // A row of another kind reused after a full-reduction row keeps nothing of it.
    void reusedRowOfOtherKindShowsNoValue() {
        Mall_chooseCardCell cell;
        cell.setSousData(CheckoutCoupon(chooserCoupon(2, 50)));
        QCOMPARE(valueText(cell.numLable()), QStringLiteral("￥10"));
        cell.setSousData(CheckoutCoupon(chooserCoupon(7, 50, QStringLiteral("洁衣坊"))));
        QCOMPARE(cell.commpanyNameLable()->text(), QStringLiteral("洁衣坊"));
        QCOMPARE(valueText(cell.numLable()), QString());
        QCOMPARE(cell.cardNameLable()->text(), QString());
        QVERIFY(cell.cardBgImageView()->pixmap().isNull());
        QVERIFY(textColourOf(cell.useTiaoJianLable()) != QColor::fromRgbF(0.502f, 0.357f, 0.529f));
        const QStringList unreadable = unreadableParts(cell);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
    }

    // Null and missing values show as empty texts, never "<null>" or "(null)".
    void nullValuesShowNothing() {
        Mall_chooseCardCell cell;
        QVariantMap record = chooserCoupon(2, QVariant::fromValue(nullptr));
        record.insert("lessPrice", QVariant::fromValue(nullptr));
        record.remove("companyname");
        record.remove("lastDate");
        cell.setSousData(CheckoutCoupon(record));
        QCOMPARE(cell.useTiaoJianLable()->text(), QStringLiteral("无门槛使用"));
        QCOMPARE(valueText(cell.numLable()), QStringLiteral("￥"));
        QCOMPARE(cell.commpanyNameLable()->text(), QString());
        QCOMPARE(cell.dateLable()->text(), QStringLiteral("2016-08-01-"));
    }

    // A tapped row hands back its index, "不使用优惠券" 999, both then pop; back hands back nothing.
    void choiceIsHandedBack_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariantList>("handed");
        QTest::newRow("first row") << "row 0" << QVariantList{0};
        QTest::newRow("third row") << "row 2" << QVariantList{2};
        QTest::newRow("no coupon") << "none" << QVariantList{999};
        QTest::newRow("back") << "back" << QVariantList{};
    }
    void choiceIsHandedBack() {
        QFETCH(QString, action);
        QFETCH(QVariantList, handed);
        Stack stack;
        auto* chooser = new Mall_chooseCardViewController;
        chooser->setStampsList(CheckoutCoupon::listFrom(
            QVariantList{chooserCoupon(1, 0), chooserCoupon(2, 50), chooserCoupon(4, 0)}));
        QVariantList rows;
        chooser->setBackSelectedRow([&rows](int row) { rows << row; });
        stack.push(chooser);
        QCOMPARE(chooser->title(), QStringLiteral("选择卡券"));
        QCOMPARE(chooser->mTableView()->numberOfRowsInSection(0), 3);
        QCOMPARE(chooser->mTableView()->rectForRowAtIndexPath({0, 1}).height(), 89.0);
        auto* noUse = button(chooser->view()->window(), "noUseCardBtn");
        QVERIFY(noUse);
        QCOMPARE(noUse->text(), QStringLiteral("不使用优惠券"));
        QCOMPARE(noUse->size(), QSize(60, 24));
        if (action.startsWith(QLatin1String("row")))
            tapRow(chooser->mTableView(), action.mid(4).toInt());
        else if (action == QLatin1String("none"))
            tap(noUse);
        else
            chooser->back(nullptr);
        QTRY_COMPARE(stack.top(), stack.nav->viewControllers().first());
        QCOMPARE(rows, handed);
    }
};

NW_TEST(CouponChooserTest)
#include "CouponChooserTest.moc"
