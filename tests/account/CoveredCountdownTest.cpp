#include "CoverAndReturn.h"
#include "PageFixture.h"
#include "account/ChangePhoneNumberVC.h"
#include "account/PVBindingVertify.h"
#include "account/PVForgetPassWd.h"
#include "account/PVInviteVC.h"
#include "account/SmsCountdown.h"
#include "platform/foundation/Clock.h"

#include <memory>

using namespace AccountTest;
using TestSupport::Road;

namespace {
enum class Page { BindWaitingHouse, Invite, ForgottenPassword, ChangePhone };

// The page on screen, its code asked for; answers the button that shows the wait.
QPushButton* openWithCodeAsked(Stack& stack, Page kind, BaseServerSim& base) {
    switch (kind) {
    case Page::BindWaitingHouse: {
        base.setPayload("user/bind/verify", QVariantMap{{"session_id", "sms-3"}});
        auto* page = new PVBindingVertify;
        page->setHouseDic({{"hid", 6031}, {"vid", 102}, {"des", "竹溪苑"}, {"det", "1幢2单元201室"}});
        stack.push(page);
        field(page->view(), "phoneNumTf")->setText(QStringLiteral("13800000001"));
        return button(page->view(), "sendMsgBtn");
    }
    case Page::Invite: {
        base.setPayload("invite/code", QVariantMap{{"code", "AB3D"}, {"sec", 300}});
        auto* page = new PVInviteVC;
        page->setDic({{"hid", 6001}, {"des", "栖木花园"}});
        stack.push(page);
        return page->creatInviteCodeBtn(); // asked for as the page loads
    }
    case Page::ForgottenPassword: {
        base.setPayload(kVerifyPath, QVariantMap{{"session_id", "s-7"}});
        auto* page = new PVForgetPassWd;
        stack.push(page);
        field(page->view(), "phoneTfd")->setText(QStringLiteral("13800000001"));
        return button(page->view(), "sendMsgBtn");
    }
    case Page::ChangePhone: {
        base.setPayload("user/update/phone/code", QVariantMap{{"session_id", "s-3"}});
        auto* page = new ChangePhoneNumberVC;
        stack.push(page);
        field(page->view(), "phoneNumTfd")->setText(QStringLiteral("13912345678"));
        return button(page->view(), "sendMsgBtn");
    }
    }
    return nullptr;
}
} // namespace

Q_DECLARE_METATYPE(Page)

// A countdown stopped while another page covers its page goes on with the time left when the page
// shows again, whichever road led back, or has ended then (its button usable, its title back).
class CoveredCountdownTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<PageFixture> m_f;

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<PageFixture>();
        // A second a second: the page is covered and back long before a tick is due, so the time
        // away is the clock's alone.
        Timer::setRate(1);
        Clock::setNow(QDateTime(QDate(2024, 3, 14), QTime(8, 0)));
        logInAs(QStringLiteral("10001"));
        UserInfoHelper::share()->changeUserInfoWithObject(QStringLiteral("13800000001"),
                                                          QStringLiteral("phone"));
    }
    void cleanup() {
        m_f.reset();
        Clock::reset();
    }

    void comesBackWithTheTimeLeft_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<Road>("road");
        QTest::addColumn<int>("awaySeconds");
        QTest::addColumn<int>("clockSet");  // seconds the wall clock is set by meanwhile
        QTest::addColumn<QString>("title"); // the button's title once back
        QTest::addColumn<bool>("enabled");
        QTest::newRow("waiting house, back button, 30 s")
            << Page::BindWaitingHouse << Road::BackButton << 30 << 0 << "60秒后可重发" << false;
        QTest::newRow("waiting house, drag, 100 s")
            << Page::BindWaitingHouse << Road::Drag << 100 << 0 << "获取验证码" << true;
        QTest::newRow("invite code, drag, 30 s") << Page::Invite << Road::Drag << 30 << 0 << "270s" << false;
        QTest::newRow("invite code, back button, 400 s: expired")
            << Page::Invite << Road::BackButton << 400 << 0 << "重新加载" << true;
        QTest::newRow("forgotten password, back button, 30 s")
            << Page::ForgottenPassword << Road::BackButton << 30 << 0 << "60秒后可重发" << false;
        QTest::newRow("phone change, drag, 45 s")
            << Page::ChangePhone << Road::Drag << 45 << 0 << "45秒后可重发" << false;
        // The time away is the time that passed, whatever the wall clock was set to meanwhile.
        QTest::newRow("forgotten password, 30 s, clock set back an hour")
            << Page::ForgottenPassword << Road::BackButton << 30 << -3600 << "60秒后可重发" << false;
        QTest::newRow("phone change, 45 s, clock set on a day")
            << Page::ChangePhone << Road::Drag << 45 << 86400 << "45秒后可重发" << false;
        QTest::newRow("invite code, 30 s, clock set on an hour")
            << Page::Invite << Road::BackButton << 30 << 3600 << "270s" << false;
        QTest::newRow("waiting house, 100 s, clock set back 10 min")
            << Page::BindWaitingHouse << Road::Drag << 100 << -600 << "获取验证码" << true;
    }
    void comesBackWithTheTimeLeft() {
        QFETCH(Page, page);
        QFETCH(Road, road);
        QFETCH(int, awaySeconds);
        QFETCH(int, clockSet);
        QFETCH(QString, title);
        QFETCH(bool, enabled);
        Stack stack;
        stack.nav->awakeFromNib(); // the drag back on, as the storyboard's stacks have it
        QPushButton* wait = openWithCodeAsked(stack, page, m_f->base());
        QVERIFY(wait);
        ViewController* shown = stack.top();
        QVERIFY(CoverTest::appeared(shown));
        if (page != Page::Invite) tap(wait);
        QTRY_VERIFY(!wait->isEnabled() && !wait->text().isEmpty());
        const QString before = wait->text();

        QVERIFY(CoverTest::cover(stack.nav));
        Clock::advance(awaySeconds);
        Clock::setNow(Clock::now().addSecs(clockSet));
        QVERIFY(TestSupport::comeBack(stack.nav, road));
        QCOMPARE(stack.top(), shown);
        QVERIFY2(before.startsWith(QStringLiteral("90")) || before == QStringLiteral("300s"),
                 qPrintable(before));
        QCOMPARE(wait->text(), title);
        QCOMPARE(wait->isEnabled(), enabled);
        // Counting on while time is left, stopped for good once it has ended.
        auto* invite = qobject_cast<PVInviteVC*>(shown);
        QCOMPARE(invite ? invite->isCounting() : shown->findChild<SmsCountdown*>()->isRunning(), !enabled);
    }
};

NW_TEST(CoveredCountdownTest)
#include "CoveredCountdownTest.moc"
