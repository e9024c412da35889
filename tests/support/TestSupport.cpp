#include "TestSupport.h"

#include "net/EndpointTable.h"
#include "platform/DataRoot.h"
#include "platform/Singleton.h"

#include <QTemporaryDir>

namespace TestSupport {

namespace {
std::unique_ptr<QTemporaryDir>& currentRoot() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
}  // namespace

void freshState() {
    SingletonRegistry::resetAll();
    currentRoot() = std::make_unique<QTemporaryDir>();
    DataRoot::setPath(currentRoot()->path());
    EndpointTable::reset();
}

QString dataRoot() { return currentRoot() ? currentRoot()->path() : QString(); }

}  // namespace TestSupport
