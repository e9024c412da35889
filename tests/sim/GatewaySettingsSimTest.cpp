/*
 * Hands command maps straight to a GatewaySettings object, with no socket or sandbox between, and
 * reads back the JSON it answers with. The table-driven test gives each row a new object, so no
 * row sees what another changed. The second test keeps one object through a change, a login and a
 * reset, and each step needs the state that the step before it left.
 */
#include "sim/gateway/GatewaySettings.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>

namespace {
const QString kSettingsHouseKey = QStringLiteral("00000000000000012101");

// No answer becomes {"none": true}, which keeps silence apart from bytes that don't parse to an
// object and so give an empty map.
QVariantMap answerTo(GatewaySettings& settings, const QVariantMap& command) {
    const std::optional<GatewayAnswer> answer = settings.answer(command);
    return answer ? QJsonDocument::fromJson(answer->bytes).toVariant().toMap() : QVariantMap{{"none", true}};
}

// "PW" is the password in force and "NP" the one to replace it. "WS", "LS" and "WF" go out as
// lists of one map, while the login's "DA" gives them back as plain maps.
QVariantMap change(const QString& password, const QString& wifiName) {
    return {{"MT", "MRC"},
            {"UI", kSettingsHouseKey},
            {"PW", password},
            {"WS", QVariantList{QVariantMap{{"PT", "PP"}, {"UN", "u"}, {"PW", "p"}}}},
            {"LS", QVariantList{QVariantMap{{"IP", "10.1.1.1"}, {"MK", "255.0.0.0"}}}},
            {"WF", QVariantList{QVariantMap{{"KY", "wifipass"}, {"SD", wifiName}}}},
            {"NP", "654321"}};
}
} // namespace

// The simulated gateway's administration side: its password check, the settings its login
// answers with, a settings change the next login shows and the factory reset that undoes it.
class GatewaySettingsSimTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void answers_data() {
        QTest::addColumn<QVariantMap>("command");
        QTest::addColumn<QString>("rs");
        QTest::addColumn<QString>("tt");
        const QVariantMap login{{"MT", "GRC"}, {"PW", "888888"}, {"UI", kSettingsHouseKey}};
        QTest::newRow("login") << login << "200"
                               << "";
        // A reboot command here, so the row also shows that the password is checked before the
        // command is carried out: "300", not the "201" of a reboot.
        QTest::newRow("wrong password") << QVariantMap{{"MT", "RBT"}, {"PW", "8"}, {"UI", kSettingsHouseKey}}
                                        << "300" << GatewaySettings::kWrongPassword;
        // The password is right and only the house key differs, yet the text is the one for a
        // wrong password.
        QTest::newRow("another house") << QVariantMap{{"MT", "GRC"}, {"PW", "888888"}, {"UI", "1"}} << "300"
                                       << GatewaySettings::kWrongPassword;
        QTest::newRow("reboot") << QVariantMap{{"MT", "RBT"}, {"PW", "888888"}, {"UI", kSettingsHouseKey}}
                                << "201" << GatewaySettings::kRebooting;
        QTest::newRow("unbind") << QVariantMap{{"MT", "UNB"}, {"PW", "888888"}, {"UI", kSettingsHouseKey}}
                                << "201" << GatewaySettings::kUnbound;
        QTest::newRow("upload") << QVariantMap{{"MT", "MSD"},
                                               {"PW", "888888"},
                                               {"UI", kSettingsHouseKey},
                                               {"HI", "101"}}
                                << "201" << GatewaySettings::kUploaded;
        // With the right password, the missing "LS" is all that can cause the refusal.
        QVariantMap broken = change("888888", "x");
        broken.remove("LS");
        QTest::newRow("change without LAN") << broken << "300" << GatewaySettings::kBadSettings;
    }
    void answers() {
        QFETCH(QVariantMap, command);
        QFETCH(QString, rs);
        QFETCH(QString, tt);
        GatewaySettings settings(kSettingsHouseKey, "888888", "QIMU", "qimu8888");
        const QVariantMap answer = answerTo(settings, command);
        QCOMPARE(answer.value("MT"), command.value("MT"));
        QCOMPARE(answer.value("RS").toString(), rs);
        QCOMPARE(answer.value("TT").toString(), tt);
        QCOMPARE(answer.contains("DA"), rs == QLatin1String("200"));
        // Even with the right password and house key, "HDD" gets no answer at all, whichever
        // command the row sent before it.
        QVERIFY(answerTo(settings, {{"MT", "HDD"}, {"PW", "888888"}, {"UI", kSettingsHouseKey}})
                    .contains("none"));
    }

    void changeThenFactoryReset() {
        GatewaySettings settings(kSettingsHouseKey, "888888", "QIMU", "qimu8888");
        QCOMPARE(answerTo(settings, change("888888", "新网")).value("RS").toString(), QStringLiteral("201"));
        // The change put 654321 in place of 888888, so the login and the reset below must both
        // carry the new password.
        const QVariantMap login{{"MT", "GRC"}, {"PW", "654321"}, {"UI", kSettingsHouseKey}};
        QCOMPARE(answerTo(settings, login).value("DA").toMap(),
                 (QVariantMap{{"PW", "654321"},
                              {"LS", QVariantMap{{"IP", "10.1.1.1"}, {"MK", "255.0.0.0"}}},
                              {"WS", QVariantMap{{"PT", "PP"}, {"UN", "u"}, {"PW", "p"}}},
                              {"WF", QVariantMap{{"KY", "wifipass"}, {"SD", "新网"}}}}));
        QCOMPARE(answerTo(settings, {{"MT", "RTF"}, {"PW", "654321"}, {"UI", kSettingsHouseKey}})
                     .value("TT")
                     .toString(),
                 GatewaySettings::kRestored);
        QCOMPARE(settings.password(), QStringLiteral("888888"));
        QCOMPARE(settings.wifiName(), QStringLiteral("QIMU"));
        // The whole map is compared: the "UN" and "PW" that came with "PP" must be gone too, not
        // just "PT" set back.
        QCOMPARE(settings.wan(), (QVariantMap{{"PT", "DH"}}));
    }
};

NW_TEST(GatewaySettingsSimTest)
#include "GatewaySettingsSimTest.moc"
