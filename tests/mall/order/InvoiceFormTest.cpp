#include "OrderFixture.h"
#include "account/HudRecorder.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/LSReceiptController.h"
#include "mall/order/MallOrderScenes.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/TextInputMode.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Tag.h"
#include "sim/mall/MallRestServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/LSTextField.h"

#include <QApplication>
#include <QInputMethodEvent>

using namespace OrderTest;

namespace {
const QString kGet = QStringLiteral("GET");
const QString kInvoiceCategoriesPath = QStringLiteral("invoiceCategories");

QVariantList invoiceCategories() {
    return {QVariantMap{{"invoiceType", "01"}, {"invoiceName", "明细"}},
            QVariantMap{{"invoiceType", "02"}, {"invoiceName", "办公用品"}},
            QVariantMap{{"invoiceType", "03"}, {"invoiceName", "食品"}}};
}

void compose(QLineEdit* field, const QString& commit, const QString& preedit) {
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(field, &event);
}
} // namespace

// The invoice form: the categories from the mall REST server, choosing one, the title's length
// rule, the checks before it closes, and leaving with "取消".
class InvoiceFormTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallRestServerSim>> m_rest;
    std::unique_ptr<Stack> m_stack;
    int m_results = 0;
    QVariantMap m_invoice;
    QString m_text;

    LSReceiptController* open(const QVariantMap& data = {}) {
        auto* page = qobject_cast<LSReceiptController*>(Storyboard::instantiate(MallOrderScenes::kReceipt));
        page->setData(data);
        page->setReceiptResult([this](const QVariantMap& invoice, const QString& text) {
            ++m_results;
            m_invoice = invoice;
            m_text = text;
        });
        m_stack->push(page);
        return page;
    }
    QPushButton* category(LSReceiptController* page, int index) {
        return qobject_cast<QPushButton*>(
            Tag::find(page->typeView(), LSReceiptController::kCategoryTag + index));
    }
    int requests() { return int(m_rest->server().requestsTo(kInvoiceCategoriesPath).size()); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_rest = std::make_unique<RoleSimFixture<MallRestServerSim>>(EndpointTable::Server::MallRest);
        m_rest->server().setPayload(kGet, kInvoiceCategoriesPath, invoiceCategories());
        m_stack = std::make_unique<Stack>();
        m_results = 0;
        m_invoice.clear();
        m_text.clear();
    }
    void cleanup() {
        m_stack.reset();
        m_rest.reset();
        TextInputMode::setPrimaryLanguage({});
    }

    // An earlier invoice preselects its category and fills the title; the list and the areas
    // below it are laid out from the reply; submitting hands the invoice back and closes.
    void earlierInvoiceAndSubmit() {
        LSReceiptController* page =
            open({{"invoiceType", "02"}, {"invoiceName", "办公用品"}, {"invoiceHead", "栖木科技有限公司"}});
        QCOMPARE(page->title(), QStringLiteral("发票信息"));
        QVERIFY(page->navigationItem()->hidesBackButton());
        QCOMPARE(page->remarkLabel()->text(), LSReceiptController::kRemark);
        QTRY_VERIFY(category(page, 2));
        QCOMPARE(requests(), 1);
        QCOMPARE(category(page, 1)->geometry(), QRect(23, 96, 20, 20));
        QVERIFY(category(page, 1)->isChecked());
        QVERIFY(!category(page, 0)->isChecked());
        QCOMPARE(page->selectedBtn(), category(page, 1));
        QCOMPARE(page->receiptTitle()->text(), QStringLiteral("栖木科技有限公司"));
        // Three rows: the area ends 12 below the last button; the title area and the note follow.
        QCOMPARE(page->typeView()->height(), 56 + 80 + 20 + 12);
        QCOMPARE(page->titleView()->y(), page->typeView()->geometry().bottom() + 1 + 12);
        QCOMPARE(page->remarkLabel()->y(), page->titleView()->geometry().bottom() + 1 + 20);
        QCOMPARE(page->scrollView()->contentSize().height(),
                 page->remarkLabel()->geometry().bottom() + 1 + 115);

        tap(category(page, 2));
        QVERIFY(category(page, 2)->isChecked());
        QVERIFY(!category(page, 1)->isChecked());
        tap(page->submitBtn());
        QCOMPARE(m_results, 1);
        QCOMPARE(m_invoice,
                 (QVariantMap{
                     {"invoiceType", "03"}, {"invoiceName", "食品"}, {"invoiceHead", "栖木科技有限公司"}}));
        QCOMPARE(m_text, QStringLiteral("食品\n栖木科技有限公司"));
        QTRY_VERIFY(m_stack->top() != page);
    }

    // The checks before closing, in order; the form stays after each.
    void checks_data() {
        QTest::addColumn<QString>("reply");   // "ok", "refused", "dropped"
        QTest::addColumn<int>("tapCategory"); // -1 none; tapped twice with "again"
        QTest::addColumn<bool>("again");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("alert");
        QTest::newRow("no category") << "ok" << -1 << false << "栖木" << LSReceiptController::kChooseCategory;
        QTest::newRow("chosen category let go again")
            << "ok" << 0 << true << "栖木" << LSReceiptController::kChooseCategory;
        QTest::newRow("categories refused")
            << "refused" << -1 << false << "栖木" << LSReceiptController::kChooseCategory;
        QTest::newRow("categories failed")
            << "dropped" << -1 << false << "栖木" << LSReceiptController::kChooseCategory;
        QTest::newRow("empty title") << "ok" << 1 << false << "" << LSReceiptController::kFillTitle;
        QTest::newRow("blank title") << "ok" << 1 << false << "   " << LSReceiptController::kFillTitle;
    }
    void checks() {
        QFETCH(QString, reply);
        QFETCH(int, tapCategory);
        QFETCH(bool, again);
        QFETCH(QString, title);
        QFETCH(QString, alert);
        if (reply == "refused")
            m_rest->server().setMessage(kGet, kInvoiceCategoriesPath, "100001", "系统繁忙");
        if (reply == "dropped") m_rest->server().setReply(kGet, kInvoiceCategoriesPath, SimResponse::drop());
        LSReceiptController* page = open();
        // A dropped request may be sent once more by the network layer.
        QTRY_VERIFY(requests() >= 1);
        if (reply == "ok") QTRY_VERIFY(category(page, 2));
        if (tapCategory >= 0) tap(category(page, tapCategory));
        if (again) {
            tap(category(page, tapCategory));
            QVERIFY(!category(page, tapCategory)->isChecked());
            // The category is still remembered, yet nothing is chosen on screen.
            QCOMPARE(page->selectedReceiptType().value("invoiceName").toString(), QStringLiteral("明细"));
        }
        page->receiptTitle()->setText(title);
        tap(page->submitBtn());
        QTRY_COMPARE(alertMessage(), alert);
        QCOMPARE(m_results, 0);
        QCOMPARE(m_stack->top(), page);
        if (reply != "ok") QVERIFY(!category(page, 0));
    }

    // A person's way through the form: a category tapped, then a tap on the title field and typing,
    // then 确定: the title takes the typing and the invoice goes back.
    void tapCategoryThenTypeTheTitle() {
        LSReceiptController* page = open();
        QVERIFY(QTest::qWaitForWindowActive(m_stack->window));
        QTRY_VERIFY(category(page, 1));
        tap(category(page, 1));
        QVERIFY(category(page, 1)->isChecked());
        LSTextField* field = page->receiptTitle();
        tap(field);
        QTRY_VERIFY(field->hasFocus());
        QWidget* typedInto = QApplication::focusWidget();
        QCOMPARE(typedInto, static_cast<QWidget*>(field));
        QTest::keyClicks(typedInto, QStringLiteral("Qimu Co"));
        QCOMPARE(field->text(), QStringLiteral("Qimu Co"));
        tap(page->submitBtn());
        QTRY_COMPARE(m_results, 1);
        QCOMPARE(m_invoice.value("invoiceHead").toString(), QStringLiteral("Qimu Co"));
        QCOMPARE(m_invoice.value("invoiceName").toString(), QStringLiteral("办公用品"));
    }

    // Longer than 30: cut at once when typed, after the composition in the simplified-Chinese input.
    void titleLength() {
        LSReceiptController* page = open();
        LSTextField* field = page->receiptTitle();
        field->setFocus();
        QTest::keyClicks(field, QString(31, QLatin1Char('a')));
        QCOMPARE(field->text(), QString(30, QLatin1Char('a')));

        field->clear();
        TextInputMode::setPrimaryLanguage(QStringLiteral("zh-Hans"));
        field->setText(QString(29, QChar(0x6811)));
        compose(field, QStringLiteral("栖木"), QStringLiteral("hua"));
        QCOMPARE(field->text().size(), 31); // the composition is not over: nothing is cut
        compose(field, QStringLiteral("花"), QString());
        QCOMPARE(field->text(), QString(29, QChar(0x6811)) + QStringLiteral("栖"));
    }

    // "取消" asks; "是" submits (and stays with a missing entry), "否" closes without an invoice.
    void cancel() {
        LSReceiptController* page = open();
        QTRY_VERIFY(category(page, 0));
        tap(page->cancelBtn());
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), QStringLiteral("提示"));
        QCOMPARE(alertMessage(), LSReceiptController::kUnsaved);
        QCOMPARE(alert()->buttonTitles(), (QStringList{"是", "否"}));
        QVERIFY(alert()->pressButton("是"));
        QTRY_COMPARE(alertMessage(), LSReceiptController::kChooseCategory);
        QVERIFY(alert()->pressButton("确定"));
        QTRY_VERIFY(!alert());
        QCOMPARE(m_stack->top(), page);

        tap(page->cancelBtn());
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton("否"));
        QTRY_VERIFY(m_stack->top() != page);
        QCOMPARE(m_results, 0);
    }

    // The categories load under the busy indicator with 取消; a refusal tells the server's
    // message, a failed request the network's, and both leave the list as it was.
    void loadIsShownAndTold_data() {
        QTest::addColumn<QString>("reply"); // "ok", "refused", "dropped"
        QTest::addColumn<QString>("told");  // the error shown after the wait; none: ""
        QTest::newRow("answered") << "ok"
                                  << "";
        QTest::newRow("refused") << "refused"
                                 << "系统繁忙";
        QTest::newRow("failed") << "dropped" << MallPageSupport::kNetworkError;
    }
    void loadIsShownAndTold() {
        QFETCH(QString, reply);
        QFETCH(QString, told);
        if (reply == "refused")
            m_rest->server().setMessage(kGet, kInvoiceCategoriesPath, "100001", "系统繁忙");
        if (reply == "dropped") m_rest->server().setReply(kGet, kInvoiceCategoriesPath, SimResponse::drop());
        const HudRecorder hud;
        LSReceiptController* page = open();
        QTRY_VERIFY(!hud.shown.isEmpty());
        QCOMPARE(hud.shown.first().kind, ProgressHUD::Kind::Busy);
        QCOMPARE(hud.shown.first().status, MallPageSupport::kBusy);
        QVERIFY(ProgressHUD::hasCancel());
        if (told.isEmpty()) {
            QTRY_VERIFY(category(page, 2));
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(hud.shown.size(), 1);
        } else {
            QTRY_COMPARE(hud.shown.last().status, told);
            QCOMPARE(hud.shown.last().kind, ProgressHUD::Kind::Error);
            QVERIFY(!category(page, 0));
        }
    }

    // 取消 on the wait of a later appearance keeps the categories shown and tells nothing.
    void cancelledLoadKeepsTheList() {
        LSReceiptController* page = open();
        QTRY_VERIFY(category(page, 2));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        m_rest->server().setHoldingAnswers(true);
        m_stack->push(rootPage(QStringLiteral("上一页")));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(requests(), 2);
        QTRY_COMPARE(ProgressHUD::status(), MallPageSupport::kBusy);
        const HudRecorder hud;
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY2(hud.shown.isEmpty(), qPrintable(hud.statuses.join(", ")));
        QVERIFY(category(page, 2));
        QCOMPARE(page->dataArray().size(), 3);
    }

    // Each appearance asks again.
    void asksAtEachAppearance() {
        LSReceiptController* page = open();
        QTRY_COMPARE(requests(), 1);
        m_stack->push(rootPage(QStringLiteral("上一页")));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), page);
        QTRY_COMPARE(requests(), 2);
    }
};

NW_TEST(InvoiceFormTest)
#include "InvoiceFormTest.moc"
