/*
 * Gives a fuzz target its surroundings: application object, temporary data root, registered seed
 * maker and the cleaning between inputs. LLVMFuzzerInitialize() runs setUp() first, since
 * freshState() and the seed functions use the root directory it makes. The seed maker and the root
 * are function-local statics that the free functions share. Cleaning drains the event queue on
 * both sides of a singleton reset.
 */
#include "FuzzSupport.h"

#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Fuzz {

namespace {
// Made on first use, so a target's static initializer can register its maker before main(),
// whatever order the source files are initialized in.
SeedMaker& seedMaker() {
    static SeedMaker maker = nullptr;
    return maker;
}

std::unique_ptr<QTemporaryDir>& root() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

void drainEvents() {
    // Deferred deletions are sent by name because processEvents() alone leaves those posted
    // outside an event loop waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void registerSeeds(SeedMaker maker) {
    seedMaker() = maker;
}

QList<QByteArray> seeds() {
    // The maker starts on an empty data root, and the second reset clears what it wrote before any
    // input runs.
    freshState();
    QList<QByteArray> made = seedMaker() ? seedMaker()() : QList<QByteArray>();
    freshState();
    return made;
}

bool writeSeeds(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    const QList<QByteArray> made = seeds();
    for (qsizetype i = 0; i < made.size(); ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("seed-%1").arg(i, 3, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(made.at(i)) != made.at(i).size()) return false;
    }
    return true;
}

void setUp(int* argc, char*** argv) {
    // The platform is read when the application object is constructed, so this must come before
    // makeApplication().
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("NW_FUZZ_VERBOSE")) qInstallMessageHandler(quiet);
    makeApplication(argc, argv);
    // Files that the readers write are synced to disk (QSaveFile, SQLite); in memory (tmpfs) that
    // costs nothing, and a target runs many times faster.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    root() = memory.isDir() && memory.isWritable()
                 ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/nestwick-fuzz-XXXXXX"))
                 : std::make_unique<QTemporaryDir>();
    // Falls back to the default temporary folder when the one in memory could not be made.
    if (!root()->isValid()) root() = std::make_unique<QTemporaryDir>();
    DataRoot::setPath(root()->path());
}

void keepRequestsOnLoopback() {
    // Port 1 (tcpmux) has no listener here: every connection through the proxy is refused.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
}

void freshState() {
    drainEvents();
    SingletonRegistry::resetAll();
    drainEvents();
    QDir(root()->path()).removeRecursively();
    // The removal takes the root folder itself too, so it is made again at the same path.
    QDir().mkpath(root()->path());
    DataRoot::setPath(root()->path());
}

void relaunch() {
    drainEvents();
    SingletonRegistry::resetAll();
    drainEvents();
}

QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

std::optional<Choice> choose(const uint8_t* data, size_t size, int kinds) {
    if (size == 0) return std::nullopt;
    // With 3 kinds, the digit "5" is byte 53: 53 % 8 = 5, then 5 % 3 = 2. `kinds` must be above 0,
    // and kinds past the eighth are never chosen.
    return Choice{data[0] % 8 % kinds, bytes(data + 1, size - 1)};
}

void writeDataFile(const QString& relative, const QByteArray& content) {
    const QString path = DataRoot::filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        fail(__FILE__, __LINE__, "the input could not be written to the data root");
}

void fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace Fuzz

// Called once by libFuzzer (and by FuzzDriver) before the first input. NW_FUZZ_WRITE_SEEDS=<folder>
// writes the seeds there and ends: tools/fuzz.sh starts each corpus that way.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::setUp(argc, argv);
    const QString folder = qEnvironmentVariable("NW_FUZZ_WRITE_SEEDS");
    // Leaves through exit(), which destroys the statics, so the temporary root is removed.
    if (!folder.isEmpty()) std::exit(Fuzz::writeSeeds(folder) ? 0 : 1);
    return 0;
}
