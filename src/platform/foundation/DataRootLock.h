#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One app per data root: two apps on one root would each read, change and write its files over the
// other's. The app takes the root's lock file (kLockFileName) as it starts and holds it while it
// runs; the system lets it go when the app ends, however it ends, and a lock left by an app that
// was killed is stale and taken over by the next start.
//
// The holder also listens, under a name made from the root's path (serverName()), for a second
// start on the same root: that one finds the lock taken, asks the holder to come to the front
// (handOver()) and ends without touching the root; the holder emits secondStart() and answers once
// it has come forward.
class DataRootLock final : public QObject {
    Q_OBJECT
public:
    static inline const QString kLockFileName = QStringLiteral("app.lock");

    // The lock of the data root (DataRoot::path()), not taken yet.
    explicit DataRootLock(QObject* parent = nullptr);
    // The lock of the root at `root`.
    explicit DataRootLock(const QString& root, QObject* parent = nullptr);
    ~DataRootLock() override;

    enum class Outcome {
        Taken,    // held by this app, which now listens for second starts
        Held,     // another running app holds it: nothing of the root was changed
        Unusable, // the lock file cannot be made (a root that takes no writes, a full disk): not held
    };
    // Takes the lock and listens for second starts.
    Outcome take();
    // Asks the app holding the lock to come to the front, and waits at most `waitMs` for its answer;
    // true once it answered that it did.
    bool handOver(int waitMs = 5000);
    // The process holding the lock (after a take() that failed), 0 when unknown.
    qint64 holderPid() const;

    QString root() const { return m_root; }
    // The local server's name of a root: the same for every app on that root.
    static QString serverName(const QString& root);

Q_SIGNALS:
    // A second start on the root handed over to this app: it is to come to the front.
    void secondStart();

private:
    void listen();

    QString m_root;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
