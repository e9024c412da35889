// The endpoint file the sandbox writes and the app reads (NESTWICK_ENDPOINTS): whatever it
// holds, nothing crashes, and every port stays a port (a number out of range keeps the one before).
#include "FuzzSupport.h"
#include "net/EndpointTable.h"
#include "platform/foundation/DataRoot.h"

#include <QFile>

namespace {
const QString kFile = QStringLiteral("endpoints.json");
} // namespace

NW_FUZZ_SEEDS {
    EndpointTable::reset();
    for (EndpointTable::Server role : EndpointTable::allServers())
        EndpointTable::setServer(role, QStringLiteral("127.0.0.1"), 40000 + quint16(role));
    EndpointTable::setDiscoveryBroadcastAddress(QStringLiteral("127.0.0.1"));
    const QString path = DataRoot::filePath(kFile);
    EndpointTable::save(path);
    QFile file(path);
    const QByteArray saved = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    EndpointTable::reset();
    return {saved, R"({"base":{"host":"127.0.0.1","port":70000},"doorModulePort":-1})"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::freshState();
    EndpointTable::reset();
    Fuzz::writeDataFile(kFile, Fuzz::bytes(data, size));
    EndpointTable::load(DataRoot::filePath(kFile));
    for (EndpointTable::Server role : EndpointTable::allServers())
        EndpointTable::origin(role);
    EndpointTable::discoveryBroadcastAddress();
    EndpointTable::reset();
    return 0;
}
