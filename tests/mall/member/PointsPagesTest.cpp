#include "account/AccountFixture.h"
#include "mall/member/MY_integralMessViewController.h"
#include "mall/member/MY_integralRuleViewController.h"
#include "mall/member/MallMemberScenes.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/navigation/Storyboard.h"
#include "support/TestSupport.h"

using namespace AccountTest;

// The points page and its rules page.
class PointsPagesTest final : public QObject {
    Q_OBJECT

    MY_integralMessViewController* open(Stack& stack) {
        return stack.push(
            qobject_cast<MY_integralMessViewController*>(Storyboard::instantiate(MallMemberScenes::kPoints)));
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    // The total as given, an empty list whose load-more ends at once with no more data, the kept
    // (never shown) login alert, and the rules page one tap away.
    void pointsPage() {
        Stack stack;
        MY_integralMessViewController* page = open(stack);
        QVERIFY(page);
        page->setIntegralNum("1280");
        QCOMPARE(page->title(), QStringLiteral("我的积分"));
        QCOMPARE(page->integralLable()->text(), QStringLiteral("1280"));
        QCOMPARE(page->mTableView()->numberOfRowsInSection(0), 0);
        QVERIFY(page->integralList().isEmpty()); // made empty, never filled
        QVERIFY(page->logOutVC());
        QVERIFY(!page->logOutVC()->isViewLoaded() || !page->logOutVC()->view()->isVisible());
        RefreshFooter* footer = page->mTableView()->refreshFooter();
        QVERIFY(footer);
        footer->beginRefreshing();
        QCOMPARE(footer->state(), RefreshComponent::State::NoMoreData);
        QVERIFY(page->integralList().isEmpty());

        tap(page->view()->findChild<QPushButton*>("ruleButton"));
        QTRY_VERIFY(qobject_cast<MY_integralRuleViewController*>(stack.top()));
        QCOMPARE(stack.top()->title(), QStringLiteral("积分规则"));
    }

    void totalNeverSetStaysEmpty() {
        Stack stack;
        MY_integralMessViewController* page = open(stack);
        QVERIFY(page);
        QCOMPARE(page->integralLable()->text(), QString());
    }
};

NW_TEST(PointsPagesTest)
#include "PointsPagesTest.moc"
