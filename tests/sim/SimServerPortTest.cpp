#include "sim/SimServerPort.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// A simulator that refuses for a while keeps its port: connects are refused, no other listener can
// take the port meanwhile (tests run side by side), and the simulator listens there again after.
class SimServerPortTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With a connection it took still open, the port can only be held shared: connects are still
    // refused, and it listens there again after.
    void refusingKeepsThePort_data() {
        QTest::addColumn<bool>("connectionOpen");
        QTest::newRow("no connection") << false;
        QTest::newRow("a connection still open") << true;
    }
    void refusingKeepsThePort() {
        QFETCH(bool, connectionOpen);
        QObject owner;
        QList<QTcpSocket*> accepted;
        SimServerPort port(&owner, [&accepted](QTcpSocket* socket) { accepted << socket; });
        QVERIFY(port.listen(0));
        const quint16 number = port.port();
        QTcpSocket open;
        if (connectionOpen) {
            open.connectToHost(QHostAddress::LocalHost, number);
            QVERIFY(open.waitForConnected(5000));
            QTRY_COMPARE(accepted.size(), 1);
        }

        QVERIFY(port.setRefusing(true));
        QTcpSocket refused;
        QSignalSpy errors(&refused, &QAbstractSocket::errorOccurred);
        refused.connectToHost(QHostAddress::LocalHost, number);
        QVERIFY(errors.wait());
        QCOMPARE(refused.error(), QAbstractSocket::ConnectionRefusedError);
        if (!connectionOpen) {
            QTcpServer other;
            QVERIFY(!other.listen(QHostAddress::LocalHost, number));
        }

        QVERIFY(port.setRefusing(false));
        QCOMPARE(port.port(), number);
        QTcpSocket reaches;
        reaches.connectToHost(QHostAddress::LocalHost, number);
        QVERIFY(reaches.waitForConnected(5000));
        QTRY_COMPARE(accepted.size(), connectionOpen ? 2 : 1);
    }
};

NW_TEST(SimServerPortTest)
#include "SimServerPortTest.moc"
