/*
 * Drives the wallet list and the pay-code page against the sandbox, so the row counts and amounts
 * expected here come from its demo data and not from replies scripted in the tests. Each test
 * starts a Sandbox through startAs, makes a Stack and pushes the wallet from the storyboard; the
 * login must be in place first, since the page loads the logged-in user's records. Locals are
 * destroyed in reverse order, so the pages go before the servers they talk to. Results that need a
 * reply are waited for with QTRY, and a plain QCOMPARE marks what must already hold.
 */
#include "account/AccountFixture.h"
#include "door/OpenDoorAPI.h"
#include "mall/member/PVNewPaymentDetailVC.h"
#include "mall/member/PVNewPaymentVC.h"
#include "mall/member/PVNewPaymnetDetailCell.h"
#include "net/UserAPI.h"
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
        // The cast gives null when the storyboard's object is of another class, and then nothing
        // is pushed.
        auto* wallet = qobject_cast<PVNewPaymentDetailVC*>(
            Storyboard::instantiate("MainStoryboard", "PVNewPaymentDetailVC"));
        if (wallet) stack.push(wallet);
        return wallet;
    }
    static int rows(PVNewPaymentDetailVC* wallet) {
        return wallet->tableViewOutlet()->numberOfRowsInSection(0);
    }
    // The sandbox started with `user` logged in.
    static bool startAs(Sandbox& sandbox, const QString& user) {
        QString error;
        // The seeding runs only after a successful start, so `error` stays empty when the start
        // itself fails.
        if (sandbox.start() && sandbox.seedLoggedInUser(user, QStringLiteral("123456"), &error)) return true;
        qWarning("%s", qPrintable(error));
        return false;
    }
    // The newest record as the list shows it: its event, amount and balance.
    static QStringList newestRecord(PVNewPaymentDetailVC* wallet) {
        auto* first =
            qobject_cast<PVNewPaymnetDetailCell*>(wallet->tableViewOutlet()->cellForRowAtIndexPath({0, 0}));
        // Without a first row the list is empty, so the caller's comparison fails instead of the
        // test crashing.
        if (!first) return {};
        return {first->paymentMsgLblOutlet()->text(), first->paymentMoneyLblOutlet()->text(),
                first->paymentYuELblOuglet()->text()};
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }
    // The indicator is shared by all pages, so a message left up would still be there in the next
    // test.
    void cleanup() { ProgressHUD::dismiss(); }

    void demoPagesFiltersAndPays() {
        Sandbox sandbox;
        QVERIFY(startAs(sandbox, QStringLiteral("demo")));
        Stack stack;
        PVNewPaymentDetailVC* wallet = open(stack);
        QTRY_COMPARE(rows(wallet), 10);
        QCOMPARE(newestRecord(wallet), (QStringList{"开门红包", "+8.80", "余额：128.50"}));
        wallet->tableViewOutlet()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(rows(wallet), 20);
        QVERIFY(wallet->hasNext());

        // The 7 expenses fit in one page of ten, so the filter has no next page.
        tap(button(wallet->view(), "paymentOutComeBtnOutlet"));
        QTRY_COMPARE(rows(wallet), 7);
        QVERIFY(!wallet->hasNext());
        auto* expense =
            qobject_cast<PVNewPaymnetDetailCell*>(wallet->tableViewOutlet()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(expense->paymentMoneyLblOutlet()->text().startsWith(u'-'));
        // Compared without a wait: both pages loaded before (10 + 10) have to come back at once.
        tap(button(wallet->view(), "paymentAllBtnOutlet"));
        QCOMPARE(rows(wallet), 20);

        tap(wallet->paymentBtn());
        QTRY_VERIFY(qobject_cast<PVNewPaymentVC*>(stack.top()));
        auto* code = static_cast<PVNewPaymentVC*>(stack.top());
        static const QRegularExpression grouped(QStringLiteral("^付款码：\\d{4}   \\d{4}   \\d{4}$"));
        QVERIFY2(grouped.match(code->barcodeLblOutlet()->text()).hasMatch(),
                 qPrintable(code->barcodeLblOutlet()->text()));
        // The prefix "付款码：" is 4 characters long, so this keeps only the grouped digits.
        const QString before = code->barcodeLblOutlet()->text().mid(4);
        QTRY_VERIFY(code->paymentUpdatView1BtnOutlet()->isVisible());
        tap(code->paymentUpdatView1BtnOutlet());
        // After an update the label starts with another prefix, which is how the new code is told
        // from the old one.
        QTRY_VERIFY(code->barcodeLblOutlet()->text().startsWith(QStringLiteral("付款码 : ")));
        QCOMPARE(code->barcodeLblOutlet()->text().size(),
                 QStringLiteral("付款码 : 1234   5678   9012").size());
        // Here the prefix with its spaces is 6 characters long; without both prefixes only the
        // digits are compared.
        QVERIFY(code->barcodeLblOutlet()->text().mid(6) != before);
    }

    // Cash won at a door is in the wallet, as the red packet says ("现金已存入您的钱包"): a new
    // income on top of the records and the total grown by it.
    void cashWonAtADoorIsInTheWallet() {
        Sandbox sandbox;
        QVERIFY(startAs(sandbox, QStringLiteral("demo")));
        QVariantMap prize;
        bool opened = false;
        OpenDoorAPI::share()->openDoorWithUserId(
            QStringLiteral("10001"), QStringLiteral("101"), QStringLiteral("9002"),
            [&](const QVariant& reply, const HttpError&) {
                // The prize is stored before the flag is set, so it is complete once the wait
                // below ends.
                prize = reply.toMap().value(QStringLiteral("result")).toMap();
                opened = true;
            });
        QTRY_VERIFY(opened);
        const QVariantMap cash = prize.value(QStringLiteral("cash")).toMap();
        QCOMPARE(cash.value(QStringLiteral("price")).toDouble(), 1.88);
        QCOMPARE(cash.value(QStringLiteral("tips")).toString(), QStringLiteral("现金已存入您的钱包"));

        // The wallet is opened only after the door has answered, so that its first page already
        // holds the win.
        Stack stack;
        PVNewPaymentDetailVC* wallet = open(stack);
        QTRY_COMPARE(rows(wallet), 10);
        // 128.50 before the win plus 1.88 makes 130.38; the row count stays 10 because the first
        // page was already full.
        QCOMPARE(newestRecord(wallet), (QStringList{"开门红包", "+1.88", "余额：130.38"}));

        // An invalid variant means that no answer has come yet.
        QVariant total;
        UserAPI::getOrPostOpenRedAD(1, QStringLiteral("cash/total"), QVariantMap{{"uid", "10001"}},
                                    [&](const QVariant& reply, const HttpError&) { total = reply; });
        QTRY_VERIFY(total.isValid());
        QCOMPARE(total.toMap().value(QStringLiteral("result")).toDouble(), 130.38);
    }

    void guestHasNoRecords() {
        Sandbox sandbox;
        QVERIFY(startAs(sandbox, QStringLiteral("guest")));
        Stack stack;
        PVNewPaymentDetailVC* wallet = open(stack);
        // The failure view can still be null while the first request runs, so the pointer is
        // tested before its visibility.
        QTRY_VERIFY(wallet->loadFaildView() && wallet->loadFaildView()->isVisible());
        QCOMPARE(wallet->loadFaildView()->loadFailTipLabel()->text(), PVNewPaymentDetailVC::kNoRedPacketTip);
        QCOMPARE(rows(wallet), 0);
    }
};

NW_TEST(WalletDemoMallTest)
#include "WalletDemoMallTest.moc"
