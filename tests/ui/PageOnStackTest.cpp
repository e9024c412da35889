#include "ui/PageOnStack.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"
#include "support/TestSupport.h"

#include <QTest>
#include <memory>

namespace {
// Two roles, and pages that take them, as pages of folders above take a role declared below.
class ListRole {
public:
    virtual ~ListRole() = default;
};
class OrderRole {
public:
    virtual ~OrderRole() = default;
};
class ListPage final : public ViewController, public ListRole {};
class OrderPage final : public ViewController, public OrderRole {};
class PlainPage final : public ViewController {};
} // namespace

// Pages are found on a stack by their type or a role, from the top or from the root.
class PageOnStackTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void findsByRoleFromEitherEnd() {
        auto* root = new PlainPage;
        auto* lowList = new ListPage;
        auto* order = new OrderPage;
        auto* highList = new ListPage;
        auto* top = new PlainPage;
        const std::unique_ptr<NavigationController> nav(new NavigationController(root));
        nav->setViewControllers({root, lowList, order, highList, top});

        QCOMPARE(PageOnStack::nearest<ListRole>(nav.get()), highList);
        QCOMPARE(PageOnStack::lowest<ListRole>(nav.get()), lowList);
        // `except` leaves a page out (a page looking below itself).
        QCOMPARE(PageOnStack::nearest<ListRole>(nav.get(), highList), lowList);
        // Any of several types: the nearest of them.
        QCOMPARE((PageOnStack::nearest<OrderRole, PlainPage>(nav.get())), top);
        QCOMPARE((PageOnStack::nearest<OrderRole, ListPage>(nav.get(), top)), highList);
        QCOMPARE((PageOnStack::lowest<OrderRole, ListPage>(nav.get())), lowList);
        QVERIFY(PageOnStack::isOneOf<OrderRole>(order));
        QVERIFY(!PageOnStack::isOneOf<OrderRole>(highList));
        QVERIFY(!PageOnStack::isOneOf<OrderRole>(nullptr));

        nav->setViewControllers({root, top});
        QCOMPARE(PageOnStack::nearest<ListRole>(nav.get()), nullptr);
        QCOMPARE(PageOnStack::lowest<OrderRole>(nav.get()), nullptr);
        QCOMPARE(PageOnStack::nearest<ListRole>(nullptr), nullptr);
    }
};

NW_TEST(PageOnStackTest)
#include "PageOnStackTest.moc"
