#include "account/AccountFixture.h"
#include "mall/member/PVNewPaymentDetailVC.h"
#include "mall/member/PVNewPaymentVC.h"
#include "mall/member/PVNewPaymnetDetailCell.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/Sandbox.h"
#include "support/TestSupport.h"

#include <QRegularExpression>

using namespace AccountTest;

// The wallet against the sandbox: demo pages through its 23 records, filters them and shows a pay
// code; guest has no records.
class WalletDemoMallTest final : public QObject {
    Q_OBJECT

    static PVNewPaymentDetailVC* open(Stack& stack) {
        auto* wallet = qobject_cast<PVNewPaymentDetailVC*>(
            Storyboard::instantiate("MainStoryboard", "PVNewPaymentDetailVC"));
        if (wallet) stack.push(wallet);
        return wallet;
    }
    static int rows(PVNewPaymentDetailVC* wallet) {
        return wallet->tableViewOutlet()->numberOfRowsInSection(0);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }
    void cleanup() { ProgressHUD::dismiss(); }

    void demoPagesFiltersAndPays() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        Stack stack;
        PVNewPaymentDetailVC* wallet = open(stack);
        QTRY_COMPARE(rows(wallet), 10);
        auto* first =
            qobject_cast<PVNewPaymnetDetailCell*>(wallet->tableViewOutlet()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(first);
        QCOMPARE(first->paymentMsgLblOutlet()->text(), QStringLiteral("开门红包"));
        QCOMPARE(first->paymentMoneyLblOutlet()->text(), QStringLiteral("+8.80"));
        QCOMPARE(first->paymentYuELblOuglet()->text(), QStringLiteral("余额：128.50"));
        wallet->tableViewOutlet()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(rows(wallet), 20);
        QVERIFY(wallet->hasNext());

        tap(button(wallet->view(), "paymentOutComeBtnOutlet"));
        QTRY_COMPARE(rows(wallet), 7);
        QVERIFY(!wallet->hasNext());
        auto* expense =
            qobject_cast<PVNewPaymnetDetailCell*>(wallet->tableViewOutlet()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(expense->paymentMoneyLblOutlet()->text().startsWith(u'-'));
        tap(button(wallet->view(), "paymentAllBtnOutlet"));
        QCOMPARE(rows(wallet), 20);

        tap(wallet->paymentBtn());
        QTRY_VERIFY(qobject_cast<PVNewPaymentVC*>(stack.top()));
        auto* code = static_cast<PVNewPaymentVC*>(stack.top());
        static const QRegularExpression grouped(QStringLiteral("^付款码：\\d{4}   \\d{4}   \\d{4}$"));
        QVERIFY2(grouped.match(code->barcodeLblOutlet()->text()).hasMatch(),
                 qPrintable(code->barcodeLblOutlet()->text()));
        const QString before = code->barcodeLblOutlet()->text().mid(4);
        QTRY_VERIFY(code->paymentUpdatView1BtnOutlet()->isVisible());
        tap(code->paymentUpdatView1BtnOutlet());
        QTRY_VERIFY(code->barcodeLblOutlet()->text().startsWith(QStringLiteral("付款码 : ")));
        QCOMPARE(code->barcodeLblOutlet()->text().size(),
                 QStringLiteral("付款码 : 1234   5678   9012").size());
        QVERIFY(code->barcodeLblOutlet()->text().mid(6) != before);
    }

    void guestHasNoRecords() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("guest"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        Stack stack;
        PVNewPaymentDetailVC* wallet = open(stack);
        QTRY_VERIFY(wallet->loadFaildView() && wallet->loadFaildView()->isVisible());
        QCOMPARE(wallet->loadFaildView()->loadFailTipLabel()->text(), PVNewPaymentDetailVC::kNoRedPacketTip);
        QCOMPARE(rows(wallet), 0);
    }
};

NW_TEST(WalletDemoMallTest)
#include "WalletDemoMallTest.moc"
