#include "platform/foundation/Log.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/PropertyList.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QTest>
#include <QUrl>

using TestSupport::json;

// What the log shows of values, cookies and URLs that may hold a password, a session id, a token
// or a device id.
class LogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void describeMasksSecretMembers_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("logged");
        QTest::newRow("login reply") << json(R"({"code":200,"result":{"user":{"id":7,"token":"t-1",
                                                "username":"demo"},"bind":[{"hid":"6025"}]}})")
                                     << R"({"code":200,"result":{"bind":[{"hid":"6025"}],)"
                                        R"("user":{"id":7,"token":"***","username":"demo"}}})";
        QTest::newRow("records in a list")
            << json(R"([{"pwd":"x","uid":1},[{"imei":"dev-1"}],"token",{"session_id":42}])")
            << R"([{"pwd":"***","uid":1},[{"imei":"***"}],"token",{"session_id":"***"}])";
        QTest::newRow("null and empty secrets") << json(R"({"token":null,"password":"","sessionId":false})")
                                                << R"({"password":"***","sessionId":"***","token":null})";
        QTest::newRow("secret holding a dictionary")
            << json(R"({"session":{"id":"s-1","started":1},"phone":"139"})")
            << R"({"phone":"139","session":"***"})";
        QTest::newRow("names in other cases and forms")
            << json(R"({"PASSWORD":"a","SessionID":"b","Device-Id":"c","UUID":"d","newPwd":"e",
                        "access_token":"f","JSESSIONID":"g","userImei":"h","tokens":["i"],
                        "newpassword":"j","sessionCount":3,"JSONToken":"k"})")
            << R"({"Device-Id":"***","JSESSIONID":"***","JSONToken":"***","PASSWORD":"***",)"
               R"("SessionID":"***","UUID":"***","access_token":"***","newPwd":"***",)"
               R"("newpassword":"***","sessionCount":"***","tokens":"***","userImei":"***"})";
        // A secret word inside another word, or "device" and "id" apart, name no secret: a door's
        // device id ("did"), the user id and an SMS code stay readable.
        QTest::newRow("names that only contain a secret word")
            << json(R"({"possession":"a","tokenizer":"b","passport":"c","deviceType":"d","userId":"e",
                        "did":"f","code":"123456","sidebar":"g","compass":"h"})")
            << R"({"code":"123456","compass":"h","deviceType":"d","did":"f","passport":"c",)"
               R"("possession":"a","sidebar":"g","tokenizer":"b","userId":"e"})";
        // Short names registered by the layer whose messages hold them (ZQ below), as whole names;
        // the platform itself knows none of them (a short name nobody registered, QW, stays readable).
        QTest::newRow("registered names")
            << json(R"({"MT":"MRC","ZQ":"a","WF":[{"ZQ":"c","SD":"home"}],"ZQX":"e","zq":"f","QW":"g"})")
            << R"({"MT":"MRC","QW":"g","WF":[{"SD":"home","ZQ":"***"}],"ZQ":"***","ZQX":"e","zq":"f"})";
        QTest::newRow("plain text") << QVariant(QStringLiteral("token")) << "token";
        QTest::newRow("number") << QVariant(42) << "42";
        QTest::newRow("null") << Foundation::null() << "<null>";
        QTest::newRow("missing") << QVariant() << "(null)";
    }
    void describeMasksSecretMembers() {
        QFETCH(QVariant, value);
        QFETCH(QString, logged);
        Log::addSecretNames({QStringLiteral("ZQ")});
        QCOMPARE(Log::describe(value), logged);
    }

    // A message's raw text keeps its shape, every member of a secret name masked wherever it
    // stands, whether the text is whole JSON or not.
    void textMasksSecretMembers_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("gateway command")
            << QStringLiteral("{\"MT\":\"CNT\",\"UI\":\"0001\",\"PW\":\"se\\\"cr,et\",\"ID\":\"10002\"}")
            << R"({"MT":"CNT","UI":"0001","PW":"***","ID":"10002"})";
        QTest::newRow("nested, spaced, several")
            << R"({"MT":"MRC", "DA" : {"ZQ" : "a", "KEEP":"b"}, "WF":[{"ZQ":"c"}]})"
            << R"({"MT":"MRC", "DA" : {"ZQ" : "***", "KEEP":"b"}, "WF":[{"ZQ":"***"}]})";
        QTest::newRow("number and literal values") << R"({"token":12345,"password":null,"n":1})"
                                                   << R"({"token":***,"password":***,"n":1})";
        // (Written without raw strings: Qt's moc misreads a raw string with an odd count of quotes.)
        QTest::newRow("cut short") << QStringLiteral("{\"MT\":\"GAC\",\"ZQ\":\"abc")
                                   << QStringLiteral("{\"MT\":\"GAC\",\"ZQ\":\"***\"");
        QTest::newRow("inside other text") << R"(line: {"ZQ":"x"} end)"
                                           << R"(line: {"ZQ":"***"} end)";
        QTest::newRow("a secret name as a value is no member") << R"({"MT":"ZQ","ZQX":"y"})"
                                                               << R"({"MT":"ZQ","ZQX":"y"})";
        QTest::newRow("no JSON") << "plain line"
                                 << "plain line";
        QTest::newRow("empty") << ""
                               << "";
    }
    void textMasksSecretMembers() {
        QFETCH(QString, message);
        QFETCH(QString, logged);
        Log::addSecretNames({QStringLiteral("ZQ")});
        QCOMPARE(Log::text(message), logged);
    }

    // A cookie's value is never shown, whatever the cookie's name.
    void cookieShowsItsNameOnly() {
        QNetworkCookie token("Cookie", "token-A");
        token.setDomain(QStringLiteral("127.0.0.1"));
        token.setPath(QStringLiteral("/"));
        QCOMPARE(Log::cookie(token), QStringLiteral("Cookie=***; domain=127.0.0.1; path=/"));
        const QNetworkCookie plain("lang", "zh");
        QCOMPARE(Log::cookie(plain), QStringLiteral("lang=***"));
    }

    void urlMasksSecretFields_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no secret") << "http://127.0.0.1:8080/ci/user/img/dl?path=head/a.jpg&type=1"
                                   << "http://127.0.0.1:8080/ci/user/img/dl?path=head/a.jpg&type=1";
        QTest::newRow("secret fields") << "http://127.0.0.1/ci/user/verify?uid=7&imei=dev-1&Token=t%201&x="
                                       << "http://127.0.0.1/ci/user/verify?uid=7&imei=***&Token=***&x=";
        QTest::newRow("password in the address") << "ftp://demo:secret@127.0.0.1/f"
                                                 << "ftp://demo@127.0.0.1/f";
        QTest::newRow("fields after #") << "nestwick://safepay/#access_token=abc&state=1"
                                        << "nestwick://safepay/#access_token=***&state=1";
        QTest::newRow("no fields") << "tel:4008001234"
                                   << "tel:4008001234";
    }
    void urlMasksSecretFields() {
        QFETCH(QString, url);
        QFETCH(QString, logged);
        QCOMPARE(Log::url(QUrl(url)), logged);
    }

    // A line's area is the folder of the file that writes it.
    void areaIsTheWritersFolder_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("area");
        QTest::newRow("feature") << "/w/nestwick/src/gateway/PVAPSetHelper.cpp"
                                 << "nestwick.gateway";
        QTest::newRow("relative, two folders") << "../src/mall/order/CartListPage.cpp"
                                               << "nestwick.mall.order";
        QTest::newRow("platform") << "src/platform/net/MQTTClient.cpp"
                                  << "nestwick.platform.net";
        QTest::newRow("a src above the project") << "/home/src/nestwick/src/store/ObjectStore.cpp"
                                                 << "nestwick.store";
        QTest::newRow("simulator") << "/w/nestwick/sim/broker/MqttBrokerSim.cpp"
                                   << "nestwick.sim.broker";
        QTest::newRow("simulators' own folder") << "/w/nestwick/sim/Sandbox.cpp"
                                                << "nestwick.sim";
        QTest::newRow("directly in src") << "/w/nestwick/src/main.cpp"
                                         << "nestwick";
        QTest::newRow("in neither") << "tests/platform/LogTest.cpp"
                                    << "nestwick";
    }
    void areaIsTheWritersFolder() {
        QFETCH(QString, path);
        QFETCH(QString, area);
        const QByteArray kept = path.toUtf8(); // a path of the process's life, as a file name is
        static QList<QByteArray> paths;
        paths.append(kept);
        QCOMPARE(QString::fromLatin1(Log::areaOf(paths.constLast().constData()).categoryName()), area);
    }

    // Qt's logging rules choose the areas: a rule that turns one off hides its lines and no
    // other's, whether the line names its area or takes its file's; masking holds in each.
    void rulesChooseAreas() {
        const auto write = [] {
            Log::write(Log::areaOf("/w/src/gateway/PVAPSetHelper.cpp"), QStringLiteral("gateway line"));
            Log::write(Log::areaOf("/w/src/door/DoorView.cpp"), QStringLiteral("door line"));
            Log::write(Log::http(),
                       Log::describe(QVariantMap{{QStringLiteral("token"), QStringLiteral("t1")}}));
            Log::write(Log::broker(), QStringLiteral("broker line"));
            Log::write(QStringLiteral("this file's line"));
            // A line of the platform's own code (its file's area, "nestwick.platform.foundation").
            const QString broken = TestSupport::dataRoot() + QStringLiteral("/broken.plist");
            QVERIFY(TestSupport::writeFile(broken, "<plist><dict><key>"));
            PropertyList::readFile(broken);
        };
        const auto linesUnder = [&write](const QString& rules) {
            QLoggingCategory::setFilterRules(rules);
            LogCapture log;
            write();
            QLoggingCategory::setFilterRules(QString());
            QStringList lines = log.lines();
            for (QString& line : lines)
                if (line.startsWith(QLatin1String("property list"))) line = QStringLiteral("property list");
            return lines;
        };
        const QStringList all{QStringLiteral("gateway line"),       QStringLiteral("door line"),
                              QStringLiteral(R"({"token":"***"})"), QStringLiteral("broker line"),
                              QStringLiteral("this file's line"),   QStringLiteral("property list")};
        QCOMPARE(linesUnder(QString()), all);
        QStringList noGateway = all;
        noGateway.removeAt(0);
        QCOMPARE(linesUnder(QStringLiteral("nestwick.gateway.info=false")), noGateway);
        QCOMPARE(linesUnder(QStringLiteral("nestwick.*=false\nnestwick.http=true")),
                 (QStringList{QStringLiteral(R"({"token":"***"})"), QStringLiteral("this file's line")}));
        QCOMPARE(linesUnder(QStringLiteral("nestwick.platform*=false\nnestwick.info=false")), all.mid(0, 4));
    }
};

NW_TEST(LogTest)
#include "LogTest.moc"
