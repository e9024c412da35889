/*
 * Drives three card detail pages through their real views while simulated servers answer their
 * requests, then checks the label texts, HUD messages, request counts and the page on top of the
 * stack. Most tests go through open(), which scripts a card record, pushes a page and waits until
 * it is filled. Deletion tests then start a delete and follow the card being read again, since
 * that read decides whether the page stays or leaves. The last two tests swap the fixture's server
 * for a sandbox and reach the page from the card list.
 */
#include "CardFixture.h"
#include <QSignalSpy>
#include "sim/http/EnvelopeServerSim.h"
#include "platform/ui/controls/ActGate.h"
#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/member/PVKaXiangViewController.h"
#include "mall/member/PVKashixiaoViewController.h"
#include "mall/member/PVKatableViewController.h"
#include "mall/member/PVLKSXViewController.h"
#include "mall/member/PVSJJieShaoViewController.h"
#include "mall/member/PVSJXiangViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/Sandbox.h"
#include "sim/estate/AdvertServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace AccountTest;
using namespace CardTest;

namespace {
// Picks the page class in makePage() and is also a column type of the filling table. It names the
// page, not the card: the card's own kind is the separate code passed to card().
enum class CardKind { Valid, Gift, Expired };

// The page comes back as a bare pointer with no parent; open() hands it to the stack straight
// after setting it up.
CardDetailPage* makePage(CardKind page) {
    switch (page) {
    case CardKind::Valid:
        return new PVKaXiangViewController;
    case CardKind::Gift:
        return new PVLKSXViewController;
    case CardKind::Expired:
        break;
    }
    // Expired breaks out of the switch to arrive here, so the function returns a page on each
    // path.
    return new PVKashixiaoViewController;
}

// The label of a page by its object name.
QString textOf(CardDetailPage* page, const char* name) {
    // The search goes through the whole view tree and matches type as well as name. A missing
    // label yields "<no name>" text, so a mistyped name fails the comparison with a readable
    // message instead of crashing on null.
    auto* label = page->view()->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Kept outside the test class because a Qt message handler is a plain function pointer and cannot
// carry an object. It lasts across tests, so its user clears it first.
QStringList messagesLogged;
// Nothing is passed on to the previous handler, so messages logged while this one is installed are
// collected but not printed.
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    messagesLogged << message;
}
} // namespace

// Lets the test table store and fetch a CardKind. The macro specialises a Qt template, so it has
// to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(CardKind)

// The three card detail pages: what each shows of a card, deleting, and the guards.
class CardDetailsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<AdvertServerSim>> m_advert;
    // Declared after m_advert, so on destruction the pages go before the server they talk to;
    // cleanup() keeps the same order.
    std::unique_ptr<Stack> m_stack;

    // Dereferences m_advert without a check. The sandbox tests reset that pointer, so they must
    // not call this or the two path helpers below.
    AdvertServerSim& server() { return m_advert->server(); }
    QString infoPath() { return server().fullPath(CardDetailPage::kInfoPath); }
    QString deletePath() { return server().fullPath(CardDetailPage::kDeletePath); }

    // Opens the page over the record and waits until it is filled.
    CardDetailPage* open(CardKind kind, const QVariantMap& record, const QString& tag = QString()) {
        // The answer has to be in place before the push below, because pushing the page is what
        // leads to the load.
        server().script("POST", infoPath(), SimResponse::json(server().successEnvelope(record)));
        CardDetailPage* page = makePage(kind);
        page->setCardCidStr(record.value("id").toString());
        // Each cast gives null for the other page classes, so the tag reaches the one setter that
        // fits. The expired page takes no tag, and one passed for it is dropped.
        if (auto* valid = qobject_cast<PVKaXiangViewController*>(page)) valid->setQixStr(tag);
        if (auto* gift = qobject_cast<PVLKSXViewController*>(page)) gift->setQixTime(tag);
        m_stack->push(page);
        // Waits for the record and for the HUD to go, so a test does not mistake the loading HUD
        // for a later one. QVERIFY cannot be used in a function that returns a value, so a timeout
        // gives nullptr and callers must check it. An empty record would time out as well.
        if (!QTest::qWaitFor([&] { return !page->resultDic().isEmpty() && !ProgressHUD::isVisible(); }))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so rows share no
    // page, server or login.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_advert = std::make_unique<RoleSimFixture<AdvertServerSim>>(EndpointTable::Server::Advert);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"));
    }
    // Also runs after a failed test. Resetting a pointer that a sandbox test has already emptied
    // does nothing.
    void cleanup() {
        m_stack.reset();
        m_advert.reset();
    }

    // Each page's parts from the card's fields, as a table of (page, kind, fields, label, text).
    void filling_data() {
        // The column names and types must match the QFETCH lines in filling(). Plain literals may
        // go into QString columns because Qt Test converts them from UTF-8.
        QTest::addColumn<CardKind>("page");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        const QString redu = CardRecord::kReductionCode, disc = CardRecord::kDiscountCode,
                      gift = CardRecord::kGiftCode;
        // Twelve characters are shown in groups of four with three spaces between: 12 + 2 × 3 = 18
        // characters. The next two rows try 11 and 13, one to each side, and expect an empty
        // label.
        QTest::newRow("pwd of 12") << CardKind::Valid << redu << QVariantMap{{"pwd", "802612345678"}}
                                   << "kaquanMimmLable"
                                   << "8026   1234   5678";
        QTest::newRow("pwd of 11") << CardKind::Valid << redu << QVariantMap{{"pwd", "80261234567"}}
                                   << "kaquanMimmLable"
                                   << "";
        QTest::newRow("pwd of 13, gift")
            << CardKind::Gift << gift << QVariantMap{{"pwd", "8026123456789"}} << "kaPassLable"
            << "";
        QTest::newRow("weekend 0") << CardKind::Valid << redu << QVariantMap{{"weekUse", "0"}}
                                   << "isWeakUseLable"
                                   << "不允许周末使用";
        // An absent field must read like "0", so a card that says nothing about weekends is shown
        // as not allowed.
        QTest::newRow("weekend missing") << CardKind::Expired << redu << QVariantMap{} << "isWeakUseLable"
                                         << "不允许周末使用";
        QTest::newRow("weekend 1") << CardKind::Gift << gift << QVariantMap{{"weekUse", "1"}}
                                   << "isWeakUseLable"
                                   << "允许周末使用";
        QTest::newRow("holiday, valid page")
            << CardKind::Valid << redu << QVariantMap{{"feastUse", "1"}} << "isFeastLable"
            << "允许特殊节假日使用（如情人节、五一劳动节等）";
        // The comparison is exact, brackets included: this row expects ASCII ones, while the
        // holiday row above expects full-width ones.
        QTest::newRow("holiday, expired page")
            << CardKind::Expired << redu << QVariantMap{{"feastUse", "0"}} << "isFeastLable"
            << "不允许特殊节假日使用(如情人节、五一劳动节等)";
        QTest::newRow("reduction 0, valid")
            << CardKind::Valid << redu << QVariantMap{{"prerequisite", "0"}} << "xianZhiLable"
            << "无";
        QTest::newRow("reduction 0, expired")
            << CardKind::Expired << redu << QVariantMap{{"prerequisite", "0"}} << "cardMsgLblOutlet"
            << "无";
        QTest::newRow("discount 0, valid")
            << CardKind::Valid << disc << QVariantMap{{"prerequisite", "0"}, {"discount", 8}}
            << "xianZhiLable"
            << "无";
        // The same card, a discount with a threshold of "0", reads "无" on the valid page but
        // "无使用限制" here, so the two pages' wording cannot be merged without breaking a row.
        QTest::newRow("discount 0, expired")
            << CardKind::Expired << disc << QVariantMap{{"prerequisite", "0"}, {"discount", 8}}
            << "cardMsgLblOutlet"
            << "无使用限制";
        // On the gift page "0" counts as a real threshold and is printed; the empty string in the
        // next row is what gives "无".
        QTest::newRow("gift 0") << CardKind::Gift << gift << QVariantMap{{"prerequisite", "0"}}
                                << "quanXianLable"
                                << "满0可兑换";
        QTest::newRow("gift empty") << CardKind::Gift << gift << QVariantMap{{"prerequisite", ""}}
                                    << "quanXianLable"
                                    << "无";
        // The discount 85 gains one decimal, "85.0折", while the price in the next row stays whole,
        // "20元".
        QTest::newRow("discount value")
            << CardKind::Valid << disc << QVariantMap{{"discount", 85}} << "mianELable"
            << "85.0折";
        QTest::newRow("reduction value")
            << CardKind::Valid << redu << QVariantMap{{"lessPrice", 20}} << "mianELable"
            << "20元";
        // The line joins merchant name, value and kind: "麦香烘焙" + "20元" + "满减券". The name comes
        // from the fixture's record, as the row does not set it.
        QTest::newRow("title line") << CardKind::Valid << redu << QVariantMap{{"lessPrice", 20}}
                                    << "shangJiaLable"
                                    << "麦香烘焙20元满减券";
        QTest::newRow("expired title line")
            << CardKind::Expired << disc << QVariantMap{{"discount", 85}} << "businessLblOutlet"
            << "麦香烘焙85.0折打折券";
        // The gift line has its own shape: spaces around the middle part, which joins name, count
        // and unit into "面包2个".
        QTest::newRow("gift title line")
            << CardKind::Gift << gift << QVariantMap{{"gifName", "面包"}, {"giftNum", 2}, {"giftUnit", "个"}}
            << "shangjiaLable"
            << "麦香烘焙 面包2个 礼品券";
        QTest::newRow("used") << CardKind::Expired << redu
                              << QVariantMap{{"status", "1"}, {"time", "2026-12-10 18:20:11"}}
                              << "userEdTimeLblOutlet"
                              << "卡券已于2026-12-10 18:20:11使用";
        QTest::newRow("used state") << CardKind::Expired << redu << QVariantMap{{"status", "1"}}
                                    << "cardStatusLblOutlet"
                                    << "已使用";
        // The row sets the status alone, so the date in the expected text is the fixture record's
        // own expiry date.
        QTest::newRow("expired") << CardKind::Expired << redu << QVariantMap{{"status", "2"}}
                                 << "userEdTimeLblOutlet"
                                 << "卡券于2026-12-31过期";
        // For a gift card the label that holds an amount on other cards shows the caption "礼品名称".
        QTest::newRow("expired gift")
            << CardKind::Expired << gift
            << QVariantMap{{"gifName", "面包"}, {"giftNum", 1}, {"giftUnit", "个"}} << "mianELable"
            << "礼品名称";
        QTest::newRow("no instructions")
            << CardKind::Valid << redu << QVariantMap{{"instructions", ""}} << "useMessLable"
            << "无";
    }
    // Runs once per row. The row's fields are laid over a standard card of the given code, so a
    // row names just what it tests.
    void filling() {
        QFETCH(CardKind, page);
        QFETCH(QString, code);
        QFETCH(QVariantMap, fields);
        QFETCH(QString, label);
        QFETCH(QString, text);
        CardDetailPage* shown = open(page, card(1, code, fields));
        QVERIFY(shown);
        QCOMPARE(shown->title(), QStringLiteral("卡券详情"));
        // QFETCH gives a QString, while textOf() wants a C string; the temporary byte array lives
        // until the end of this statement.
        QCOMPARE(textOf(shown, label.toLatin1().constData()), text);
        // The kind text the two card pages keep: the title line after the merchant's name.
        if (label == QLatin1String("shangJiaLable") || label == QLatin1String("businessLblOutlet")) {
            // Cuts the merchant's four characters off the expected text: "麦香烘焙20元满减券" leaves
            // "20元满减券". The gift page's "shangjiaLable" has a small j and the comparison is
            // case-sensitive, so its row does not come here.
            const QString kind = text.mid(QStringLiteral("麦香烘焙").size());
            // The cast in the else branch is used unchecked. That holds while the two labels
            // tested above appear in the table with the valid and expired pages alone; a gift row
            // with either label would dereference null.
            if (auto* valid = qobject_cast<PVKaXiangViewController*>(shown))
                QCOMPARE(valid->nameStr(), kind);
            else
                QCOMPARE(qobject_cast<PVKashixiaoViewController*>(shown)->nameStr(), kind);
        }
    }

    // The red of a rule that does not allow; the merchant button's eleven blanks; the expiry tag
    // hidden without one; the QR picture of the password.
    void looks() {
        CardDetailPage* page = open(CardKind::Valid, card(1, CardRecord::kReductionCode,
                                                          {{"weekUse", "0"}, {"pwd", "802612345678"}}));
        QVERIFY(page);
        QCOMPARE(page->isWeakUseLable()->palette().color(QPalette::WindowText), CardDetailPage::kNotAllowed);
        QCOMPARE(page->commpanyBtn()->text(), QStringLiteral("           麦香烘焙"));
        auto* valid = qobject_cast<PVKaXiangViewController*>(page);
        QVERIFY(valid->gouQiTime()->isHidden());
        QCOMPARE(valid->QRCodeImageView()->pixmap().size(), QSize(154, 154));
        // Takes the first page off before the second is opened; page and valid are not used past
        // this point.
        m_stack->nav->popViewControllerAnimated(false);
        auto* tagged = qobject_cast<PVLKSXViewController*>(
            open(CardKind::Gift, card(2, CardRecord::kGiftCode), "(2天后过期)"));
        QVERIFY(tagged);
        QVERIFY(!tagged->guoQiTime()->isHidden());
        QCOMPARE(tagged->guoQiTime()->text(), QStringLiteral("(2天后过期)"));
        QVERIFY(tagged->QRCodeImageView()->pixmap().isNull()); // no "pwd": no picture
    }

    // No password reaches the log.
    void passwordStaysOutOfTheLog() {
        messagesLogged.clear();
        // The handler is global to the process, so it is installed just around the load, the step
        // in which the password arrives.
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        CardDetailPage* page =
            open(CardKind::Valid, card(1, CardRecord::kReductionCode, {{"pwd", "802699998888"}}));
        // Restored before any check, because a failing QVERIFY returns at once and would leave the
        // collecting handler in place for later tests.
        qInstallMessageHandler(previous);
        QVERIFY(page);
        // Without this an empty log would let the loop below pass without checking anything.
        QVERIFY(!messagesLogged.isEmpty());
        for (const QString& message : std::as_const(messagesLogged))
            QVERIFY2(!message.contains("802699998888"), qPrintable(message));
    }

    // A failed load: the network text; the buttons still work on the empty record.
    void failedLoad() {
        // Created before the push so that it also catches a text that is shown briefly and gone by
        // the next look.
        HudRecorder hud;
        server().script("POST", infoPath(), SimResponse::drop());
        // Pushed directly because open() scripts a good answer and waits for a filled record. The
        // page gets no card id either.
        auto* page = m_stack->push(new PVKaXiangViewController);
        QTRY_VERIFY(hud.statuses.contains(CardDetailPage::kNetworkError));
        QVERIFY(page->QRCodeImageView()->pixmap().isNull());
        page->commpanyMessAction();
        QTRY_VERIFY(qobject_cast<PVSJXiangViewController*>(m_stack->top()));
        QTRY_VERIFY(!server().requests(server().fullPath(PVSJXiangViewController::kPath)).isEmpty());
        // A missing "aduid" and an empty one both read as an empty string here, so the check
        // accepts either; what matters is that the request is sent and carries no merchant id.
        QCOMPARE(server()
                     .requests(server().fullPath(PVSJXiangViewController::kPath))
                     .first()
                     .form.value("aduid")
                     .toString(),
                 QString());
        m_stack->nav->popViewControllerAnimated(false);
        page->carMessAction();
        QTRY_VERIFY(qobject_cast<PVSJJieShaoViewController*>(m_stack->top()));
        // With no record to take the text from, the introduction page falls back to "无".
        QCOMPARE(qobject_cast<PVSJJieShaoViewController*>(m_stack->top())->lable()->text(),
                 QStringLiteral("无"));
    }

    // Deleting: "取消" sends nothing; a refused or failed delete keeps the page with its text; an
    // accepted one shows "msg" and leaves 0.3 s later.
    void deleting() {
        CardDetailPage* page = open(CardKind::Expired, card(1));
        QVERIFY(page);
        HudRecorder hud; // a short text may come and go between two looks
        page->deleteBtnListern();
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), CardDetailPage::kDeleteTitle);
        QCOMPARE(alert()->message(), CardDetailPage::kDeleteMessage);
        // Buttons are pressed by their title, so this string must match the alert's own.
        QVERIFY(alert()->pressButton("取消"));
        QVERIFY(server().requests(deletePath()).isEmpty());

        server().script("POST", deletePath(),
                        SimResponse::json(server().messageEnvelope(300, "卡券已被使用")));
        // Calls the alert's handler directly, with no alert on screen; index 1 is the choice that
        // goes on to delete.
        page->alertViewClickedButtonAtIndex(1);
        QTRY_COMPARE(hud.find(QStringLiteral("卡券已被使用")).kind, ProgressHUD::Kind::Error);
        QCOMPARE(server().requests(deletePath()).size(), 1); // the cancelled one sent nothing before
        QCOMPARE(server().requests(deletePath()).first().form.value("cid").toString(), QStringLiteral("k1"));
        // Refused: the card is read again before the next deletion goes.
        QTRY_COMPARE(server().requests(infoPath()).size(), 2);
        // Lets the second read finish before the next delete, which otherwise would meet a page
        // still busy with it.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        server().script("POST", deletePath(), SimResponse::drop());
        page->alertViewClickedButtonAtIndex(1);
        QTRY_COMPARE(hud.find(CardDetailPage::kNetworkError).kind, ProgressHUD::Kind::Error);
        QCOMPARE(m_stack->top(), page);
        // Three reads: the one on opening, one after the refusal and one after the dropped answer.
        QCOMPARE(server().requests(infoPath()).size(), 3); // read again: the card is still there

        server().script("POST", deletePath(), SimResponse::json(server().messageEnvelope(200, "删除成功")));
        page->alertViewClickedButtonAtIndex(1);
        QTRY_COMPARE(hud.find(QStringLiteral("删除成功")).kind, ProgressHUD::Kind::Success);
        // Compares the pointer and does not follow it, since the page may be gone once it has left
        // the stack.
        QTRY_VERIFY(m_stack->top() != page);
    }

    // A deletion whose answer is lost: the page reads the card again. The server deleted it: the
    // page leaves as after a success, without "亲，网络不好哦！". It did not: the card shows, with
    // that text, and the page stays.
    void lostDeletion_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("done on the server") << true;
        QTest::newRow("not done") << false;
    }
    void lostDeletion() {
        QFETCH(bool, deleted);
        CardDetailPage* page = open(CardKind::Valid, card(1));
        QVERIFY(page);
        // Stands for the server's state: the delete route sets it and the info route answers from
        // it.
        bool gone = false;
        // Both rows get the same success answer, which is then lost, so the page can learn the
        // outcome only from the read that follows. These routes are set after open(), whose own
        // read used the scripted record.
        server().route("POST", deletePath(), [&, deleted](const SimRequest&) {
            gone = deleted;
            return SimResponse::json(server().messageEnvelope(200, "删除成功"));
        });
        server().route("POST", infoPath(), [&](const SimRequest&) {
            return SimResponse::json(gone ? server().messageEnvelope(300, "卡券不存在")
                                          : server().successEnvelope(card(1)));
        });
        // The drop comes after the handler has run, so the card's state has already changed when
        // the answer is lost. Dropping the request outright could not produce the "done on the
        // server" row.
        server().setAfterHandling(deletePath(), SimResponse::Mode::Drop);
        // Baseline taken after opening, so the + 1 below counts just the read that the lost
        // deletion causes.
        const qsizetype reads = server().requests(infoPath()).size();
        HudRecorder hud;
        page->deleteBtnListern();
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton("确定"));
        QTRY_COMPARE(server().requests(infoPath()).size(), reads + 1);
        if (deleted) {
            QTRY_VERIFY(m_stack->top() != page);
            // The recorder keeps past texts, so this covers the whole time since the button was
            // pressed, not just the present moment.
            QVERIFY(!hud.statuses.contains(CardDetailPage::kNetworkError));
        } else {
            QTRY_COMPARE(hud.find(CardDetailPage::kNetworkError).kind, ProgressHUD::Kind::Error);
            QCOMPARE(m_stack->top(), page);
            QCOMPARE(page->resultDic().value("id").toString(), QStringLiteral("k1"));
        }
        // Holds for both rows: a lost answer leads to a read, and the delete request itself is not
        // sent again.
        QCOMPARE(server().requests(deletePath()).size(), 1);
    }

    // Against the sandbox: demo deletes a card from its detail page and the list no longer holds it.
    void demoDeletesACard() {
        // The sandbox has an Advert server of its own, so the fixture's is dropped first, pages
        // before server. openDemoCards() then fills m_stack again.
        m_stack.reset();
        m_advert.reset();
        Sandbox sandbox;
        PVKatableViewController* list = openDemoCards(sandbox, m_stack);
        QVERIFY(list);
        // Remembered before the card is opened, so the list can later be checked for a different
        // first card.
        const QString first = list->mData().first().toMap().value("id").toString();
        list->buttonClickIndex(0);
        // The cast also fixes the demo data: the first card in the list has to be a gift card, as
        // that is the page expected here.
        QTRY_VERIFY(qobject_cast<PVLKSXViewController*>(m_stack->top()));
        auto* detail = qobject_cast<PVLKSXViewController*>(m_stack->top());
        QTRY_VERIFY(!detail->resultDic().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(detail->kaPassLable()->text().size(), 18); // twelve characters in three groups
        QVERIFY(!detail->QRCodeImageView()->pixmap().isNull());
        detail->alertViewClickedButtonAtIndex(1);
        QTRY_COMPARE(m_stack->top(), list);
        // The list may be empty or still hold the old cards while it refreshes, so the check is
        // retried; the emptiness test must come first to keep first() valid.
        QTRY_VERIFY(!list->mData().isEmpty() &&
                    list->mData().first().toMap().value("id").toString() != first);
        // The sandbox is a local and is destroyed when this function returns, before cleanup()
        // runs. Dropping the stack here removes the pages while their servers still exist.
        m_stack.reset();
    }

    // Against the sandbox: a deletion whose answer is lost, and the card's first read after it
    // fails. Whether the card is gone stays unknown: the page stays, and the next 确定 reads the
    // card again in place of deleting; the server deleted it, so the page leaves, the deletion
    // sent once.
    void lostDeletionWhoseReadFails() {
        m_stack.reset();
        m_advert.reset();
        Sandbox sandbox;
        PVKatableViewController* list = openDemoCards(sandbox, m_stack);
        QVERIFY(list);
        list->buttonClickIndex(0);
        QTRY_VERIFY(qobject_cast<PVLKSXViewController*>(m_stack->top()));
        auto* detail = qobject_cast<PVLKSXViewController*>(m_stack->top());
        QTRY_VERIFY(!detail->resultDic().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // sandbox.server() returns a more general type, and the cast gives access to the envelope
        // calls used below.
        auto* advert = dynamic_cast<EnvelopeServerSim*>(sandbox.server(EndpointTable::Server::Advert));
        QVERIFY(advert);
        // These locals hide the member functions of the same names, which would dereference the
        // emptied m_advert.
        const QString deletePath = advert->fullPath(CardDetailPage::kDeletePath);
        const QString infoPath = advert->fullPath(CardDetailPage::kInfoPath);
        advert->setAfterHandling(deletePath, SimResponse::Mode::Drop, 0, 1);
        // Set after the page has loaded, so the fault meets the read that follows the deletion. It
        // applies to one request: the next read of this path has to succeed for the test to pass.
        advert->setAfterHandling(infoPath, SimResponse::Mode::Garbage, 0, 1);
        // Counts the reads that follow a deletion through the page's gate. The signal's first
        // argument is false when the read could not tell whether the card is gone and true once it
        // could, so the spy must exist before the first delete.
        QSignalSpy reads(ActGate::of(detail), &ActGate::settled);
        const qsizetype infoReads = advert->requests(infoPath).size();
        detail->alertViewClickedButtonAtIndex(1);
        QTRY_COMPARE(reads.size(), 1);
        QCOMPARE(reads.first().first().toBool(), false);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(m_stack->top(), static_cast<ViewController*>(detail));

        // The same call as before, but with the outcome still open it leads to a read instead of a
        // second delete.
        detail->alertViewClickedButtonAtIndex(1);
        QTRY_COMPARE(reads.size(), 2);
        QCOMPARE(reads.last().first().toBool(), true);
        // Two reads since the baseline: the unreadable one and the one that settled the matter.
        QCOMPARE(advert->requests(infoPath).size(), infoReads + 2);
        QTRY_COMPARE(m_stack->top(), static_cast<ViewController*>(list));
        QCOMPARE(advert->requests(deletePath).size(), 1);
        // As in the test above, the pages must go before the local sandbox does.
        m_stack.reset();
    }
};

// The class declares Q_OBJECT inside a .cpp file, so the moc output has to be included after the
// complete class, as done below.
NW_TEST(CardDetailsTest)
#include "CardDetailsTest.moc"
