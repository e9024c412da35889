#include "OrderFixture.h"
#include "mall/order/OrderFilterBar.h"
#include "mall/order/OrderKindPanel.h"
#include "mall/order/OrderListLoader.h"
#include "mall/order/OrderListModel.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QSignalSpy>

using namespace OrderTest;

// The order list's parts, each on a page of its own: its reads, whose answers only the newest
// counts and whose end the page's gate hears, its filter bar and its kind panel.
class OrderListPartsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;

    MallApiServerSim& server() { return m_mall->server(); }

    // Product orders: `count` of them on page 1, or the server's refusal.
    void serveProductOrders(int count, bool refused = false) {
        QVariantList orders;
        for (int i = 0; i < count; ++i)
            orders << productOrder(QStringLiteral("p%1").arg(i), "W");
        server().route("POST", server().fullPath(kOrderListPaths.at(0)), [=, this](const SimRequest&) {
            return SimResponse::json(refused ? server().messageEnvelope(300, "服务繁忙")
                                             : server().successEnvelope(orders));
        });
    }

private Q_SLOTS:
    void init() { openMall(m_mall, m_stack); }
    void cleanup() { closeMall(m_mall, m_stack); }

    // An answer to a read that a newer one replaced ends the pull controls and nothing more: the
    // list and the gate follow the newer one.
    void olderAnswerVoided() {
        serveProductOrders(3);
        server().setAfterHandling(server().fullPath(kOrderListPaths.at(0)), SimResponse::Mode::Held, 0, 1);
        auto* page = m_stack->push(new ViewController);
        OrderListModel model;
        auto* loader = new OrderListLoader(page, &model);
        QSignalSpy shown(loader, &OrderListLoader::shown);
        QSignalSpy ended(loader, &OrderListLoader::ended);
        QSignalSpy readEnded(loader, &OrderListLoader::readEnded);
        loader->reload();
        QTRY_COMPARE(server().requestsTo(kOrderListPaths.at(0)).size(), 1);
        loader->reload();
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(model.count(), 3);
        QCOMPARE(readEnded.size(), 1);
        model.clear();
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(readEnded.size(), 1);
        QCOMPARE(model.count(), 0);
    }

    // The gate hears whether the server gave the list; a page 1 with none is the no-data view's.
    void readEnds_data() {
        QTest::addColumn<int>("orders");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("empty");
        QTest::newRow("orders") << 2 << false << true << false;
        QTest::newRow("none") << 0 << false << true << true;
        QTest::newRow("refused") << 2 << true << false << true;
    }
    void readEnds() {
        QFETCH(int, orders);
        QFETCH(bool, refused);
        QFETCH(bool, read);
        QFETCH(bool, empty);
        serveProductOrders(orders, refused);
        auto* page = m_stack->push(new ViewController);
        OrderListModel model;
        auto* loader = new OrderListLoader(page, &model);
        QSignalSpy readEnded(loader, &OrderListLoader::readEnded);
        QSignalSpy emptied(loader, &OrderListLoader::empty);
        loader->reload();
        QTRY_COMPARE(readEnded.size(), 1);
        QCOMPARE(readEnded.first().first().toBool(), read);
        QCOMPARE(emptied.size(), empty ? 1 : 0);
        QCOMPARE(model.count(), empty ? 0 : orders);
        QCOMPARE(loader->currPage(), 1);
    }

    // A double tap on a filter chooses it once; the underline goes under it.
    void filterBar() {
        auto* page = m_stack->push(new ViewController);
        auto* bar = new OrderFilterBar(page->view());
        // Clear of the navigation bar over the page's top.
        bar->move(0, 120);
        bar->show();
        QSignalSpy tapped(bar, &OrderFilterBar::tapped);
        int chosen = 0;
        connect(bar, &OrderFilterBar::tapped, this, [&](QPushButton* button) { chosen += bar->choose(button); });
        QPushButton* done = bar->button(2);
        QCOMPARE(done->objectName(), QStringLiteral("filterButton7"));
        QCOMPARE(Animation::currentCenter(bar->underline()).x(), bar->button(1)->geometry().center().x());
        TestSupport::doubleTap(done);
        QCOMPARE(tapped.size(), 2);
        QCOMPARE(chosen, 1);
        QCOMPARE(bar->chosen(), done);
        QTRY_COMPARE(Animation::currentCenter(bar->underline()), QPoint(done->geometry().center().x(), 36));
    }

    // The kind panel opens over the navigation controller with the check mark at the kind shown;
    // a kind's button is told, and a tap beside the kinds closes it.
    void kindPanel() {
        auto* page = m_stack->push(new ViewController);
        auto* panel = new OrderKindPanel(page->navigationItem(), page);
        panel->showKind(OrderListModel::Standard);
        QCOMPARE(panel->titleLabel()->text(), QStringLiteral("标准服务类"));
        QSignalSpy titleTapped(panel, &OrderKindPanel::titleTapped);
        QSignalSpy kindTapped(panel, &OrderKindPanel::kindTapped);
        QVERIFY(!panel->typeView());
        panel->showOrHide(m_stack->nav, OrderListModel::Standard);
        const QPointer<QWidget> typeView = panel->typeView();
        QVERIFY(typeView && typeView->isVisible());
        QCOMPARE(typeView->parentWidget(), m_stack->nav->view());
        QVERIFY(panel->titleBtn()->isChecked());
        QCOMPARE(Animation::currentCenter(panel->imageViewSeleted()).y(), 67);
        tap(typeView->findChild<QPushButton*>(QStringLiteral("typeButton1002")));
        QCOMPARE(kindTapped.size(), 1);
        tap(typeView->findChild<QPushButton*>(QStringLiteral("typeViewBackground")));
        QVERIFY(!typeView->isVisible());
        QVERIFY(!panel->titleBtn()->isChecked());
        QCOMPARE(titleTapped.size(), 0);
        delete panel;
        QVERIFY(typeView.isNull());
    }
};

NW_TEST(OrderListPartsTest)
#include "OrderListPartsTest.moc"
