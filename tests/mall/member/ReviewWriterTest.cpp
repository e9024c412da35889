#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/member/LSEvaluateDetailCell.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>

using namespace AccountTest;

namespace {
QVariantMap reviewItem(int index, bool reviewed = false) {
    return {{"productId", QStringLiteral("p%1").arg(index)},
            {"orderItemId", QStringLiteral("i%1").arg(index)},
            {"productName", QStringLiteral("商品%1").arg(index)},
            {"productImg", "/none.png"},
            {"productAppraisalStatus", reviewed ? "Y" : "N"}};
}

// A press where a person presses: on the deepest widget under the point of the cell.
void pressAt(QWidget* root, const QPoint& point) {
    QWidget* target = root->childAt(point);
    if (!target) target = root;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(root, point));
}

// The text a person types: inserted at the cursor, so the view sees its own change.
void typeInto(QPlainTextEdit* text, const QString& typed) {
    text->setFocus();
    text->insertPlainText(typed);
}
} // namespace

// The review writer: one open row, grades and texts kept per item, each item sent once, the
// opener told when the last one is accepted.
class ReviewWriterTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;

    MallApiServerSim& server() { return m_mall->server(); }
    QList<SimRequest> requests() { return server().requestsTo(LSEvaluateDetailControllor::kPath); }
    QList<SimRequest> reads() { return server().requestsTo(LSEvaluateDetailControllor::kReadPath); }

    // The server keeps the reviews of order "O100" with these items: a review of an item it holds
    // reviewed is refused with "该商品已评价"; the reviewable orders list the order as it holds it.
    void holdOrder(const QVariantList& items) {
        m_held = items;
        server().route(
            "POST", server().fullPath(LSEvaluateDetailControllor::kPath), [this](const SimRequest& r) {
                for (QVariant& value : m_held) {
                    QVariantMap item = value.toMap();
                    if (item.value("orderItemId").toString() != r.formOrJsonField("orderItemId")) continue;
                    if (item.value("productAppraisalStatus") == QLatin1String("Y"))
                        return SimResponse::json(
                            server().messageEnvelope(300, LSEvaluateDetailControllor::kReviewedAlready));
                    item.insert("productAppraisalStatus", "Y");
                    value = item;
                    return SimResponse::json(server().successEnvelope(QVariant()));
                }
                return SimResponse::json(server().messageEnvelope(300, QStringLiteral("订单项不存在")));
            });
        server().route(
            "POST", server().fullPath(LSEvaluateDetailControllor::kReadPath), [this](const SimRequest&) {
                const QVariantList orders{
                    QVariantMap{{"orderId", "O100"}, {"arrAPPProductOrderItem", m_held}}};
                return SimResponse::json(server().successEnvelope(QVariantMap{{"resultList", orders}}));
            });
    }
    QVariantList m_held;

    LSEvaluateDetailControllor* open(const QVariantList& items,
                                     const QString& typeInto = QStringLiteral("商品类")) {
        auto* page = LSEvaluateDetailControllor::controllerWithData(items, QStringLiteral("O100"), typeInto);
        m_stack->push(page);
        page->view();
        return page;
    }
    static LSEvaluateDetailCell* cell(LSEvaluateDetailControllor* page, int row) {
        return static_cast<LSEvaluateDetailCell*>(page->tableView()->cellForRowAtIndexPath({0, row}));
    }
    // A tap on the row's picture, which lets the tap through to the row.
    static void tapRowPicture(LSEvaluateDetailControllor* page, int row) {
        LSEvaluateDetailCell* shown = cell(page, row);
        QVERIFY(shown);
        pressAt(shown, QPoint(40, 40));
    }
    static QString openState(LSEvaluateDetailControllor* page, int row) {
        return page->stateArrM().value(row).toMap().value("state").toString();
    }
    // Opens the row and sends it with the grade and text it holds.
    static void sendRow(LSEvaluateDetailControllor* page, int row) {
        if (openState(page, row) != QLatin1String("open")) tapRowPicture(page, row);
        QTRY_COMPARE(cell(page, row)->evaluateBtn()->text(), LSEvaluateDetailCell::kOpenTitle);
        tap(cell(page, row)->evaluateBtn());
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs("10001");
        server().setPayload(LSEvaluateDetailControllor::kPath, QVariant());
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
    }

    // Taps on rows: a closed row opens (255 points, "确定发布"); another row moves the open one;
    // the open row closes; a reviewed row stays closed.
    void rowOpening_data() {
        QTest::addColumn<int>("first"); // tapped before (-1: none)
        QTest::addColumn<int>("tapped");
        QTest::addColumn<int>("opened"); // the open row after (-1: none)
        QTest::newRow("open") << -1 << 0 << 0;
        QTest::newRow("other") << 0 << 1 << 1;
        QTest::newRow("same") << 0 << 0 << -1;
        QTest::newRow("reviewed") << -1 << 2 << -1;
    }
    void rowOpening() {
        QFETCH(int, first);
        QFETCH(int, tapped);
        QFETCH(int, opened);
        LSEvaluateDetailControllor* page = open({reviewItem(0), reviewItem(1), reviewItem(2, true)});
        QTRY_VERIFY(cell(page, 2));
        QVERIFY(cell(page, 2)->findChild<QLabel*>("evaluatedLabel")->isVisible());
        QVERIFY(!cell(page, 2)->evaluateBtn()->isVisible());
        if (first >= 0) tapRowPicture(page, first);
        tapRowPicture(page, tapped);
        for (int row = 0; row < 3; ++row) {
            const bool isOpen = row == opened;
            QTRY_COMPARE(openState(page, row), isOpen ? QStringLiteral("open") : QStringLiteral("close"));
            QTRY_COMPARE(
                page->tableView()->rectForRowAtIndexPath({0, row}).height(),
                qreal(isOpen ? LSEvaluateDetailCell::kOpenHeight : LSEvaluateDetailCell::kClosedHeight));
            QTRY_COMPARE(cell(page, row)->findChild<QWidget*>("footerImageView")->isVisible(), isOpen);
        }
        QCOMPARE(page->selectedIndex().row, opened < 0 ? -1 : opened);
        if (opened >= 0)
            QCOMPARE(cell(page, opened)->evaluateBtn()->text(), LSEvaluateDetailCell::kOpenTitle);
    }

    // A row without a grade is not sent: the grade alert shows.
    void noGradeSendsNothing() {
        LSEvaluateDetailControllor* page = open({reviewItem(0)});
        QTRY_VERIFY(cell(page, 0));
        tapRowPicture(page, 0);
        page->storeState(0, 0, QStringLiteral("还行"));
        QTRY_COMPARE(cell(page, 0)->evaluateBtn()->text(), LSEvaluateDetailCell::kOpenTitle);
        tap(cell(page, 0)->evaluateBtn());
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), QStringLiteral("提示"));
        QCOMPARE(alertMessage(), LSEvaluateDetailControllor::kChooseGrade);
        QCOMPARE(alert()->actions().size(), 1);
        QCOMPARE(alert()->actions().first().title(), QStringLiteral("确定"));
        // Answered and graded, the same row goes: the one request is this one.
        QVERIFY(alert()->pressButton(QStringLiteral("确定")));
        QTRY_VERIFY(!alert());
        tap(cell(page, 0)->gradeButton(2));
        tap(cell(page, 0)->evaluateBtn());
        QTRY_COMPARE(requests().size(), 1);
        QCOMPARE(requests().first().json.toMap().value("appraisalStatus").toString(),
                 QStringLiteral("MIDDLE"));
    }

    // The bad grade and a text still being typed go with the request: ending the edit keeps the
    // text before the request is built.
    void badGradeWithTypedText() {
        LSEvaluateDetailControllor* page = open({reviewItem(0)});
        QTRY_VERIFY(cell(page, 0));
        tapRowPicture(page, 0);
        QTRY_VERIFY(cell(page, 0)->gradeButton(3)->isVisible());
        tap(cell(page, 0)->gradeButton(3));
        typeInto(cell(page, 0)->textfeild(), QStringLiteral("包装破了"));
        QVERIFY(!page->tableView()->isScrollEnabled());
        tap(cell(page, 0)->evaluateBtn());
        QVERIFY(page->tableView()->isScrollEnabled());
        QTRY_COMPARE(requests().size(), 1);
        const QVariantMap body = requests().first().json.toMap();
        QCOMPARE(body.value("appraisalStatus").toString(), QStringLiteral("BAD"));
        QCOMPARE(body.value("description").toString(), QStringLiteral("包装破了"));
        QCOMPARE(body.value("orderItemId").toString(), QStringLiteral("i0"));
        QCOMPARE(body.value("productId").toString(), QStringLiteral("p0"));
        QCOMPARE(body.value("userId").toString(), QStringLiteral("10001"));
    }

    // The first of two items calls no evaluteALL, the second calls it once with the order id;
    // each accepted item is announced and its row closes as reviewed.
    void lastItemTellsTheOpener() {
        LSEvaluateDetailControllor* page = open({reviewItem(0), reviewItem(1)});
        QStringList told;
        page->setEvaluteALL([&told](const QString& orderId) { told << orderId; });
        QVariantList announced;
        QObject observer;
        NotificationCenter::defaultCenter()->addObserver(
            &observer, LSEvaluateDetailControllor::kNotification,
            [&announced](const Notification& n) { announced << n.userInfo.value("orderItemId"); });
        HudRecorder hud;
        QTRY_VERIFY(cell(page, 0));
        sendRow(page, 0);
        QTRY_COMPARE(announced, QVariantList{"i0"});
        QVERIFY(hud.statuses.contains(LSEvaluateDetailControllor::kDone));
        QVERIFY(told.isEmpty());
        QCOMPARE(openState(page, 0), QStringLiteral("close"));
        QTRY_VERIFY(cell(page, 0)->findChild<QLabel*>("evaluatedLabel")->isVisible());
        QCOMPARE(page->dataArr().first().toMap().value("productAppraisalStatus").toString(),
                 QStringLiteral("Y"));
        sendRow(page, 1);
        QTRY_COMPARE(told, QStringList{"O100"});
        QCOMPARE(announced, (QVariantList{"i0", "i1"}));
        QCOMPARE(requests().size(), 2);
    }

    // An emoji takes the last composed character away, whole and once.
    void emojiLeaves_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("emoji at the end") << QStringLiteral("好吃😀") << QStringLiteral("好吃");
        QTest::newRow("with skin tone") << QStringLiteral("赞👍🏽") << QStringLiteral("赞");
        QTest::newRow("emoji inside") << QStringLiteral("😀好") << QStringLiteral("😀");
    }
    void emojiLeaves() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        LSEvaluateDetailControllor* page = open({reviewItem(0)});
        QTRY_VERIFY(cell(page, 0));
        tapRowPicture(page, 0);
        QTRY_VERIFY(cell(page, 0)->textfeild()->isVisible());
        typeInto(cell(page, 0)->textfeild(), typed);
        QCOMPARE(cell(page, 0)->textfeild()->toPlainText(), kept);
        cell(page, 0)->endEditing();
        QCOMPARE(page->stateArrM().first().toMap().value("content").toString(), kept);
    }

    // The item part by order type: a goods order names the product, any other a home service.
    void itemNames_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("goods") << "商品类"
                               << "商品0";
        QTest::newRow("service") << "服务类"
                                 << "居家服务[商品0]";
    }
    void itemNames() {
        QFETCH(QString, type);
        QFETCH(QString, name);
        LSEvaluateDetailControllor* page = open({reviewItem(0)}, type);
        QTRY_VERIFY(cell(page, 0));
        QCOMPARE(cell(page, 0)->findChild<QLabel*>("productDescLabel")->text(), name);
        QCOMPARE(page->title(), QStringLiteral("评价"));
        QCOMPARE(page->view()->findChild<QLabel*>("labelOrderNo")->text(), QStringLiteral("O100"));
    }

    // Refused or failed: the reason shows and the row stays open with its grade and text.
    void refusals_data() {
        QTest::addColumn<int>("code"); // 0: the connection drops
        QTest::addColumn<QString>("shown");
        QTest::newRow("300") << 300 << "库存信息有误";
        QTest::newRow("400") << 400 << "";
        QTest::newRow("no reply") << 0 << "网络异常，请稍后再试";
    }
    void refusals() {
        QFETCH(int, code);
        QFETCH(QString, shown);
        if (code)
            server().setMessage(LSEvaluateDetailControllor::kPath, code, QStringLiteral("库存信息有误"));
        else
            server().setReply(LSEvaluateDetailControllor::kPath, SimResponse::drop());
        LSEvaluateDetailControllor* page = open({reviewItem(0)});
        HudRecorder hud;
        QTRY_VERIFY(cell(page, 0));
        tapRowPicture(page, 0);
        typeInto(cell(page, 0)->textfeild(), QStringLiteral("不错"));
        sendRow(page, 0);
        if (code == 400) {
            QTRY_VERIFY(alert());
            QCOMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        } else {
            QTRY_VERIFY(hud.statuses.contains(shown));
            QCOMPARE(hud.find(shown).kind, ProgressHUD::Kind::Error);
        }
        QCOMPARE(openState(page, 0), QStringLiteral("open"));
        QCOMPARE(page->stateArrM().first().toMap().value("content").toString(), QStringLiteral("不错"));
        QCOMPARE(page->dataArr().first().toMap().value("productAppraisalStatus").toString(),
                 QStringLiteral("N"));
        QCOMPARE(m_stack->top(), static_cast<ViewController*>(page));
    }

    // A review the server holds already (one whose answer was lost, sent again) is refused with
    // "该商品已评价": the refusal shows as one, never as "评价成功", and the page reads the order's
    // items again, which shows the item reviewed and inert.
    void aReviewHeldAlreadyIsNoSuccess() {
        holdOrder({reviewItem(0, true), reviewItem(1)});
        LSEvaluateDetailControllor* page = open({reviewItem(0), reviewItem(1)});
        HudRecorder hud;
        QTRY_VERIFY(cell(page, 0));
        sendRow(page, 0);
        QTRY_VERIFY(hud.statuses.contains(LSEvaluateDetailControllor::kReviewedAlready));
        QCOMPARE(hud.find(LSEvaluateDetailControllor::kReviewedAlready).kind, ProgressHUD::Kind::Error);
        QTRY_COMPARE(page->dataArr().first().toMap().value("productAppraisalStatus").toString(),
                     QStringLiteral("Y"));
        QVERIFY(!reads().isEmpty());
        QVERIFY(!hud.statuses.contains(LSEvaluateDetailControllor::kDone));
        QCOMPARE(page->dataArr().at(1).toMap().value("productAppraisalStatus").toString(),
                 QStringLiteral("N"));
        // The item is inert: a tap on its row sends nothing more.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tapRowPicture(page, 0);
        QCOMPARE(openState(page, 0), QStringLiteral("close"));
        QCOMPARE(requests().size(), 1);
    }

    // 取消 on the wait of "确定发布" whose review the server took: no failure text; the page reads
    // the order's items again and shows the item reviewed; no second review goes.
    void aCancelledReviewIsReadAgain() {
        holdOrder({reviewItem(0), reviewItem(1)});
        server().setAfterHandling(server().fullPath(LSEvaluateDetailControllor::kPath),
                                  SimResponse::Mode::Silent);
        LSEvaluateDetailControllor* page = open({reviewItem(0), reviewItem(1)});
        HudRecorder hud;
        QTRY_VERIFY(cell(page, 0));
        sendRow(page, 0);
        QTRY_COMPARE(requests().size(), 1);
        QTRY_VERIFY(ProgressHUD::kind() == ProgressHUD::Kind::Busy && ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_COMPARE(page->dataArr().first().toMap().value("productAppraisalStatus").toString(),
                     QStringLiteral("Y"));
        QCOMPARE(reads().size(), 1);
        for (const HudRecorder::Shown& shown : std::as_const(hud.shown))
            QVERIFY2(shown.kind != ProgressHUD::Kind::Error, qPrintable(shown.status));
        QCOMPARE(requests().size(), 1);
    }

    // Two taps on "确定发布" while the first review is on its way send it once.
    void sendsOnce() {
        SimResponse late = SimResponse::json(server().successEnvelope(QVariant()));
        late.delayMs = 300;
        server().setReply(LSEvaluateDetailControllor::kPath, late);
        LSEvaluateDetailControllor* page = open({reviewItem(0)});
        QTRY_VERIFY(cell(page, 0));
        sendRow(page, 0);
        tap(cell(page, 0)->evaluateBtn());
        QTRY_COMPARE(page->dataArr().first().toMap().value("productAppraisalStatus").toString(),
                     QStringLiteral("Y"));
        QCOMPARE(requests().size(), 1);
    }
};

NW_TEST(ReviewWriterTest)
#include "ReviewWriterTest.moc"
