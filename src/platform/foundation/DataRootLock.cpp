#include "DataRootLock.h"

#include "DataRoot.h"
#include "Log.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
// The holder's answer to a second start, once it has come to the front.
const QByteArray kCameForward = QByteArrayLiteral("front\n");
} // namespace

DataRootLock::DataRootLock(QObject* parent)
    : DataRootLock(DataRoot::path(), parent) {}

DataRootLock::DataRootLock(const QString& root, QObject* parent)
    : QObject(parent)
    , m_root(root)
    , m_lock(root + QLatin1Char('/') + kLockFileName) {
    // Held for as long as the app runs: only a holder that is gone makes it stale, never its age.
    m_lock.setStaleLockTime(0);
}

DataRootLock::~DataRootLock() {
    if (m_server) m_server->close();
}

QString DataRootLock::serverName(const QString& root) {
    const QFileInfo info(root);
    const QString path =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    return QStringLiteral("nestwick-") +
           QString::fromLatin1(
               QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

DataRootLock::Outcome DataRootLock::take() {
    if (m_lock.isLocked()) return Outcome::Taken;
    // A lock whose holder is gone (a killed app) is stale: tryLock() removes it and takes it.
    if (m_lock.tryLock(0)) {
        listen();
        return Outcome::Taken;
    }
    if (m_lock.error() == QLockFile::LockFailedError) return Outcome::Held;
    Log::write(QStringLiteral("data root %1: its lock file cannot be made (error %2); running without it")
                   .arg(m_root)
                   .arg(int(m_lock.error())));
    return Outcome::Unusable;
}

qint64 DataRootLock::holderPid() const {
    qint64 pid = 0;
    QString host;
    QString app;
    return m_lock.getLockInfo(&pid, &host, &app) ? pid : 0;
}

void DataRootLock::listen() {
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(m_root);
    // A socket left by a holder that was killed: the lock is ours, so no other app listens there.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        Log::write(QStringLiteral("data root %1: a second start cannot reach this app (%2)")
                       .arg(m_root, m_server->errorString()));
        return;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            Log::write(
                QStringLiteral("data root %1: a second start handed over; coming to the front").arg(m_root));
            Q_EMIT secondStart();
            socket->write(kCameForward);
            socket->disconnectFromServer();
        }
    });
}

bool DataRootLock::handOver(int waitMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName(m_root));
    if (!socket.waitForConnected(waitMs)) return false;
    QByteArray answer;
    while (answer.size() < kCameForward.size() && socket.waitForReadyRead(waitMs))
        answer += socket.readAll();
    answer += socket.readAll();
    return answer.startsWith(kCameForward);
}
