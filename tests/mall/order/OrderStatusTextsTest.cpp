/*
 * Checks that the order status lookups turn codes and numbers into the right Chinese text and
 * answer an empty string for whatever they do not know. Two tests are data driven: their _data
 * slot fills a table and Qt Test runs the slot of the same name once per row. The other two walk
 * parallel lists, where an input and its expected text share a position. The lookups are called
 * statically, so no page or server is involved.
 */
#include "mall/order/NSStringStatus.h"
#include "platform/foundation/Foundation.h"
#include "support/TestSupport.h"

#include <QTest>

// The order status tables: exact matches, "" for anything unknown, empty or missing.
class OrderStatusTextsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // state left by the one before.
    void init() { TestSupport::freshState(); }

    void productStatus_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("history");
        // The third column is the expected isHistory answer, written as text so that a row fits
        // one array type. Only W, A and P are expected to be current. AR, AW and AC share the text
        // 处理中 with P yet count as history, and so does an unknown code, so history cannot be
        // derived from the text.
        const char* const rows[][3] = {
            {"W", "待付款", "0"},   {"A", "已付款", "0"},    {"P", "处理中", "0"},  {"C", "交易成功", "1"},
            {"F", "交易失败", "1"}, {"S", "待评价", "1"},    {"AR", "处理中", "1"}, {"AW", "处理中", "1"},
            {"AC", "处理中", "1"},  {"CD", "交易成功", "1"}, {"SD", "待评价", "1"}, {"w", "", "1"},
            {" W", "", "1"},        {"W ", "", "1"},         {"", "", "1"},         {"X", "", "1"},
        };
        for (const auto& row : rows)
            QTest::newRow(row[0][0] ? row[0] : "empty")
                << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]) << (row[2][0] == '1');
    }
    void productStatus() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(bool, history);
        QCOMPARE(NSStringStatus::convertStatuString(code), text);
        // QString compares null and empty as equal, so the comparison above would accept a null
        // result; this line rules it out.
        QVERIFY(!NSStringStatus::convertStatuString(code).isNull());
        QCOMPARE(NSStringStatus::isHistory(code), history);
    }

    // Standard service statuses -2 to 15, read from numbers, numeric texts and missing fields.
    void serviceStatus() {
        // Position is status + 2, so that -2 lands on index 0: status 5 reads index 7, 已退款, and
        // status 12 reads index 14, 已完成.
        const QStringList texts{"",       "已取消", "待付款", "待服务", "待服务", "待服务",
                                "待服务", "已退款", "待服务", "待服务", "待服务", "待服务",
                                "已退款", "已服务", "已完成", "已完成", "待付款", ""};
        for (int status = -2; status <= 15; ++status)
            QCOMPARE(NSStringStatus::serviceStatusText(qint64(status)), texts.at(status + 2));
        QCOMPARE(NSStringStatus::serviceStatusText(QVariant(QStringLiteral("12"))), QStringLiteral("已完成"));
        QCOMPARE(NSStringStatus::serviceStatusText(QVariant(14)), QStringLiteral("待付款"));
        QCOMPARE(NSStringStatus::serviceStatusText(QVariant()), QString());
        QCOMPARE(NSStringStatus::serviceStatusText(Foundation::null()), QString());
    }

    void customStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("secondLine");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("field");
        QTest::newRow("0") << 0 << "" << false << ""
                           << "";
        // Status 1 is known but has no second time line, so an empty caption does not mean an
        // unknown status.
        QTest::newRow("1") << 1 << "待处理" << false << ""
                           << "";
        QTest::newRow("2") << 2 << "待服务" << true << "处理时间:"
                           << "updateTime";
        QTest::newRow("3") << 3 << "已完成" << true << "完成时间:"
                           << "handleEndTime";
        QTest::newRow("4") << 4 << "关闭" << true << "完成时间:"
                           << "closeTime";
        QTest::newRow("5") << 5 << "" << false << ""
                           << "";
    }
    void customStatus() {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, secondLine);
        QFETCH(QString, caption);
        QFETCH(QString, field);
        const NSStringStatus::CustomStatus shown = NSStringStatus::customStatus(status);
        QCOMPARE(shown.text, text);
        // Only 1 to 4 are known; rows 0 and 5 test just outside both ends.
        QCOMPARE(shown.known, status >= 1 && status <= 4);
        QCOMPARE(shown.showsSecondTime, secondLine);
        QCOMPARE(shown.secondTimeCaption, caption);
        QCOMPARE(shown.secondTimeField, field);
    }

    // The tables no page reads yet: service letters, service types and fee codes.
    void otherTables() {
        const QStringList letters{"A", "B", "C", "D", "E", "F", "a", ""};
        const QStringList letterTexts{"待处理", "待服务", "待完成", "结单", "关闭", "", "", ""};
        for (int i = 0; i < letters.size(); ++i)
            QCOMPARE(NSStringStatus::generateStringFromServiceStatus(letters.at(i)), letterTexts.at(i));
        const QStringList types{"",         "家电维修", "管道疏通", "保洁清洗", "电脑维修",
                                "电路维修", "家政服务", "报事报修", "室内施工", "保姆看护",
                                "家装治理", "搬家搬运", ""};
        for (int type = 0; type <= 12; ++type)
            QCOMPARE(NSStringStatus::generateTitleFromServiceType(type), types.at(type));
        // Kept out of the loop because -1 is no valid index into types.
        QCOMPARE(NSStringStatus::generateTitleFromServiceType(-1), QString());
        const QStringList fees{"WATER_FEE",  "ELECTRICITY_FEE", "GAS_FEE", "MOBILE_FEE",
                               "ESTATE_FEE", "water_fee",       ""};
        const QStringList feeTexts{"缴水费", "缴电费", "缴燃气费", "手机充值", "物业费", "", ""};
        for (int i = 0; i < fees.size(); ++i)
            QCOMPARE(NSStringStatus::generateStringFromPaytype(fees.at(i)), feeTexts.at(i));
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
NW_TEST(OrderStatusTextsTest)
#include "OrderStatusTextsTest.moc"
