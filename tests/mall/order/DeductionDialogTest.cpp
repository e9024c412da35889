/*
 * Drives the deduction dialog of the shared LSALertViewHelper through real button taps on a fresh
 * page stack. Each test opens it through show(), whose callback records into m_call, then finds
 * labels and rows by tag in the helper's current content view. The helper is a single instance
 * shared by the tests, while the stack and the record are renewed before every test and data row.
 * The helper's own isShow() and the presenter's list of popups are checked separately, since the
 * popup can come and go later than the helper's state.
 */
#include "OrderFixture.h"
#include "mall/order/LSALertViewHelper.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/PopupPresenter.h"
#include "platform/ui/views/Tag.h"
#include "support/TestSupport.h"

#include <QTextDocument>

using namespace OrderTest;

namespace {
// Plain QVariants let a data row pass numbers, numeric text or an invalid value for the same key.
// Amounts are in hundredths of a yuan: 300 is shown as ￥3.00.
QVariantMap amounts(const QVariant& points, const QVariant& card, const QVariant& total) {
    return {{"jiFen", points}, {"buyCard", card}, {"totalValue", total}};
}

// A label's text as a person reads it (the amounts are rich text).
QString amountText(QWidget* content, int tag) {
    // A missing tag and a widget that is not a QLabel both end as "(none)", so a comparison fails
    // with readable text instead of a crash.
    auto* shown = qobject_cast<QLabel*>(Tag::find(content, tag));
    if (!shown) return QStringLiteral("(none)");
    QTextDocument document;
    document.setHtml(shown->text());
    return document.toPlainText();
}

struct Call {
    int count = 0;
    // Starts at -1 because 0 is a real report, the points row.
    int method = -1;
    bool selected = false;
};

// The deduction chooser: its texts and rows from the amounts, what a tap reports, closing.
class DeductionDialogTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<Stack> m_stack;
    Call m_call;

    // method is the choice already made when the dialog opens: 0 for none, 1 for points, 2 for
    // card. The callback captures this and adds to m_call, so count covers every report since
    // init().
    LSALertViewHelper* show(const QVariantMap& dic, int method) {
        LSALertViewHelper* helper = LSALertViewHelper::getInstance();
        helper->showDiKouMethod(
            dic,
            [this](LSALertViewHelper*, int index, bool selected) {
                ++m_call.count;
                m_call.method = index;
                m_call.selected = selected;
            },
            m_stack->top(), method);
        return helper;
    }
    QPushButton* row(int tag) {
        // Looked up afresh on each call, so it follows whatever content view the helper holds now;
        // null when the tag is not a QPushButton.
        return qobject_cast<QPushButton*>(Tag::find(LSALertViewHelper::getInstance()->contentView(), tag));
    }
    bool onScreen() { return !PopupPresenter::popupViewControllers(m_stack->top()).isEmpty(); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_stack = std::make_unique<Stack>();
        m_call = {};
    }
    void cleanup() { m_stack.reset(); }

    void textsAndRows_data() {
        QTest::addColumn<QVariantMap>("dic");
        QTest::addColumn<QStringList>("texts"); // tags 13302, 13303, 13300, 13301
        QTest::addColumn<bool>("pointsEnabled");
        QTest::addColumn<bool>("cardEnabled");
        // 500 points against a total of 300 can cover only 300, hence ￥3.00; the zero card balance
        // leaves its row disabled.
        QTest::newRow("points above the amount, no card")
            << amounts(500, 0, 300)
            << QStringList{"可用积分: 500", "可抵扣金额: ￥3.00", "余额: ￥0.00", "抵扣金额: ￥0.00"} << true
            << false;
        // Text amounts count as numbers. The balance is shown whole, 1234 as ￥12.34, but the
        // deduction stops at the total, 1000 as ￥10.00.
        QTest::newRow("card above the amount, text numbers")
            << amounts(QString("120"), QString("1234"), 1000)
            << QStringList{"可用积分: 120", "可抵扣金额: ￥1.20", "余额: ￥12.34", "抵扣金额: ￥10.00"}
            << true << true;
        // An invalid card value reads as zero.
        QTest::newRow("nothing to use")
            << amounts(0, QVariant(), 800)
            << QStringList{"可用积分: 0", "可抵扣金额: ￥0.00", "余额: ￥0.00", "抵扣金额: ￥0.00"} << false
            << false;
    }
    void textsAndRows() {
        QFETCH(QVariantMap, dic);
        QFETCH(QStringList, texts);
        QFETCH(bool, pointsEnabled);
        QFETCH(bool, cardEnabled);
        LSALertViewHelper* helper = show(dic, 0);
        QVERIFY(helper->isShow());
        QTRY_VERIFY(onScreen());
        QWidget* content = helper->contentView();
        QCOMPARE(content->width(), m_stack->window->width() - 30);
        QCOMPARE(content->height(), 180);
        // Same order as the "texts" column, because the loop pairs the two lists by index.
        const QList<int> tags{LSALertViewHelper::kPointsTextTag, LSALertViewHelper::kPointsAmountTag,
                              LSALertViewHelper::kCardBalanceTag, LSALertViewHelper::kCardAmountTag};
        for (int i = 0; i < tags.size(); ++i)
            QCOMPARE(amountText(content, tags.at(i)), texts.at(i));
        // Only the amount after the caption is highlighted.
        const QString amount =
            qobject_cast<QLabel*>(Tag::find(content, LSALertViewHelper::kPointsAmountTag))->text();
        // Reads the raw markup, since amountText() strips the span this check is about.
        QVERIFY(amount.startsWith(QStringLiteral("可抵扣金额: <span")));
        QCOMPARE(row(LSALertViewHelper::kPointsTag)->isEnabled(), pointsEnabled);
        QCOMPARE(row(LSALertViewHelper::kCardTag)->isEnabled(), cardEnabled);
        // A disabled row takes no tap.
        if (!cardEnabled) {
            tap(row(LSALertViewHelper::kCardTag));
            QCOMPARE(m_call.count, 0);
            QVERIFY(helper->isShow());
        }
    }

    void tapReportsAndCloses_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("reported");
        QTest::addColumn<bool>("selected");
        // The choice passed in counts from 1 but the reported index counts from 0: with method 1,
        // tapping 13000 reports index 0 and selected false, as the tap undoes the choice.
        QTest::newRow("the chosen points row again lets go") << 1 << 13000 << 0 << false;
        QTest::newRow("the card row while points are chosen") << 1 << 13001 << 1 << true;
        QTest::newRow("points while none is chosen") << 0 << 13000 << 0 << true;
        QTest::newRow("the chosen card row again") << 2 << 13001 << 1 << false;
    }
    void tapReportsAndCloses() {
        QFETCH(int, method);
        QFETCH(int, tag);
        QFETCH(int, reported);
        QFETCH(bool, selected);
        LSALertViewHelper* helper = show(amounts(500, 600, 300), method);
        QTRY_VERIFY(onScreen());
        QCOMPARE(LSALertViewHelper::isSelected(row(13000)), method == 1);
        QCOMPARE(LSALertViewHelper::isSelected(row(13001)), method == 2);
        // The chosen row shows the highlight picture ("highlignt_bg.jpeg") and the check mark.
        for (int rowTag : {13000, 13001}) {
            auto* background = row(rowTag)->findChild<QLabel*>("selectedBackground");
            // Turns a row tag into its method number: 13000 gives 1 and 13001 gives 2, so with
            // method 0 neither row is marked.
            QCOMPARE(background->isVisibleTo(row(rowTag)), rowTag - 12999 == method);
            QVERIFY(!background->pixmap().isNull());
            QCOMPARE(row(rowTag)->findChild<QLabel*>("checkImage")->isVisibleTo(row(rowTag)),
                     rowTag - 12999 == method);
        }
        // Kept in a variable because the same button is handed to selectAction() after the dialog
        // has closed.
        QPushButton* tapped = row(tag);
        tap(tapped);
        QCOMPARE(m_call.count, 1);
        QCOMPARE(m_call.method, reported);
        QCOMPARE(m_call.selected, selected);
        // The helper must count as closed straight after the tap, while the popup's removal is
        // waited for.
        QVERIFY(!helper->isShow());
        QTRY_VERIFY(!onScreen());
        // The callback was let go: a later tap reaches no one.
        QVERIFY(!helper->selectDikou());
        helper->selectAction(tapped);
        QCOMPARE(m_call.count, 1);
    }

    void reloadAndClose() {
        LSALertViewHelper* helper = show(amounts(0, 0, 300), 0);
        QTRY_VERIFY(onScreen());
        QVERIFY(!row(LSALertViewHelper::kPointsTag)->isEnabled());
        // New amounts go into the dialog already open: 250 points lie below the total of 300, so
        // all of them count as ￥2.50, and the points row that started disabled becomes enabled.
        helper->reloadData(amounts(250, 80, 300));
        QWidget* content = helper->contentView();
        QCOMPARE(amountText(content, LSALertViewHelper::kPointsAmountTag),
                 QStringLiteral("可抵扣金额: ￥2.50"));
        QCOMPARE(amountText(content, LSALertViewHelper::kCardBalanceTag), QStringLiteral("余额: ￥0.80"));
        QVERIFY(row(LSALertViewHelper::kPointsTag)->isEnabled());
        // "添加购物卡" opens nothing; the close button closes without a report.
        tap(content->findChild<QPushButton*>("diKouAddCardRow"));
        QVERIFY(helper->isShow());
        tap(content->findChild<QPushButton*>("diKouClose"));
        QVERIFY(!helper->isShow());
        QTRY_VERIFY(!onScreen());
        // show() installed the callback here too, so zero means that neither the reload nor either
        // tap ran it.
        QCOMPARE(m_call.count, 0);
    }
};
} // namespace

NW_TEST(DeductionDialogTest)
#include "DeductionDialogTest.moc"
