/*
 * Runs one bind-and-unbind round through the village management page, with a simulated estate
 * server answering the requests. The test logs in as the demo resident, taps row buttons, fills in
 * the pages they open and then compares what the page shows, what the stored bind list holds and,
 * at the end, what the server has on record. The steps build on one another: the unbinding half
 * needs the house that the binding half has just added.
 */
#include "AccountFixture.h"
#include "account/PVBindingVertify.h"
#include "account/PVUnbindVillageVC.h"
#include "account/PVVillageManagerVC.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Tag.h"
#include "sim/DemoEstateClient.h"
#include "support/TestSupport.h"

#include <memory>

using namespace AccountTest;
using VillagePage = PVVillageManagerVC;

namespace {
using DemoEstateClient::kDemoPassword;
using DemoEstateClient::kDemoPhone;

const QString kCode = QStringLiteral("123456");

// Joins a row's two labels, so 竹溪苑 and 1幢2单元201室 read as 竹溪苑1幢2单元201室. A row whose cell or labels
// can't be found gives "(no row)", so a half-built table fails the comparison instead of
// dereferencing a null label.
QStringList houses(VillagePage* page, int section) {
    QStringList texts;
    TableView* table = page->villageTableView();
    for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
        TableViewCell* cell = table->cellForRowAtIndexPath({section, row});
        auto* des =
            cell ? qobject_cast<QLabel*>(Tag::find(cell->contentView(), VillagePage::kDesTag)) : nullptr;
        auto* det =
            cell ? qobject_cast<QLabel*>(Tag::find(cell->contentView(), VillagePage::kDetTag)) : nullptr;
        texts.append(des && det ? des->text() + det->text() : QStringLiteral("(no row)"));
    }
    return texts;
}

// A missing cell fails the test but returns only from this helper. The caller's check that the
// expected page is on top is what ends the test function itself.
void tapRowButton(VillagePage* page, const IndexPath& indexPath) {
    TableViewCell* cell = page->villageTableView()->cellForRowAtIndexPath(indexPath);
    QVERIFY(cell);
    tap(qobject_cast<QPushButton*>(Tag::find(cell->contentView(), VillagePage::kButtonTag)));
}
} // namespace

// The demo resident's houses on the village management page, end to end against the demo estate:
// the waiting 201室 of 竹溪苑 bound by SMS code, then unbound again from the same page.
class VillageDemoEstateTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_base;

private Q_SLOTS:
    // The server fixture has to stand before the login request goes out. A login that doesn't
    // answer 200 returns from here as a failure, and Qt Test then skips the test function.
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        QCOMPARE(DemoEstateClient::logIn(kDemoPhone, kDemoPassword).code(), 200);
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
    }
    void cleanup() { m_base.reset(); }

    void bindTheWaitingHouseAndUnbindIt() {
        Stack stack;
        auto* page = stack.push(new VillagePage);
        // The lists load after the push, so this comparison polls. The bound section can be
        // compared once right after it, because one reply fills both sections.
        QTRY_COMPARE(houses(page, VillagePage::kWaiting), QStringList{QStringLiteral("竹溪苑1幢2单元201室")});
        QCOMPARE(houses(page, VillagePage::kBound), QStringList{QStringLiteral("栖木花园一期1栋1单元101室")});

        // Binding: the code to the phone the office has on record for 201室.
        tapRowButton(page, {VillagePage::kWaiting, 0});
        auto* bind = qobject_cast<PVBindingVertify*>(stack.top());
        QVERIFY(bind);
        field(bind->view(), "phoneNumTf")->setText(kDemoPhone);
        tap(button(bind->view(), "sendMsgBtn"));
        // The session id stays empty until the code request has been answered, so the code is
        // entered and sent only after that.
        QTRY_VERIFY(!bind->sessionId().isEmpty());
        field(bind->view(), "vertifyCodeTf")->setText(kCode);
        tap(button(bind->view(), "bindBtn"));
        QTRY_COMPARE(alertMessage(), QStringLiteral("恭喜你已成功绑定该房间"));
        alert()->pressButton(QStringLiteral("确定"));
        QTRY_COMPARE(stack.top(), page);
        QTRY_COMPARE(houses(page, VillagePage::kBound),
                     (QStringList{QStringLiteral("栖木花园一期1栋1单元101室"),
                                  QStringLiteral("竹溪苑1幢2单元201室")}));
        QVERIFY(houses(page, VillagePage::kWaiting).isEmpty());
        QTRY_COMPARE(DemoEstateClient::houseIds(UserInfoHelper::share()->getBindInfo()),
                     (QStringList{QStringLiteral("6001"), QStringLiteral("6031")}));

        // Unbinding it again: the code goes to the account's own phone.
        tapRowButton(page, {VillagePage::kBound, 1});
        auto* unbind = qobject_cast<PVUnbindVillageVC*>(stack.top());
        QVERIFY(unbind);
        QCOMPARE(label(unbind->view(), "secondLabel")->text(), QStringLiteral("1幢2单元201室"));
        tap(button(unbind->view(), "sendMsgBtn"));
        QTRY_VERIFY(!unbind->sessionId().isEmpty());
        field(unbind->view(), "verifyTextField")->setText(kCode);
        tap(button(unbind->view(), "unbindBtn"));
        QTRY_COMPARE(stack.top(), page);
        QTRY_COMPARE(houses(page, VillagePage::kBound),
                     QStringList{QStringLiteral("栖木花园一期1栋1单元101室")});
        QTRY_COMPARE(DemoEstateClient::houseIds(UserInfoHelper::share()->getBindInfo()),
                     QStringList{QStringLiteral("6001")});
        // Asks the server itself about house 6031: the page and the stored list could agree with
        // each other while the server still held the binding.
        QVERIFY(!m_base->server().estate().isBound(10001, 6031));
    }
};

NW_TEST(VillageDemoEstateTest)
#include "VillageDemoEstateTest.moc"
