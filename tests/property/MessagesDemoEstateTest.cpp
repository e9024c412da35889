#include "RepairFixture.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Tag.h"
#include "property/DetailNoticeVC.h"
#include "property/LSMyMessageViewController.h"
#include "property/PVGongGaoViewController.h"
#include "property/PVMyMessageViewController.h"
#include "property/PVXQTableViewCell.h"
#include "sim/estate/AdvertServerSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/estate/DemoUserCenter.h"
#include "sim/mall/DemoMallMessages.h"
#include "sim/mall/DemoMallServer.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace RepairTest;

// The message centre against the demo estate: the hub's badges, a list read, its detail, the
// mall messages, and the badges and the message list file following.
class MessagesDemoEstateTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;
    std::unique_ptr<RoleSimFixture<DemoMallServer>> m_mall;
    std::unique_ptr<RoleSimFixture<AdvertServerSim>> m_advert;
    std::unique_ptr<Stack> m_stack;

    void logInAs(qint64 uid) {
        const DemoEstate& estate = m_base->server().estate();
        QVariantList binds;
        for (const DemoEstate::Binding& binding : estate.bindingsOf(uid))
            binds.append(estate.houseRecord(binding.hid));
        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"id", uid}, {"phone", estate.account(uid)->phone}}}, {"bind", binds}});
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
    }

    QStringList badges(PVMyMessageViewController* hub) {
        QStringList shown;
        for (int index = 0; index < 4; ++index)
            shown.append(hub->badge(index)->isVisible() ? hub->badge(index)->text() : QStringLiteral("-"));
        return shown;
    }

    QVariantList messageTypes() {
        QVariantList types;
        for (const QVariant& entry :
             PVAppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList()))
            types.append(entry.toMap().value("type"));
        return types;
    }

    void back() { m_stack->nav->popViewControllerAnimated(false); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        m_mall = std::make_unique<RoleSimFixture<DemoMallServer>>(EndpointTable::Server::MallApi,
                                                                  &m_base->server());
        m_advert = std::make_unique<RoleSimFixture<AdvertServerSim>>(EndpointTable::Server::Advert);
        DemoUserCenter::serve(&m_base->server(), &m_mall->server(), &m_advert->server(), nullptr);
        DemoMallMessages::serve(&m_base->server(), &m_mall->server());
        m_stack = std::make_unique<Stack>();
        selectVillage("101", QStringLiteral("栖木花园"));
    }
    void cleanup() {
        m_stack.reset();
        m_advert.reset();
        m_mall.reset();
        m_base.reset();
    }

    void readEveryKind() {
        logInAs(10001);
        PVAppDelegate::shared()->writeFirstPageMsg({QVariantMap{{"msg", "绿化通知"}, {"type", "0"}},
                                                    QVariantMap{{"msg", "厨房烟感报警"}, {"type", "9"}},
                                                    QVariantMap{{"msg", "春季焕新"}, {"type", "10"}}});
        auto* hub = m_stack->push(qobject_cast<PVMyMessageViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVMyMessageViewController")));
        QTRY_COMPARE(badges(hub), (QStringList{"1", "-", "2", "1"}));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("4"));

        // The notices of demo's village, newest first; the first opens with its two pictures.
        tap(button(hub->view(), "gongGaoBtn"));
        auto* notices = qobject_cast<PVGongGaoViewController*>(m_stack->top());
        QVERIFY(notices);
        QTRY_COMPARE(notices->mTableView()->numberOfRowsInSection(0), 3);
        QCOMPARE(notices->mData().value(0).toMap().value("des").toString(), QStringLiteral("栖木花园"));
        QTRY_COMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadGongGaoMsgNum), QStringLiteral("0"));
        QCOMPARE(messageTypes(), (QVariantList{"9", "10"}));
        QTRY_VERIFY(notices->mTableView()->cellForRowAtIndexPath({0, 0}));
        tapRow(notices->mTableView(), 0);
        auto* detail = qobject_cast<DetailNoticeVC*>(m_stack->top());
        QTRY_VERIFY((detail = qobject_cast<DetailNoticeVC*>(m_stack->top())));
        QCOMPARE(label(detail->view(), "titleLb")->text(), QStringLiteral("关于小区绿化修剪的通知"));
        QTRY_COMPARE(detail->viewForImage()->findChildren<QLabel*>("photo").size(), 2);
        QTRY_COMPARE(detail->viewForImageHeight(), 5 + 225 + 10 + 225 + 10); // 640 × 480 at 300 × 225
        back();
        back();
        QTRY_COMPARE(badges(hub), (QStringList{"-", "-", "2", "1"}));

        // The alarms of demo's house.
        tap(button(hub->view(), "warnMsgBtn"));
        auto* alarms = qobject_cast<PVGongGaoViewController*>(m_stack->top());
        QVERIFY(alarms);
        QTRY_COMPARE(alarms->warnMsgData().size(), 3);
        QCOMPARE(alarms->warnMsgData().value(0).toMap().value("alarmRoom").toString(),
                 QStringLiteral("01期01栋01单元01层01号"));
        QTRY_COMPARE(messageTypes(), QVariantList{"10"});
        back();
        QTRY_COMPARE(badges(hub), (QStringList{"-", "-", "-", "1"}));

        // The mall's messages: the first window of ten; then the badge goes.
        tap(button(hub->view(), "mallMsgBtn"));
        auto* mall = qobject_cast<LSMyMessageViewController*>(m_stack->top());
        QVERIFY(mall);
        QTRY_COMPARE(mall->tableView()->numberOfRowsInSection(0), 10);
        QCOMPARE(mall->totalElements(), 12);
        QTRY_COMPARE(messageTypes(), QVariantList());
        back();
        QTRY_COMPARE(badges(hub), (QStringList{"-", "-", "-", "-"}));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("0"));
    }

    // The badge promised one unread notice. The list answers before the unread counts, which the
    // server then gives after marking the notices read: the first row keeps its dot all the same.
    void unreadDotWhenTheListAnswersFirst() {
        logInAs(10001);
        auto* hub = m_stack->push(qobject_cast<PVMyMessageViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVMyMessageViewController")));
        QTRY_COMPARE(badges(hub), (QStringList{"1", "-", "2", "1"}));
        m_base->server().setReply(
            "msg/check/news",
            SimResponse::json(m_base->server().successEnvelope(QStringLiteral("0,0,2"))).withDelay(300));

        tap(button(hub->view(), "gongGaoBtn"));
        auto* notices = qobject_cast<PVGongGaoViewController*>(m_stack->top());
        QVERIFY(notices);
        QTRY_COMPARE(notices->mTableView()->numberOfRowsInSection(0), 3);
        QTRY_COMPARE(notices->coutArry(), (QStringList{"1", "0", "2"})); // the late counts are in
        QStringList dots;
        for (int row = 0; row < 3; ++row)
            dots << (Tag::find(notices->mTableView()->cellForRowAtIndexPath({0, row})->contentView(),
                               PVXQTableViewCell::kDotTag)
                             ->isVisible()
                         ? QStringLiteral("dot")
                         : QStringLiteral("-"));
        QCOMPARE(dots, (QStringList{"dot", "-", "-"}));
    }
};

NW_TEST(MessagesDemoEstateTest)
#include "MessagesDemoEstateTest.moc"
