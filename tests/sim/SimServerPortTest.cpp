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
    void refusingKeepsThePort() {
        QObject owner;
        int accepted = 0;
        SimServerPort port(&owner, [&accepted](QTcpSocket*) { ++accepted; });
        QVERIFY(port.listen(0));
        const quint16 number = port.port();

        QVERIFY(port.setRefusing(true));
        QTcpSocket refused;
        QSignalSpy errors(&refused, &QAbstractSocket::errorOccurred);
        refused.connectToHost(QHostAddress::LocalHost, number);
        QVERIFY(errors.wait());
        QCOMPARE(refused.error(), QAbstractSocket::ConnectionRefusedError);
        QTcpServer other;
        QVERIFY(!other.listen(QHostAddress::LocalHost, number));

        QVERIFY(port.setRefusing(false));
        QCOMPARE(port.port(), number);
        QTcpSocket reaches;
        reaches.connectToHost(QHostAddress::LocalHost, number);
        QVERIFY(reaches.waitForConnected(5000));
        QTRY_COMPARE(accepted, 1);
    }
};

NW_TEST(SimServerPortTest)
#include "SimServerPortTest.moc"
