/*
 * Runs three account flows of the demo resident, page by page, against a DemoEstateServer that the
 * test itself holds. Before each test, init starts the server and logs in, so the pages find a
 * session. The tests then push a page on a local Stack, wait with QTRY for what the reply brings,
 * and tap on from there. Besides the texts on the pages they look at what is left behind: the
 * estate's bindings, the selected village and the notification count.
 */
#include "AccountFixture.h"
#include "account/PVAccountManageTVC.h"
#include "account/PVChooseVillageViewController.h"
#include "account/PVInviteVC.h"
#include "account/PVMyResidentialViewController.h"
#include "account/PVUnbindVillageVC.h"
#include "platform/foundation/Timer.h"
#include "platform/services/NamedImageCache.h"
#include "platform/ui/views/CircularProgressImageView.h"
#include "platform/ui/views/Tag.h"
#include "sim/DemoEstateClient.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

#include <memory>

using namespace AccountTest;

namespace {
using DemoEstateClient::kDemoPassword;

using DemoEstateClient::kDemoPhone;
} // namespace

// The demo resident's family and villages against the demo estate, end to end: every request
// goes to the estate as the app sends it.
class FamilyDemoEstateTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;

private Q_SLOTS:
    // The server has to be up before logIn, which is itself a request to it. If the login does not
    // answer 200, QCOMPARE leaves init and Qt Test skips the test function, so no page runs
    // without a session. The IsLogin flag is set by hand here, after the login.
    void init() {
        TestSupport::freshState();
        Timer::setRate(5); // replies well within the base server's time-out (3 s)
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        QCOMPARE(DemoEstateClient::logIn(kDemoPhone, kDemoPassword).code(), 200);
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
    }
    // Runs after a failed test too, so the next init starts from a new server. The pages are gone
    // by then, as their Stack is local to the test function.
    void cleanup() { m_base.reset(); }

    // The family page lists the family member of 101室 with the head drawn for the estate; the
    // unbind page, the demo code and the page shows "暂无子账户" afterwards.
    void demoUnbindsTheFamilyMember() {
        Stack stack;
        auto* family = stack.push(new PVAccountManageTVC);
        TableView* table = family->accountTableView();
        // The section comes with the reply, so this wait has to precede the cell reads. Row 0 of
        // the section is the house, row 1 its family member.
        QTRY_COMPARE(table->numberOfSections(), 1);
        QCOMPARE(cellLabelText(table, {0, 0}, PVAccountManageTVC::kHouseTag),
                 QStringLiteral("栖木花园 一期1栋1单元101室"));
        QCOMPARE(cellLabelText(table, {0, 1}, PVAccountManageTVC::kAliasTag), QStringLiteral("家人"));
        QCOMPARE(cellLabelText(table, {0, 1}, PVAccountManageTVC::kUserNameTag), QStringLiteral("family"));
        auto* head = qobject_cast<CircularProgressImageView*>(
            Tag::find(table->cellForRowAtIndexPath({0, 1})->contentView(), PVAccountManageTVC::kHeadTag));
        // The picture comes separately from the row's texts. The size check below does not wait,
        // so the cache is waited for first.
        QTRY_VERIFY(!NamedImageCache::getImageFromCacheWithName(QStringLiteral("heads/family.png")).isNull());
        QCOMPARE(head->image().size(), QSize(120, 120));

        tap(qobject_cast<QPushButton*>(
            Tag::find(table->cellForRowAtIndexPath({0, 1})->contentView(), PVAccountManageTVC::kUnbindTag)));
        auto* unbind = qobject_cast<PVUnbindVillageVC*>(stack.top());
        QVERIFY(unbind);
        tap(button(unbind->view(), "sendMsgBtn"));
        // The session id is empty until the code request is answered. Tapping unbindBtn before
        // that would send the typed code without its session.
        QTRY_VERIFY(!unbind->sessionId().isEmpty());
        field(unbind->view(), "verifyTextField")->setText(QStringLiteral("123456"));
        tap(button(unbind->view(), "unbindBtn"));

        // Success returns to the same family page object, which then shows its empty state. That
        // view may not exist yet, hence the null test inside the wait.
        QTRY_COMPARE(stack.top(), family);
        QTRY_VERIFY(family->loadFaildView() && family->loadFaildView()->isVisible());
        QCOMPARE(family->loadFaildView()->loadFailTipLabel()->text(), QStringLiteral("暂无子账户"));
        // The page alone can't show what the estate holds: one binding must remain on house 6001,
        // so unbinding the member did not clear the whole house.
        QVERIFY(m_base->server().estate().bindingsOn(6001).size() == 1);
    }

    // "小区切换": the bound village and the recent one; choosing the bound one selects it.
    void demoSwitchesTheSelectedVillage() {
        // Village 102 is both the recent entry and the current selection, so choosing 101 later is
        // a real change. The counter is made after selectVillage so that it counts only what the
        // page causes.
        UserDefaults::standardUserDefaults()->setObject(
            QVariantList{QVariantMap{{"id", 102}, {"des", "竹溪苑"}, {"pos", "西湖区教工路19号"}}},
            UserDefaultsKeys::UserCommonInfo);
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        NotificationCounter changed(NotificationNames::ChangeCommunity);
        Stack stack;
        auto* page = stack.push(new PVMyResidentialViewController);
        TableView* table = page->tableView();
        // In both sections row 0 is not a village: the first village stands in row 1, which is why
        // the tap below uses row 1.
        QTRY_COMPARE(table->numberOfRowsInSection(0), 3);
        QCOMPARE(cellLabelText(table, {0, 0}, PVMyResidentialViewController::kNameTag),
                 QStringLiteral("目前已绑定1个小区"));
        QCOMPARE(cellLabelText(table, {0, 1}, PVMyResidentialViewController::kNameTag),
                 QStringLiteral("栖木花园"));
        QCOMPARE(cellLabelText(table, {1, 1}, PVMyResidentialViewController::kNameTag),
                 QStringLiteral("竹溪苑"));
        tapRow(table, 1);
        QTRY_VERIFY(stack.top() != page);
        QCOMPARE(UserInfoHelper::share()->getSelectVillageId(), QStringLiteral("101"));
        QCOMPARE(UserInfoHelper::share()->getSelectVillageInfo().value("des").toString(),
                 QStringLiteral("栖木花园"));
        // Exactly one notification: a second would make listeners handle the same change twice.
        QCOMPARE(changed.count, 1);
    }

    // The invite picker lists 101室; it leads to an invite code for that room.
    void inviteCodeFor101() {
        Stack stack;
        auto* picker = new PVChooseVillageViewController;
        // Set before the push, so the picker knows where a chosen row leads by the time it is on
        // screen.
        picker->setToVcName(PVChooseVillageViewController::kInviteVC);
        stack.push(picker);
        QTRY_COMPARE(picker->tableView()->numberOfRowsInSection(0), 1);
        QCOMPARE(cellLabelText(picker->tableView(), {0, 0}, PVChooseVillageViewController::kDetTag),
                 QStringLiteral("一期1栋1单元101室"));
        tapRow(picker->tableView(), 0);
        auto* invite = qobject_cast<PVInviteVC*>(stack.top());
        QVERIFY(invite);
        // The test does not know which code the estate gives out, so it checks only the length,
        // then that the countdown runs and that the chosen room's id came along.
        QTRY_COMPARE(invite->shownCode().size(), 4);
        QVERIFY(invite->isCounting());
        QCOMPARE(invite->dic().value("hid").toInt(), 6001);
    }
};

NW_TEST(FamilyDemoEstateTest)
#include "FamilyDemoEstateTest.moc"
