/*
 * Checks how lists of devices and scenes are sorted into groups, each with a key, a title and
 * members. The helpers build records with an id and the values the grouping depends on, and
 * shape() turns the finished groups into one line of text, so a data row can state titles, keys,
 * members and both orders at once. The remaining tests look at the group as a value: its members
 * are shared records, while a copied group has a member list of its own.
 */
#include "gateway/PVSHGroup.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// A null controlType or an invalid other1 leaves that field unset, so a row can tell a value never
// given from an empty one.
PVSHDevice::Ptr groupDevice(const QString& id, const QString& controlType, const QVariant& other1) {
    auto d = std::make_shared<PVSHDevice>();
    d->setDev_id(id);
    if (!controlType.isNull()) d->setContrl_type(controlType);
    if (other1.isValid()) d->setOther1(other1.toString());
    return d;
}

PVSHScene::Ptr typedScene(const QString& id, const QString& type) {
    auto s = std::make_shared<PVSHScene>();
    s->setScene_id(id);
    s->setScene_type(type);
    return s;
}

// "title: id id, title: id id"
QString shape(const QList<PVSHGroup>& groups) {
    QStringList out;
    for (const PVSHGroup& group : groups) {
        QStringList ids;
        // device(i) is null where the member is a scene, and the id then comes from scene(i) at
        // the same index.
        for (qsizetype i = 0; i < group.count(); ++i)
            ids << (group.device(i) ? group.device(i)->dev_id() : group.scene(i)->scene_id());
        out << QStringLiteral("%1[%2]: %3").arg(group.groupName(), group.typeId(), ids.join(u' '));
    }
    return out.join(QStringLiteral(", "));
}
} // namespace

// Devices and scenes in titled groups, in the orders the lists show them.
class PVSHGroupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void deviceGroups_data() {
        QTest::addColumn<PVSHDevice::List>("devices");
        QTest::addColumn<QString>("groups");
        QTest::newRow("empty") << PVSHDevice::List{} << "";
        // An other1 of "1" sends A to the end although its control type is 3, which leaves C, I,
        // B, A. Groups then open in the order their keys first turn up: 5 for C, 2 for I, 3 for B,
        // and A joins B's group.
        QTest::newRow("permanent zones move to the end")
            << PVSHDevice::List{groupDevice("A", "3", "1"), groupDevice("C", "5", "0"),
                                groupDevice("I", "2", "0"), groupDevice("B", "3", "0")}
            << "窗帘[5]: C, 红外设备[2]: I, 开关设备[3]: B A";
        // With control type 6 in front, the key is the zone from other1 instead of the control
        // type. Device 1 moves back, giving 2, 3, 1; device 2 has no other1 and counts as zone 0.
        QTest::newRow("sensors by zone")
            << PVSHDevice::List{groupDevice("1", "6", "1"), groupDevice("2", "6", QVariant()),
                                groupDevice("3", "6", "0")}
            << "非永久防区[0]: 2 3, 永久防区[1]: 1";
        QTest::newRow("only permanent sensors")
            << PVSHDevice::List{groupDevice("1", "6", "1")} << "永久防区[1]: 1";
        // The list starts with type 3, so it is grouped by control type, and nameWithTypeId has no
        // title for 6.
        QTest::newRow("a sensor not first has an untitled group")
            << PVSHDevice::List{groupDevice("1", "3", "0"), groupDevice("2", "6", "0"),
                                groupDevice("3", "3", "0")}
            << "开关设备[3]: 1 3, [6]: 2";
        // Device 1 is first in the input, but its move leaves device 2 in front, so grouping is by
        // control type and not by zone.
        QTest::newRow("first after the move decides")
            << PVSHDevice::List{groupDevice("1", "6", "1"), groupDevice("2", "3", "0")}
            << "开关设备[3]: 2, [6]: 1";
        // A null and an empty control type share the empty key, so 1 and 3 end up together
        // although 2 stands between them.
        QTest::newRow("no control type")
            << PVSHDevice::List{groupDevice("1", QString(), "0"), groupDevice("2", "3", "0"),
                                groupDevice("3", "", "0")}
            << "[]: 1 3, 开关设备[3]: 2";
    }
    void deviceGroups() {
        QFETCH(PVSHDevice::List, devices);
        QFETCH(QString, groups);
        const QList<PVSHGroup> made = PVSHGroup::makeGroupWithArr(devices);
        QCOMPARE(shape(made), groups);
        // The members of all groups must add up to the input size, which catches a device dropped
        // or placed twice.
        qsizetype members = 0;
        for (const PVSHGroup& group : made)
            members += group.count();
        QCOMPARE(members, devices.size());
    }

    void sceneGroups_data() {
        QTest::addColumn<PVSHScene::List>("scenes");
        QTest::addColumn<QString>("groups");
        QTest::newRow("empty") << PVSHScene::List{} << "";
        QTest::newRow("fixed order") << PVSHScene::List{typedScene("4", "33"), typedScene("1", "1"),
                                                        typedScene("3", "17"), typedScene("2", "1")}
                                     << "普通场景[1]: 1 2, 定时场景[17]: 3, 联动场景[33]: 4";
        QTest::newRow("house-wide actions are in no group")
            << PVSHScene::List{typedScene("255", "34"), typedScene("256", "35"), typedScene("257", "36"),
                               typedScene("258", "37")}
            << "";
        // An empty type matches no group, so scene 9 is left out, and kinds without a scene get no
        // empty group.
        QTest::newRow("one kind") << PVSHScene::List{typedScene("9", ""), typedScene("5", "17")}
                                  << "定时场景[17]: 5";
    }
    void sceneGroups() {
        QFETCH(PVSHScene::List, scenes);
        QFETCH(QString, groups);
        QCOMPARE(shape(PVSHGroup::makeGroupWithSceneArr(scenes)), groups);
    }

    // The groups hold the records themselves: a change shows in the group.
    void membersAreTheRecords() {
        const PVSHDevice::Ptr lamp = groupDevice("11", "3", "0");
        const QList<PVSHGroup> groups = PVSHGroup::makeGroupWithArr({lamp});
        lamp->setDev_status(QStringLiteral("2"));
        QCOMPARE(groups.first().device(0).get(), lamp.get());
        QCOMPARE(groups.first().device(0)->dev_status(), QStringLiteral("2"));
        QVERIFY(!groups.first().scene(0));

        // The group's values by hand: its key, title and members; count follows the members.
        PVSHGroup group = groups.first();
        group.setTypeId(QStringLiteral("5"));
        group.setGroupName(PVSHGroup::nameWithTypeId(QStringLiteral("5")));
        QCOMPARE(group.typeId(), QStringLiteral("5"));
        QCOMPARE(group.groupName(), QStringLiteral("窗帘"));
        const PVSHScene::Ptr scene = std::make_shared<PVSHScene>();
        group.setContentArr({lamp, scene});
        QCOMPARE(group.count(), 2);
        QCOMPARE(std::as_const(group).contentArr().size(), 2);
        QCOMPARE(group.scene(1).get(), scene.get());
        // On a non-const group contentArr() gives the list itself, so the removal changes the
        // group. The scene moves up to index 0, where device() now finds no device.
        group.contentArr().removeFirst();
        QCOMPARE(group.count(), 1);
        QVERIFY(!group.device(0));
        QCOMPARE(groups.first().count(), 1); // the group it was copied from keeps its own
    }

    void titles_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("scene");
        // The same key is looked up in three separate tables: "1" is a zone and a scene kind but
        // no device type. An empty column means that table has no title for the key.
        QTest::newRow("1") << "1"
                           << ""
                           << "永久防区"
                           << "普通场景";
        QTest::newRow("0") << "0"
                           << ""
                           << "非永久防区"
                           << "";
        QTest::newRow("2") << "2"
                           << "红外设备"
                           << ""
                           << "";
        QTest::newRow("3") << "3"
                           << "开关设备"
                           << ""
                           << "";
        QTest::newRow("5") << "5"
                           << "窗帘"
                           << ""
                           << "";
        QTest::newRow("6") << "6"
                           << ""
                           << ""
                           << "";
        QTest::newRow("17") << "17"
                            << ""
                            << ""
                            << "定时场景";
        QTest::newRow("33") << "33"
                            << ""
                            << ""
                            << "联动场景";
    }
    void titles() {
        QFETCH(QString, key);
        QFETCH(QString, device);
        QFETCH(QString, zone);
        QFETCH(QString, scene);
        QCOMPARE(PVSHGroup::nameWithTypeId(key), device);
        QCOMPARE(PVSHGroup::nameWithAnFangTypeId(key), zone);
        QCOMPARE(PVSHGroup::nameWithSceneTypeId(key), scene);
        // The new group has no members and keeps its key even where the scene table has no title
        // for it.
        const PVSHGroup group = PVSHGroup::initWithSceneTypeId(key);
        QCOMPARE(group.typeId(), key);
        QCOMPARE(group.groupName(), scene);
        QCOMPARE(group.count(), 0);
    }
};

NW_TEST(PVSHGroupTest)
#include "PVSHGroupTest.moc"
