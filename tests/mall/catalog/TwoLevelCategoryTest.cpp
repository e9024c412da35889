#include "CatalogFixture.h"
#include "mall/catalog/types/PVMallTypeCollectionCell.h"
#include "mall/catalog/types/PVMallTypeHeaderView.h"
#include "mall/catalog/types/PVMallTypeTableViewCell.h"
#include "mall/catalog/types/PVMallTypeVC.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"

#include <QHash>

using namespace CatalogTest;

namespace {
const QString kFirst = QStringLiteral("product/categories");

QVariantMap typeItem(const QString& code, const QString& name) {
    return {{"productTypeCode", code},
            {"productTypeName", name},
            {"imageUrl", QString("/types/" + code + ".png")}};
}

QVariantMap section(const QString& code, const QString& name, const QVariantList& items) {
    return {{"productTypeCode", code}, {"productTypeName", name}, {"childProductTypeList", items}};
}

// 蔬果: 水果 (苹果, 梨, 柑橘, 葡萄) and 蔬菜 (青菜); 粮油: 大米 without items of its own.
QHash<QString, QVariantList> childTypes() {
    return {{"0101",
             {section("010101", "水果",
                      {typeItem("01010101", "苹果"), typeItem("01010102", "梨"), typeItem("01010103", "柑橘"),
                       typeItem("01010104", "葡萄")}),
              section("010102", "蔬菜", {typeItem("01010201", "青菜")})}},
            {"0102", {section("010201", "大米", {})}}};
}
} // namespace

// The two-level category page: the first level and its first row chosen by itself, the grid of
// the chosen category, the item sizes, where an item leads, and every failure with its view.
class TwoLevelCategoryTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;
    QVariantList m_firstLevel;
    QHash<QString, QVariantList> m_children;
    std::optional<SimResponse> m_firstAnswer;
    QHash<QString, SimResponse> m_childAnswers;

    MallApiServerSim& server() { return m_mall->server(); }
    QStringList childCodes() {
        QStringList codes;
        for (const SimRequest& request : server().requestsTo(PVMallTypeVC::kChildPath))
            codes << request.form.value("productTypeParentsCode").toString();
        return codes;
    }

    PVMallTypeVC* open() { return m_stack->push(new PVMallTypeVC); }
    // Opened, with the first level and the first row's grid shown.
    PVMallTypeVC* openShown() {
        PVMallTypeVC* page = open();
        // Callers check what they need; this only waits for the grid.
        [[maybe_unused]] const bool shown = QTest::qWaitFor(
            [page] { return page->mCollectionView()->numberOfSections() == 2 && !ProgressHUD::isVisible(); });
        return page;
    }
    static QString tip(PVMallTypeVC* page) {
        LoadFailView* view = page->loadFaildView();
        return view && view->isVisible() ? view->loadFailTipLabel()->text() : QString();
    }
    static CollectionViewCell* itemCell(PVMallTypeVC* page, int typeItem, int section) {
        return page->mCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(typeItem, section));
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_firstLevel = {QVariantMap{{"productTypeCode", "0101"}, {"productTypeName", "蔬果"}},
                        QVariantMap{{"productTypeCode", "0102"}, {"productTypeName", "粮油"}}};
        m_children = childTypes();
        m_firstAnswer.reset();
        m_childAnswers.clear();
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        server().route("POST", server().fullPath(kFirst), [this](const SimRequest&) {
            if (m_firstAnswer) return *m_firstAnswer;
            return SimResponse::json(server().successEnvelope(QVariantMap{{"typeList", m_firstLevel}}));
        });
        server().route("POST", server().fullPath(PVMallTypeVC::kChildPath),
                       [this](const SimRequest& request) {
                           const QString parent = request.form.value("productTypeParentsCode").toString();
                           if (m_childAnswers.contains(parent)) return m_childAnswers.value(parent);
                           return SimResponse::json(server().successEnvelope(m_children.value(parent)));
                       });
        m_stack = std::make_unique<Stack>();
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
        LSRequestObj::defaultHelper()->setProductType(QString());
        LSRequestObj::defaultHelper()->setActivitiesId(QString());
    }

    // Without a touch the first row is chosen and its sub-categories fill the grid: headers, then
    // their items with names and pictures.
    void firstRowChosenByItself() {
        PVMallTypeVC* page = openShown();
        QCOMPARE(page->mCollectionView()->numberOfSections(), 2);
        QCOMPARE(page->title(), QStringLiteral("商品分类"));
        QCOMPARE(server().requestsTo(kFirst).first().form,
                 (QVariantMap{{"productTypeParentsCode", "01"}, {"typeSort", "asc"}}));
        QCOMPARE(server().requestsTo(PVMallTypeVC::kChildPath).first().form,
                 (QVariantMap{{"productTypeParentsCode", "0101"}}));
        QCOMPARE(page->mTableView()->indexPathForSelectedRow(), IndexPath::forRow(0, 0));
        auto* row = qobject_cast<PVMallTypeTableViewCell*>(page->mTableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(row && row->isSelected());
        QCOMPARE(row->nameLabel()->text(), QStringLiteral("蔬果"));
        // The first-level entries as they came, one a row.
        QCOMPARE(page->mTableViewArr().size(), page->mTableView()->numberOfRowsInSection(0));
        QCOMPARE(page->mTableViewArr().first().toMap().value("productTypeName").toString(),
                 QStringLiteral("蔬果"));
        QCOMPARE(page->mCollectionView()->numberOfItemsInSection(0), 4);
        QCOMPARE(page->mCollectionView()->numberOfItemsInSection(1), 1);
        auto* header =
            qobject_cast<PVMallTypeHeaderView*>(page->mCollectionView()->supplementaryViewForElementKind(
                CollectionView::elementKindSectionHeader(), IndexPath::forItem(0, 0)));
        QVERIFY(header);
        QCOMPARE(header->nameLbl()->text(), QStringLiteral("水果"));
        auto* cell = qobject_cast<PVMallTypeCollectionCell*>(itemCell(page, 2, 0));
        QVERIFY(cell);
        QCOMPARE(cell->nameLbl()->text(), QStringLiteral("柑橘"));
        QVERIFY(!page->loadFaildView() || !page->loadFaildView()->isVisible());
    }

    // Every touch of a row asks for its children, the chosen row again too.
    void rowsAskAgain() {
        PVMallTypeVC* page = openShown();
        tapRow(page->mTableView(), 1);
        QTRY_COMPARE(childCodes(), (QStringList{"0101", "0102"}));
        // A sub-category without items of its own shows its header and nothing under it.
        QTRY_COMPARE(page->mCollectionView()->numberOfSections(), 1);
        QCOMPARE(page->mCollectionView()->numberOfItemsInSection(0), 0);
        QVERIFY(!page->loadFaildView() || !page->loadFaildView()->isVisible());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tapRow(page->mTableView(), 1);
        QTRY_COMPARE(childCodes(), (QStringList{"0101", "0102", "0102"}));
    }

    // No sub-categories: the failure view covers the grid alone, without a button; the table
    // stays usable.
    void noSubCategories_data() {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<int>("sectionsKept");
        QTest::newRow("empty list") << QVariant(QVariantList()) << 0;
        QTest::newRow("not a list") << QVariant(QVariantMap{{"a", 1}}) << 2;
    }
    void noSubCategories() {
        QFETCH(QVariant, data);
        QFETCH(int, sectionsKept);
        PVMallTypeVC* page = openShown();
        m_childAnswers.insert("0102", SimResponse::json(QVariantMap{{"code", 200}, {"data", data}}));
        tapRow(page->mTableView(), 1);
        QTRY_COMPARE(tip(page), QStringLiteral("亲，还没有你要的数据哦"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->loadFaildView()->geometry(),
                 QRect(PVMallTypeVC::kTableWidth, 0, Screen::width() - PVMallTypeVC::kTableWidth,
                       Screen::height() - 64));
        QVERIFY(!page->loadFaildView()->reloadBtn()->isVisibleTo(page->loadFaildView()));
        QCOMPARE(page->mCollectionViewArr().size(), sectionsKept);
        // Another row tries again and, with sub-categories, takes the view away.
        tapRow(page->mTableView(), 0);
        QTRY_COMPARE(page->mCollectionView()->numberOfSections(), 2);
        QTRY_COMPARE(tip(page), QString());
    }

    // A failed first level covers the whole page with the reason and "重新加载".
    void firstLevelFailures_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dropped") << QVariant("drop") << 1 << "网络异常，请稍后再试";
        QTest::newRow("refused") << QVariant(QVariantMap{{"code", 300}, {"msg", "no"}}) << 0 << "数据异常";
        QTest::newRow("data not an object")
            << QVariant(QVariantMap{{"code", 200}, {"data", QVariantList()}}) << 0 << "数据异常";
        QTest::newRow("no typeList") << QVariant(QVariantMap{{"code", 200}, {"data", QVariantMap()}}) << 0
                                     << "亲，还没有你要的数据哦";
        QTest::newRow("empty typeList")
            << QVariant(QVariantMap{{"code", 200}, {"data", QVariantMap{{"typeList", QVariantList()}}}}) << 0
            << "亲，还没有你要的数据哦";
    }
    void firstLevelFailures() {
        QFETCH(QVariant, answer);
        QFETCH(int, status);
        QFETCH(QString, shown);
        m_firstAnswer = answer == QVariant("drop") ? SimResponse::drop() : SimResponse::json(answer);
        PVMallTypeVC* page = open();
        QTRY_COMPARE(tip(page), shown);
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->loadFaildView()->geometry(), QRect(0, 0, Screen::width(), Screen::height() - 64));
        QCOMPARE(page->loadFaildView()->reloadBtn()->text(), QStringLiteral("重新加载"));
        QVERIFY(page->loadFaildView()->reloadBtn()->isVisibleTo(page->loadFaildView()));
        const QString picture =
            status ? QStringLiteral("LoadFail_noConnect") : QStringLiteral("LoadFail_noData");
        QCOMPARE(page->loadFaildView()->loadFailImageView()->pixmap().toImage(),
                 Image::named(picture).toImage());
        QVERIFY(childCodes().isEmpty());
        QVERIFY(page->mTableViewArr().isEmpty()); // an empty "typeList" replaces it, none keeps it empty
    }

    // "重新加载" after a failed child request loads the first level again, chooses its first row
    // and asks for that row's children.
    void reloadAfterAFailedChildRequest() {
        m_childAnswers.insert("0101", SimResponse::drop());
        PVMallTypeVC* page = open();
        QTRY_COMPARE(tip(page), QStringLiteral("网络异常，请稍后再试"));
        QCOMPARE(page->loadFaildView()->geometry(), QRect(0, 0, Screen::width(), Screen::height() - 64));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        m_childAnswers.clear();
        tap(page->loadFaildView()->reloadBtn());
        QTRY_COMPARE(server().requestsTo(kFirst).size(), 2);
        QTRY_COMPARE(page->mCollectionView()->numberOfSections(), 2);
        QCOMPARE(childCodes().last(), QStringLiteral("0101"));
        QCOMPARE(page->mTableView()->indexPathForSelectedRow(), IndexPath::forRow(0, 0));
        QTRY_COMPARE(tip(page), QString());
    }

    // A refused child request ends the wait with its reason; the grid stays as it was.
    void refusedChildRequest_data() {
        QTest::addColumn<QVariantMap>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with msg") << QVariantMap{{"code", 300}, {"msg", "分类维护中"}} << "分类维护中";
        QTest::newRow("without msg") << QVariantMap{{"code", "500"}} << "数据异常";
    }
    void refusedChildRequest() {
        QFETCH(QVariantMap, reply);
        QFETCH(QString, shown);
        PVMallTypeVC* page = openShown();
        m_childAnswers.insert("0102", SimResponse::json(reply));
        HudRecorder hud;
        tapRow(page->mTableView(), 1);
        QTRY_COMPARE(hud.find(shown).kind, ProgressHUD::Kind::Error);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->mCollectionView()->numberOfSections(), 2);
        QCOMPARE(tip(page), QString());
    }

    // Items are a third of the grid's width less 4 points, 100 points high, and grow with a screen
    // wider than 375 points.
    void itemSize_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("height");
        QTest::newRow("414") << Screen::kProfile414x736 << 110.4;
        QTest::newRow("375") << Screen::kProfile375x667 << 100.0;
        QTest::newRow("320") << Screen::kProfile320x568 << 100.0;
    }
    void itemSize() {
        QFETCH(QSize, screen);
        QFETCH(double, height);
        Screen::setProfile(screen);
        m_stack = std::make_unique<Stack>();
        PVMallTypeVC* page = openShown();
        const QRectF frame =
            page->mCollectionView()->layoutAttributesForItemAtIndexPath(IndexPath::forItem(1, 0)).frame;
        QCOMPARE(frame.height(), height);
        QCOMPARE(frame.width(), (page->mCollectionView()->width() - 4) / 3.0);
    }

    // An item opens the product list of its category, keeping the activity another page left.
    void itemOpensItsListKeepingTheActivity() {
        LSRequestObj::defaultHelper()->setActivitiesId(QStringLiteral("act01"));
        PVMallTypeVC* page = openShown();
        QTRY_VERIFY(itemCell(page, 1, 0));
        Finger::tap(itemCell(page, 1, 0));
        QTRY_VERIFY(qobject_cast<LSSecondViewController*>(m_stack->top()));
        QCOMPARE(LSRequestObj::defaultHelper()->productType(), QStringLiteral("01010102"));
        QCOMPARE(LSRequestObj::defaultHelper()->productTypeName(), QStringLiteral("梨"));
        QCOMPARE(LSRequestObj::defaultHelper()->activitiesId(), QStringLiteral("act01"));
        QVERIFY(m_stack->top()->hidesBottomBarWhenPushed());
    }
};

NW_TEST(TwoLevelCategoryTest)
#include "TwoLevelCategoryTest.moc"
