#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

// What every fuzz target shares. A target is one source file in fuzz/ that defines
// LLVMFuzzerTestOneInput() and names its starting inputs with NW_FUZZ_SEEDS: inputs made by the
// program's own writers (a property list PropertyList wrote, a store file ObjectStore wrote, a
// reply the simulator's envelope would carry), so that no binary sample is kept in the tree.
//
// The same source builds two ways (fuzz/CMakeLists.txt): with clang and libFuzzer for
// tools/fuzz.sh, and with the normal compiler and FuzzDriver.cpp, which CTest runs on every change
// with a fixed seed and a short budget.
namespace Fuzz {

using SeedMaker = QList<QByteArray> (*)();
void registerSeeds(SeedMaker maker);
QList<QByteArray> seeds();
// Writes the seeds into `folder` as seed-000, seed-001, ...; false when it cannot.
bool writeSeeds(const QString& folder);

// Once per process: an application object on the offscreen platform, a data root of the
// target's own, and the app's log lines silenced (NW_FUZZ_VERBOSE=1 keeps them).
void setUp(int* argc, char*** argv);
// The application object setUp() makes, from the file the target links (fuzz/CMakeLists.txt):
// FuzzCoreApplication.cpp's for a target of the widget-free core, FuzzWidgets.cpp's for one that
// reads through pages.
void makeApplication(int* argc, char*** argv);
// Every request of the process goes to a proxy on loopback where nothing listens: a picture or
// photo address that an input names (any host) is never looked up nor reached, and fails at once.
void keepRequestsOnLoopback();
// Before each input: an empty data root and every singleton reset, as at a first launch.
void freshState();
// Every singleton reset on the same data root, as at the next launch.
void relaunch();
// Runs what the last input left queued (saves for later, deferred deletions), so that nothing of
// it reaches the next input.
void drainEvents();
// Ends the picture loads (FuzzWidgets.cpp) that the last input's rows started (a row's logo, a product's
// picture): once the loader has read its disk cache for them, it is made anew, so that none of them reaches
// the network or is still waiting when the next input comes.
void endPictureLoads();

QByteArray bytes(const uint8_t* data, size_t size);
// A target that reads several kinds of input takes a first byte that chooses the kind: its value
// modulo 8 (so that the digits "0" to "7" that begin a corpus file choose 0 to 7), then modulo
// `kinds`. None for an empty input.
struct Choice {
    int kind = 0;
    QByteArray rest;
};
std::optional<Choice> choose(const uint8_t* data, size_t size, int kinds);
// Writes `bytes` to the file at `relative` under the data root (folders made as needed).
void writeDataFile(const QString& relative, const QByteArray& bytes);

// A property the target checks does not hold: says which, and aborts, so that the fuzzer keeps
// the input as a finding.
[[noreturn]] void fail(const char* file, int line, const char* what);

} // namespace Fuzz

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) Fuzz::fail(__FILE__, __LINE__, #condition);                                        \
    } while (false)

#define NW_FUZZ_SEEDS                                                                                        \
    static QList<QByteArray> nw_fuzz_seeds();                                                                \
    namespace {                                                                                              \
    const bool nw_fuzz_seeds_registered = (Fuzz::registerSeeds(nw_fuzz_seeds), true);                        \
    }                                                                                                        \
    static QList<QByteArray> nw_fuzz_seeds()
