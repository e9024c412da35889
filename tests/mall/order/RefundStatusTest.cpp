/*
 * Feeds the refund status page with refund records from a simulated server and compares the
 * three-step track, amount, channel and times it draws. A record goes in through the route that
 * open() sets, the page reads it when pushed, and stepLookOf and lineMarked read the result back
 * from the widgets. The conversions of amount, channel and time are also checked directly through
 * the page's static functions. Further tests cover replies without a record, where the track must
 * stay unmarked, and the way back, which depends on the pages below. Routes must be in place
 * before the page is pushed, because the push starts the reading.
 */
#include "OrderFixture.h"
#include "mall/order/LSShoppingOrderController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/Mall_refoundReasonViewController.h"
#include "mall/order/Mall_refundStatusViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace OrderTest;

namespace {
using RefundPage = Mall_refundStatusViewController;

// How one step of the track looks: marked (gold or red) or not, and what its parts show.
struct StepLook {
    bool marker = false;
    QString markerImage;
    QString icon;
    double inset = 0;
    QString captionColour;
    QString caption;
    bool timeShown = false;
    QString time;
};

// Takes a snapshot of one step's widgets. Steps count from 1 and the page's arrays from 0, so step
// 1 reads index 0, and only 1 to 3 are valid here.
StepLook stepLookOf(RefundPage* page, int step) {
    QWidget* marker = page->locationImageViewArry().at(step - 1);
    QWidget* icon = page->walletImageViewArry().at(step - 1);
    QLabel* caption = page->statusLabelArry().at(step - 1);
    QLabel* time = page->timeLabelArry().at(step - 1);
    // The values fill StepLook by position, so their order must follow the order of its fields.
    return {marker->isVisibleTo(page->view()),
            marker->property("imageName").toString(),
            icon->property("imageName").toString(),
            icon->property("imageInset").toDouble(),
            caption->palette().color(QPalette::WindowText).name(),
            caption->text(),
            time->isVisibleTo(page->view()),
            time->text()};
}

// Looks for the colour's name, in the form #rrggbb, inside the line's style sheet. This holds as
// long as the page writes the colour as QColor::name() does. Tag 1 is the line between steps 1 and
// 2, tag 2 the one between 2 and 3.
bool lineMarked(RefundPage* page, int tag, const QColor& colour) {
    return page->lineLabelArry().at(tag - 1)->styleSheet().contains(colour.name());
}
} // namespace

// The refund status page: the record it reads per kind of order, the track it draws from it and
// the way back.
class RefundStatusTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;

    MallApiServerSim& server() { return m_mall->server(); }

    // Returns the page once its record has been read and the indicator is gone. The wait expects
    // exactly one request on the path, so a test can call this once per kind of order.
    RefundPage* open(bool fromMall, const QVariant& data) {
        const QString path = fromMall ? RefundPage::kProductPath : RefundPage::kServicePath;
        server().route("POST", server().fullPath(path), [this, data](const SimRequest&) {
            return SimResponse::json(server().successEnvelope(data));
        });
        auto* page = new RefundPage;
        page->setOrderId(QStringLiteral("o1"));
        page->setIsFromMall(fromMall);
        m_stack->push(page);
        // The lambdas take the bare return that a failed QTRY macro makes; a failure is recorded
        // and the page is returned all the same.
        [&] { QTRY_COMPARE(server().requestsTo(path).size(), 1); }();
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return page;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"));
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
    }

    // The track for each status of either kind.
    void track_data() {
        QTest::addColumn<bool>("fromMall");
        QTest::addColumn<QVariant>("status");
        // The step the track stands at, from 1 to 3, or 0 when the status is unknown and nothing
        // is marked. A refusal stands at step 2, in place of the review.
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("refused");
        QTest::newRow("product asked") << true << QVariant("YGTAPWATER") << 1 << false;
        QTest::newRow("product in hand") << true << QVariant("REFUNDWAIT") << 2 << false;
        QTest::newRow("product refunded") << true << QVariant("REFUNDSUCCESS") << 3 << false;
        QTest::newRow("product rejected") << true << QVariant("REFUNDCANCEL") << 2 << true;
        // Status names are matched with their case: REFUNDSUCCESS is step 3, but the same word in
        // small letters is unknown.
        QTest::newRow("product unknown") << true << QVariant("refundsuccess") << 0 << false;
        QTest::newRow("service asked") << false << QVariant(0) << 1 << false;
        // An invalid QVariant means the record has no refundStatus at all; for a service this
        // counts as 0, the first step.
        QTest::newRow("service without status") << false << QVariant() << 1 << false;
        QTest::newRow("service in hand") << false << QVariant(1) << 2 << false;
        QTest::newRow("service refunded") << false << QVariant(2) << 3 << false;
        // The service status may come as text: "3" is read as the number 3, a refusal.
        QTest::newRow("service rejected, as text") << false << QVariant("3") << 2 << true;
        QTest::newRow("service unknown") << false << QVariant(4) << 0 << false;
    }
    void track() {
        QFETCH(bool, fromMall);
        QFETCH(QVariant, status);
        QFETCH(int, step);
        QFETCH(bool, refused);
        // The two kinds of order name the same three times differently, and the remark, amount and
        // status fields below differ as well.
        const QStringList timeKeys = fromMall ? QStringList{"beginTime", "acceptedTime", "endTime"}
                                              : QStringList{"rawTime", "auditTime", "endTime"};
        // The last time is null on purpose. A refunded order reaches step 3, so its time label is
        // shown there, but with an empty text.
        QVariantMap record{{timeKeys[0], "2026-11-17 09:12:40"},
                           {timeKeys[1], "2026-11-18 15:30:00"},
                           {timeKeys[2], QVariant::fromValue(nullptr)},
                           {fromMall ? "operRemark" : "confirmMsg", "已拆封，不支持退款"},
                           {fromMall ? "actualAmount" : "refundAmount", 1999},
                           {"payChannel", "wechat"}};
        // The key is left out altogether for an invalid status, so that row tests a missing field
        // and not a null one.
        if (status.isValid()) record.insert(fromMall ? "status" : "refundStatus", status);
        // A product order's records come as a list, the first counts.
        RefundPage* page =
            open(fromMall,
                 fromMall ? QVariant(QVariantList{record, QVariantMap{{"status", "X"}}}) : QVariant(record));
        QCOMPARE(page->title(), QStringLiteral("退款状态"));
        // The page keeps the whole first record. The second one, with status X, would give step 0
        // if it were used.
        QCOMPARE(page->data(), record);
        const QString mark = (refused ? RefundPage::kRed : RefundPage::kGold).name();
        const QStringList captions{"提交申请", refused ? "退款驳回" : "退款审核", "退款完成"};
        const QStringList times{"11-17 09:12", "11-18 15:30", ""};
        for (int n = 1; n <= 3; ++n) {
            const StepLook look = stepLookOf(page, n);
            const bool reached = n <= step;
            // The marker stands at the current step alone, while icon, caption colour and time
            // apply to the steps up to it. At step 2 the markers are off, on, off and the icons
            // coloured, coloured, gray.
            QCOMPARE(look.marker, n == step);
            if (n == step)
                QCOMPARE(look.markerImage,
                         refused ? QStringLiteral("refund_loctionRed") : QStringLiteral("refund_loction"));
            // A refusal turns the steps already passed red as well, so for a rejected order step 1
            // has the red icon too.
            QCOMPARE(look.icon, !reached  ? QStringLiteral("refund_walletGray")
                                : refused ? QStringLiteral("refund_walletRed")
                                          : QStringLiteral("refund_wallet"));
            QCOMPARE(look.inset, n == step ? 1.5 : 0.0);
            // For a step not yet reached the caption may have any colour but the mark's; the
            // comparison leaves open which one.
            QCOMPARE(look.captionColour == mark, reached);
            QCOMPARE(look.caption, captions.at(n - 1));
            QCOMPARE(look.timeShown, reached);
            if (reached) QCOMPARE(look.time, times.at(n - 1));
        }
        // A line is coloured once the step after it is reached: none at step 1, the first at step
        // 2, both at step 3.
        for (int tag = 1; tag <= 2; ++tag)
            QCOMPARE(lineMarked(page, tag, refused ? RefundPage::kRed : RefundPage::kGold), tag < step);
        QCOMPARE(page->refuseView()->isVisibleTo(page->view()), refused);
        QCOMPARE(page->upArrowImageView()->isVisibleTo(page->view()), refused);
        if (refused) QCOMPARE(page->refuseReasonLabel()->text(), QStringLiteral("已拆封，不支持退款"));
        QCOMPARE(page->moneyLabel()->text(), QStringLiteral("共：19.99元"));
        QVERIFY(page->describeLabel()->isVisibleTo(page->view()));
        QCOMPARE(page->describeLabel()->text(),
                 QStringLiteral("款项将退回至<span style=\"color:%1\">微信</span>付款账户")
                     .arg(RefundPage::kGold.name()));
    }

    // The amount, the channel and the time of a step, as they are shown.
    void amounts_data() {
        QTest::addColumn<QVariant>("fen");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1999") << QVariant(1999) << "共：19.99元";
        // Fractions of a fen are cut and not rounded: 1999.9 becomes 1999 fen and reads 19.99,
        // where rounding would give 20.00.
        QTest::newRow("1999.9 is cut") << QVariant(1999.9) << "共：19.99元";
        QTest::newRow("as text") << QVariant("250") << "共：2.50元";
        QTest::newRow("zero") << QVariant(0) << "共：0.00元";
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "共：0.00元";
        QTest::newRow("missing") << QVariant() << "共：0.00元";
        QTest::newRow("no number") << QVariant("abc") << "共：0.00元";
        // This amount is beyond 32 bits, so the conversion has to work in 64 bits: 123456789012
        // fen read 1234567890.12.
        QTest::newRow("large") << QVariant(qint64(123456789012)) << "共：1234567890.12元";
    }
    void amounts() {
        QFETCH(QVariant, fen);
        QFETCH(QString, shown);
        QCOMPARE(RefundPage::moneyText(fen), shown);
    }
    void channels_data() {
        QTest::addColumn<QVariant>("channel");
        QTest::addColumn<QString>("name");
        QTest::newRow("wechat") << QVariant("wechat") << "微信";
        QTest::newRow("alipay") << QVariant("alipay") << "支付宝";
        QTest::newRow("another") << QVariant("balance") << "";
        // The channel must match exactly; "Alipay" with a capital has no name, just like an
        // unknown channel or null.
        QTest::newRow("other case") << QVariant("Alipay") << "";
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "";
    }
    void channels() {
        QFETCH(QVariant, channel);
        QFETCH(QString, name);
        QCOMPARE(RefundPage::channelName(channel), name);
        // The same value then goes through a whole page: a channel without a name must hide the
        // sentence about where the money goes.
        RefundPage* page =
            open(true, QVariantList{QVariantMap{{"status", "YGTAPWATER"}, {"payChannel", channel}}});
        QCOMPARE(page->describeLabel()->isVisibleTo(page->view()), !name.isEmpty());
        if (!name.isEmpty()) QVERIFY(page->describeLabel()->text().contains(name));
    }
    void stepTimes_data() {
        QTest::addColumn<QVariant>("time");
        QTest::addColumn<QString>("shown");
        // The time loses its first five characters, the year and its separator, and keeps at most
        // eleven of the rest: "2026-11-17 09:12:40" gives "11-17 09:12".
        QTest::newRow("full") << QVariant("2026-11-17 09:12:40") << "11-17 09:12";
        QTest::newRow("no seconds") << QVariant("2026-11-17 09:12") << "11-17 09:12";
        QTest::newRow("date only") << QVariant("2026-11-17") << "11-17";
        // Six characters are the shortest text that leaves something: "2026-1" without its first
        // five is "1", and five characters leave nothing.
        QTest::newRow("six characters") << QVariant("2026-1") << "1";
        QTest::newRow("five characters") << QVariant("2026-") << "";
        QTest::newRow("empty") << QVariant("") << "";
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "";
        QTest::newRow("missing") << QVariant() << "";
        // The cut counts characters and does not read a date. After "2026年" the eleven characters
        // "11月17日 09:1" remain, so the last digit of the minutes is lost.
        QTest::newRow("composed characters") << QVariant("2026年11月17日 09:12") << "11月17日 09:1";
    }
    void stepTimes() {
        QFETCH(QVariant, time);
        QFETCH(QString, shown);
        QCOMPARE(RefundPage::stepTime(time), shown);
    }

    // Nothing to show: no mark on the track; a refusal or failure says why.
    void nothingShown_data() {
        QTest::addColumn<bool>("fromMall");
        QTest::addColumn<QVariantMap>("envelope"); // empty: the connection drops
        QTest::addColumn<QString>("message");
        QTest::newRow("empty list") << true << QVariantMap{{"code", 200}, {"data", QVariantList()}} << "";
        // A service refund is a single record, so a list in its place counts as nothing to show.
        QTest::newRow("service list") << false << QVariantMap{{"code", 200}, {"data", QVariantList()}} << "";
        QTest::newRow("no data") << true << QVariantMap{{"code", 200}} << "";
        QTest::newRow("300") << false << QVariantMap{{"code", 300}, {"msg", "暂无退款记录"}}
                             << "暂无退款记录";
        QTest::newRow("failure") << true << QVariantMap() << "网络异常，请稍后再试";
    }
    void nothingShown() {
        QFETCH(bool, fromMall);
        QFETCH(QVariantMap, envelope);
        QFETCH(QString, message);
        HudRecorder hud;
        const QString path = fromMall ? RefundPage::kProductPath : RefundPage::kServicePath;
        server().route("POST", server().fullPath(path), [envelope](const SimRequest&) {
            return envelope.isEmpty() ? SimResponse::drop() : SimResponse::json(envelope);
        });
        auto* page = new RefundPage;
        page->setOrderId(QStringLiteral("o1"));
        page->setIsFromMall(fromMall);
        m_stack->push(page);
        QTRY_VERIFY(!server().requestsTo(path).isEmpty());
        // The order id is the only field the page sends, whichever kind of order it asks for.
        QCOMPARE(server().requestsTo(path).first().form, (QVariantMap{{"orderId", "o1"}}));
        if (!message.isEmpty()) QTRY_VERIFY(hud.statuses.contains(message));
        // The message of a failure may still be visible, so the wait ends as soon as the indicator
        // is no longer the busy one.
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        QVERIFY(page->data().isEmpty());
        // Without a record the track looks as it does at step 0: no marker and three gray icons.
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(!stepLookOf(page, n).marker);
            QCOMPARE(stepLookOf(page, n).icon, QStringLiteral("refund_walletGray"));
        }
        QVERIFY(!page->describeLabel()->isVisibleTo(page->view()));
        QVERIFY(!page->refuseView()->isVisibleTo(page->view()));
    }

    // Back from a page that followed the request: past the request, to the list or detail below;
    // otherwise one page back.
    void back_data() {
        QTest::addColumn<QString>("below"); // the page under the request, "" for a plain page
        QTest::addColumn<bool>("fromReason");
        // The count includes the stack's first page. With the list below the request, first page
        // and list remain, which makes 2; with a plain page below, first page, plain page and
        // request remain, which makes 3.
        QTest::addColumn<int>("left"); // pages on the stack afterwards
        QTest::newRow("list below the request") << "list" << true << 2;
        QTest::newRow("detail below the request") << "detail" << true << 2;
        QTest::newRow("nothing to return to") << "" << true << 3;
        QTest::newRow("not from the request") << "list" << false << 2;
    }
    void back() {
        QFETCH(QString, below);
        QFETCH(bool, fromReason);
        QFETCH(int, left);
        server().route("POST", server().fullPath(RefundPage::kProductPath), [this](const SimRequest&) {
            return SimResponse::json(server().successEnvelope(QVariantList()));
        });
        ViewController* under = nullptr;
        if (below == QLatin1String("list")) {
            auto* list = qobject_cast<Mall_orderListViewController*>(
                Storyboard::instantiate("MainStoryboard", "Mall_orderListViewController"));
            under = list;
        } else if (below == QLatin1String("detail")) {
            under = new LSShoppingOrderController;
        } else {
            under = new Mall_refoundReasonViewController; // an unrelated page stands below
        }
        m_stack->push(under);
        ViewController* reason = new Mall_refoundReasonViewController;
        // A request page that is not pushed has no owner on the stack, so it is deleted here.
        if (fromReason)
            m_stack->push(reason);
        else
            delete reason;
        auto* page = new RefundPage;
        page->setIsFromMall(true);
        page->setIsFromReasonVC(fromReason);
        m_stack->push(page);
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        // The status page must be on top before back() is called, since the way back is worked out
        // from the pages under it.
        QTRY_VERIFY(m_stack->top() == page);
        page->back(nullptr);
        QTRY_COMPARE(m_stack->nav->viewControllers().size(), left);
        // With a plain page below, that page and the request are of the same class, so the class
        // alone could not tell them apart. The count of 3 above shows that just the status page
        // has left.
        if (!below.isEmpty())
            QCOMPARE(m_stack->top(), under);
        else
            QCOMPARE(classOf(m_stack->top()), QStringLiteral("Mall_refoundReasonViewController"));
    }

private:
    static QString classOf(const QObject* page) {
        return QString::fromLatin1(page->metaObject()->className());
    }
};

NW_TEST(RefundStatusTest)
#include "RefundStatusTest.moc"
