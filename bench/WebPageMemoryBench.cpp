// The memory a web page costs: 房屋租售's page (PVWebViewVC) opened in the app's navigation over a
// page served on loopback, then closed. Prints, before the page opens, while it shows and after it
// has closed, the memory of the app's process and of the web engine's processes (its children):
// - RSS, the resident pages each process maps, as `top` and the issue reports count them. Summed
//   over processes it counts the pages they share several times: the engine's library (some
//   100 MiB of code, mapped read-only by every engine process and the app) and the pages the
//   engine's processes share with the zygote they were forked from.
// - PSS, each shared page divided among the processes that map it (also processes outside the
//   bench: another Qt program lowers it), summed over the processes.
// - together: the pages of app and engine with each shared page counted once and in full, what
//   they would take on a machine of their own (each process's private pages, and per mapping
//   shared by several of them, the most any of them has resident); the bench's bounds hold it.
// - the app's anonymous memory (heaps, V8, the engine's browser side): what only freeing gives back;
//   the rest of its RSS is files (code, fonts) the system can drop and read again.
// Each figure is taken when the moment it names is proven: the load finished, the page deleted,
// the page's process ended (or 5 s on).
//
//   build/bench/nestwick-bench-web-page-memory [pages] [--maps]   (default 3 openings)
// `--maps` also prints, per process while the first page shows and after it closed, the mappings
// that take the most PSS. The bench ends with 1 when a bound is broken (see kShownBound).
#include "platform/app/Application.h"
#include "platform/foundation/DataRoot.h"
#include "platform/services/WebView.h"
#include "platform/ui/views/Window.h"
#include "property/PVWebViewVC.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "sim/http/SimHttpServer.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {
// The bounds the bench holds, in MiB: the memory of app and engine together while the page shows; the
// app's own RSS then (the figure the system monitor shows for the app); how much more than
// before the first page stays once a page has closed (the engine's library and its browser side in
// the app, its zygote processes: what Qt WebEngine keeps for the rest of the run); and how much
// that may grow from the first closing to the last (a page's memory not given back).
constexpr double kShownBound = 200;
constexpr double kAppRssBound = 160;
constexpr double kKeptBound = 120;
constexpr double kGrowthBound = 10;

// The fields of /proc/PID/smaps_rollup in MiB (all 0 when the process is gone).
struct Rollup {
    double rss = 0;
    double pss = 0;
    double anonymous = 0;
};

Rollup rollupOf(qint64 pid) {
    Rollup rollup;
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return rollup;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const double mib = fields.value(1).toDouble() / 1024;
        if (fields.first() == "Rss:") rollup.rss = mib;
        else if (fields.first() == "Pss:") rollup.pss = mib;
        else if (fields.first() == "Anonymous:") rollup.anonymous = mib;
    }
    return rollup;
}

// The processes whose parent is `pid`, and theirs.
QList<qint64> descendants(qint64 pid) {
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // pid (comm) state ppid ...: the command may hold spaces and brackets.
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.value(1).toLongLong() == pid) found << child << descendants(child);
    }
    return found;
}

// The pages of `pids` with those they share counted once (see the head of the file), in MiB. A
// mapping is known by its address and file: the engine's processes are forked from one zygote and
// share its pages at the same addresses; libraries are mapped at other addresses by each process
// and known by file and offset.
double togetherMiB(const QList<qint64>& pids) {
    static const QRegularExpression header(QStringLiteral("^([0-9a-f]+)-[0-9a-f]+ \\S+ ([0-9a-f]+) \\S+ (\\d+)\\s*(.*)$"));
    double privateKiB = 0;
    QHash<QString, double> sharedKiB; // the most resident shared KiB per mapping
    for (const qint64 pid : pids) {
        QFile file(QStringLiteral("/proc/%1/smaps").arg(pid));
        if (!file.open(QIODevice::ReadOnly)) continue;
        QString key;
        double shared = 0;
        const auto closeMapping = [&] {
            if (!key.isEmpty()) sharedKiB[key] = std::max(sharedKiB.value(key), shared);
            shared = 0;
        };
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            const QRegularExpressionMatch mapping = header.match(line);
            if (mapping.hasMatch()) {
                closeMapping();
                const bool fromFile = mapping.captured(3) != QLatin1String("0");
                key = fromFile ? mapping.captured(4) + QLatin1Char('@') + mapping.captured(2)
                               : mapping.captured(1) + QLatin1Char(' ') + mapping.captured(4);
                continue;
            }
            const QString field = line.section(QLatin1Char(':'), 0, 0);
            const double kib = line.simplified().section(QLatin1Char(' '), 1, 1).toDouble();
            if (field == QLatin1String("Private_Clean") || field == QLatin1String("Private_Dirty")) privateKiB += kib;
            else if (field == QLatin1String("Shared_Clean") || field == QLatin1String("Shared_Dirty")) shared += kib;
        }
        closeMapping();
    }
    double total = privateKiB;
    for (const double kib : std::as_const(sharedKiB))
        total += kib;
    return total / 1024;
}

struct Memory {
    Rollup app;
    Rollup engine; // summed over its processes
    int engineProcesses = 0;
    double together = 0;
};

Memory memoryNow() {
    Memory memory;
    memory.app = rollupOf(getpid());
    const QList<qint64> children = descendants(getpid());
    memory.engineProcesses = int(children.size());
    memory.together = togetherMiB(QList<qint64>{getpid()} + children);
    for (const qint64 child : children) {
        const Rollup rollup = rollupOf(child);
        memory.engine.rss += rollup.rss;
        memory.engine.pss += rollup.pss;
        memory.engine.anonymous += rollup.anonymous;
    }
    return memory;
}

void print(const QString& moment, const Memory& memory) {
    std::printf("  %-32s %7.1f %7.1f %7.1f | %7.1f %7.1f %7.1f | %8.1f | %7.1f %5d\n", qPrintable(moment),
                memory.app.rss, memory.engine.rss, memory.app.rss + memory.engine.rss, memory.app.pss,
                memory.engine.pss, memory.app.pss + memory.engine.pss, memory.together, memory.app.anonymous,
                memory.engineProcesses);
}

// The mappings of `pid` that take the most PSS, by file name ("[heap]", "[anon]" for the others).
void printMaps(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/smaps").arg(pid));
    QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly) || !command.open(QIODevice::ReadOnly)) return;
    const QList<QByteArray> arguments = command.readAll().split('\0');
    QByteArray type = "app";
    for (const QByteArray& argument : arguments)
        if (argument.startsWith("--type=")) type = argument.mid(7);
    QHash<QString, double> byName;
    QString name;
    static const QRegularExpression header(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ "));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (header.match(line).hasMatch()) {
            const QString path = line.section(QLatin1Char(' '), 5).trimmed();
            name = path.isEmpty() ? QStringLiteral("[anon]") : path.section(QLatin1Char('/'), -1);
        } else if (line.startsWith(QLatin1String("Pss:"))) {
            byName[name] += line.simplified().section(QLatin1Char(' '), 1, 1).toDouble() / 1024;
        }
    }
    QList<QPair<double, QString>> sorted;
    double total = 0;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        sorted << qMakePair(it.value(), it.key());
        total += it.value();
    }
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    std::printf("    %lld %s: PSS %.1f\n", pid, type.constData(), total);
    for (qsizetype i = 0; i < std::min<qsizetype>(8, sorted.size()); ++i)
        std::printf("      %7.1f %s\n", sorted[i].first, qPrintable(sorted[i].second));
}

void printAllMaps() {
    printMaps(getpid());
    for (const qint64 child : descendants(getpid()))
        printMaps(child);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); // no log lines
    Application app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool maps = arguments.removeAll(QStringLiteral("--maps")) > 0;
    const int openings = arguments.isEmpty() ? 3 : std::max(1, arguments.first().toInt());

    QTemporaryDir home;
    DataRoot::setPath(home.path());
    SimHttpServer web;
    if (!web.listen()) return 2;
    // An offer list as an estate's rent and sale site shows it: text, a table, a few pictures.
    QString rows;
    for (int i = 0; i < 200; ++i)
        rows += QStringLiteral("<tr><td>栖木花园 %1 栋</td><td>%2 m²</td><td>%3 万元</td></tr>").arg(i).arg(60 + i % 80).arg(120 + i);
    web.script(QStringLiteral("GET"), QStringLiteral("/rent.html"),
               SimResponse::page(QStringLiteral("房屋租售"), QStringLiteral("<table>%1</table>").arg(rows)));

    auto* window = new Window;
    PVAppDelegate::shared()->setWindow(window);
    auto* navigation = new MLNavigationController(new ViewController);
    window->setRootViewController(navigation);
    window->show();
    QCoreApplication::processEvents();

    std::printf("房屋租售's web page, %d openings (MiB)\n", openings);
    std::printf("  %-32s %7s %7s %7s | %7s %7s %7s | %8s | %7s %5s\n", "", "RSS app", "engine", "sum", "PSS app",
                "engine", "sum", "together", "app anon", "procs");
    const Memory before = memoryNow();
    print(QStringLiteral("before the first page"), before);
    double shownPeak = 0;
    double appRssPeak = 0;
    double keptPeak = 0;
    double firstClosed = 0;
    double growth = 0;
    bool renderersEnded = true;
    for (int i = 1; i <= openings; ++i) {
        auto* page = new PVWebViewVC;
        page->setUrlSt(web.url(QStringLiteral("/rent.html")).toString());
        navigation->pushViewController(page, false);
        if (!page->webView()) return 3;
        QSignalSpy finished(page->webView(), &WebView::didFinishLoad);
        if (!finished.wait(60000)) {
            std::fprintf(stderr, "the page did not load\n");
            return 3;
        }
        const Memory shown = memoryNow();
        shownPeak = std::max(shownPeak, shown.together);
        appRssPeak = std::max(appRssPeak, shown.app.rss);
        print(QStringLiteral("page %1 shows").arg(i), shown);
        if (maps && i == 1) printAllMaps();
        QPointer<PVWebViewVC> shownPage(page);
        navigation->popViewControllerAnimated(false);
        if (!QTest::qWaitFor([&] { return shownPage.isNull(); }, 10000)) {
            std::fprintf(stderr, "the page was not deleted\n");
            return 4;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        print(QStringLiteral("page %1 closed").arg(i), memoryNow());
        // The engine ends the page's process on its own time; up to 5 s are given for that.
        const int processes = shown.engineProcesses;
        const bool ended = QTest::qWaitFor([&] { return memoryNow().engineProcesses < processes; }, 5000);
        renderersEnded = renderersEnded && ended;
        const Memory closed = memoryNow();
        keptPeak = std::max(keptPeak, closed.together - before.together);
        if (i == 1) firstClosed = closed.together;
        growth = std::max(growth, closed.together - firstClosed);
        print(QString::fromLatin1(ended ? "page %1 closed, its process ended" : "page %1 closed, 5 s on").arg(i), closed);
        if (maps && i == 1) printAllMaps();
    }
    delete window;

    std::printf("while a page shows: together %.1f (bound %.0f), the app's RSS %.1f (bound %.0f); after it closed: "
                "kept %.1f (bound %.0f), grown %.1f (bound %.0f)%s\n",
                shownPeak, kShownBound, appRssPeak, kAppRssBound, keptPeak, kKeptBound, growth, kGrowthBound,
                renderersEnded ? "" : "; a page's process stayed");
    const bool held = shownPeak <= kShownBound && appRssPeak <= kAppRssBound && keptPeak <= kKeptBound &&
                      growth <= kGrowthBound && renderersEnded;
    return held ? 0 : 1;
}
