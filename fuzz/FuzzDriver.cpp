// The plain runner of a fuzz target, for builds without libFuzzer: CTest runs every target with it
// on every change. Usage:
//   fuzz_<target> [--runs N] [--seconds S] [--seed N] [--write-seeds FOLDER] [FILE|FOLDER...]
// It runs the target's seeds, then the given inputs (files, or every file in a folder: a target's
// corpus in fuzz/corpus, a corpus or a finding of tools/fuzz.sh), then N inputs (default 1000) made
// from both by a mutator with a fixed seed (default 1), stopping early after S seconds (default
// 30). Any failure aborts.
#include "FuzzSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <random>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
constexpr qsizetype kMaxInput = 64 * 1024;

// Texts that reach the readers' edges: numbers beyond every integer type, special doubles, the
// characters XML and JSON handle apart, deep nesting.
const QList<QByteArray> kTokens = {
    "4294967496",
    "9223372036854775808",
    "-9223372036854775809",
    "1e300",
    "-1e300",
    "NaN",
    "1.5",
    "\\ud800",
    "\\udfff",
    "\\u0001",
    "\\r",
    "\r",
    "\x01",
    "\xef\xbf\xbf",
    "\xed\xa0\x80",
    "%",
    "%00",
    "%FF",
    "&#13;",
    "<",
    "]]>",
    "\"",
    "\\",
    "null",
    "[[[[[[[[",
    "{\"a\":{\"a\":",
    "<array><array>",
    "<dict><key>k</key>",
    "0",
    "-1",
    "65536",
};

class Mutator {
public:
    Mutator(unsigned seed, QList<QByteArray> pool)
        : m_random(seed)
        , m_pool(std::move(pool)) {}

    QByteArray next() {
        QByteArray input = m_pool.isEmpty() ? QByteArray() : m_pool.at(pick(m_pool.size()));
        const int steps = 1 + int(pick(4));
        for (int i = 0; i < steps; ++i)
            mutate(input);
        if (input.size() > kMaxInput) input.truncate(kMaxInput);
        return input;
    }

private:
    qsizetype pick(qsizetype bound) { return bound <= 0 ? 0 : qsizetype(m_random() % quint64(bound)); }

    void mutate(QByteArray& input) {
        const qsizetype at = pick(input.size() + 1);
        switch (pick(8)) {
        case 0: // flip a bit
            if (!input.isEmpty()) input[pick(input.size())] ^= char(1 << pick(8));
            break;
        case 1: // a random byte
            if (!input.isEmpty()) input[pick(input.size())] = char(pick(256));
            break;
        case 2: // insert random bytes
            for (qsizetype n = 1 + pick(8); n > 0; --n)
                input.insert(at, char(pick(256)));
            break;
        case 3: // erase a range
            input.remove(at, 1 + pick(16));
            break;
        case 4: // repeat a range
            if (!input.isEmpty()) {
                const qsizetype from = pick(input.size());
                const QByteArray part = input.mid(from, 1 + pick(64));
                for (qsizetype n = 1 + pick(8); n > 0 && input.size() < kMaxInput; --n)
                    input.insert(at, part);
            }
            break;
        case 5: // a piece of another seed
            if (!m_pool.isEmpty()) {
                const QByteArray& other = m_pool.at(pick(m_pool.size()));
                input.insert(at, other.mid(pick(other.size()), 1 + pick(256)));
            }
            break;
        case 6: // a token
            input.insert(at, kTokens.at(pick(kTokens.size())));
            break;
        default: // a token in place of a run of digits
            for (qsizetype i = at; i < input.size(); ++i) {
                if (input[i] < '0' || input[i] > '9') continue;
                qsizetype end = i;
                while (end < input.size() && input[end] >= '0' && input[end] <= '9')
                    ++end;
                input.replace(i, end - i, kTokens.at(pick(kTokens.size())));
                break;
            }
            break;
        }
    }

    std::mt19937_64 m_random;
    QList<QByteArray> m_pool;
};

void run(const QByteArray& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(kMaxInput) : QByteArray();
}
} // namespace

int main(int argc, char* argv[]) {
    LLVMFuzzerInitialize(&argc, &argv);
    qint64 runs = 1000;
    qint64 seconds = 30;
    unsigned seed = 1;
    QStringList inputs;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue) {
            runs = QByteArray(argv[++i]).toLongLong();
        } else if (arg == "--seconds" && hasValue) {
            seconds = QByteArray(argv[++i]).toLongLong();
        } else if (arg == "--seed" && hasValue) {
            seed = QByteArray(argv[++i]).toUInt();
        } else if (arg == "--write-seeds" && hasValue) {
            return Fuzz::writeSeeds(QString::fromLocal8Bit(argv[++i])) ? 0 : 1;
        } else {
            inputs << QString::fromLocal8Bit(arg);
        }
    }

    QElapsedTimer clock;
    clock.start();
    const QList<QByteArray> seeds = Fuzz::seeds();
    for (const QByteArray& input : seeds)
        run(input);
    // The given inputs (a target's corpus among them) are mutated too.
    QList<QByteArray> pool = seeds;
    for (const QString& path : std::as_const(inputs)) {
        const QFileInfo info(path);
        const QStringList files = info.isDir() ? QStringList(QDir(path).entryList(QDir::Files, QDir::Name))
                                               : QStringList{info.fileName()};
        for (const QString& name : files) {
            pool << readFile(info.isDir() ? QDir(path).filePath(name) : path);
            run(pool.last());
        }
    }
    const qsizetype given = pool.size() - seeds.size();
    Mutator mutator(seed, pool);
    qint64 made = 0;
    for (; made < runs && clock.elapsed() < seconds * 1000; ++made)
        run(mutator.next());
    // Every client goes before the program ends: a request still connecting on the network
    // thread must not meet the program's exit.
    Fuzz::relaunch();
    std::printf("%lld seeds, %lld inputs given, %lld made (seed %u) in %.1f s: no finding\n",
                static_cast<long long>(seeds.size()), static_cast<long long>(given),
                static_cast<long long>(made), seed, double(clock.elapsed()) / 1000.0);
    return 0;
}
