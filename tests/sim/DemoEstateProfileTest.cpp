#include "DemoEstateClient.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace DemoEstateClient;

namespace {
Reply checkPassword(const QString& password) {
    return ask(
        [&](UserAPI::Block block) { UserAPI::checkNowPasswordWithUserId(userId(), md5(password), block); });
}

Reply phoneCode(const QString& phone) {
    return ask([&](UserAPI::Block block) { UserAPI::sendChangePhoneMsgCodeWith(phone, userId(), block); });
}

Reply changePhone(const QString& oldPhone, const QString& newPhone, const QString& code,
                  const QVariant& session, const QString& password) {
    return ask([&](UserAPI::Block block) {
        UserAPI::changPhoneNumWith(oldPhone, newPhone, code, session, md5(password), block);
    });
}
} // namespace

// The demo estate's password, phone-number and sub-account code paths, over loopback through the
// app's UserAPI. Refusals are code 300 with a message.
class DemoEstateProfileTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_fixture;
    DemoEstateServer& estate() { return m_fixture->server(); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_fixture = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        QCOMPARE(logIn(kGuestPhone, kDemoPassword).code(), 200);
    }
    void cleanup() { m_fixture.reset(); }

    // "user/check/pwd" answers whether the password is the account's; "user/update/pwd" needs the
    // current one and makes the next login take the new one only.
    void passwordCheckAndChange() {
        QCOMPARE(checkPassword(kDemoPassword).code(), 200);
        const Reply wrong = checkPassword(QStringLiteral("654321"));
        QCOMPARE(wrong.code(), 300);
        QCOMPARE(wrong.msg(), QStringLiteral("密码错误"));

        const auto change = [](const QString& old, const QString& fresh) {
            return ask(
                [&](UserAPI::Block block) { UserAPI::userChangePwdWithOld(md5(old), md5(fresh), block); });
        };
        QCOMPARE(change(QStringLiteral("654321"), QStringLiteral("abc123")).msg(),
                 QStringLiteral("密码错误"));
        QCOMPARE(change(kDemoPassword, QStringLiteral("abc123")).code(), 200);
        QCOMPARE(logIn(kGuestPhone, kDemoPassword).msg(), QStringLiteral("密码错误"));
        QCOMPARE(logIn(kGuestPhone, QStringLiteral("abc123")).code(), 200);
    }

    // The code for a new number: refused for a malformed one, the account's own and another
    // account's ("该手机号已注册", as a registration hears it); sent and logged for a free one.
    void phoneCodeRefusals_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("msg");
        QTest::newRow("malformed") << "1391234567" << 300 << "请输入正确的手机号码";
        QTest::newRow("own number") << kGuestPhone << 300 << "新手机号码与原手机号码相同";
        QTest::newRow("another account's") << kDemoPhone << 300 << "该手机号已注册";
        QTest::newRow("free") << kFreePhone << 200 << "";
    }
    void phoneCodeRefusals() {
        QFETCH(QString, phone);
        QFETCH(int, code);
        QFETCH(QString, msg);
        if (code == 200)
            QTest::ignoreMessage(QtInfoMsg,
                                 qPrintable(QStringLiteral("demo estate: SMS code 123456 sent to %1 "
                                                           "(user/update/phone/code)")
                                                .arg(phone)));
        const Reply reply = phoneCode(phone);
        QCOMPARE(reply.code(), code);
        QCOMPARE(reply.msg(), msg);
    }

    // "user/phone/update" needs the account's password and the code sent to that new number; the
    // account then logs in with the new number.
    void phoneChange() {
        const QString session = phoneCode(kFreePhone).resultMap().value("session_id").toString();
        QVERIFY(!session.isEmpty());
        QCOMPARE(
            changePhone(kGuestPhone, kFreePhone, QStringLiteral("123456"), session, QStringLiteral("000000"))
                .msg(),
            QStringLiteral("密码错误"));
        QCOMPARE(changePhone(kGuestPhone, kFreePhone, QStringLiteral("111111"), session, kDemoPassword).msg(),
                 QStringLiteral("验证码错误"));
        QCOMPARE(changePhone(kGuestPhone, QStringLiteral("13912349999"), QStringLiteral("123456"), QVariant(),
                             kDemoPassword)
                     .msg(),
                 QStringLiteral("请先获取验证码"));
        QCOMPARE(
            changePhone(kGuestPhone, kFreePhone, QStringLiteral("123456"), QVariant(), kDemoPassword).code(),
            200);
        QCOMPARE(estate().estate().accountNamed(QStringLiteral("guest"))->phone, kFreePhone);
        QCOMPARE(logIn(kFreePhone, kDemoPassword).code(), 200);
        QCOMPARE(logIn(kGuestPhone, kDemoPassword).code(), 300);
    }

    // "verify/code": a code for an account to bind a house, refused for an unknown account or
    // house, a bound house or an owner's phone that is not the account's.
    void memberCode_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("houseId");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("msg");
        QTest::newRow("the test page's ids") << "15"
                                             << "1" << 300 << "用户不存在";
        QTest::newRow("no house") << "10002"
                                  << "1" << 300 << "房间不存在";
        QTest::newRow("owner's phone elsewhere")
            << "10002"
            << "6001" << 300 << "该手机号码与物业登记的业主手机号码不一致";
        QTest::newRow("already bound") << "10001"
                                       << "6001" << 300 << "您已绑定该房间";
        QTest::newRow("free house") << "10002"
                                    << "6002" << 200 << "";
    }
    void memberCode() {
        QFETCH(QString, userId);
        QFETCH(QString, houseId);
        QFETCH(int, code);
        QFETCH(QString, msg);
        const Reply reply = ask(
            [&](UserAPI::Block block) { UserAPI::subAccountBindingGetCodeWithId(userId, houseId, block); });
        QCOMPARE(reply.code(), code);
        QCOMPARE(reply.msg(), msg);
    }
};

NW_TEST(DemoEstateProfileTest)

#include "DemoEstateProfileTest.moc"
