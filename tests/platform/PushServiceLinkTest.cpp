#include "platform/services/PushServiceLink.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// The link to the push service over a real loopback connection: it says "listen", then takes one
// JSON object a line, whatever pieces the lines come in; a line that is no JSON object is skipped,
// and so is a line past the longest one taken, which the link lets go as it comes in place of
// holding it (a service that sends a line without end costs no memory).
class PushServiceLinkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        QVERIFY(m_service.listen(QHostAddress::LocalHost));
        qputenv(PushServiceLink::EnvironmentVariable,
                QByteArray("127.0.0.1:") + QByteArray::number(m_service.serverPort()));
    }
    void cleanup() {
        qunsetenv(PushServiceLink::EnvironmentVariable);
        m_service.close();
    }

    void linesInPiecesAndLinesSkipped() {
        PushServiceLink link;
        QSignalSpy payloads(&link, &PushServiceLink::payloadReceived);
        QVERIFY(link.open());
        QTRY_VERIFY(m_service.hasPendingConnections());
        QTcpSocket* app = m_service.nextPendingConnection();
        QByteArray said;
        QTRY_VERIFY2((said += app->readAll()) == "listen\n", said.constData());

        LogCapture log("nestwick.push");
        app->write("{\"type\":\"9\",\"aps\":{\"alert\":\"烟雾");
        app->write("报警\"}}\r\n\nnot json\n");
        // A line four times the longest taken, in pieces, then one that is taken again.
        const QByteArray piece(PushServiceLink::Reader::kMaxLineBytes, 'x');
        for (int i = 0; i < 4; ++i)
            app->write(piece);
        app->write("\n{\"type\":\"0\"}\n");
        QTRY_COMPARE(payloads.size(), 2);
        QCOMPARE(payloads.at(0).at(0).toMap(),
                 (QVariantMap{{"type", "9"}, {"aps", QVariantMap{{"alert", "烟雾报警"}}}}));
        QCOMPARE(payloads.at(1).at(0).toMap(), (QVariantMap{{"type", "0"}}));
        QCOMPARE(log.lines(),
                 (QStringList{"push service: skipped a message that is no JSON object",
                              QStringLiteral("push service: skipped a message longer than %1 bytes")
                                  .arg(PushServiceLink::Reader::kMaxLineBytes)}));
    }

    // What the reader keeps of a line under way stays within the limit however long the line.
    void aLineWithoutEndIsNotKept() {
        PushServiceLink::Reader reader;
        const QByteArray piece(10000, 'x');
        for (int i = 0; i < 100; ++i) {
            QVERIFY(reader.append(piece).isEmpty());
            QVERIFY(reader.pending() <= PushServiceLink::Reader::kMaxLineBytes);
        }
        QCOMPARE(reader.pending(), 0);
        QCOMPARE(reader.append("\n{\"type\":\"1\"}\n"), (QList<QVariantMap>{QVariantMap{{"type", "1"}}}));
    }

private:
    QTcpServer m_service;
};

NW_TEST(PushServiceLinkTest)
#include "PushServiceLinkTest.moc"
