#include "platform/foundation/PropertyList.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Foundation.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTest>
#include <QTimeZone>

class PropertyListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void readsAHandWrittenFile() {
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                               "<plist version=\"1.0\">\n"
                               "<array>\n"
                               "    <dict>\n"
                               "        <key>msg</key>\n"
                               "        <string>门禁报警 &amp; 通知</string>\n"
                               "        <key>type</key>\n"
                               "        <string>9</string>\n"
                               "        <key>count</key>\n"
                               "        <integer>-3</integer>\n"
                               "        <key>ok</key>\n"
                               "        <true/>\n"
                               "        <key>when</key>\n"
                               "        <date>2015-06-01T08:00:00Z</date>\n"
                               "        <key>blob</key>\n"
                               "        <data>\n"
                               "        AAEC\n"
                               "        </data>\n"
                               "    </dict>\n"
                               "</array>\n"
                               "</plist>\n";
        bool ok = false;
        const QVariantList list = PropertyList::fromXml(xml, &ok).toList();
        QVERIFY(ok);
        QCOMPARE(list.size(), 1);
        const QVariantMap item = list.first().toMap();
        QCOMPARE(item.value(QStringLiteral("msg")).toString(), QStringLiteral("门禁报警 & 通知"));
        QCOMPARE(item.value(QStringLiteral("count")), QVariant(qlonglong(-3)));
        QCOMPARE(item.value(QStringLiteral("ok")), QVariant(true));
        QCOMPARE(item.value(QStringLiteral("when")).toDateTime(),
                 QDateTime(QDate(2015, 6, 1), QTime(8, 0), QTimeZone::utc()));
        QCOMPARE(item.value(QStringLiteral("blob")).toByteArray(), QByteArray("\x00\x01\x02", 3));
    }

    void malformedReadsAsEmpty_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no plist element") << QByteArray("<dict><key>a</key><string>b</string></dict>");
        QTest::newRow("unclosed") << QByteArray("<plist><dict><key>a</key><string>b</string>");
        QTest::newRow("key without value") << QByteArray("<plist><dict><key>a</key></dict></plist>");
        QTest::newRow("value without key") << QByteArray("<plist><dict><string>b</string></dict></plist>");
        QTest::newRow("bad integer") << QByteArray("<plist><integer>12x</integer></plist>");
        QTest::newRow("bad date") << QByteArray("<plist><date>yesterday</date></plist>");
        QTest::newRow("unknown element") << QByteArray("<plist><thing>1</thing></plist>");
        QTest::newRow("two roots") << QByteArray("<plist><string>a</string><string>b</string></plist>");
    }
    void malformedReadsAsEmpty() {
        QFETCH(QByteArray, xml);
        bool ok = true;
        QVERIFY(!PropertyList::fromXml(xml, &ok).isValid());
        QVERIFY(!ok);

        const QString path = DataRoot::filePath(QStringLiteral("bad.plist"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml);
        file.close();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("malformed")));
        QVERIFY(!PropertyList::readFile(path).isValid());
    }

    void missingFileReadsAsEmptyQuietly() {
        QVERIFY(!PropertyList::readFile(DataRoot::filePath(QStringLiteral("none.plist"))).isValid());
    }

    void writeThenRead() {
        const QVariantList messages{QVariantMap{{QStringLiteral("msg"), QStringLiteral("<b>")},
                                                {QStringLiteral("type"), QStringLiteral("9")},
                                                {QStringLiteral("n"), Foundation::null()}}};
        const QString path = DataRoot::documents() + QStringLiteral("/firstPageNotificationMsg.plist");
        QVERIFY(PropertyList::writeFile(path, messages));
        QCOMPARE(PropertyList::readFile(path), QVariant(messages));
    }
};

NW_TEST(PropertyListTest)
#include "PropertyListTest.moc"
