// The memory a web page costs: 房屋租售's page (PVWebViewVC) opened in the app's navigation over a
// page served on loopback, then closed. Prints the resident memory (RSS, MiB) of the app's
// process and of the web engine's processes (its children) before the page opens, while it
// shows, and after it has closed, then the app's own again once what the engine holds for its
// next page may be given back. Each figure is taken when the moment it names is proven: the load
// finished, the page deleted, the engine's processes ended (or gone on for the engine's own time).
//
//   build/bench/nestwick-bench-web-page-memory [pages]   (default 3 openings, one after another)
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
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {
// The VmRSS of a process in MiB (0 when it is gone).
double rssMiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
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

struct Memory {
    double app = 0;
    double engine = 0;
    int engineProcesses = 0;
};

Memory memoryNow() {
    Memory memory;
    memory.app = rssMiB(getpid());
    const QList<qint64> children = descendants(getpid());
    memory.engineProcesses = int(children.size());
    for (const qint64 child : children)
        memory.engine += rssMiB(child);
    return memory;
}

void print(const char* moment, const Memory& memory) {
    std::printf("  %-34s %8.1f %8.1f %8.1f %6d\n", moment, memory.app, memory.engine, memory.app + memory.engine,
                memory.engineProcesses);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); // no log lines
    Application app(argc, argv);
    const int openings = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;

    QTemporaryDir home;
    DataRoot::setPath(home.path());
    SimHttpServer web;
    if (!web.listen()) return 1;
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

    std::printf("房屋租售's web page, %d openings (RSS in MiB)\n", openings);
    std::printf("  %-34s %8s %8s %8s %6s\n", "moment", "app", "engine", "total", "procs");
    print("before the first page", memoryNow());
    for (int i = 1; i <= openings; ++i) {
        auto* page = new PVWebViewVC;
        page->setUrlSt(web.url(QStringLiteral("/rent.html")).toString());
        navigation->pushViewController(page, false);
        if (!page->webView()) return 2;
        QSignalSpy finished(page->webView(), &WebView::didFinishLoad);
        if (!finished.wait(60000)) {
            std::fprintf(stderr, "the page did not load\n");
            return 3;
        }
        print(qPrintable(QStringLiteral("page %1 shows").arg(i)), memoryNow());
        QPointer<PVWebViewVC> shown(page);
        navigation->popViewControllerAnimated(false);
        if (!QTest::qWaitFor([&] { return shown.isNull(); }, 10000)) {
            std::fprintf(stderr, "the page was not deleted\n");
            return 4;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        print(qPrintable(QStringLiteral("page %1 closed").arg(i)), memoryNow());
        // The engine ends its page's processes on its own time; up to 5 s are given for that.
        const int processes = memoryNow().engineProcesses;
        const bool ended = QTest::qWaitFor([&] { return memoryNow().engineProcesses < processes; }, 5000);
        print(qPrintable(QString::fromLatin1(ended ? "page %1 closed, a process ended" : "page %1 closed, 5 s on")
                             .arg(i)),
              memoryNow());
    }
    delete window;
    return 0;
}
