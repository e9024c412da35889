#include "CatalogFixture.h"
#include "mall/catalog/MallCatalogScenes.h"
#include "mall/catalog/product/LSSearchController.h"
#include "mall/catalog/product/MallSearchBox.h"
#include "mall/catalog/types/LSThirdTypeCell.h"
#include "mall/catalog/types/LSTypeCell.h"
#include "mall/catalog/types/LSTypesController.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"

#include <QHash>
#include <cmath>

using namespace CatalogTest;

namespace {
QVariantMap productType(const QString& code, const QString& name, const QString& parent) {
    return {{"_id", code.toLongLong()},
            {"productTypeCode", code},
            {"productTypeName", name},
            {"productTypeParentsCode", parent},
            {"productTypeDescription", QString(name + QStringLiteral("的描述"))},
            {"imageUrl", QString("/types/" + code + ".png")}};
}

// A small tree: 蔬果 with 水果 (苹果, 梨) and 蔬菜 (no children); 粮油; 礼盒 (no children).
QHash<QString, QVariantList> tree() {
    return {{"01",
             {productType("0101", "蔬果", "01"), productType("0102", "粮油", "01"),
              productType("0103", "礼盒", "01")}},
            {"0101", {productType("010101", "水果", "0101"), productType("010102", "蔬菜", "0101")}},
            {"010101", {productType("01010101", "苹果", "010101"), productType("01010102", "梨", "010101")}},
            {"0102", {productType("010201", "大米", "0102")}}};
}

QStringList typeNames(const QVariantList& rows) {
    QStringList shown;
    for (const QVariant& row : rows)
        shown << row.toMap().value("productTypeName").toString();
    return shown;
}
} // namespace

// The three-level category chooser: the request and its rows, the "全部" rows, the panels, where a
// choice leads, replies of every kind, no network, the drag of the second panel and the search box.
class CategoryChooserTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;
    QHash<QString, QVariantList> m_tree;
    // Answers for a parent code in place of the tree's.
    QHash<QString, SimResponse> m_answers;

    MallApiServerSim& server() { return m_mall->server(); }

    QStringList askedCodes() {
        QStringList codes;
        for (const SimRequest& request : server().requestsTo(kCategoriesPath))
            codes << request.form.value("productTypeParentsCode").toString();
        return codes;
    }

    LSTypesController* open() {
        auto* page = qobject_cast<LSTypesController*>(Storyboard::instantiate(MallCatalogScenes::kTypes));
        m_stack->push(page);
        // Callers check what they need; this only waits for the first level.
        [[maybe_unused]] const bool shown =
            QTest::qWaitFor([page] { return page->firstDatas().size() == 3 && !ProgressHUD::isVisible(); });
        return page;
    }

    // Taps a row of a level and waits until its request was answered.
    void choose(TableView* table, int row) {
        const int before = int(server().requestsTo(kCategoriesPath).size());
        tapRow(table, row);
        QTRY_VERIFY(server().requestsTo(kCategoriesPath).size() > before);
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
    }

    LSSecondViewController* openedList() { return qobject_cast<LSSecondViewController*>(m_stack->top()); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Request time-outs scale with the rate too: at 50× they are too short for a busy machine.
        Timer::setRate(5);
        m_tree = tree();
        m_answers.clear();
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        server().route("POST", server().fullPath(kCategoriesPath), [this](const SimRequest& request) {
            const QString parent = request.form.value("productTypeParentsCode").toString();
            if (m_answers.contains(parent)) return m_answers.value(parent);
            return SimResponse::json(
                server().successEnvelope(QVariantMap{{"typeList", m_tree.value(parent)}}));
        });
        m_stack = std::make_unique<Stack>();
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        LSRequestObj::defaultHelper()->setActivitiesId(QStringLiteral("act9"));
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
        LSRequestObj::defaultHelper()->setProductType(QString());
        LSRequestObj::defaultHelper()->setProductTypeName(QString());
    }

    // The first level fills the page, each row a copy of its entry marked "0", without a panel;
    // the page cleared the activity that another page left.
    void firstLevelFillsThePage() {
        LSTypesController* page = open();
        QCOMPARE(server().requestsTo(kCategoriesPath).size(), 1);
        QCOMPARE(server().requestsTo(kCategoriesPath).first().form,
                 (QVariantMap{{"productTypeParentsCode", "01"}, {"typeSort", "asc"}}));
        QCOMPARE(page->title(), QStringLiteral("选择类别"));
        const QVariantMap first = page->firstDatas().first().toMap();
        QCOMPARE(first.value("productTypeCode"), QVariant("0101"));
        QCOMPARE(first.value("imageUrl"), QVariant("/types/0101.png"));
        QCOMPARE(first.value("productTypeParentsCode"), QVariant("01"));
        QCOMPARE(first.value("isSelected"), QVariant("0"));
        QCOMPARE(page->firstTableView()->numberOfRowsInSection(0), 3);
        auto* cell = qobject_cast<LSTypeCell*>(page->firstTableView()->cellForRowAtIndexPath({0, 1}));
        QVERIFY(cell);
        QCOMPARE(cell->height(), LSTypeCell::kHeight);
        QCOMPARE(cell->typeName()->text(), QStringLiteral("粮油"));
        QCOMPARE(cell->typeDetailName()->text(), QStringLiteral("粮油的描述"));
        QVERIFY(!page->subView());
        QCOMPARE(LSRequestObj::defaultHelper()->activitiesId(), QString());
    }

    void emptyFirstLevelMakesNoPanel() {
        m_tree.insert("01", {});
        auto* page = qobject_cast<LSTypesController*>(Storyboard::instantiate(MallCatalogScenes::kTypes));
        m_stack->push(page);
        QTRY_COMPARE(server().requestsTo(kCategoriesPath).size(), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->firstTableView()->numberOfRowsInSection(0), 0);
        QVERIFY(!page->subView());
    }

    // A first-level choice opens the second panel with its n categories after "全部", a copy of the
    // chosen row; the third panel comes with the first second-level choice, open inside it.
    void secondLevelHasAllFirst() {
        LSTypesController* page = open();
        choose(page->firstTableView(), 0);
        QVERIFY(page->subView());
        QTRY_COMPARE(page->subView()->x(), LSTypesController::kSecondOpenX);
        QCOMPARE(page->subView()->width(), Screen::width() - LSTypesController::kSecondOpenX);
        QCOMPARE(page->subView()->height(), page->firstTableView()->height());
        QCOMPARE(typeNames(page->secDatas()), (QStringList{"全部", "水果", "蔬菜"}));
        QCOMPARE(page->secTableView()->numberOfRowsInSection(0), 3);
        const QVariantMap all = page->secDatas().first().toMap();
        QCOMPARE(all.value("productTypeCode"), QVariant("0101"));
        QCOMPARE(all.value("productTypeDescription"), QVariant("蔬果的描述"));
        for (const QVariant& row : page->secDatas())
            QCOMPARE(row.toMap().value("isSelected"), QVariant("0"));
        QCOMPARE(page->firstDatas().at(0).toMap().value("isSelected"), QVariant("1"));
        QCOMPARE(LSRequestObj::defaultHelper()->productTypeName(), QStringLiteral("蔬果"));
        QVERIFY(!page->subView2());

        choose(page->secTableView(), 1);
        QVERIFY(page->subView2());
        QCOMPARE(page->subView2()->parentWidget(), page->subView());
        QTRY_COMPARE(page->subView2()->x(), LSTypesController::kThirdOpenX);
        QCOMPARE(page->subView2()->width(), page->subView()->width() - LSTypesController::kThirdOpenX);
        QCOMPARE(typeNames(page->thirdDatas()), (QStringList{"全部", "苹果", "梨"}));
        QCOMPARE(page->thirdDatas().first().toMap().value("productTypeCode"), QVariant("010101"));
        QVERIFY(!openedList());
    }

    // "全部" opens the list of the whole category above it, under that category's name.
    void allRowOpensTheCategoryAbove_data() {
        QTest::addColumn<bool>("third");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("second level") << false << "0101"
                                      << "蔬果";
        QTest::newRow("third level") << true << "010101"
                                     << "水果";
    }
    void allRowOpensTheCategoryAbove() {
        QFETCH(bool, third);
        QFETCH(QString, code);
        QFETCH(QString, name);
        LSTypesController* page = open();
        choose(page->firstTableView(), 0);
        choose(page->secTableView(), 1);
        QTRY_COMPARE(page->subView2()->x(), LSTypesController::kThirdOpenX);
        LSRequestObj::defaultHelper()->setProductTypeName(QStringLiteral("别处"));
        const int asked = int(server().requestsTo(kCategoriesPath).size());
        tapRow(third ? page->thirdTableView() : page->secTableView(), 0);
        QTRY_VERIFY(openedList());
        QCOMPARE(server().requestsTo(kCategoriesPath).size(), asked);
        QCOMPARE(LSRequestObj::defaultHelper()->productType(), code);
        QCOMPARE(LSRequestObj::defaultHelper()->productTypeName(), name);
        QTRY_COMPARE(openedList()->title(), name);
        QVERIFY(openedList()->hidesBottomBarWhenPushed());
        // The list carries no activity, whatever another page stored before the chooser loaded.
        QCOMPARE(LSRequestObj::defaultHelper()->activitiesId(), QString());
        // Through the second level's "全部" the third panel parks; a third-level row leaves both.
        QTRY_COMPARE(page->subView2()->x(),
                     third ? LSTypesController::kThirdOpenX : LSTypesController::kParkedX);
        QTRY_COMPARE(page->subView()->x(), LSTypesController::kSecondOpenX);
    }

    void thirdLevelRowOpensItsList() {
        LSTypesController* page = open();
        choose(page->firstTableView(), 0);
        choose(page->secTableView(), 1);
        tapRow(page->thirdTableView(), 2);
        QTRY_VERIFY(openedList());
        QCOMPARE(LSRequestObj::defaultHelper()->productType(), QStringLiteral("01010102"));
        QCOMPARE(LSRequestObj::defaultHelper()->productTypeName(), QStringLiteral("梨"));
        QCOMPARE(page->thirdDatas().at(2).toMap().value("isSelected"), QVariant("1"));
        // Redrawn after the choice: the names are grey again.
        auto* cell = qobject_cast<LSThirdTypeCell*>(page->thirdTableView()->cellForRowAtIndexPath({0, 2}));
        QVERIFY(cell);
        QVERIFY(cell->typeName()->styleSheet().contains(LSThirdTypeCell::kPlainColour.name()));
    }

    // A category without sub-categories opens its list at once and parks the panel of the level
    // below, which holds "全部" alone.
    void categoryWithoutChildren_data() {
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("secondRow");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("first level") << 2 << -1 << "0103"
                                     << "礼盒";
        QTest::newRow("second level") << 0 << 2 << "010102"
                                      << "蔬菜";
    }
    void categoryWithoutChildren() {
        QFETCH(int, firstRow);
        QFETCH(int, secondRow);
        QFETCH(QString, code);
        QFETCH(QString, name);
        LSTypesController* page = open();
        choose(page->firstTableView(), firstRow);
        if (secondRow >= 0) {
            QTRY_COMPARE(page->subView()->x(), LSTypesController::kSecondOpenX);
            choose(page->secTableView(), secondRow);
        }
        QTRY_VERIFY(openedList());
        QCOMPARE(LSRequestObj::defaultHelper()->productType(), code);
        QCOMPARE(LSRequestObj::defaultHelper()->productTypeName(), name);
        QWidget* panel = secondRow >= 0 ? page->subView2() : page->subView();
        QCOMPARE(panel->x(), LSTypesController::kParkedX);
        const QVariantList rows = secondRow >= 0 ? page->thirdDatas() : page->secDatas();
        QCOMPARE(typeNames(rows), QStringList{"全部"});
        QCOMPARE(rows.first().toMap().value("productTypeCode"), QVariant(code));
        if (secondRow >= 0) QCOMPARE(page->subView()->x(), LSTypesController::kSecondOpenX);
    }

    // The same row asked again asks the server again; a reply to the earlier request that comes
    // after it is dropped, so the rows are never doubled.
    void sameRowAskedAgain() {
        // The slow reply must come before the client's time-out, counted at the timer's rate.
        Timer::setRate(5);
        LSTypesController* page = open();
        m_answers.insert("0101", SimResponse::json(server().successEnvelope(
                                                       QVariantMap{{"typeList", m_tree.value("0101")}}))
                                     .withDelay(300));
        tapRow(page->firstTableView(), 0);
        QTRY_COMPARE(askedCodes().count("0101"), 1);
        // The busy indicator's "取消" only closes it: the row can be touched again.
        QVERIFY(ProgressHUD::pressCancel());
        m_answers.remove("0101");
        tapRow(page->firstTableView(), 0);
        QTRY_COMPARE(askedCodes().count("0101"), 2);
        QTRY_COMPARE(page->secDatas().size(), 3);
        // Once the slow reply too has come, the rows are still there once.
        QTRY_VERIFY(AppHTTPClient::sharePravo()->tasks().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(typeNames(page->secDatas()), (QStringList{"全部", "水果", "蔬菜"}));
        QCOMPARE(page->secTableView()->numberOfRowsInSection(0), 3);
    }

    // A third level still on its way when a direct open or a new first-level choice has left it
    // behind opens nothing when it comes, even when it has no categories.
    void lateThirdLevelOpensNothing_data() {
        QTest::addColumn<bool>("viaAll"); // the second level's "全部", else another first-level row
        QTest::newRow("after 全部") << true;
        QTest::newRow("after another first-level row") << false;
    }
    void lateThirdLevelOpensNothing() {
        QFETCH(bool, viaAll);
        LSTypesController* page = open();
        choose(page->firstTableView(), 0);
        QTRY_COMPARE(page->subView()->x(), LSTypesController::kSecondOpenX);
        // 蔬菜 has no sub-categories: its reply, when applied, opens 蔬菜's list.
        m_answers.insert(
            "010102",
            SimResponse::json(server().successEnvelope(QVariantMap{{"typeList", QVariantList()}})).held());
        tapRow(page->secTableView(), 2);
        QTRY_COMPARE(askedCodes().count("010102"), 1);
        QVERIFY(ProgressHUD::pressCancel());
        if (viaAll) {
            tapRow(page->secTableView(), 0);
            QTRY_VERIFY(openedList());
        } else {
            choose(page->firstTableView(), 1);
            QTRY_COMPARE(typeNames(page->secDatas()), (QStringList{"全部", "大米"}));
        }
        const QString type = LSRequestObj::defaultHelper()->productType();
        const int pages = int(m_stack->nav->viewControllers().size());
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_VERIFY(AppHTTPClient::sharePravo()->tasks().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(int(m_stack->nav->viewControllers().size()), pages);
        QCOMPARE(LSRequestObj::defaultHelper()->productType(), type);
    }

    // No network: the alert, no request and no busy indicator; the level's rows are dropped and the
    // panel stays where it was.
    void noNetwork() {
        LSTypesController* page = open();
        choose(page->firstTableView(), 0);
        QTRY_COMPARE(page->subView()->x(), LSTypesController::kSecondOpenX);
        choose(page->secTableView(), 1);
        QTRY_COMPARE(page->subView2()->x(), LSTypesController::kThirdOpenX);
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        const int asked = int(server().requestsTo(kCategoriesPath).size());
        tapRow(page->secTableView(), 2);
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), QStringLiteral("提示"));
        QCOMPARE(alert()->message(), QStringLiteral("您的手机暂时无网络"));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(server().requestsTo(kCategoriesPath).size(), asked);
        QVERIFY(page->thirdDatas().isEmpty());
        QCOMPARE(page->thirdTableView()->numberOfRowsInSection(0), 0);
        QCOMPARE(page->subView2()->x(), LSTypesController::kThirdOpenX);
        QVERIFY(!openedList());
    }

    // A failed or refused request shows why and moves no panel; code 400 is a refusal like any other.
    void failuresMoveNoPanel_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dropped") << QVariant("drop") << int(ProgressHUD::Kind::Error)
                                 << "网络异常，请稍后再试";
        QTest::newRow("no data") << QVariant(QVariantMap{{"code", 200}, {"data", "x"}})
                                 << int(ProgressHUD::Kind::Image) << "业务更新中";
        QTest::newRow("typeList not a list")
            << QVariant(QVariantMap{{"code", "200"}, {"data", QVariantMap{{"typeList", "x"}}}})
            << int(ProgressHUD::Kind::Image) << "业务更新中";
        QTest::newRow("refused") << QVariant(QVariantMap{{"code", 300}, {"msg", "分类维护中"}})
                                 << int(ProgressHUD::Kind::Error) << "分类维护中";
        QTest::newRow("refused without msg")
            << QVariant(QVariantMap{{"code", 300}}) << int(ProgressHUD::Kind::Error) << "数据异常";
        QTest::newRow("login taken over") << QVariant(QVariantMap{{"code", 400}, {"msg", "登录已失效"}})
                                          << int(ProgressHUD::Kind::Error) << "登录已失效";
    }
    void failuresMoveNoPanel() {
        QFETCH(QVariant, answer);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        LSTypesController* page = open();
        choose(page->firstTableView(), 0);
        QTRY_COMPARE(page->subView()->x(), LSTypesController::kSecondOpenX);
        m_answers.insert("010101",
                         answer == QVariant("drop") ? SimResponse::drop() : SimResponse::json(answer));
        HudRecorder hud;
        tapRow(page->secTableView(), 1);
        QTRY_COMPARE(int(hud.find(shown).kind), kind);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(!alert());
        QCOMPARE(page->subView2()->x(), LSTypesController::kThirdOpenX);
        QVERIFY(page->thirdDatas().isEmpty());
        QCOMPARE(page->subView()->x(), LSTypesController::kSecondOpenX);
        QVERIFY(!openedList());
    }

    // The second panel follows a sideways drag at the page's factor; let go with its centre 60
    // points or more right of where it stands open, it parks, else it springs back; dragged left,
    // it stops once its left edge is at x 63 or less.
    void dragSnaps_data() {
        QTest::addColumn<double>("centreMove");
        QTest::addColumn<int>("end");
        QTest::newRow("60 points") << 60.0 << int(LSTypesController::kParkedX);
        QTest::newRow("59 points") << 59.0 << int(LSTypesController::kSecondOpenX);
    }
    void dragSnaps() {
        QFETCH(double, centreMove);
        QFETCH(int, end);
        LSTypesController* page = open();
        choose(page->firstTableView(), 0);
        QTRY_COMPARE(page->subView()->x(), LSTypesController::kSecondOpenX);
        const double w = page->subView()->width();
        const double d = std::trunc(page->subView()->height() / 2.0 - w);
        const double factor = (1 - std::abs(d) / (2 * w)) / 1.5;
        // The finger distance that moves the centre by at least (60) or at most (59) that much.
        const int finger =
            centreMove >= 60 ? int(std::ceil(centreMove / factor)) : int(std::floor(59.99 / factor));
        const int asked = int(server().requestsTo(kCategoriesPath).size());
        Finger::drag(page->view(), QPoint(100, 200), QPoint(finger, 0));
        QTRY_COMPARE(page->subView()->x(), end);
        QCOMPARE(page->subView()->width(), Screen::width() - LSTypesController::kSecondOpenX);
        // The drag chose no row.
        QCOMPARE(server().requestsTo(kCategoriesPath).size(), asked);
    }

    void leftwardDragStopsAt63() {
        LSTypesController* page = open();
        choose(page->firstTableView(), 0);
        QTRY_COMPARE(page->subView()->x(), LSTypesController::kSecondOpenX);
        QWindow* window = page->view()->window()->windowHandle();
        const QPoint start = Finger::inWindow(page->view(), QPoint(200, 200));
        QVERIFY(TestSupport::waitUntilStill(page->view())); // the page has come in
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        int lowest = page->subView()->x();
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(window, start - QPoint(12 * step, 0));
            lowest = qMin(lowest, page->subView()->x());
        }
        // One step may carry it past 63, none after it.
        QVERIFY(lowest <= LSTypesController::kLeftStopX);
        QVERIFY(lowest >= LSTypesController::kLeftStopX - 12);
        QCOMPARE(page->subView()->x(), lowest);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start - QPoint(120, 0));
        QTRY_COMPARE(page->subView()->x(), LSTypesController::kSecondOpenX);
    }

    // The search box never takes the keyboard: a touch opens the product search.
    void searchBoxOpensTheSearch() {
        LSTypesController* page = open();
        QLineEdit* field = MallSearchBox::field(page->navigationItem()->titleView());
        QVERIFY(field);
        QCOMPARE(field->placeholderText(), QStringLiteral("寻找你喜欢的商品"));
        tap(field);
        QTRY_VERIFY(qobject_cast<LSSearchController*>(m_stack->top()));
        QVERIFY(!field->hasFocus());
    }

    // A finger on a third-level row turns its name blue, and black once it lifts.
    void thirdLevelHighlight() {
        LSTypesController* page = open();
        choose(page->firstTableView(), 0);
        choose(page->secTableView(), 1);
        auto* cell = qobject_cast<LSThirdTypeCell*>(page->thirdTableView()->cellForRowAtIndexPath({0, 1}));
        QVERIFY(cell);
        cell->setHighlighted(true);
        QVERIFY(cell->typeName()->styleSheet().contains(LSThirdTypeCell::kHighlightColour.name()));
        cell->setHighlighted(false);
        QVERIFY(cell->typeName()->styleSheet().contains(QColor(Qt::black).name()));
    }
};

NW_TEST(CategoryChooserTest)
#include "CategoryChooserTest.moc"
