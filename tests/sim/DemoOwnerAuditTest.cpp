#include "DemoEstateClient.h"
#include "platform/foundation/Foundation.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace DemoEstateClient;

namespace {
Reply audits() {
    return ask([](UserAPI::Block b) {
        UserAPI::getOrPost(1, QStringLiteral("owner/audit/info"), QVariantMap{{"uid", userId()}}, b);
    });
}

// A request for 101室 of 竹溪苑1幢1单元1层 (a village without phases).
QVariantMap request() {
    return {{"uid", userId()},     {"villageId", "102"},  {"verId", "0"},
            {"buildingId", "304"}, {"unitId", "405"},     {"floorId", "513"},
            {"houseId", "6025"},   {"ownerName", "周明"}, {"phone", "13912345678"}};
}

Reply submitAudit(const QVariantMap& fields) {
    return ask(
        [&](UserAPI::Block b) { UserAPI::getOrPost(1, QStringLiteral("upload/owner/info"), fields, b); });
}
} // namespace

// The demo estate's owner verification: the requests demo starts with, a request taken and listed
// as pending, and the requests it refuses.
class DemoOwnerAuditTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_fixture = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
        QCOMPARE(logIn(kDemoPhone, kDemoPassword).code(), 200);
    }
    void cleanup() { m_fixture.reset(); }

    // Demo starts with a passed and a refused request (newest first); a new one comes on top,
    // pending, without auditor or reason.
    void listAndSubmit() {
        const QVariantList before = audits().resultList();
        QCOMPARE(before.size(), 2);
        const QVariantMap refused = before.at(0).toMap();
        QCOMPARE(refused.value("audit").toInt(), 2);
        QCOMPARE(refused.value("villageName").toString(), QStringLiteral("竹溪苑"));
        QCOMPARE(refused.value("buildingName").toString() + refused.value("unitName").toString() +
                     refused.value("floorName").toString() + refused.value("houseName").toString(),
                 QStringLiteral("1幢1单元2层201室"));
        QVERIFY(refused.value("reason").toString().size() > 25);
        const QVariantMap passed = before.at(1).toMap();
        QCOMPARE(passed.value("audit").toInt(), 1);
        QCOMPARE(passed.value("buildingName").toString(), QStringLiteral("一期1栋"));
        QVERIFY(Foundation::isNil(passed.value("reason")));

        QCOMPARE(submitAudit(request()).code(), 200);
        const QVariantList after = audits().resultList();
        QCOMPARE(after.size(), 3);
        const QVariantMap pending = after.at(0).toMap();
        QCOMPARE(pending.value("audit").toInt(), 0);
        QCOMPARE(pending.value("ownerName").toString(), QStringLiteral("周明"));
        QCOMPARE(pending.value("phoneOne").toString(), QStringLiteral("13912345678"));
        QCOMPARE(pending.value("houseName").toString(), QStringLiteral("101室"));
        QVERIFY(Foundation::isNil(pending.value("auditorName")));
        QCOMPARE(pending.value("createTime").toString().size(), 19);

        // In a village with phases the phase names the building's parent.
        QVariantMap phased = request();
        for (const auto& [key, value] : {std::pair{"villageId", "101"},
                                         {"verId", "201"},
                                         {"buildingId", "301"},
                                         {"unitId", "401"},
                                         {"floorId", "502"},
                                         {"houseId", "6004"}})
            phased.insert(QLatin1String(key), QLatin1String(value));
        QCOMPARE(submitAudit(phased).code(), 200);
        QCOMPARE(audits().resultList().size(), 4);

        // Once pending, the same room is not asked for again.
        QCOMPARE(submitAudit(request()).msg(), QStringLiteral("该房间已有待审核的认证申请"));
        // Another account sees none of demo's requests.
        QCOMPARE(logIn(QStringLiteral("13800000002"), kDemoPassword).code(), 200);
        QCOMPARE(audits().resultList(), QVariantList());
    }

    void refusals_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value"); // invalid: the field left out
        QTest::addColumn<QString>("msg");
        QTest::newRow("no owner name") << "ownerName" << QVariant() << "请填写完整的认证信息";
        QTest::newRow("no phase id") << "verId" << QVariant() << "请填写完整的认证信息";
        QTest::newRow("bad phone") << "phone" << QVariant("1391234567") << "请输入正确的手机号码";
        QTest::newRow("unknown room") << "houseId" << QVariant("9999") << "房间不存在";
        QTest::newRow("room of another floor") << "houseId" << QVariant("6027") << "房间不存在";
        QTest::newRow("a phase in a village without phases") << "verId" << QVariant("201") << "房间不存在";
        QTest::newRow("unknown village") << "villageId" << QVariant("109") << "房间不存在";
    }
    // Code 300 with a message; nothing is listed.
    void refusals() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, msg);
        QVariantMap fields = request();
        if (value.isValid())
            fields.insert(key, value);
        else
            fields.remove(key);
        const Reply reply = submitAudit(fields);
        QCOMPARE(reply.code(), 300);
        QCOMPARE(reply.msg(), msg);
        QCOMPARE(audits().resultList().size(), 2);
    }

    // The estate keeps one clock, China's, whatever the machine's zone: a request for verification
    // and a feedback sent at the same moment carry the same time.
    void oneClockForEveryRecord() {
        const QDateTime moment(QDate(2026, 3, 1), QTime(12, 30), Qt::UTC);
        m_fixture->server().setClock([moment] { return moment; });
        QCOMPARE(submitAudit(request()).code(), 200);
        QCOMPARE(audits().resultList().value(0).toMap().value("createTime").toString(),
                 QStringLiteral("2026-03-01 20:30:00"));
        QCOMPARE(ask([](UserAPI::Block b) {
                     UserAPI::feedbackWithUserId(userId(), QStringLiteral("楼道灯不亮了，请看看"),
                                                 QStringLiteral("13912345678"), b);
                 }).code(),
                 200);
        const Reply feedback = ask([](UserAPI::Block b) { UserAPI::getFeedbackListWithUserId(userId(), b); });
        QStringList times;
        for (const QVariant& record : feedback.resultList())
            times << record.toMap().value("time").toString();
        QVERIFY2(times.contains(QStringLiteral("2026-03-01 20:30:00")), qPrintable(times.join(", ")));
    }

private:
    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_fixture;
};

NW_TEST(DemoOwnerAuditTest)
#include "DemoOwnerAuditTest.moc"
