/*
 * Checks PVSHDevice, a record whose fields are read from a gateway object, a shortcut dictionary
 * or an archive, and which turns them into an icon file name and a JSON item for a scene. Two
 * helpers build records through the setters for the icon and item tables, while the tests of
 * reading and archiving start from the factory methods. Fields without a value stay null strings,
 * and several tests depend on telling null from empty. devToJson() can change the record it is
 * called on, so its order relative to reads of dev_status matters.
 */
#include "gateway/PVSHDevice.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/KeyedArchiver.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// The default icon id 3 is the 3 in the expected icon names, so changing it breaks the icon table.
// Device id, name and ever_status stay unset until the caller sets them.
PVSHDevice::Ptr makeDevice(const QString& controlType, const QString& type, const QString& state,
                           const QString& icon = QStringLiteral("3")) {
    auto d = std::make_shared<PVSHDevice>();
    d->setContrl_type(controlType);
    d->setDev_type(type);
    d->setDev_status(state);
    d->setIcon_id(icon);
    return d;
}

// Fixes type 0, icon 1 and id 11, which reappear as DT, II and DI in the expected scene items; the
// default state 2 reappears as DH except for infrared.
PVSHDevice::Ptr memberDevice(const QString& controlType, const QString& name,
                             const QString& state = QStringLiteral("2")) {
    PVSHDevice::Ptr d = makeDevice(controlType, QStringLiteral("0"), state, QStringLiteral("1"));
    d->setDev_id(QStringLiteral("11"));
    d->setDev_name(name);
    return d;
}
} // namespace

// The device record: the fields it takes from gateway objects and shortcut dictionaries, its icon
// names and its item text in a scene's device list.
class PVSHDeviceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void fromGatewayObject() {
        // The gateway object uses short keys. The input also holds near misses: HT beside ht, and
        // dev_id beside DI. Only ht and DI may reach handleTime and dev_id, so key lookup has to
        // respect case and must not prefer the long names.
        const PVSHDevice::Ptr d = PVSHDevice::initWithDic({{"DI", "41"},
                                                           {"DN", "大门门磁"},
                                                           {"CT", "6"},
                                                           {"DT", "0"},
                                                           {"DS", "2"},
                                                           {"II", "0"},
                                                           {"MC", "1"},
                                                           {"RI", "2"},
                                                           {"O1", "1"},
                                                           {"O2", 30},
                                                           {"O3", "0"},
                                                           {"ht", "2024-06-01 12:00:00"},
                                                           {"HT", "1717200000"},
                                                           {"dev_id", "99"}});
        QCOMPARE(d->dev_id(), QStringLiteral("41"));
        QCOMPARE(d->dev_name(), QStringLiteral("大门门磁"));
        QCOMPARE(d->contrl_type(), QStringLiteral("6"));
        QCOMPARE(d->dev_type(), QStringLiteral("0"));
        QCOMPARE(d->dev_status(), QStringLiteral("2"));
        QCOMPARE(d->icon_id(), QStringLiteral("0"));
        QCOMPARE(d->dev_mac(), QStringLiteral("1"));
        QCOMPARE(d->class_id(), QStringLiteral("2"));
        QCOMPARE(d->other1(), QStringLiteral("1"));
        // O1 fills two fields, other1 and ever_status, and isEver_status() reads as true for the
        // text 1.
        QCOMPARE(d->ever_status(), QStringLiteral("1"));
        QVERIFY(d->isEver_status());
        QCOMPARE(d->other2(), QStringLiteral("30"));
        QCOMPARE(d->other3(), QStringLiteral("0"));
        QCOMPARE(d->handleTime(), QStringLiteral("2024-06-01 12:00:00"));
        // codeType is the control type followed by the device type: 6 and 0 give 60. No key
        // supplies it.
        QCOMPARE(d->codeType(), QStringLiteral("60"));
        QVERIFY(d->isScene().isNull());
        QVERIFY(!d->isShortCut());
    }

    // A missing or null key leaves its field without a value; no field has a default.
    void missingKeysLeaveFieldsEmpty() {
        // DN is present but holds the null object, which must count as missing and not turn into
        // some text. CT and DT are enough for codeType, here 2 and 1 giving 21.
        const PVSHDevice::Ptr d =
            PVSHDevice::initWithDic({{"CT", "2"}, {"DT", "1"}, {"DN", Foundation::null()}});
        QCOMPARE(d->codeType(), QStringLiteral("21"));
        QVERIFY(d->dev_name().isNull());
        QVERIFY(d->other1().isNull());
        QVERIFY(d->ever_status().isNull());
        QVERIFY(!d->isEver_status());
        QVERIFY(d->dev_mac().isNull());
        QVERIFY(d->handleTime().isNull());
    }

    void fromShortcutDictionary() {
        // Shortcut dictionaries use the long field names, so DI and MC in the input must be
        // ignored: dev_id stays 21 and dev_mac stays null. codeType is not in the dictionary and
        // is derived again, 2 and 0 giving 20.
        const PVSHDevice::Ptr d = PVSHDevice::initWithShortCutDic({{"dev_id", "21"},
                                                                   {"dev_name", "客厅空调"},
                                                                   {"contrl_type", "2"},
                                                                   {"icon_id", "0"},
                                                                   {"dev_type", "0"},
                                                                   {"dev_status", "1"},
                                                                   {"class_id", "3"},
                                                                   {"ever_status", "0"},
                                                                   {"DI", "99"},
                                                                   {"MC", "0"}});
        QCOMPARE(d->dev_id(), QStringLiteral("21"));
        QCOMPARE(d->dev_name(), QStringLiteral("客厅空调"));
        QCOMPARE(d->class_id(), QStringLiteral("3"));
        QCOMPARE(d->ever_status(), QStringLiteral("0"));
        QCOMPARE(d->codeType(), QStringLiteral("20"));
        QVERIFY(d->dev_mac().isNull());
    }

    void archiveRoundTrip() {
        const PVSHDevice::Ptr d = PVSHDevice::initWithDic({{"DI", "11"},
                                                           {"DN", "吸顶灯"},
                                                           {"CT", "3"},
                                                           {"DT", "2"},
                                                           {"DS", "2"},
                                                           {"II", "0"},
                                                           {"RI", "3"},
                                                           {"O1", "0"},
                                                           {"MC", "1"},
                                                           {"O3", "1"}});
        QVERIFY(!d->shortCut());
        // The flag is set by hand because initWithDic() leaves it false; once set, both getters
        // report it. isScene and handleTime are given values too, so their absence after the round
        // trip shows that they were dropped rather than never set.
        d->setShortCut(true);
        QVERIFY(d->shortCut() && d->isShortCut());
        d->setIsScene(QStringLiteral("0"));
        d->setHandleTime(QStringLiteral("2024-06-02 08:00:00"));
        QCOMPARE(d->handleTime(), QStringLiteral("2024-06-02 08:00:00"));
        QVariantMap coder;
        d->encodeWithCoder(coder);
        // QVariantMap keeps its keys sorted by QString comparison, which puts capital D before the
        // lower-case names; that gives the list its order. The full list is compared, so a field
        // newly added to the archive must be added here as well.
        QCOMPARE(coder.keys(), (QStringList{"Dev_shortCut", "class_id", "codeType", "contrl_type", "dev_id",
                                            "dev_name", "dev_status", "dev_type", "ever_status", "icon_id"}));
        const PVSHDevice::Ptr back = PVSHDevice::initWithCoder(
            KeyedArchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(coder)).toMap());
        // The braced list must deduce a single type, so this loop works only for getters with the
        // same signature and no overloads. The shortcut flag is checked separately below.
        for (auto field : {&PVSHDevice::dev_id, &PVSHDevice::dev_name, &PVSHDevice::contrl_type,
                           &PVSHDevice::icon_id, &PVSHDevice::dev_type, &PVSHDevice::dev_status,
                           &PVSHDevice::codeType, &PVSHDevice::class_id, &PVSHDevice::ever_status})
            QCOMPARE(((*back).*field)(), ((*d).*field)());
        QVERIFY(back->isShortCut());
        // Not archived.
        QVERIFY(back->handleTime().isNull());
        // The gateway object had supplied MC and O3, and isScene was set by hand, yet all three
        // come back null: code that reloads a record cannot rely on them.
        QVERIFY(back->dev_mac().isNull());
        QVERIFY(back->other3().isNull());
        QVERIFY(back->isScene().isNull());
    }

    void iconNames_data() {
        // A row holds control type, device type, state, ever_status and id, then the file name;
        // the << values must follow the column order. A null QString() as the name means that
        // there is no icon for these inputs, whereas a "" literal arrives as an empty, non-null
        // string.
        QTest::addColumn<QString>("controlType");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("everStatus");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        // State 1 selects the off picture and 2 the on picture for a switch. Type 2 gives the part
        // d, and icon id 3 gives the number.
        QTest::newRow("lamp off") << "3"
                                  << "2"
                                  << "1"
                                  << ""
                                  << ""
                                  << "SH_Dev_Switch_d_3_off.png";
        QTest::newRow("lamp on") << "3"
                                 << "2"
                                 << "2"
                                 << ""
                                 << ""
                                 << "SH_Dev_Switch_d_3_on.png";
        // A missing state gives the on picture, so off has to be reported explicitly as 1.
        QTest::newRow("lamp without state") << "3"
                                            << "2" << QString() << ""
                                            << ""
                                            << "SH_Dev_Switch_d_3_on.png";
        QTest::newRow("other switch") << "3"
                                      << "0"
                                      << "1"
                                      << ""
                                      << ""
                                      << "SH_Dev_Switch_other_3_off.png";
        QTest::newRow("fan") << "3"
                             << "1"
                             << "2"
                             << ""
                             << ""
                             << "SH_Dev_Switch_dfs_3_on.png";
        QTest::newRow("rice cooker") << "3"
                                     << "3"
                                     << "1"
                                     << ""
                                     << ""
                                     << "SH_Dev_Switch_dfb_3_off.png";
        // Switch types 0 to 3 have pictures; type 4 gives null instead of falling back to the
        // "other" picture used for type 0.
        QTest::newRow("switch type 4") << "3"
                                       << "4"
                                       << "1"
                                       << ""
                                       << "" << QString();
        // An ever_status of 1 overrides the state: the state is 1, off, and the on picture is
        // still expected. The next row has the same inputs with ever_status 0 and gets the off
        // picture.
        QTest::newRow("door contact, permanent, off") << "6"
                                                      << "0"
                                                      << "1"
                                                      << "1"
                                                      << ""
                                                      << "SH_Dev_Security_mc_3_on.png";
        QTest::newRow("door contact off") << "6"
                                          << "0"
                                          << "1"
                                          << "0"
                                          << ""
                                          << "SH_Dev_Security_mc_3_off.png";
        QTest::newRow("door contact on") << "6"
                                         << "0"
                                         << "2"
                                         << "0"
                                         << ""
                                         << "SH_Dev_Security_mc_3_on.png";
        QTest::newRow("curtain sensor") << "6"
                                        << "3"
                                        << "1"
                                        << ""
                                        << ""
                                        << "SH_Dev_Security_hwml_3_off.png";
        QTest::newRow("wide-angle") << "6"
                                    << "4"
                                    << "2"
                                    << ""
                                    << ""
                                    << "SH_Dev_Security_hwds_3_on.png";
        QTest::newRow("window contact") << "6"
                                        << "5"
                                        << "1"
                                        << ""
                                        << ""
                                        << "SH_Dev_Security_cc_3_off.png";
        // Smoke, gas and emergency sensors show the on picture even at state 1 with ever_status 0,
        // unlike the door contact above.
        QTest::newRow("smoke, off") << "6"
                                    << "1"
                                    << "1"
                                    << "0"
                                    << ""
                                    << "SH_Dev_Security_yg_3_on.png";
        QTest::newRow("gas, off") << "6"
                                  << "2"
                                  << "1"
                                  << "0"
                                  << ""
                                  << "SH_Dev_Security_rq_3_on.png";
        QTest::newRow("emergency, off") << "6"
                                        << "6"
                                        << "1"
                                        << "0"
                                        << ""
                                        << "SH_Dev_Security_jjqz_3_on.png";
        QTest::newRow("sensor type 7") << "6"
                                       << "7"
                                       << "1"
                                       << ""
                                       << "" << QString();
        // Infrared types 0 to 3 expect the on picture although the state is 1, which would mean
        // off for a switch.
        QTest::newRow("air conditioner") << "2"
                                         << "0"
                                         << "1"
                                         << ""
                                         << ""
                                         << "SH_Dev_Infrared_kt_3_on.png";
        QTest::newRow("TV") << "2"
                            << "1"
                            << "1"
                            << ""
                            << ""
                            << "SH_Dev_Infrared_ds_3_on.png";
        QTest::newRow("set-top box") << "2"
                                     << "2"
                                     << "1"
                                     << ""
                                     << ""
                                     << "SH_Dev_Infrared_jdh_3_on.png";
        QTest::newRow("other infrared") << "2"
                                        << "3"
                                        << "1"
                                        << ""
                                        << ""
                                        << "SH_Dev_Infrared_other_3_on.png";
        QTest::newRow("infrared type 4") << "2"
                                         << "4"
                                         << "1"
                                         << ""
                                         << "" << QString();
        QTest::newRow("timed scene off") << "17"
                                         << ""
                                         << "1"
                                         << ""
                                         << ""
                                         << "SH_showDefineTimeScene_3_off.png";
        QTest::newRow("linkage scene on") << "33"
                                          << ""
                                          << "2"
                                          << ""
                                          << ""
                                          << "SH_showLinkageScene_3_on.png";
        // A common scene has no on or off part in its name, which ends at the icon id, whereas the
        // timed and linkage scenes above follow the state.
        QTest::newRow("common scene") << "1"
                                      << ""
                                      << "1"
                                      << ""
                                      << ""
                                      << "SH_showCommonScene_3.png";
        QTest::newRow("all on") << "36"
                                << ""
                                << "0"
                                << ""
                                << "257"
                                << "SH_allOpenOrAllClose3.png";
        QTest::newRow("arm") << "34"
                             << ""
                             << "0"
                             << ""
                             << "255"
                             << "SH_allOpenOrAllClose3.png";
        QTest::newRow("curtain") << "5"
                                 << "0"
                                 << "1"
                                 << ""
                                 << "31"
                                 << "SH_Dev_Curtain_cl_3_on.png";
        QTest::newRow("other id") << "37"
                                  << ""
                                  << "0"
                                  << ""
                                  << "259"
                                  << "SH_Dev_Curtain_cl_3_on.png";
        // Even a null control type ends at the curtain picture in its on form, as do control type
        // 37 with id 259 above and the curtain itself at state 1.
        QTest::newRow("no control type") << QString() << ""
                                         << "0"
                                         << ""
                                         << ""
                                         << "SH_Dev_Curtain_cl_3_on.png";
    }
    void iconNames() {
        QFETCH(QString, controlType);
        QFETCH(QString, type);
        QFETCH(QString, state);
        QFETCH(QString, everStatus);
        QFETCH(QString, id);
        QFETCH(QString, name);
        const PVSHDevice::Ptr d = makeDevice(controlType, type, state);
        d->setEver_status(everStatus);
        d->setDev_id(id);
        QCOMPARE(d->iconImgName(), name);
        // QCOMPARE treats a null QString and an empty one as equal, so nullness is compared on its
        // own. Otherwise an empty name would pass for the rows that expect null.
        QCOMPARE(d->iconImgName().isNull(), name.isNull());
    }

    // The item text, byte for byte, with the scene id and type; the pages' state prefixes are
    // left out of the name.
    void sceneItems_data() {
        QTest::addColumn<QString>("controlType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sceneType");
        QTest::addColumn<QString>("item");
        // The scene type picks the key for the scene id: SI for 1, TI for 17 and AI for 33. The
        // other keys keep the order DI, CT, DN, DT, II, DH, which a QJsonObject would lose, since
        // it sorts its keys.
        QTest::newRow("switch, common")
            << "3"
            << "(开)吸顶灯"
            << "1"
            << R"({"SI":"7","DI":"11","CT":"3","DN":"吸顶灯","DT":"0","II":"1","DH":"2"})";
        QTest::newRow("curtain, timed")
            << "5"
            << "(关)窗帘"
            << "17"
            << R"({"TI":"7","DI":"11","CT":"5","DN":"窗帘","DT":"0","II":"1","DH":"2"})";
        // The length of the prefix depends on the control type: (撤防) is four characters for a
        // sensor, while (开) is three for a switch or a scene member.
        QTest::newRow("sensor, linkage")
            << "6"
            << "(撤防)门磁"
            << "33"
            << R"({"AI":"7","DI":"11","CT":"6","DN":"门磁","DT":"0","II":"1","DH":"2"})";
        // Infrared names have no state prefix, so nothing is cut. DH is 32 although the record was
        // built with state 2; devToJson() replaces the state of infrared members.
        QTest::newRow("infrared keeps its name")
            << "2"
            << "空调"
            << "1"
            << R"({"SI":"7","DI":"11","CT":"2","DN":"空调","DT":"0","II":"1","DH":"32"})";
        QTest::newRow("scene member")
            << "17"
            << "(开)起床"
            << "1"
            << R"({"SI":"7","DI":"11","CT":"17","DN":"起床","DT":"0","II":"1","DH":"2"})";
        // Control type 34 uses SI although the scene type is 17, which gives TI for the curtain
        // above. Control type 37 in the next row likewise gets SI, even for scene type 5, where a
        // switch or an infrared device gets no item.
        QTest::newRow("arm in a timed scene")
            << "34"
            << "布防"
            << "17"
            << R"({"SI":"7","DI":"11","CT":"34","DN":"布防","DT":"0","II":"1","DH":"2"})";
        QTest::newRow("all off, type 5")
            << "37"
            << "全关"
            << "5"
            << R"({"SI":"7","DI":"11","CT":"37","DN":"全关","DT":"0","II":"1","DH":"2"})";
        // Scene type 5 gives no item for a switch. The empty string is not valid JSON, so a caller
        // has to check for it before parsing the result or joining it with other items.
        QTest::newRow("switch, type 5") << "3"
                                        << "(开)灯"
                                        << "5"
                                        << "";
        QTest::newRow("infrared, type 5") << "2"
                                          << "电视"
                                          << "5"
                                          << "";
        QTest::newRow("name as long as the prefix")
            << "3"
            << "(开)"
            << "1"
            << R"({"SI":"7","DI":"11","CT":"3","DN":"","DT":"0","II":"1","DH":"2"})";
        // Two characters are fewer than the sensor's prefix of four, so the name is kept whole
        // instead of being cut to nothing.
        QTest::newRow("name shorter than the prefix")
            << "6"
            << "门磁"
            << "33"
            << R"({"AI":"7","DI":"11","CT":"6","DN":"门磁","DT":"0","II":"1","DH":"2"})";
        QTest::newRow("quote and backslash") << "2"
                                             << "a\"b\\c"
                                             << "1"
                                             << "{\"SI\":\"7\",\"DI\":\"11\",\"CT\":\"2\",\"DN\":"
                                                "\"a\\\"b\\\\c\",\"DT\":\"0\",\"II\":\"1\",\"DH\":\"32\"}";
        QTest::newRow("control characters")
            << "3"
            << "(开)a\nb\tc\x01"
            << "1"
            << R"({"SI":"7","DI":"11","CT":"3","DN":"a\nb\tc\u0001","DT":"0","II":"1","DH":"2"})";
    }
    void sceneItems() {
        QFETCH(QString, controlType);
        QFETCH(QString, name);
        QFETCH(QString, sceneType);
        QFETCH(QString, item);
        QCOMPARE(memberDevice(controlType, name)->devToJson(QStringLiteral("7"), sceneType), item);
    }

    // An escaped item reads back as the name the gateway gave.
    void escapedItemReadsBack() {
        // Quotes, a backslash and a carriage return are all characters that JSON needs escaped.
        // The device is infrared so that no prefix is cut and the name can be compared whole.
        const QString name = QStringLiteral("\"客厅\\灯\"\r");
        const QString item =
            memberDevice(QStringLiteral("2"), name)->devToJson(QStringLiteral("7"), QStringLiteral("1"));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(item.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document.object().value(QStringLiteral("DN")).toString(), name);
    }

    // An infrared member carries the remote's first key on the record itself, even when the scene
    // type gives no item; a new scene's items carry "" as their id, and a field without a value "".
    void itemSideEffectsAndEmptyValues() {
        // The record starts at state 1 so that the change to 32 can be seen. The call returns no
        // item but has already altered the record, so code that needs the earlier state must read
        // it before devToJson().
        const PVSHDevice::Ptr infrared =
            memberDevice(QStringLiteral("2"), QStringLiteral("电视"), QStringLiteral("1"));
        QCOMPARE(infrared->devToJson(QStringLiteral("7"), QStringLiteral("5")), QStringLiteral(""));
        QCOMPARE(infrared->dev_status(), QStringLiteral("32"));

        // Only the control type is set: the null fields are written as "" and no key is dropped,
        // so the item keeps its seven keys.
        auto bare = std::make_shared<PVSHDevice>();
        bare->setContrl_type(QStringLiteral("3"));
        QCOMPARE(bare->devToJson(QStringLiteral(""), QStringLiteral("33")),
                 QStringLiteral(R"({"AI":"","DI":"","CT":"3","DN":"","DT":"","II":"","DH":""})"));
    }
};

NW_TEST(PVSHDeviceTest)
#include "PVSHDeviceTest.moc"
