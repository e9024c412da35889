#include "PVFirstPageHelper.h"

#include "DoorModuleFrame.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

namespace {
// The current user's id field, computed afresh for every request and every reply.
QByteArray currentUserIdField() {
    return DoorModuleFrame::userIdField(UserInfoHelper::share()->getUserId());
}

long userIdTag(const QByteArray& field) {
    quint32 value = 0;
    for (int b = 0; b < field.size(); ++b)
        value |= quint32(quint8(field.at(b))) << (8 * b);
    return long(value);
}
} // namespace

PVFirstPageHelper::PVFirstPageHelper(QObject* parent)
    : QObject(parent) {}

PVFirstPageHelper::~PVFirstPageHelper() {
    // The connection goes with its owner and says nothing more.
    delete m_asyncSocket.data();
}

void PVFirstPageHelper::wifiOpenRequse(long tag) {
    wifiOpenDoorControl(DoorModuleFrame::probe(currentUserIdField()), tag);
}

void PVFirstPageHelper::openTheDoor(qint64 doorId) {
    const QByteArray user = currentUserIdField();
    wifiOpenDoorControl(DoorModuleFrame::open(doorId, user), userIdTag(user));
}

void PVFirstPageHelper::wifiOpenDoorControl(const QByteArray& frame, long tag) {
    if (TcpClient* previous = m_asyncSocket.data()) {
        // Abandoned: it closes and calls nothing back. It goes on the next turn, as this request
        // may be made from one of its own callbacks.
        previous->setDelegate(nullptr);
        previous->disconnect();
        previous->deleteLater();
    }
    auto* socket = new TcpClient(this, this);
    m_asyncSocket = socket;
    TcpError error;
    if (!socket->connectToHost(EndpointTable::doorModuleHost(),
                               EndpointTable::port(EndpointTable::Port::DoorModule), &error))
        Log::write(QStringLiteral("Unable to connect to due to invalid configuration: %1").arg(error.text()));
    socket->writeData(frame, kTimeoutSeconds, tag);
    socket->readFrame(kTimeoutSeconds, tag, &DoorModuleFrame::replyLength);
}

void PVFirstPageHelper::socketDidConnectToHost(TcpClient* sock, const QString& host, quint16 port) {
    Q_UNUSED(sock);
    Q_UNUSED(host);
    Q_UNUSED(port);
    Log::write(QStringLiteral("Cool, I'm connected! That was easy."));
}

void PVFirstPageHelper::socketDidReadData(TcpClient* sock, const QByteArray& data, long tag) {
    Q_UNUSED(tag);
    const QPointer<TcpClient> connection(sock);
    const DoorModuleFrame::Verdict verdict = DoorModuleFrame::evaluate(data, currentUserIdField());
    auto* receiver = dynamic_cast<PVFirstPageHelperDelegate*>(m_delegate.data());
    if (receiver && verdict == DoorModuleFrame::Verdict::DoorReply) receiver->didWiFiRequestReturnWith(data);
    if (receiver && verdict == DoorModuleFrame::Verdict::ResultReply) receiver->didWiFiReturnWith(data);
    // The delegate may have started the next request, which abandoned this connection already.
    if (connection) connection->disconnect();
}

void PVFirstPageHelper::socketDidDisconnect(TcpClient* sock, const TcpError& error) {
    Q_UNUSED(sock);
    // A close after the reply was read ends the request normally.
    if (error) Log::write(QStringLiteral("error:%1").arg(error.text()));
}

void PVFirstPageHelper::changCommunityWiFiOpenDoor(const QString& villageId) {
    Q_UNUSED(villageId);
}

void PVFirstPageHelper::saveOpenRecord(const QString& doorId) {
    const QList<QVariantMap> rows =
        PVDoorShortKeyAPI::share()->getFirstPageClockMsg(UserInfoHelper::share()->getSelectVillageId());
    int position = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).value(QStringLiteral("devId")).toString() == doorId) {
            position = i;
            break;
        }
    }
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(QString::number(position), UserDefaultsKeys::LocalDoorMsg);
    defaults->synchronize();
}
