/*
 * Sends the simulated estate server the same UserAPI calls the app makes and compares the replies
 * with fixed texts or with the server's own estate() data. A reply carries code 200 on success,
 * 300 with a message on a refusal, and 400 once another device has taken the session over. State
 * builds up inside a test: a login opens a session, and a code request must come before the
 * registration or password reset that uses the code. The fixture is rebuilt around each test, so
 * no account, session or code reaches the next one.
 */
#include "DemoEstateClient.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

using namespace DemoEstateClient;
using Level = DemoEstate::Level;

namespace {
// Keeps the order of the reply, so comparing the result with a fixed list checks the order of the
// villages as well as which ones came back. A record without "id" adds an empty string instead of
// being skipped, so it shows up in the comparison.
QStringList villageIds(const QVariantList& records) {
    QStringList ids;
    for (const QVariant& record : records)
        ids.append(record.toMap().value(QStringLiteral("id")).toString());
    return ids;
}

// The SMS code line of the log for this phone.
void expectCodeLogged(const QString& phone, const QString& path) {
    // QTest matches this text in full, so the path has to be the one the server logs, for example
    // user/verify. Call this before the request that sends the code.
    QTest::ignoreMessage(
        QtInfoMsg,
        qPrintable(QStringLiteral("demo estate: SMS code 123456 sent to %1 (%2)").arg(phone, path)));
}
} // namespace

// The demo estate's accounts, SMS codes and villages, over loopback through the app's UserAPI.
class DemoEstateAccountTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before each data row too, so a row that logs in or registers cannot
    // influence the row after it.
    void init() {
        TestSupport::freshState();
        m_fixture = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        m_server = &m_fixture->server();
    }
    // Runs after a failed check as well, so the server is gone before the next init() builds
    // another.
    void cleanup() { m_fixture.reset(); }

    // The code column decides how far a row goes: 200 rows compare the whole reply with the stored
    // account, the others stop once the message and the missing session are checked.
    void logInReplies_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("msg");
        // One account can be reached by phone or by user name, so the first two rows must both
        // succeed.
        QTest::newRow("phone") << kDemoPhone << kDemoPassword << 200 << "";
        QTest::newRow("user name") << "demo" << kDemoPassword << 200 << "";
        QTest::newRow("account without house") << "guest" << kDemoPassword << 200 << "";
        QTest::newRow("wrong password") << kDemoPhone << "654321" << 300 << "密码错误";
        QTest::newRow("empty password") << "demo"
                                        << "" << 300 << "请输入账号和密码";
        QTest::newRow("unknown phone") << "13800009999" << kDemoPassword << 300 << "该账号不存在";
        QTest::newRow("unknown user name") << "nobody" << kDemoPassword << 300 << "该账号不存在";
        // User names are matched by case: "demo" logs in, "DEMO" counts as an unknown account.
        QTest::newRow("user name in other case") << "DEMO" << kDemoPassword << 300 << "该账号不存在";
    }
    void logInReplies() {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(int, code);
        QFETCH(QString, msg);
        // The row without a password bypasses logIn() and hands UserAPI a null string itself, so
        // the refusal concerns a password that was never entered.
        const Reply reply = password.isEmpty() ? ask([&](UserAPI::Block block) {
            UserAPI::loginNewWithUserName(account, QString(), QStringLiteral("dev-1"), block);
        })
                                               : logIn(account, password);
        QVERIFY(reply.answered);
        QCOMPARE(reply.code(), code);
        QCOMPARE(reply.msg(), msg);
        // A refused login must not open a session. Returning here also limits the accountNamed()
        // lookup below, whose result is dereferenced at once, to accounts the server has just
        // accepted.
        if (code != 200) {
            QVERIFY(m_server->sessions().isEmpty());
            return;
        }
        // "user" as the app stores it, "bind" the account's houses with their binding ids.
        const DemoEstate::Account stored = *m_server->estate().accountNamed(account);
        const QVariantMap user = reply.resultMap().value("user").toMap();
        QCOMPARE(user.value("id").toLongLong(), stored.id);
        QCOMPARE(user.value("username").toString(), stored.username);
        QCOMPARE(user.value("phone").toString(), stored.phone);
        QCOMPARE(user.value("sex").toString(), stored.sex);
        QCOMPARE(user.value("alias").toString(), stored.alias);
        QVERIFY(user.contains("head"));
        QCOMPARE(user.value("token").toString().size(), 32);
        const QVariantList bind = reply.resultMap().value("bind").toList();
        // Without this the loop below would pass on an empty "bind" list. For the account without
        // a house both sizes are 0 and the loop does not run.
        QCOMPARE(bind.size(), m_server->estate().bindingsOf(stored.id).size());
        for (const QVariant& house : bind) {
            const QVariantMap record = house.toMap();
            // The binding id belongs to the binding and not to the house, so houseRecord() does
            // not supply it. It is copied over from the reply, which means its value is not
            // checked here.
            QVariantMap expected = m_server->estate().houseRecord(record.value("hid").toLongLong());
            expected.insert("bid", record.value("bid"));
            // Comparing as JSON evens out the variant types: a number counts as the same whether a
            // map holds it as an int, a qint64 or a double.
            QCOMPARE(QJsonValue::fromVariant(record), QJsonValue::fromVariant(expected));
        }
        // The session holds the device id the login sent.
        QCOMPARE(m_server->sessions().size(), 1);
        QCOMPARE(m_server->sessions().first().imei, QStringLiteral("dev-1"));
        // The token handed to the client must be the one the session is kept under, not just any
        // string of 32 characters.
        QCOMPARE(m_server->sessions().first().token, user.value("token").toString());
        QCOMPARE(m_server->sessions().first().uid, stored.id);
    }

    // A later login of the account on another device ends the first one's session: its requests
    // get code 400; the new device's are served.
    void loginElsewhereTakesTheSessionOver() {
        QCOMPARE(logIn(kDemoPhone, kDemoPassword, QStringLiteral("phone-a")).code(), 200);
        QCOMPARE(ask([](UserAPI::Block b) { UserAPI::getUserBindingMessageWithUserId({}, {}, b); }).code(),
                 200);
        // Using the user name this time, after the phone number above, shows that the take-over
        // goes by account and not by the text typed.
        QCOMPARE(logIn(QStringLiteral("demo"), kDemoPassword, QStringLiteral("phone-b")).code(), 200);
        // One process plays both devices. Putting phone-a back under UserImei makes the next
        // request go out as the device that logged in first.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("phone-a"),
                                                        UserDefaultsKeys::UserImei);
        const Reply old = ask([](UserAPI::Block b) { UserAPI::getUserBindingMessageWithUserId({}, {}, b); });
        QCOMPARE(old.code(), 400);
        QCOMPARE(old.msg(), QStringLiteral("您的账号已在其他地方登录"));
        // Changing the device id back is enough, with no new login: the refused request from
        // phone-a did not harm the session of phone-b.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("phone-b"),
                                                        UserDefaultsKeys::UserImei);
        QCOMPARE(ask([](UserAPI::Block b) { UserAPI::getUserBindingMessageWithUserId({}, {}, b); }).code(),
                 200);
        // Another account's login changes nothing for this one.
        QCOMPARE(logIn(QStringLiteral("guest"), kDemoPassword, QStringLiteral("phone-c")).code(), 200);
        // A session taken over stays in the list with current set to false. Three logins therefore
        // give three entries: phone-a at 0 (ended), phone-b at 1 (current) and phone-c at 2.
        QCOMPARE(m_server->sessions().size(), 3);
        QCOMPARE(m_server->sessions().at(1).current, true);
        QCOMPARE(m_server->sessions().at(0).current, false);
    }

    // The refusals come before the success on purpose: a wrong code and a wrong session id must
    // both leave the code usable, because the same code registers the account afterwards.
    void registration() {
        // No code asked for yet.
        const auto registerWith = [](const QString& phone, const QString& code, const QVariant& session) {
            return ask([&](UserAPI::Block block) {
                // The API takes the md5 of the password, while the logins at the end pass the
                // plain abc123 to logIn().
                UserAPI::registerUserWith(QStringLiteral("a1234567890"), md5(QStringLiteral("abc123")), phone,
                                          code, session, QStringLiteral("1"), QStringLiteral("new-dev"),
                                          block);
            });
        };
        Reply reply = registerWith(kFreePhone, QStringLiteral("123456"), QVariant());
        QCOMPARE(reply.code(), 300);
        QCOMPARE(reply.msg(), QStringLiteral("请先获取验证码"));

        // A code for a new account: refused for a registered phone, logged for a new one.
        reply = ask([](UserAPI::Block b) { UserAPI::sendMsgCodeWith(kDemoPhone, QStringLiteral("0"), b); });
        QCOMPARE(reply.code(), 300);
        QCOMPARE(reply.msg(), QStringLiteral("该手机号已注册"));
        // Announced only after the refused request and just before the one that sends a code.
        // QTest fails the test if an announced message never arrives.
        expectCodeLogged(kFreePhone, QStringLiteral("user/verify"));
        reply = ask([](UserAPI::Block b) { UserAPI::sendMsgCodeWith(kFreePhone, QStringLiteral("0"), b); });
        QCOMPARE(reply.code(), 200);
        // Ties the later registration to this code request; the server checks it together with the
        // code.
        const QString session = reply.resultMap().value("session_id").toString();
        QVERIFY(!session.isEmpty());

        reply = registerWith(kFreePhone, QStringLiteral("000000"), session);
        QCOMPARE(reply.msg(), QStringLiteral("验证码错误"));
        // The code is right but the session id is unknown, which has its own message, so the app
        // can tell a mistyped code from a lapsed one.
        reply = registerWith(kFreePhone, QStringLiteral("123456"), QStringLiteral("sms-999"));
        QCOMPARE(reply.msg(), QStringLiteral("验证码已失效，请重新获取"));
        reply = registerWith(kFreePhone, QStringLiteral("123456"), session);
        QCOMPARE(reply.code(), 200);
        const QVariantMap user = reply.resultMap().value("user").toMap();
        QCOMPARE(user.value("phone").toString(), kFreePhone);
        QCOMPARE(user.value("username").toString(), QStringLiteral("a1234567890"));
        QCOMPARE(user.value("sex").toString(), QStringLiteral("1"));
        QVERIFY(!user.value("token").toString().isEmpty());
        // A new account starts without houses, and the list is compared as empty, the same shape a
        // login returns.
        QCOMPARE(reply.resultMap().value("bind").toList(), QVariantList());

        // The phone is taken now; the new account logs in by phone and by its user name.
        QCOMPARE(registerWith(kFreePhone, QStringLiteral("123456"), session).msg(),
                 QStringLiteral("该手机号已注册"));
        QCOMPARE(logIn(kFreePhone, QStringLiteral("abc123")).code(), 200);
        QCOMPARE(logIn(QStringLiteral("a1234567890"), QStringLiteral("abc123")).code(), 200);
        // Getting "wrong password" rather than "unknown account" shows that the phone is
        // registered and that only the password chosen at registration opens it.
        QCOMPARE(logIn(kFreePhone, kDemoPassword).msg(), QStringLiteral("密码错误"));
    }

    void registrationRefusals_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("msg");
        // Ten digits, one fewer than in a number such as 13800009999.
        QTest::newRow("short phone") << "1391234567"
                                     << "a1"
                                     << "请输入正确的手机号码";
        QTest::newRow("registered phone") << kDemoPhone << "a1"
                                          << "该手机号已注册";
        // The phone is free in this row, so only the user name can cause the refusal.
        QTest::newRow("user name taken") << kFreePhone << "guest"
                                         << "该用户名已被使用";
    }
    void registrationRefusals() {
        QFETCH(QString, phone);
        QFETCH(QString, userName);
        QFETCH(QString, msg);
        // No code has been requested here, yet the rows expect messages about the phone or the
        // user name. Those checks must therefore come before the one for the code, which would
        // answer 请先获取验证码 as in registration().
        const Reply reply = ask([&](UserAPI::Block block) {
            UserAPI::registerUserWith(userName, md5(kDemoPassword), phone, QStringLiteral("123456"),
                                      QStringLiteral("sms-1"), QStringLiteral("0"), QStringLiteral("dev"),
                                      block);
        });
        QCOMPARE(reply.code(), 300);
        QCOMPARE(reply.msg(), msg);
        // The estate starts with three accounts, and a refused registration must not add a fourth.
        QCOMPARE(m_server->estate().accounts().size(), 3);
    }

    void forgottenPassword() {
        // "-1" asks for a code to reset a password and is the reverse of "0" in registration():
        // here an unregistered phone is refused and a registered one is served.
        Reply reply =
            ask([](UserAPI::Block b) { UserAPI::sendMsgCodeWith(kFreePhone, QStringLiteral("-1"), b); });
        QCOMPARE(reply.msg(), QStringLiteral("该手机号尚未注册"));
        expectCodeLogged(kDemoPhone, QStringLiteral("user/verify"));
        reply = ask([](UserAPI::Block b) { UserAPI::sendMsgCodeWith(kDemoPhone, QStringLiteral("-1"), b); });
        QCOMPARE(reply.code(), 200);
        const QString session = reply.resultMap().value("session_id").toString();
        // Always resets the demo account to the same new password, so the calls below differ only
        // in code and session id.
        const auto reset = [](const QString& code, const QVariant& sessionId) {
            return ask([&](UserAPI::Block b) {
                UserAPI::forgetPwdUpdateWithPhoneNume(kDemoPhone, code, md5(QStringLiteral("new999")),
                                                      sessionId, b);
            });
        };
        // A wrong code must not use up the request, since the right code is accepted straight
        // afterwards.
        QCOMPARE(reset(QStringLiteral("111111"), session).msg(), QStringLiteral("验证码错误"));
        // A code asked for earlier serves without its session id.
        QCOMPARE(reset(QStringLiteral("123456"), QVariant()).code(), 200);
        // Used up: the next reset needs a new code.
        QCOMPARE(reset(QStringLiteral("123456"), session).msg(), QStringLiteral("请先获取验证码"));
        // Both halves matter: the old password has to stop working, and the new one has to work.
        QCOMPARE(logIn(kDemoPhone, kDemoPassword).msg(), QStringLiteral("密码错误"));
        QCOMPARE(logIn(kDemoPhone, QStringLiteral("new999")).code(), 200);
    }

    // The radii sort the villages by distance from the estate's position: 101 lies within 0.8 km,
    // 102 beyond that but within 3 km, and 103 beyond 3 km but within 20 km.
    void nearbyVillages_data() {
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("3 km, as the picker asks") << "3" << QStringList{"101", "102"};
        QTest::newRow("20 km") << "20" << QStringList{"101", "102", "103"};
        QTest::newRow("0.8 km") << "0.8" << QStringList{"101"};
        QTest::newRow("no radius: 3 km") << "" << QStringList{"101", "102"};
    }
    void nearbyVillages() {
        QFETCH(QString, radius);
        QFETCH(QStringList, ids);
        const DemoEstate& estate = m_server->estate();
        // The empty row means that no radius is given at all, so an invalid QVariant is passed
        // instead of an empty string, and the server falls back to 3 km.
        const QVariant given = radius.isEmpty() ? QVariant() : QVariant(radius);
        const Reply reply = ask([&](UserAPI::Block b) {
            // "%f" keeps six decimals, a step of about 0.1 m in latitude, so rounding cannot move
            // a village across one of the tested radii.
            UserAPI::getVillageInformationWithLongitude(QString::asprintf("%f", estate.longitude()),
                                                        QString::asprintf("%f", estate.latitude()), given, b);
        });
        QCOMPARE(reply.code(), 200);
        QCOMPARE(villageIds(reply.resultList()), ids);
        // first() needs a non-empty list. The comparison above ensures that, because every row
        // expects at least village 101.
        const QVariantMap first = reply.resultList().first().toMap();
        const DemoEstate::Village village = *estate.village(first.value("id").toLongLong());
        // Whole maps are compared, so an extra key fails as surely as a missing one. The outer
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(first, (QVariantMap{{"id", first.value("id")},
                                     {"des", village.des},
                                     {"pos", village.pos},
                                     {"lat", village.lat},
                                     {"lng", village.lng}}));
    }

    void nearbyWithoutPositionIsRefused() {
        // Latitude and radius are valid, so the refusal can only come from the longitude, which is
        // not a number.
        const Reply reply = ask([](UserAPI::Block b) {
            UserAPI::getVillageInformationWithLongitude(QStringLiteral("east"), QStringLiteral("30.2"),
                                                        QStringLiteral("3"), b);
        });
        QCOMPARE(reply.code(), 300);
        QCOMPARE(reply.msg(), QStringLiteral("定位信息有误"));
    }

    void searchByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("part of a name") << "花园" << QStringList{"101"};
        // The name arrives percent-escaped and has to be unescaped before it is matched.
        QTest::newRow("escaped, as typed into the app") << "%E7%AB%B9%E6%BA%AA" << QStringList{"102"};
        QTest::newRow("empty: every village") << "" << QStringList{"101", "102", "103"};
        // Finding nothing is a success with an empty list, not a refusal: the test expects code
        // 200 for this row too.
        QTest::newRow("no such village") << "无此小区" << QStringList{};
    }
    void searchByName() {
        QFETCH(QString, name);
        QFETCH(QStringList, ids);
        const Reply reply = ask([&](UserAPI::Block b) { UserAPI::searchPlotWithName(name, b); });
        QCOMPARE(reply.code(), 200);
        QCOMPARE(villageIds(reply.resultList()), ids);
    }

    // Walks a village's structure as the bind page does, always into the first entry: the levels
    // the replies name, and every house of the estate's village reached.
    void structureWalk_data() {
        QTest::addColumn<qint64>("village");
        QTest::addColumn<QList<int>>("levels");
        // The list holds the "type" of each reply, so it leaves out the level of the village
        // itself. A village without phases goes straight to 3.
        QTest::newRow("with phases") << qint64(101) << QList<int>{2, 3, 4, 5, 6};
        QTest::newRow("without phases") << qint64(102) << QList<int>{3, 4, 5, 6};
    }
    void structureWalk() {
        QFETCH(qint64, village);
        QFETCH(QList<int>, levels);
        QList<int> seen;
        QString pid = QString::number(village);
        int type = 1;
        QVariantList entries;
        // Type 5 is the last request, and its entries are the houses, level 6. For village 102 the
        // requests go out with types 1, 3, 4 and 5 and the replies name 3, 4, 5 and 6.
        while (type <= 5) {
            const Reply reply =
                ask([&](UserAPI::Block b) { UserAPI::getPlotMessageWithId(pid, QString::number(type), b); });
            QCOMPARE(reply.code(), 200);
            const int childType = reply.resultMap().value("type").toInt();
            seen.append(childType);
            entries = reply.resultMap().value("result").toList();
            // Has to hold before first() is called below, and a level without entries would break
            // the walk anyway.
            QVERIFY(!entries.isEmpty());
            for (const QVariant& entry : entries) {
                QVERIFY(entry.toMap().value("id").toLongLong() > 0);
                QVERIFY(!entry.toMap().value("des").toString().isEmpty());
            }
            // The id and the type must move on together, because the server looks an id up at the
            // level the type names.
            pid = entries.first().toMap().value("id").toString();
            type = childType; // the level of the entry chosen is the "type" of the next request
        }
        QCOMPARE(seen, levels);
        // The last list holds houses of that village.
        const std::optional<DemoEstate::Node> house =
            m_server->estate().node(Level::House, entries.first().toMap().value("id").toLongLong());
        // Checked before the -> below, and proof that the last id chosen really is a house to the
        // estate.
        QVERIFY(house);
        QCOMPARE(house->villageId, village);
    }

    void structureRefusals_data() {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("msg");
        QTest::newRow("unknown village") << "999"
                                         << "1"
                                         << "小区不存在";
        // An id that exists is still refused when the type names another level: 201 is a phase,
        // but 3 asks for a building.
        QTest::newRow("phase id as a building") << "201"
                                                << "3"
                                                << "没有找到对应的楼栋信息";
        // Houses are the lowest level, so asking for what lies below one is refused.
        QTest::newRow("house level") << "6001"
                                     << "6"
                                     << "没有找到对应的楼栋信息";
        QTest::newRow("no type") << "101"
                                 << ""
                                 << "没有找到对应的楼栋信息";
    }
    void structureRefusals() {
        QFETCH(QString, pid);
        QFETCH(QString, type);
        QFETCH(QString, msg);
        const Reply reply = ask([&](UserAPI::Block b) { UserAPI::getPlotMessageWithId(pid, type, b); });
        QCOMPARE(reply.code(), 300);
        QCOMPARE(reply.msg(), msg);
    }

    // Scripts still come first; a path the estate does not answer is unscripted: 404, and the log
    // names it.
    void scriptsComeFirst() {
        // A reply set for a path replaces the estate's own answer on that path until clearScript()
        // is called.
        m_server->setReply(QStringLiteral("user/login"), SimResponse::drop());
        const Reply dropped = logIn(kDemoPhone, kDemoPassword);
        // "answered" only says that the block was called. A dropped connection calls it too, and
        // shows itself in the error.
        QVERIFY(dropped.answered);
        QVERIFY(dropped.error);
        m_server->clearScript(QStringLiteral("user/login"));
        QCOMPARE(logIn(kDemoPhone, kDemoPassword).code(), 200);
        // The method is left open by \w+, while the anchors fix the rest of the line, including
        // the /ci/ prefix that the path lists below do without.
        QTest::ignoreMessage(
            QtInfoMsg, QRegularExpression(QStringLiteral("^unscripted request: \\w+ /ci/notice/newest$")));
        const Reply other = ask([](UserAPI::Block b) { UserAPI::loadNoticeNewsWithBlok(b); });
        QVERIFY(other.error);
        QVERIFY(other.envelope.isEmpty());
        // answeredPaths() tells which paths the estate serves itself. The login's neighbour is
        // among them, and the path that just ended in an error is not.
        QVERIFY(m_server->answeredPaths().contains(QStringLiteral("user/req/binds")));
        QVERIFY(!m_server->answeredPaths().contains(QStringLiteral("notice/newest")));
    }

private:
    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_fixture;
    // Points into m_fixture and owns nothing. It is valid from init() until cleanup() destroys the
    // fixture, so it is for use inside a test only.
    DemoEstateServer* m_server = nullptr;
};

NW_TEST(DemoEstateAccountTest)
#include "DemoEstateAccountTest.moc"
