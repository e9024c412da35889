#include "RepairFixture.h"
#include "mall/home/LSLivingViewController.h"
#include "net/EndpointTable.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/views/Tag.h"
#include "property/FeedbackListCell.h"
#include "property/LA_ContactTubeViewController.h"
#include "property/LA_lianXiWuYeCell.h"
#include "property/PVFeedbackListViewController.h"
#include "property/PVFeedbackViewController.h"
#include "sim/estate/DemoEstateServer.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>

using namespace RepairTest;

// The estate office against the demo estate: its phones from the life-services tab, and app
// feedback sent and listed.
class OfficeDemoEstateTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    std::unique_ptr<Stack> m_stack;

    void logInAs(qint64 uid) {
        const DemoEstate& estate = m_base->server().estate();
        const DemoEstate::Account account = *estate.account(uid);
        QVariantList binds;
        for (const DemoEstate::Binding& binding : estate.bindingsOf(uid))
            binds.append(estate.houseRecord(binding.hid));
        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"id", uid}, {"phone", account.phone}, {"username", account.username}}},
             {"bind", binds}});
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        UserDefaults::standardUserDefaults()->setObject("dev-1", UserDefaultsKeys::UserImei);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        selectVillage("101", QStringLiteral("栖木花园"));
    }
    void cleanup() {
        m_stack.reset();
        m_base.reset();
    }

    // demo's village: the three numbers of the messy text, sorted; a tap dials one.
    void phonesListedAndDialled() {
        logInAs(10001);
        auto* living =
            qobject_cast<LSLivingViewController*>(Storyboard::instantiate("Main", "LSLivingViewController"));
        QVERIFY(living);
        m_stack = std::make_unique<Stack>(living);
        QTRY_COMPARE(living->appearanceState(), ViewController::AppearanceState::Appeared);
        tap(button(living->view(), "kuaiDiShortcut"));
        auto* phones = qobject_cast<LA_ContactTubeViewController*>(m_stack->top());
        QVERIFY(phones);
        QTRY_COMPARE(phones->allPhoneNumLable()->text(), QStringLiteral("共3个物业电话"));
        auto* first =
            qobject_cast<LA_lianXiWuYeCell*>(phones->mCollectionView()->cellForItemAtIndexPath({0, 0}));
        QVERIFY(first);
        QCOMPARE(first->phoneLable()->text(), QStringLiteral(" 0571-86001001"));
        QTest::mouseClick(first->contentView(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTRY_COMPARE(Dialer::shared()->lastNumber(), QStringLiteral(" 0571-86001001"));
    }

    // Logged out, the express shortcut brings the login page.
    void phonesNeedLogin() {
        auto* living =
            qobject_cast<LSLivingViewController*>(Storyboard::instantiate("Main", "LSLivingViewController"));
        m_stack = std::make_unique<Stack>(living);
        QTRY_COMPARE(living->appearanceState(), ViewController::AppearanceState::Appeared);
        tap(button(living->view(), "kuaiDiShortcut"));
        QVERIFY(!qobject_cast<LA_ContactTubeViewController*>(m_stack->top()));
        QTRY_VERIFY(living->presentedViewController());
    }

    // demo's two messages are listed; a new one is sent and comes first in the reloaded list.
    void feedbackSentAndListed() {
        logInAs(10001);
        m_stack = std::make_unique<Stack>();
        auto* list = qobject_cast<PVFeedbackListViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVFeedbackListViewController"));
        m_stack->push(list);
        QTRY_COMPARE(list->mData().size(), 2);
        tap(button(m_stack->window, "addFeedbackBtn"));
        auto* form = qobject_cast<PVFeedbackViewController*>(m_stack->top());
        QVERIFY(form);
        // The form reads the feedback listed as it opens; a tap waits for that read.
        QTRY_VERIFY(ActGate::of(form)->isOpen());
        form->view()
            ->findChild<QPlainTextEdit*>("mTextView")
            ->setPlainText(QStringLiteral("希望增加快递代收服务"));
        tap(button(form->view(), "submitBtn"));
        QTRY_COMPARE(m_stack->top(), list);
        QTRY_COMPARE(list->mData().size(), 3);
        QCOMPARE(list->mData().first().toMap().value("content").toString(),
                 QStringLiteral("希望增加快递代收服务"));
        QCOMPARE(list->mData().first().toMap().value("status").toInt(), 0);
        // Each row shows the reply picture of its own message: the new one, in the row that
        // showed the answered message before, has none.
        for (int row = 0; row < 3; ++row) {
            auto* picture = qobject_cast<QLabel*>(
                Tag::find(list->mTableView()->cellForRowAtIndexPath({0, row})->contentView(),
                          FeedbackListCell::kReplyImageTag));
            QVERIFY(picture);
            QCOMPARE(!picture->pixmap().isNull(), list->mData().at(row).toMap().value("status").toInt() != 0);
        }
    }
};

NW_TEST(OfficeDemoEstateTest)

#include "OfficeDemoEstateTest.moc"
