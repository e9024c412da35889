/*
 * Sends logins and registrations through UserAPI to a simulated base server and checks whether the
 * answer reaches the caller as a reply or as an error. Each row prepares the server's answer
 * first, then sends, waits for the callback and compares what it got with the lines logged
 * meanwhile. One test varies the user named in the result; the other varies the code and the kind
 * of result. The fixture is rebuilt for each row, so the request count belongs to that row alone.
 */
#include "NetTestSupport.h"
#include "net/ReplyEnvelope.h"
#include "net/RequestRule.h"
#include "net/UserAPI.h"
#include "sim/estate/BaseServerSim.h"
#include "support/LogCapture.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {
// Shared by every login and registration here, so rows differ in the account sent and the user
// answered, not in the password.
const QString kSentPasswordHash = QStringLiteral("e14fcd72fc01736928c70c08a0328de5");

// The token follows from the id, for example "t-10001" for id "10001". The explicit QString
// matters where Qt's string builder is switched on: there + yields a helper type instead of a
// QString.
QVariantMap answeredUser(const QString& id, const QString& username, const QString& phone) {
    return {
        {"id", id}, {"username", username}, {"phone", phone}, {"token", QString(QStringLiteral("t-") + id)}};
}

using SendLoginOrRegistration = std::function<void(UserAPI::Block)>;
} // namespace

// Lets the send function travel through a QTest data column as a QVariant. The macro specialises a
// Qt template and so has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(SendLoginOrRegistration)

// The login and the registration name the account they are for in their own fields: an answer for
// another account is a wrong answer. The request layer hands it to the caller as a failure, with a
// line in the log; an answer for the account sent, and every refusal, reach the caller as they came.
class AccountSentAnswerTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    // Usable only between init() and cleanup(), as it dereferences the fixture.
    BaseServerSim& base() { return m_base->server(); }

private Q_SLOTS:
    // QTest calls this before each data row, not just once for each test function, so no row sees
    // the requests or payloads of another.
    void init() {
        TestSupport::freshState();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
    }
    void cleanup() { m_base.reset(); }

    void answerIsForTheAccountSent_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<SendLoginOrRegistration>("send");
        QTest::addColumn<QVariant>("answeredUser"); // invalid: "result" holds no "user"
        QTest::addColumn<bool>("kept");
        const SendLoginOrRegistration byPhone = [](UserAPI::Block block) {
            UserAPI::loginNewWithPhone("13800000001", kSentPasswordHash, "dev-1", std::move(block));
        };
        const SendLoginOrRegistration byName = [](UserAPI::Block block) {
            UserAPI::loginNewWithUserName("demo", kSentPasswordHash, "dev-1", std::move(block));
        };
        const SendLoginOrRegistration registration = [](UserAPI::Block block) {
            UserAPI::registerUserWith("u1", kSentPasswordHash, "13800000077", "123456", "s-1", "0", "dev-1",
                                      std::move(block));
        };
        const QString login = QStringLiteral("user/login");
        const QString reg = QStringLiteral("user/register");
        const QVariant demo = answeredUser("10001", "demo", "13800000001");
        const QVariant guest = answeredUser("10002", "guest", "13800000002");
        QTest::newRow("login by phone, the account's") << login << byPhone << demo << true;
        QTest::newRow("login by phone, another's") << login << byPhone << guest << false;
        QTest::newRow("login by name, the account's") << login << byName << demo << true;
        QTest::newRow("login by name, another's") << login << byName << guest << false;
        // The phone is the one the by-phone login sends for the same account, yet this login went
        // by name. The answer is judged by the field that was sent, so a fitting phone does not
        // help.
        QTest::newRow("login by name, its phone only")
            << login << byName << QVariant(answeredUser("10001", "", "13800000001")) << false;
        // A user is present but has neither phone nor username to compare, so it counts as a wrong
        // answer. This differs from the next row, where the result has no user at all and the
        // answer passes.
        QTest::newRow("login, a user of no account")
            << login << byPhone << QVariant(QVariantMap{{"id", "10001"}}) << false;
        // An answer that names no user is the page's to read, as any result it cannot use.
        QTest::newRow("login, no user") << login << byPhone << QVariant() << true;
        // Both the username and the phone equal those the registration lambda sends.
        QTest::newRow("registration, the account's")
            << reg << registration << QVariant(answeredUser("10077", "u1", "13800000077")) << true;
        QTest::newRow("registration, another's") << reg << registration << guest << false;
    }
    void answerIsForTheAccountSent() {
        QFETCH(QString, path);
        QFETCH(SendLoginOrRegistration, send);
        QFETCH(QVariant, answeredUser);
        QFETCH(bool, kept);
        // The "bind" entry keeps the result from being an empty map in the row without a user, so
        // the comparison of the whole result below still has something to find.
        QVariantMap result{{"bind", QVariantList{}}};
        if (answeredUser.isValid()) result.insert("user", answeredUser);
        base().setPayload(path, result);

        // Has to exist before the request is sent, so that it catches the line logged while the
        // answer is handled.
        LogCapture log;
        CallbackRecord answer;
        send(answer.block());
        QTRY_COMPARE(answer.calls, 1);
        const QStringList refusals = log.lines().filter(QString::fromLatin1(RequestRule::kOtherAccount));
        if (kept) {
            QVERIFY2(!answer.error, qPrintable(answer.error.description()));
            QCOMPARE(answer.reply.toMap().value("result").toMap(), result);
            QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join(u'\n')));
        } else {
            QCOMPARE(answer.error.kind(), HttpError::Kind::BadReply);
            // The answered user must not come along with the error: a caller that overlooked the
            // error would otherwise hold another account's token.
            QVERIFY(!answer.reply.isValid());
            QCOMPARE(refusals.size(), 1);
            // The log line has to name the path, since logins and registrations share the same
            // marker text.
            QVERIFY2(refusals.first().contains(path), qPrintable(refusals.first()));
        }
        // A wrong answer must not make the layer send the login or registration a second time.
        QCOMPARE(base().requestsTo(path).size(), 1);
    }

    // A refusal, or a success without a result to keep, is the caller's to read as it came.
    void refusalsPassAsTheyCame_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("refused") << 300 << QVariant();
        QTest::newRow("taken over") << 400 << QVariant();
        // The result is text, not a map, so there is no user to compare and the answer passes.
        QTest::newRow("a result of another kind") << 200 << QVariant(QStringLiteral("ok"));
    }
    void refusalsPassAsTheyCame() {
        QFETCH(int, code);
        QFETCH(QVariant, result);
        // A success carries a result and a refusal carries a message, so the code picks which kind
        // of answer the server gives.
        if (code == 200)
            base().setPayload(QStringLiteral("user/login"), result);
        else
            base().setMessage(QStringLiteral("user/login"), code, QStringLiteral("密码错误"));
        LogCapture log;
        CallbackRecord answer;
        UserAPI::loginNewWithPhone("13800000001", kSentPasswordHash, "dev-1", answer.block());
        QTRY_COMPARE(answer.calls, 1);
        // A refusal is no error at this level: with 300 or 400 the error stays unset and the code
        // is read from the reply.
        QVERIFY(!answer.error);
        QCOMPARE(ReplyEnvelope::code(answer.reply), code);
        QVERIFY(log.lines().filter(QString::fromLatin1(RequestRule::kOtherAccount)).isEmpty());
    }
};

NW_TEST(AccountSentAnswerTest)

#include "AccountSentAnswerTest.moc"
