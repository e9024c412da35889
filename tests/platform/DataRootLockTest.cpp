#include "platform/foundation/DataRootLock.h"
#include "platform/foundation/DataRoot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <future>
#include <thread>

namespace {

// Every file and folder under `root` with its size and time of change, one line each.
QStringList snapshot(const QString& root) {
    QStringList lines;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        lines << QStringLiteral("%1 %2 %3")
                     .arg(info.filePath())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    lines.sort();
    return lines;
}

} // namespace

// One app per data root: the first to start holds the root's lock; a second start on the same
// root finds it held, changes nothing there, and hands over to the holder, which hears of it.
class DataRootLockTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_root = DataRoot::path();
    }

    void secondStartFindsItHeldAndHandsOver() {
        DataRootLock first;
        QCOMPARE(first.root(), m_root);
        QCOMPARE(first.take(), DataRootLock::Outcome::Taken);
        QVERIFY(QFileInfo::exists(m_root + u'/' + DataRootLock::kLockFileName));
        const QStringList before = snapshot(m_root);

        DataRootLock second;
        QCOMPARE(second.take(), DataRootLock::Outcome::Held);
        QCOMPARE(second.holderPid(), QCoreApplication::applicationPid());

        // The holder answers from its event loop: the second start waits on a thread of its own.
        QSignalSpy cameForward(&first, &DataRootLock::secondStart);
        std::future<bool> handed = std::async(std::launch::async, [&second] { return second.handOver(); });
        QVERIFY(cameForward.wait());
        QTRY_VERIFY(handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(handed.get());
        QCOMPARE(cameForward.count(), 1);
        QCOMPARE(snapshot(m_root), before);
    }

    // Given back when the holder ends, the lock is taken by the next start.
    void nextStartTakesItOnceTheHolderEnded() {
        {
            DataRootLock first;
            QCOMPARE(first.take(), DataRootLock::Outcome::Taken);
        }
        DataRootLock next;
        QCOMPARE(next.take(), DataRootLock::Outcome::Taken);
        // And it hears of a second start in its turn.
        DataRootLock second;
        QCOMPARE(second.take(), DataRootLock::Outcome::Held);
        QSignalSpy cameForward(&next, &DataRootLock::secondStart);
        std::future<bool> handed = std::async(std::launch::async, [&second] { return second.handOver(); });
        QVERIFY(cameForward.wait());
        QTRY_VERIFY(handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(handed.get());
    }

    // Another root is another app's: each holds its own.
    void eachRootHasItsOwnLock() {
        const QString other = TestSupport::dataRoot() + QStringLiteral("/other-home");
        QVERIFY(QDir().mkpath(other));
        DataRootLock first;
        DataRootLock another(other);
        QCOMPARE(first.take(), DataRootLock::Outcome::Taken);
        QCOMPARE(another.take(), DataRootLock::Outcome::Taken);
        QVERIFY(DataRootLock::serverName(m_root) != DataRootLock::serverName(other));
    }

    // A second start with nobody answering (the holder stopped, its lock not yet stale) ends all the
    // same: it says it was not brought forward.
    void handOverWithNobodyListening() {
        DataRootLock alone(TestSupport::dataRoot() + QStringLiteral("/nobody-home"));
        QVERIFY(!alone.handOver(200));
    }

private:
    QString m_root;
};

NW_TEST(DataRootLockTest)

#include "DataRootLockTest.moc"
